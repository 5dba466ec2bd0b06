// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <QStringList>

#include "exchange/file_chooser.h"

class LayerTable;
class MessageSink;

/// The scheme workbook buttons and drop: export with a save dialog, import by dialog or path.
/// Keeps the shared dialog's file name and folder between uses, as the window lives.
class SchemeExchange {
 public:
  SchemeExchange(FileChooser& chooser, MessageSink& messages);

  /// Proposes the main image's file name + ".zorv" in the desktop folder, writes the table there
  /// and reports "导出成功→" + path / "成功了..."; a cancel writes nothing and says nothing.
  void ExportSchemeWorkbook(const LayerTable& table, const QString& main_image_path);
  /// Opens the dialog and imports the confirmed file; a cancel changes nothing.
  void ImportByDialog(LayerTable& table);
  /// Replaces the table with the workbook's rows and reports "从文件" + path + "导入了" + n +
  /// "行数据" / "成功了..."; a file that cannot be read keeps the table and reports why.
  void ImportSchemeWorkbook(LayerTable& table, const QString& path);
  /// As ImportSchemeWorkbook for files dropped on the list: one at a time, several are refused
  /// with a message and the table is kept.
  void ImportDroppedWorkbooks(LayerTable& table, const QStringList& paths);

 private:
  FileChooser& chooser_;
  MessageSink& messages_;
  FileDialogRequest dialog_;
};
