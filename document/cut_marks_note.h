// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <QVector>

#include "engine/pass_input.h"

/// The words of a cut-marks note, as QString::arg patterns; the defaults are the command line's.
struct CutMarkWords {
  QString listed = QStringLiteral("layer %1 (%2)");  ///< number, described layer
  QString edited = QStringLiteral("the edited %1");  ///< described layer
  QString text = QStringLiteral("text \"%1\"");
  QString picture = QStringLiteral("picture %1");  ///< file name
  QString off = QStringLiteral("%1 lands off the image");
  QString cut = QStringLiteral("%1 is more than half cut off by its edge");
  QString separator = QStringLiteral("; ");
};

/// One line naming each cut layer, as `layer 2 (picture logo.png) lands off the image; layer 3
/// (text "Sale") is more than half cut off by its edge`; empty for none. `layers` are those the
/// indices count in; index layers.size() is the `edited` layer, when given.
QString CutMarksNote(const QVector<PassLayer>& layers, const QVector<CutMark>& cut,
                     const PassLayer* edited = nullptr, const CutMarkWords& words = {});
