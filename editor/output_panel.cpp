// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/output_panel.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <array>
#include <cstddef>

#include "document/layer_table.h"
#include "editor/control_factory.h"
#include "editor/file_drop_filter.h"
#include "editor/fitted_text_delegate.h"
#include "editor/preset_box.h"

namespace {

constexpr int kListRowHeight = 18;
/// The group's width, and its list's place, when every button fits in one row.
constexpr int kOneRowWidth = 843;
constexpr QRect kListPlace(11, 15, 821, 168);
/// Where the buttons of the list's own edits begin, right of the exchange buttons.
constexpr int kEditButtonsLeft = 482;
constexpr int kButtonRowStep = 30;
/// The title row: where its controls begin (right of the group's title), the room kept at its
/// right end, and how narrow a box in it may become when the group narrows.
constexpr int kTitleRowLeft = 60;
constexpr int kTitleRowMargin = 8;
constexpr int kNarrowestTitleBox = 70;

// Each column's width in pixels, by LayerColumn, LayoutColumn and EffectColumn.
constexpr std::array<int, kAllColumnCount> kColumnWidths = {
    40, 50, 75, 75, 50, 60, 55, 55, 100, 100, 40, 50, 70,  // No. .. P-Rotate
    55, 45, 50, 50, 50, 75,                                // L-Anchor .. Design
    70, 60, 95, 70, 70, 85, 90, 85, 80,  80,               // E-Template .. E-BoxColor
    50, 55, 75, 75, 75,                                    // E-Turn .. E-TileAngle
};

QTableView* MakeList(LayerTable* table, QWidget* parent) {
  auto* list = Place(new QTableView(parent), QStringLiteral("列表"), kListPlace);
  list->setModel(table);
  list->setShowGrid(true);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setSortingEnabled(false);
  list->setWordWrap(false);
  list->verticalHeader()->hide();
  list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  list->verticalHeader()->setDefaultSectionSize(kListRowHeight);
  QHeaderView* header = list->horizontalHeader();
  header->setSectionsClickable(false);
  header->setHighlightSections(false);
  list->setItemDelegateForColumn(kColourColumn, new FittedTextDelegate(list));
  for (int column = 0; column < kAllColumnCount; ++column) {
    header->resizeSection(column, kColumnWidths[static_cast<std::size_t>(column)]);
  }
  // The layout and effect columns follow the 13 at their own widths; the view scrolls to them.
  header->setStretchLastSection(false);
  return list;
}

}  // namespace

OutputPanel::OutputPanel(LayerTable* table, QWidget* parent)
    : QGroupBox(QStringLiteral("输出"), parent),
      list_(MakeList(table, this)),
      // In the title row, right of "批量…": a preset is a list with a batch's output options.
      presets_(Place(new PresetBox(this), QStringLiteral("presetBox"), {407, 0, 100, 17})),
      preset_save_(MakeButton(this, QStringLiteral("presetSave"), QStringLiteral("存为预设…"),
                              {509, 0, 86, 16})),
      preset_delete_(MakeButton(this, QStringLiteral("presetDelete"), QStringLiteral("删除预设"),
                                {597, 0, 86, 16})) {
  setObjectName(QStringLiteral("分组框3"));
  auto* clear = MakeButton(this, QStringLiteral("清空列表按钮"), QStringLiteral("清空列表"),
                           {11, 186, 64, 29});
  auto* import_scheme = MakeButton(this, QStringLiteral("导入方案按钮"), QStringLiteral("导入方案"),
                                   {76, 186, 64, 29});
  auto* export_scheme = MakeButton(this, QStringLiteral("导出方案"), QStringLiteral("导出为方案"),
                                   {141, 186, 64, 29});
  auto* save = MakeButton(this, QStringLiteral("另存为按钮"), QStringLiteral("另存为图片"),
                          {206, 186, 64, 29});
  auto* export_script = MakeButton(this, QStringLiteral("导出为E"), QStringLiteral("导出为E命令"),
                                   {271, 186, 69, 29});
  auto* export_json = MakeButton(this, QStringLiteral("导出为json"), QStringLiteral("导出为JSON"),
                                 {341, 186, 69, 29});
  auto* import_json =
      MakeButton(this, QStringLiteral("导入json"), QStringLiteral("导入JSON"), {411, 186, 69, 29});
  // In the title row, right of the recent lists, as the editor groups hold their "效果…".
  auto* batch =
      MakeButton(this, QStringLiteral("batchButton"), QStringLiteral("批量…"), {335, 0, 68, 16});
  exchange_buttons_ = {clear,         import_scheme, export_scheme,
                       export_script, export_json,   import_json};

  drop_ = new FileDropFilter(list_->viewport());
  connect(drop_, &FileDropFilter::FilesDropped, this, &OutputPanel::SchemeDropped);
  // A new row comes into view, once the list has laid it out.
  connect(
      table, &QAbstractItemModel::rowsInserted, list_,
      [this](const QModelIndex&, int, int last) {
        list_->scrollTo(list_->model()->index(last, 0));
      },
      Qt::QueuedConnection);
  connect(table, &QAbstractItemModel::rowsInserted, this, &OutputPanel::ShowUsedColumns);
  connect(table, &QAbstractItemModel::rowsRemoved, this, &OutputPanel::ShowUsedColumns);
  connect(table, &QAbstractItemModel::modelReset, this, &OutputPanel::ShowUsedColumns);
  connect(table, &QAbstractItemModel::layoutChanged, this, &OutputPanel::ShowUsedColumns);
  connect(table, &QAbstractItemModel::dataChanged, this, &OutputPanel::ShowUsedColumns);
  ShowUsedColumns();
  connect(clear, &QPushButton::clicked, this, &OutputPanel::ClearRequested);
  connect(import_scheme, &QPushButton::clicked, this, &OutputPanel::ImportSchemeRequested);
  connect(export_scheme, &QPushButton::clicked, this, &OutputPanel::ExportSchemeRequested);
  connect(save, &QPushButton::clicked, this, &OutputPanel::SaveRequested);
  connect(batch, &QPushButton::clicked, this, &OutputPanel::BatchRequested);
  connect(export_script, &QPushButton::clicked, this, &OutputPanel::ExportScriptRequested);
  connect(export_json, &QPushButton::clicked, this, &OutputPanel::ExportJsonRequested);
  connect(import_json, &QPushButton::clicked, this, &OutputPanel::ImportJsonRequested);
}

void OutputPanel::FitWidth(int width) {
  if (edit_buttons_.isEmpty()) {
    for (QPushButton* button : findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
      // The list's own buttons lie below it; the title row's stay where they are.
      if (button->x() >= kEditButtonsLeft && button->y() > kListPlace.bottom()) {
        edit_buttons_.append({button, button->pos()});
      }
    }
  }
  FitTitleRow(width);
  const bool wrap = width < kOneRowWidth;
  resize(width, height());
  list_->resize(width - (kOneRowWidth - kListPlace.width()),
                kListPlace.height() - (wrap ? kButtonRowStep : 0));
  for (const auto& [button, place] : edit_buttons_) {
    button->move(
        wrap ? QPoint(place.x() - kEditButtonsLeft + kListPlace.x(), place.y() - kButtonRowStep)
             : place);
  }
}

void OutputPanel::FitTitleRow(int width) {
  if (title_row_.isEmpty()) {
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (child->y() == 0 && child->x() >= kTitleRowLeft) {
        title_row_.append({child, child->geometry()});
      }
    }
    std::sort(title_row_.begin(), title_row_.end(),
              [](const auto& a, const auto& b) { return a.second.x() < b.second.x(); });
  }
  if (title_row_.isEmpty()) return;
  // What does not fit is taken from the widest boxes: the recent lists first, then the presets.
  int shortage = std::max(0, title_row_.last().second.right() + kTitleRowMargin - width);
  int shift = 0;
  for (const auto& [control, place] : title_row_) {
    QRect fitted = place.translated(-shift, 0);
    if (qobject_cast<QComboBox*>(control) && shortage > 0) {
      const int given = std::min(shortage, std::max(0, place.width() - kNarrowestTitleBox));
      fitted.setWidth(place.width() - given);
      shortage -= given;
      shift += given;
    }
    control->setGeometry(fitted);
  }
}

void OutputPanel::ShowUsedColumns() {
  const auto* table = qobject_cast<const LayerTable*>(list_->model());
  if (!table) return;
  for (int column = kLayerColumnCount; column < kAllColumnCount; ++column) {
    bool used = false;
    for (const LayerRow& row : table->Rows()) {
      if (!row.Cell(column).isEmpty()) {
        used = true;
        break;
      }
    }
    list_->setColumnHidden(column, !used);
  }
}

void OutputPanel::SetExchangeBusy(bool busy) {
  for (QPushButton* button : exchange_buttons_) button->setEnabled(!busy);
  drop_->SetEnabled(!busy);
}
