// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "exchange/scheme_exchange.h"

#include <QFileInfo>
#include <QStandardPaths>

#include "document/file_name_of_path.h"
#include "document/layer_table.h"
#include "engine/image_codec.h"
#include "exchange/exchange_text.h"
#include "exchange/layer_json.h"
#include "exchange/message_sink.h"
#include "exchange/scheme_workbook.h"

namespace {

QString SchemeFilter() { return ExchangeText("Zorv方案 (*.zorv)"); }
// The import dialog offers layer JSON files as well.
QString ImportFilter() {
  return ExchangeText("方案或图层JSON (*.zorv *.json)") + QStringLiteral(";;") + SchemeFilter() +
         QStringLiteral(";;") + ExchangeText("图层JSON (*.json)");
}

// Only the part after the last dot counts, in any case: "list.v2.JSON" is a JSON name.
bool IsJsonName(const QString& path) {
  return QFileInfo(path).suffix().compare(QLatin1String("json"), Qt::CaseInsensitive) == 0;
}

// A layer JSON file, as UTF-8 with or without a byte-order mark.
Result<QVector<LayerRow>> ReadLayerJsonFile(const QString& path) {
  Result<QByteArray> bytes = ReadFileWithReason(path);
  if (!bytes) return bytes.Why();
  if (bytes->startsWith("\xEF\xBB\xBF")) bytes->remove(0, 3);
  return ParseLayerJson(QString::fromUtf8(*bytes));
}
QString SuccessTitle() { return ExchangeText("成功了..."); }
QString ErrorTitle() { return ExchangeText("出错了"); }

}  // namespace

// Both are kept as references, so the chooser and the message sink must outlive this object.
SchemeExchange::SchemeExchange(FileChooser& chooser, MessageSink& messages)
    : chooser_(chooser), messages_(messages) {}

void SchemeExchange::ExportSchemeWorkbook(const LayerTable& table, const QString& main_image_path) {
  const QVector<LayerRow> rows = table.Rows();  // what the export writes, taken before the dialog
  dialog_.kind = FileDialogRequest::Kind::kSave;
  dialog_.filter = SchemeFilter();
  // "photo.zorv" beside "photo.jpg"; on the desktop when the main image names no file here.
  const QString name = FileNameOfPath(main_image_path);
  // Only the last extension is replaced: "a.b.jpg" gives "a.b.zorv". With dot > 0, a name whose
  // only dot comes first, such as ".photo", is kept whole and becomes ".photo.zorv".
  const qsizetype dot = name.lastIndexOf(u'.');
  dialog_.file_name = (dot > 0 ? name.left(dot) : name) + QStringLiteral(".zorv");
  const QFileInfo main(main_image_path);
  dialog_.directory = main.isFile()
                          ? main.absolutePath()
                          : QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  const std::optional<QString> path = chooser_.ChooseFile(dialog_);
  if (!path) return;
  // Stored before the write, so the next dialog starts from the chosen file even when the write
  // fails; last_file_ changes only on success.
  dialog_.file_name = *path;
  if (const Result<void> written = WriteSchemeWorkbook(rows, *path); !written) {
    messages_.ShowMessage(
        QStringLiteral("Nothing was exported to %1:\n%2.").arg(*path, written.Why().detail),
        ErrorTitle());
    return;
  }
  last_file_ = *path;
  messages_.ShowMessage(ExchangeText("导出成功→%1").arg(*path), SuccessTitle());
}

// Sets both records: what LastFile returns and the name the next import dialog starts from. An
// export overwrites that name with its own proposal.
void SchemeExchange::RememberFile(const QString& path) {
  last_file_ = path;
  dialog_.file_name = path;
}

void SchemeExchange::ImportByDialog(LayerTable& table) {
  // The file name and folder stay as the last use left them.
  dialog_.kind = FileDialogRequest::Kind::kOpen;
  // Kind and filter are set on each use because export and import share one request object.
  dialog_.filter = ImportFilter();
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
  // An empty drop is ignored without a message.
  if (!paths.isEmpty()) ImportSchemeWorkbook(table, paths.front());
}

// The dialog and drop paths both end here. The file is read and checked in full before the table
// is touched, so a failure at any point leaves the old rows in place.
void SchemeExchange::ImportSchemeWorkbook(LayerTable& table, const QString& path) {
  // Filled only by the workbook reader; for a JSON file it stays empty and no note is added below.
  QStringList unsaved_results;
  Result<QVector<LayerRow>> rows =
      IsJsonName(path) ? ReadLayerJsonFile(path) : ReadSchemeWorkbook(path, &unsaved_results);
  if (!rows) {
    messages_.ShowMessage(
        QStringLiteral("Nothing was imported from %1:\n%2.\nThe layer list is unchanged.")
            .arg(path, rows.Why().detail),
        ErrorTitle());
    return;
  }
  // Taken now because the rows are moved into the table on the next line.
  const qsizetype count = rows->size();
  table.ReplaceRows(std::move(*rows));
  last_file_ = path;
  QString message = ExchangeText("从文件%1导入了%2行数据").arg(path).arg(count);
  if (!unsaved_results.isEmpty()) {
    QString note = UnsavedResultsNote(unsaved_results);
    // The note is worded to sit inside a sentence and starts in lower case; here it stands as its
    // own paragraph. It begins with fixed text, so index 0 exists.
    note[0] = note[0].toUpper();
    message += QStringLiteral("\n\n") + note + u'.';
  }
  messages_.ShowMessage(message, SuccessTitle());
}
