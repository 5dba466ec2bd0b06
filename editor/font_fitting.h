// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QFont>
#include <QString>

/// The font narrowed horizontally (by its stretch) just enough for the text to fit the width;
/// the font unchanged when the text fits already or the width is not positive.
QFont FontFitting(const QFont& font, const QString& text, int width);
