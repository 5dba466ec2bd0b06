// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/colour_picker_button.h"

#include <QAction>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QWidgetAction>
#include <array>

#include "engine/bgr_colour.h"

namespace {

// Eight columns of the classic palette: greys, pure colours, then lighter and darker shades.
constexpr std::array<QRgb, 40> kPalette = {
    0x000000, 0x993300, 0x333300, 0x003300, 0x003366, 0x000080, 0x333399, 0x333333,
    0x800000, 0xFF6600, 0x808000, 0x008000, 0x008080, 0x0000FF, 0x666699, 0x808080,
    0xFF0000, 0xFF9900, 0x99CC00, 0x339966, 0x33CCCC, 0x3366FF, 0x800080, 0x969696,
    0xFF00FF, 0xFFCC00, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x00CCFF, 0x993366, 0xC0C0C0,
    0xFF99CC, 0xFFCC99, 0xFFFF99, 0xCCFFCC, 0xCCFFFF, 0x99CCFF, 0xCC99FF, 0xFFFFFF,
};
constexpr int kPaletteColumns = 8;
constexpr int kSwatchSize = 18;

QPixmap SwatchPixmap(const QColor& colour, const QSize& size) {
  QPixmap pixmap(size);
  pixmap.fill(colour);
  QPainter painter(&pixmap);
  painter.setPen(QColor(Qt::darkGray));
  // A one-pixel outline covers one pixel more than the width given to drawRect, hence the
  // subtraction: a 14-pixel swatch is framed from 0 to 13.
  painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
  return pixmap;
}

}  // namespace

ColourPickerButton::ColourPickerButton(QWidget* parent) : QToolButton(parent) {
  setPopupMode(QToolButton::InstantPopup);
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  auto* menu = new QMenu(this);

  auto* grid_widget = new QWidget(menu);
  auto* grid = new QGridLayout(grid_widget);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->setSpacing(2);
  for (int i = 0; i < static_cast<int>(kPalette.size()); ++i) {
    // Palette entries are 0xRRGGBB, the reverse of the integers this class reports: 0x993300 is
    // red 153, green 51, blue 0, and Colour() gives 0x003399 for it. fromRgb ignores the top byte
    // and makes the colour opaque.
    const QColor colour = QColor::fromRgb(kPalette[static_cast<std::size_t>(i)]);
    auto* swatch = new QToolButton(grid_widget);
    swatch->setAutoRaise(true);
    swatch->setFixedSize(kSwatchSize, kSwatchSize);
    swatch->setIconSize(QSize(kSwatchSize - 4, kSwatchSize - 4));
    swatch->setIcon(SwatchPixmap(colour, swatch->iconSize()));
    swatch->setToolTip(colour.name());
    swatch->setProperty(kSwatchColourProperty, colour);
    // A click on a widget embedded in a menu does not close the menu, so it is closed here, before
    // Pick tells the listeners.
    connect(swatch, &QToolButton::clicked, this, [this, menu, colour] {
      menu->close();
      Pick(colour);
    });
    // Fills the grid row by row: entry 13 lands in row 1, column 5.
    grid->addWidget(swatch, i / kPaletteColumns, i % kPaletteColumns);
  }
  auto* grid_action = new QWidgetAction(menu);
  grid_action->setDefaultWidget(grid_widget);
  menu->addAction(grid_action);
  menu->addSeparator();
  menu->addAction(QStringLiteral("其它颜色..."), this, &ColourPickerButton::ChooseOtherColour);
  setMenu(menu);
  ShowColour();
}

int ColourPickerButton::Colour() const { return BgrFromColour(colour_); }

void ColourPickerButton::FollowColour(int bgr) {
  colour_ = ColourFromBgr(bgr);
  ShowColour();
}

// A chooser may return a colour in another model such as HSV, or a translucent one. Both are
// normalised, so that the swatch shows the same colour as the integer sent, which has no alpha.
// The signal follows even when the colour is the one already shown.
void ColourPickerButton::Pick(const QColor& colour) {
  colour_ = colour.toRgb();
  colour_.setAlpha(255);
  ShowColour();
  emit ColourChanged(Colour());
}

void ColourPickerButton::ChooseOtherColour() {
  // A cancelled choice keeps the colour and emits nothing.
  if (const std::optional<QColor> colour = chooser_->ChooseColour(colour_, this)) Pick(*colour);
}

void ColourPickerButton::ShowColour() {
  // The size is set first because the pixmap is made to match iconSize().
  setIconSize(QSize(40, 12));
  setIcon(SwatchPixmap(colour_, iconSize()));
}
