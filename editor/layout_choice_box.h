// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QObject>
#include <QRect>
#include <QStringList>
#include <utility>

#include "document/layer_editing.h"

class QComboBox;
class QWidget;

/// A layer group's anchor and unit choices: two compact combo boxes on the group's title line,
/// the anchor (自由 free, then the nine anchors) and the unit (px, or % of the image's shorter
/// side). Owned by the group, as its children are.
class LayoutChoiceBox : public QObject {
  Q_OBJECT

 public:
  /// Makes the two combos in `group` at the given places, named `name_prefix` + "锚点" and
  /// `name_prefix` + "单位".
  LayoutChoiceBox(QWidget* group, const QString& name_prefix, const QRect& anchor_place,
                  const QRect& unit_place);

  LayoutChoice Choice() const;
  /// Shows the choice; an anchor outside 0..9 leaves the anchor as it is.
  void SetChoice(const LayoutChoice& choice);

  /// The texts the position boxes get for a mark put at `mark` on an image of `image` size: its
  /// top-left in pixels for a plain choice, else the offset from the anchor, in the chosen unit,
  /// that places a mark of that size there. A click is a mark of no size: the mark's point that
  /// matches its anchor (corner, edge middle or centre) goes there.
  std::pair<QString, QString> PositionTexts(const QRect& mark, const QSize& image) const;

 private:
  QComboBox* anchor_;
  QComboBox* unit_;
};
