// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "exchange/scheme_exchange.h"

#include <QStandardPaths>

#include "document/file_name_of_path.h"
#include "document/layer_table.h"
#include "exchange/message_sink.h"
#include "exchange/scheme_workbook.h"

namespace {

QString SchemeFilter() { return QStringLiteral("Zorv方案 (*.zorv)"); }
QString SuccessTitle() { return QStringLiteral("成功了..."); }
QString ErrorTitle() { return QStringLiteral("出错了"); }

}  // namespace

SchemeExchange::SchemeExchange(FileChooser& chooser, MessageSink& messages)
    : chooser_(chooser), messages_(messages) {}

void SchemeExchange::ExportSchemeWorkbook(const LayerTable& table, const QString& main_image_path) {
  const QVector<LayerRow> rows = table.Rows();  // what the export writes, taken before the dialog
  dialog_.kind = FileDialogRequest::Kind::kSave;
  dialog_.filter = SchemeFilter();
  dialog_.file_name = FileNameOfPath(main_image_path) + QStringLiteral(".zorv");
  dialog_.directory = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  const std::optional<QString> path = chooser_.ChooseFile(dialog_);
  if (!path) return;
  dialog_.file_name = *path;
  QString error;
  if (!WriteSchemeWorkbook(rows, *path, &error)) {
    messages_.ShowMessage(QStringLiteral("Nothing was exported to %1:\n%2.").arg(*path, error),
                          ErrorTitle());
    return;
  }
  messages_.ShowMessage(QStringLiteral("导出成功→") + *path, SuccessTitle());
}

void SchemeExchange::ImportByDialog(LayerTable& table) {
  // The file name and folder stay as the last use left them.
  dialog_.kind = FileDialogRequest::Kind::kOpen;
  dialog_.filter = SchemeFilter();
  const std::optional<QString> path = chooser_.ChooseFile(dialog_);
  if (!path) return;
  dialog_.file_name = *path;
  ImportSchemeWorkbook(table, *path);
}

void SchemeExchange::ImportDroppedWorkbooks(LayerTable& table, const QStringList& paths) {
  if (paths.size() > 1) {
    messages_.ShowMessage(QStringLiteral("Several files were dropped: drop one workbook at a "
                                         "time.\nThe layer list is unchanged."),
                          ErrorTitle());
    return;
  }
  if (!paths.isEmpty()) ImportSchemeWorkbook(table, paths.front());
}

void SchemeExchange::ImportSchemeWorkbook(LayerTable& table, const QString& path) {
  QString error;
  QStringList unsaved_results;
  std::optional<QVector<LayerRow>> rows = ReadSchemeWorkbook(path, &error, &unsaved_results);
  if (!rows) {
    messages_.ShowMessage(
        QStringLiteral("Nothing was imported from %1:\n%2.\nThe layer list is unchanged.")
            .arg(path, error),
        ErrorTitle());
    return;
  }
  const qsizetype count = rows->size();
  table.ReplaceRows(std::move(*rows));
  QString message = QStringLiteral("从文件") + path + QStringLiteral("导入了") +
                    QString::number(count) + QStringLiteral("行数据");
  if (!unsaved_results.isEmpty()) {
    QString note = UnsavedResultsNote(unsaved_results);
    note[0] = note[0].toUpper();
    message += QStringLiteral("\n\n") + note + u'.';
  }
  messages_.ShowMessage(message, SuccessTitle());
}
