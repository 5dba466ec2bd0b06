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

  /// Proposes the main image's name with ".zorv" for its extension, in the main image's folder
  /// (the desktop folder when the path names no file), writes the table there
  /// and reports "导出成功→" + path / "成功了..."; a cancel writes nothing and says nothing.
  void ExportSchemeWorkbook(const LayerTable& table, const QString& main_image_path);
  /// Opens the dialog (workbooks and layer JSON files) and imports the confirmed file; a cancel
  /// changes nothing.
  void ImportByDialog(LayerTable& table);
  /// Replaces the table with the workbook's rows (a ".json" file's layer JSON) and reports "从文件"
  /// + path + "导入了" + n + "行数据" / "成功了..."; a file that cannot be read keeps the table and
  /// reports why.
  void ImportSchemeWorkbook(LayerTable& table, const QString& path);
  /// As ImportSchemeWorkbook for files dropped on the list: one at a time, several are refused
  /// with a message and the table is kept.
  void ImportDroppedWorkbooks(LayerTable& table, const QStringList& paths);

  /// The workbook file used last (exported or imported), or set by RememberFile; empty at first.
  QString LastFile() const { return last_file_; }
  /// Opens the import dialog at this file until another is used.
  void RememberFile(const QString& path);

 private:
  FileChooser& chooser_;
  QString last_file_;
  MessageSink& messages_;
  FileDialogRequest dialog_;
};
