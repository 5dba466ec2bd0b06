// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

class QWidget;

/// Puts every caption under the widget into the window's language: group titles, labels,
/// buttons, combo items, menu entries, tooltips and the hint texts of edit boxes, each looked up
/// by its Chinese text (UiText). Names, places and sizes stay as they are, and no edit box
/// reports its rewritten hint as a change. Without an installed translation nothing changes.
void TranslateCaptions(QWidget* root);
