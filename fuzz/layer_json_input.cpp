// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "fuzz/layer_json_input.h"

#include <QStringDecoder>
#include <optional>

#include "document/layer_table.h"
#include "exchange/layer_file.h"
#include "exchange/layer_json.h"
#include "fuzz/example_layers.h"
#include "fuzz/fuzz_folder.h"
#include "fuzz/row_difference.h"
#include "tests/support/fake_clipboard.h"
#include "tests/support/recording_message_sink.h"

namespace {

// Writing is checked on lists up to this size; beyond it the check would cost more than the read.
constexpr qsizetype kRoundTripRows = 1000;

// Imports the text into a table that already holds the example rows, so that both outcomes can be
// seen: accepted text must replace them with exactly the parsed rows, and refused text must leave
// them as they were. Either way one message is expected, no more and no fewer.
QString CheckImport(const QString& text, const std::optional<QVector<LayerRow>>& parsed) {
  LayerTable table;
  table.ReplaceRows(ExampleLayers());
  const FakeClipboard clipboard(text);
  RecordingMessageSink messages;
  ImportLayerJson(table, clipboard, messages);
  if (messages.Messages().size() != 1) {
    return QStringLiteral("the import showed %1 messages").arg(messages.Messages().size());
  }
  const QString changed = RowDifference(parsed ? *parsed : ExampleLayers(), table.Rows());
  if (changed.isEmpty()) return {};
  return (parsed ? QStringLiteral("the import differs from the parse: ")
                 : QStringLiteral("a refused import changed the table: ")) +
         changed;
}

// Compares rows rather than JSON text, because an input may be laid out differently from what
// LayerJsonText writes and still mean the same rows.
QString CheckRoundTrip(const QVector<LayerRow>& rows) {
  if (rows.size() > kRoundTripRows) return {};
  const Result<QVector<LayerRow>> again = ParseLayerJson(LayerJsonText(rows));
  if (!again)
    return QStringLiteral("the JSON written for the rows is refused: ") + again.Why().detail;
  const QString changed = RowDifference(rows, *again);
  return changed.isEmpty() ? QString() : QStringLiteral("written and read back, ") + changed;
}

// A file of UTF-8 bytes (no byte-order mark, no zip signature) reads as the same text would.
QString CheckLayerFile(const QByteArray& data, const std::optional<QVector<LayerRow>>& parsed) {
  if (data.startsWith("\xEF\xBB\xBF") || data.startsWith("PK")) return {};
  QStringDecoder utf8(QStringConverter::Utf8);
  const QString text = utf8.decode(data);
  // FuzzLayerJson decodes with replacement characters, so for malformed bytes the parsed rows
  // would come from a different text than the file holds.
  if (utf8.hasError()) return {};
  const FuzzFolder folder;
  const QString path = folder.Write(QStringLiteral("layers.json"), data);
  // A file that could not be written says nothing about the reader, so the check passes.
  if (path.isEmpty()) return {};
  const Result<QVector<LayerRow>> read = ReadLayerFile(path, LayerFileEncoding::kUnicode);
  // Past this test both sides agree, so if the file gave rows, parsed holds rows too and can be
  // dereferenced below.
  if (read.Ok() != parsed.has_value()) {
    return read ? QStringLiteral("the file reads where the text is refused")
                : QStringLiteral("the file is refused where the text reads: ") + read.Why().detail;
  }
  if (!read) {
    return read.Why().detail.isEmpty() ? QStringLiteral("a refused file gives no reason")
                                       : QString();
  }
  const QString changed = RowDifference(*parsed, *read);
  return changed.isEmpty() ? QString()
                           : QStringLiteral("the file differs from the text: ") + changed;
}

}  // namespace

// Parses the text once and uses that result as the reference for the import and file checks. The
// checks run in turn until one reports something, and the round trip needs parsed rows, so refused
// text skips it.
QString FuzzLayerJson(const QByteArray& data) {
  const QString text = QString::fromUtf8(data);
  const Result<QVector<LayerRow>> result = ParseLayerJson(text);
  if (!result && result.Why().detail.isEmpty()) {
    return QStringLiteral("a refused text gives no reason");
  }
  // The helpers need only the rows or their absence; the reason for a refusal has been checked by
  // now and is dropped.
  const std::optional<QVector<LayerRow>> parsed =
      result ? std::optional<QVector<LayerRow>>(*result) : std::nullopt;
  QString broken = CheckImport(text, parsed);
  if (broken.isEmpty() && parsed) broken = CheckRoundTrip(*parsed);
  if (broken.isEmpty()) broken = CheckLayerFile(data, parsed);
  return broken;
}
