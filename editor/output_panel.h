// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QGroupBox>
#include <QList>
#include <QPoint>
#include <utility>

class FileDropFilter;
class LayerTable;
class PresetBox;
class QPushButton;
class QTableView;

/// The group "输出": the layer list `列表` over the LayerTable and the buttons that clear it,
/// save the preview and move the list in and out. Workbooks dropped on the list are handed on.
class OutputPanel : public QGroupBox {
  Q_OBJECT

 public:
  OutputPanel(LayerTable* table, QWidget* parent);

  /// The layer list `列表`.
  QTableView* List() const { return list_; }
  /// The presets' controls in the title row: the combo `presetBox`, "存为预设…" and "删除预设".
  PresetBox* Presets() const { return presets_; }
  QPushButton* PresetSave() const { return preset_save_; }
  QPushButton* PresetDelete() const { return preset_delete_; }

  /// Makes the group `width` wide; the list narrows with it, and when the buttons no longer fit
  /// in one row, the list's own buttons (those right of the exchange buttons) move into a row
  /// above the exchange buttons and the list gives up that row's height.
  void FitWidth(int width);

  /// Shows the 13 columns every row has, and of the layout and effect columns only those that
  /// some row fills; follows every change of the list.
  void ShowUsedColumns();

  /// While an exchange runs, its buttons, the clear button and the list's drop are disabled.
  void SetExchangeBusy(bool busy);

 signals:
  void ClearRequested();
  void ImportSchemeRequested();
  void ExportSchemeRequested();
  void SaveRequested();
  /// "批量…" was pressed.
  void BatchRequested();
  void ExportScriptRequested();
  void ExportJsonRequested();
  void ImportJsonRequested();
  /// Files were dropped on the list.
  void SchemeDropped(const QStringList& paths);

 private:
  QTableView* list_;
  PresetBox* presets_;
  QPushButton* preset_save_;
  QPushButton* preset_delete_;
  FileDropFilter* drop_;
  QList<QPushButton*> exchange_buttons_;
  /// The list's buttons and their places in one row, as made.
  QList<std::pair<QPushButton*, QPoint>> edit_buttons_;
  /// The title row's controls right of the group's title (the recent lists, "批量…", the
  /// presets), left to right, and their places as made.
  QList<std::pair<QWidget*, QRect>> title_row_;
  void FitTitleRow(int width);
};
