// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/layout_choice_box.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <algorithm>
#include <cmath>

#include "editor/control_factory.h"
#include "engine/stamp_layout.h"

namespace {

constexpr int kListWidth = 96;

QComboBox* MakeCompactCombo(QWidget* group, const QString& name, const QStringList& items,
                            const QRect& place, const QString& tip) {
  auto* combo = Place(new QComboBox(group), name, place);
  combo->addItems(items);
  combo->setToolTip(tip);
  // As low as the title line it sits on; the open list wide enough for the English items too.
  combo->setStyleSheet(QStringLiteral("QComboBox { padding: 0 2px; }"));
  combo->view()->setMinimumWidth(std::max(place.width(), kListWidth));
  return combo;
}

// A pixel whole, a percent to a hundredth (a pixel of a 10000-pixel side): what a box shows of
// a clicked or dragged offset.
QString OffsetText(double value, bool relative) {
  if (!relative) return QString::number(std::lround(value));
  return QString::number(std::round(value * 100) / 100, 'g', 12);
}

}  // namespace

LayoutChoiceBox::LayoutChoiceBox(QWidget* group, const QString& name_prefix,
                                 const QRect& anchor_place, const QRect& unit_place)
    : QObject(group) {
  // In the order of the anchors' numbers: 0 free, 1 top left, clockwise to 8, 9 centre.
  anchor_ =
      MakeCompactCombo(group, name_prefix + QStringLiteral("锚点"),
                       {QStringLiteral("自由"), QStringLiteral("左上"), QStringLiteral("上中"),
                        QStringLiteral("右上"), QStringLiteral("右中"), QStringLiteral("右下"),
                        QStringLiteral("下中"), QStringLiteral("左下"), QStringLiteral("左中"),
                        QStringLiteral("居中")},
                       anchor_place,
                       QStringLiteral("锚点：位置框填的是标记从这个角、边的中点或中心向图内的偏移；"
                                      "自由：位置框即标记的左上角。"));
  unit_ = MakeCompactCombo(group, name_prefix + QStringLiteral("单位"),
                           {QStringLiteral("px"), QStringLiteral("%")}, unit_place,
                           QStringLiteral("单位：像素，或图片短边的百分比（偏移与大小：文字的字号、"
                                          "图片的长边），标记在每张照片上保持位置和大小。"));
}

LayoutChoice LayoutChoiceBox::Choice() const {
  return LayoutChoice{AnchorOfNumber(anchor_->currentIndex()).value_or(Anchor::kFree),
                      unit_->currentIndex() == 1};
}

void LayoutChoiceBox::SetChoice(const LayoutChoice& choice) {
  anchor_->setCurrentIndex(AnchorNumber(choice.anchor));
  unit_->setCurrentIndex(choice.relative ? 1 : 0);
}

std::pair<QString, QString> LayoutChoiceBox::PositionTexts(const QRect& mark,
                                                           const QSize& image) const {
  const LayoutChoice choice = Choice();
  if (choice.IsPlain() || image.isEmpty()) {
    return {QString::number(mark.x()), QString::number(mark.y())};
  }
  StampLayout layout;
  layout.anchor = choice.anchor;
  layout.unit =
      choice.relative ? StampLayout::Unit::kShorterSidePercent : StampLayout::Unit::kPixels;
  const QPointF offset = OffsetToBox(layout, image, QRectF(mark));
  return {OffsetText(offset.x(), choice.relative), OffsetText(offset.y(), choice.relative)};
}
