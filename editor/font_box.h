// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

class EditBox;

/// Makes the font box complete names from the installed families (QFontDatabase) and say, in
/// its tooltip and in red, when the name typed is not installed and which family stands in.
void AttachFontCompletion(EditBox* box);
