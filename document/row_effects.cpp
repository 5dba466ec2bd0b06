// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "document/row_effects.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// Translates between the effect cells of a list row, which are text, and a StampEffects value, in
// both directions. Reading goes through one Reader per call: it turns cells into numbers, colours
// and flags, puts 0, false or a fallback colour in place of a bad cell, and remembers the first
// complaint, so that one bad cell does not keep the others from being read. Writing clears the
// effect cells and then fills those of the effects that are present, in text forms the Reader
// accepts.
const QString kGridTiling = QStringLiteral("grid");
const QString kDiagonalTiling = QStringLiteral("diagonal");
// An angle is reduced to a turn; beyond this it is a mistake, not an angle.
constexpr double kMaxAngle = 1e9;

// Twelve significant digits hide binary rounding: 0.1 + 0.2 is written as "0.3", not as
// "0.30000000000000004".
QString NumberText(double value) { return QString::number(value, 'g', 12); }

// Holds a reference to the row, which must outlive it. The caller picks up problem_ once the
// reading is done.
class Reader {
 public:
  explicit Reader(const LayerRow& row) : row_(row) {}

  QString Text(int column) const { return row_.Cell(column).trimmed(); }
  bool Given(int column) const { return !Text(column).isEmpty(); }

  void Fail(int column, const QString& reason) {
    // Later failures are dropped, so the order in which ReadRowEffects reads the columns decides
    // which one is reported.
    if (!problem_) problem_ = LayoutProblem{column, reason};
  }

  // A number from 0 to `limit`; 0 for an empty cell.
  double Length(int column, double limit) {
    // An empty cell and one that Number has already reported both arrive as nullopt and give 0.
    const std::optional<double> value = Number(column);
    if (!value) return 0;
    if (*value < 0 || *value > limit) {
      Fail(column, QStringLiteral("is not a length from 0 to %1").arg(NumberText(limit)));
      return 0;
    }
    return *value;
  }

  // A number within ±limit; 0 for an empty cell.
  double Offset(int column, double limit) {
    const std::optional<double> value = Number(column);
    if (!value) return 0;
    if (std::abs(*value) > limit) {
      Fail(column, QStringLiteral("is beyond %1").arg(NumberText(limit)));
      return 0;
    }
    return *value;
  }

  // Degrees reduced to [0, 360); 0 for an empty cell or "Null".
  double Angle(int column) {
    // "Null" has to be caught before Offset, which would report it as not a number.
    if (Text(column).compare(kNullCell, Qt::CaseInsensitive) == 0) return 0;
    const double value = Offset(column, kMaxAngle);
    // fmod keeps the sign of the value: 725 gives 5, while -90 stays -90 and becomes 270 below.
    // For -360 it gives negative zero, which is not below 0 and is made plain 0.
    const double turn = std::fmod(value, 360.0);
    return turn < 0 ? turn + 360 : turn + 0.0;  // + 0.0: no negative zero
  }

  QColor Colour(int column, const QColor& fallback) {
    const QString text = Text(column);
    if (text.isEmpty()) return fallback;
    const std::optional<QColor> colour = EffectColourOfText(text);
    if (!colour) Fail(column, QStringLiteral("is not a colour (#RRGGBB or #AARRGGBB)"));
    return colour.value_or(fallback);
  }

  bool Flag(int column) {
    const QString text = Text(column);
    if (text.isEmpty() || text == u"0") return false;
    if (text == u"1") return true;
    Fail(column, QStringLiteral("is not 0 or 1"));
    return false;
  }

  std::optional<LayoutProblem> problem_;

 private:
  std::optional<double> Number(int column) {
    const QString text = Text(column);
    if (text.isEmpty()) return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
      Fail(column, QStringLiteral("is not a number"));
      return std::nullopt;
    }
    return value;
  }

  const LayerRow& row_;
};

}  // namespace

QColor DefaultEffectShade() { return QColor(0, 0, 0, 128); }

QString EffectColourPattern() { return QStringLiteral("#([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})"); }

std::optional<QColor> EffectColourOfText(const QString& text) {
  // The check comes before QColor because QColor also takes names such as "red" and short forms
  // such as "#F00", which are not allowed in a cell.
  static const QRegularExpression kWhole(
      QRegularExpression::anchoredPattern(EffectColourPattern()));
  if (!kWhole.match(text).hasMatch()) return std::nullopt;
  // With eight digits QColor takes the first pair as alpha, so "#80000000" is black with alpha
  // 128.
  return QColor(text);
}

QString EffectColourText(const QColor& colour) {
  return colour.name(colour.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

StampEffects ReadRowEffects(const LayerRow& row, std::optional<LayoutProblem>* problem) {
  Reader reader(row);
  StampEffects effects;
  effects.is_template = reader.Flag(kTemplateColumn);
  // A bad width reads as 0 and so gives no outline.
  if (const double width = reader.Length(kOutlineWidthColumn, kMaxEffectPixels); width > 0) {
    effects.outline = TextOutline{width, reader.Colour(kOutlineColourColumn, Qt::black)};
  } else {
    reader.Colour(kOutlineColourColumn, Qt::black);  // checked all the same
  }
  if (reader.Given(kShadowXColumn) || reader.Given(kShadowYColumn) ||
      reader.Given(kShadowBlurColumn) || reader.Given(kShadowColourColumn)) {
    // Values in braces are evaluated from left to right, so with several bad cells the leftmost
    // argument here is the one reported. A lone "0" in one of the cells is enough to give a
    // shadow.
    effects.shadow = TextShadow{reader.Offset(kShadowXColumn, kMaxEffectPixels),
                                reader.Offset(kShadowYColumn, kMaxEffectPixels),
                                reader.Length(kShadowBlurColumn, kMaxBlurPixels),
                                reader.Colour(kShadowColourColumn, DefaultEffectShade())};
  }
  if (reader.Given(kBoxPaddingColumn) || reader.Given(kBoxRadiusColumn) ||
      reader.Given(kBoxColourColumn)) {
    effects.box = BackgroundBox{reader.Length(kBoxPaddingColumn, kMaxEffectPixels),
                                reader.Length(kBoxRadiusColumn, kMaxEffectPixels),
                                reader.Colour(kBoxColourColumn, DefaultEffectShade())};
  }
  // Without the flag the angle stays unset and the rotation cell is not even checked.
  if (reader.Flag(kTurnColumn)) effects.angle = reader.Angle(kRotationColumn);
  if (const QString tile = reader.Text(kTileColumn); !tile.isEmpty()) {
    StampTiling tiling;
    if (tile.compare(kDiagonalTiling, Qt::CaseInsensitive) == 0) {
      tiling.pattern = StampTiling::Pattern::kDiagonal;
    } else if (tile.compare(kGridTiling, Qt::CaseInsensitive) != 0) {
      // The row still gets a tiling after this report, with the pattern a new StampTiling starts
      // with.
      reader.Fail(kTileColumn, QStringLiteral("is not a tiling (grid or diagonal)"));
    }
    // The gaps share the unit cell with the layout. Anything but "%" counts as pixels here,
    // without a report.
    const bool percent = reader.Text(kUnitColumn) == u"%";
    const double limit = percent ? kMaxLayoutPercent : kMaxLayoutPixels;
    tiling.gap_x = reader.Length(kTileGapXColumn, limit);
    tiling.gap_y = reader.Length(kTileGapYColumn, limit);
    tiling.angle = reader.Angle(kTileAngleColumn);
    effects.tiling = tiling;
  }
  // Assigned even when nothing was wrong, which clears a problem left over in the caller's
  // variable.
  if (problem) *problem = reader.problem_;
  return effects;
}

void WriteRowEffects(LayerRow& row, const StampEffects& effects) {
  // Without this, an effect that is no longer present would keep its old cells and be read back.
  for (QString& cell : row.effects) cell.clear();
  if (effects.is_template) row.Cell(kTemplateColumn) = QStringLiteral("1");
  if (effects.outline) {
    row.Cell(kOutlineWidthColumn) = NumberText(effects.outline->width);
    row.Cell(kOutlineColourColumn) = EffectColourText(effects.outline->colour);
  }
  if (effects.shadow) {
    row.Cell(kShadowXColumn) = NumberText(effects.shadow->dx);
    row.Cell(kShadowYColumn) = NumberText(effects.shadow->dy);
    row.Cell(kShadowBlurColumn) = NumberText(effects.shadow->blur);
    row.Cell(kShadowColourColumn) = EffectColourText(effects.shadow->colour);
  }
  if (effects.box) {
    row.Cell(kBoxPaddingColumn) = NumberText(effects.box->padding);
    row.Cell(kBoxRadiusColumn) = NumberText(effects.box->radius);
    row.Cell(kBoxColourColumn) = EffectColourText(effects.box->colour);
  }
  // An angle of 0 still writes the flag, so a turn of 0 stays distinct from no turn.
  if (effects.angle) {
    row.Cell(kTurnColumn) = QStringLiteral("1");
    row.Cell(kRotationColumn) = NumberText(*effects.angle);
  }
  if (effects.tiling) {
    row.Cell(kTileColumn) =
        effects.tiling->pattern == StampTiling::Pattern::kDiagonal ? kDiagonalTiling : kGridTiling;
    row.Cell(kTileGapXColumn) = NumberText(effects.tiling->gap_x);
    row.Cell(kTileGapYColumn) = NumberText(effects.tiling->gap_y);
    row.Cell(kTileAngleColumn) = NumberText(effects.tiling->angle);
  }
}
