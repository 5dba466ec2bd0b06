// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>

/// The leading optionally signed decimal integer of a text, as every number in a cell or a box is
/// read: full-width digits and signs count as half-width, leading blanks (ASCII whitespace and
/// the full-width space) are skipped, anything after the number is ignored, a text without one
/// gives 0, and values beyond the 32-bit range clamp to it.
int TextToInt(const QString& text);
