// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
// The layer JSON at about 10 MB: writing it from a layer list, reading it into a JsonDocument,
// writing the document back, and the whole import into rows; the command script for comparison.
// Then hostile texts of at most 1 MB, each imported in a fresh process: time and peak memory.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

#include "bench/bench_table.h"
#include "bench/bench_timer.h"
#include "bench/child_process.h"
#include "document/layer_row.h"
#include "engine/process_setup.h"
#include "exchange/command_script.h"
#include "exchange/json_document.h"
#include "exchange/layer_json.h"

namespace {

// Runs in two roles chosen by the arguments. The parent builds one row list and one text, times
// the steps on them, and checks that the text survives parsing and writing. Then it starts this
// same program once per hostile text, passing kImportChild and a file path. The child imports that
// file and prints three figures on one line, which the parent reads back and holds against the
// targets. The order and number of those figures tie ImportChild to BenchHostileTexts.
constexpr qsizetype kTargetBytes = 10'000'000;

// The 13 cells are positional and must keep the order PictureRow uses; the last two are null for a
// text. The quotes, line breaks and Chinese characters make the writer escape and the parser
// unescape, and make the UTF-8 size differ from the character count.
LayerRow TextRow(int i) {
  LayerRow row;
  row.cells = {QString::number(i),
               kTextKind,
               QString::number(i % 1920),
               QString::number(i % 1080),
               QStringLiteral("24"),
               QString::number(0x2040F0 + i),
               QString::number(i % 6),
               QString::number(i % 6),
               QStringLiteral("微软雅黑"),
               QStringLiteral("第%1层 \"水印\" Watermark\r\n第二行").arg(i),
               QStringLiteral("255"),
               kNullCell,
               kNullCell};
  return row;
}

// Has the same 13 positions as TextRow, with cells five to eight and the eleventh null. The
// backslashes in the path need escaping in JSON.
LayerRow PictureRow(int i) {
  LayerRow row;
  const QString name = QStringLiteral("logo_%1.png").arg(i);
  row.cells = {QString::number(i),
               kPictureKind,
               QString::number(i % 1920),
               QString::number(i % 1080),
               kNullCell,
               kNullCell,
               kNullCell,
               kNullCell,
               name,
               QStringLiteral("D:\\pics\\水印\\") + name,
               kNullCell,
               QStringLiteral("75"),
               QStringLiteral("0")};
  return row;
}

// Text and picture rows in turn, enough for a layer JSON of about kTargetBytes in UTF-8.
QVector<LayerRow> BenchRows() {
  const QVector<LayerRow> sample = {TextRow(1), PictureRow(2)};
  const qsizetype pair_bytes = LayerJsonText(sample).toUtf8().size();
  // The division rounds down, hence the extra pair. If a pair took 800 bytes, this would give
  // 12,501 pairs, so 25,002 rows. The sample's size includes the JSON around the layers, so the
  // total is approximate.
  const qsizetype pairs = kTargetBytes / pair_bytes + 1;
  QVector<LayerRow> rows;
  rows.reserve(pairs * 2);
  for (int i = 1; i <= pairs * 2; i += 2) {
    rows.append(TextRow(i));
    rows.append(PictureRow(i + 1));
  }
  return rows;
}

QString Megabytes(qsizetype bytes) { return QString::number(bytes / 1e6, 'f', 2) + " MB"; }

QString Throughput(qsizetype bytes, const BenchTiming& timing) {
  // Bytes per 1000 per millisecond equals megabytes per second: 10,000,000 bytes in 50 ms is
  // 10,000 / 50 = 200 MB/s.
  return QString::number(bytes / 1e3 / timing.wall_ms, 'f', 1) + " MB/s";
}

// The argument that makes this program a child that imports one file and prints its figures.
const QString kImportChild = QStringLiteral("--import-child");
constexpr qsizetype kHostileBytes = 1'000'000;
constexpr double kHostileMsTarget = 2000;
constexpr double kHostileBytesTarget = 200e6;

// Imports the layer JSON file as the window and the command line do; prints the import's wall
// time in milliseconds, the process's peak resident size in bytes and the row count.
int ImportChild(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return 1;
  const QString text = QString::fromUtf8(file.readAll());
  QElapsedTimer timer;
  // Started after the file is read and decoded, so the time covers ParseLayerJson alone. The peak
  // memory still includes the file's bytes and the text.
  timer.start();
  const Result<QVector<LayerRow>> rows = ParseLayerJson(text);
  const qint64 elapsed = timer.elapsed();
  // A failed import prints -1 as its row count and still exits with 0, so the parent recognises it
  // by the count. An unavailable peak prints as 0.
  std::printf("%lld %lld %lld\n", static_cast<long long>(elapsed),
              static_cast<long long>(OwnPeakRss().value_or(0)),
              static_cast<long long>(rows ? rows->size() : -1));
  return 0;
}

// A PicCfg whose members repeat `member` (with %1 for the layer number) up to about 1 MB of
// UTF-8.
QString Repeated(const QString& member) {
  // TotalLayer states the row limit even when far fewer layers fit into the text, so a successful
  // import has to yield that many rows regardless.
  QString members = QStringLiteral("\"TotalLayer\":\"%1\"").arg(kMaxLayerRows);
  qsizetype bytes = members.toUtf8().size();
  for (int i = 1; i <= kMaxLayerRows; ++i) {
    const QString next = u',' + member.arg(i);
    const qsizetype next_bytes = next.toUtf8().size();
    // The 16 bytes leave room for the wrapper added at the end, which takes 13: 11 for the opening
    // with the PicCfg key and 2 for the closing braces.
    if (bytes + next_bytes + 16 > kHostileBytes) break;
    members += next;
    bytes += next_bytes;
  }
  return QStringLiteral("{\"PicCfg\":{%1}}").arg(members);
}

// Texts of at most 1 MB that a naive import would turn into much more work or memory.
QVector<std::pair<QString, QString>> HostileTexts() {
  // Takes a real layer from the exporter, cuts away what surrounds it, and turns its number back
  // into a placeholder for Repeated to fill.
  QString full_layer = LayerJsonText({TextRow(1)});
  full_layer = full_layer.mid(full_layer.indexOf(QStringLiteral("\"Layer1\"")));
  full_layer.chop(2);  // the closing braces of PicCfg and the root
  full_layer.replace(QStringLiteral("\"Layer1\""), QStringLiteral("\"Layer%1\""));
  // 490,000 pairs of digit and comma plus the brackets and the last zero make 980,003 characters,
  // which leaves room for the wrapper under 1 MB.
  const QString number_array = QStringLiteral("[") + QStringLiteral("0,").repeated(490'000) + "0]";
  // One nest is 1000 characters; 990 of them joined by 989 commas make 990,989, again under the
  // limit.
  const QString nested = QStringLiteral("[").repeated(500) + QStringLiteral("]").repeated(500);
  return {
      {"TotalLayer at the row limit, no layer (36 bytes)",
       QStringLiteral("{\"PicCfg\":{\"TotalLayer\":\"%1\"}}").arg(kMaxLayerRows)},
      {"empty layer objects", Repeated(QStringLiteral("\"Layer%1\":{}"))},
      {"layers that are no objects", Repeated(QStringLiteral("\"Layer%1\":0"))},
      {"one-member layers", Repeated(QStringLiteral("\"Layer%1\":{\"PicX\":\"1\"}"))},
      {"full text layers", Repeated(full_layer)},
      {"an array of numbers", QStringLiteral("{\"PicCfg\":{\"TotalLayer\":\"%1\",\"x\":%2}}")
                                  .arg(kMaxLayerRows)
                                  .arg(number_array)},
      {"nested arrays, 500 deep, repeated",
       QStringLiteral("{\"PicCfg\":{\"TotalLayer\":\"%1\",\"x\":[%2]}}")
           .arg(kMaxLayerRows)
           .arg(QStringList(990, nested).join(u','))},
  };
}

bool BenchHostileTexts() {
  QTemporaryDir dir;
  BenchTable table(
      QStringLiteral("Hostile layer JSON of at most 1 MB, imported in a fresh process "
                     "(peak includes the process itself)"));
  bool all_met = true;
  for (const auto& [label, text] : HostileTexts()) {
    const QString path = dir.filePath(QStringLiteral("hostile.json"));
    QFile file(path);
    const QByteArray bytes = text.toUtf8();
    // The file is reused, and opening it for writing truncates the previous text. A failed write
    // ends the benchmark at once, without printing the table.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return false;
    // Closing flushes the data, which the child must find complete on disk.
    file.close();
    // Peak resident size does not fall again within a process, so a new child per text keeps one
    // import from raising the next one's figure.
    const std::optional<QByteArray> printed = RunChildForOutput(SelfPath(), {kImportChild, path});
    const QList<QByteArray> figures = printed ? printed->trimmed().split(' ') : QList<QByteArray>();
    // A child that fails or prints something else counts as a miss, but the remaining texts still
    // run.
    if (figures.size() != 3) {
      table.AddNote(label, "failed");
      all_met = false;
      continue;
    }
    const double ms = figures[0].toDouble();
    const double peak = figures[1].toDouble();
    // The text itself must keep to the size limit, both figures must lie strictly below their
    // targets, and the import must give exactly kMaxLayerRows rows. A count of -1 therefore
    // misses.
    const bool met = bytes.size() <= kHostileBytes && ms < kHostileMsTarget &&
                     peak < kHostileBytesTarget && figures[2].toLongLong() == kMaxLayerRows;
    all_met = all_met && met;
    table.AddNote(label,
                  QStringLiteral("%1 KB: %2 ms, peak %3 MB, %4 rows%5")
                      .arg(bytes.size() / 1000)
                      .arg(ms, 0, 'f', 0)
                      .arg(peak / 1e6, 0, 'f', 0)
                      .arg(QString::fromLatin1(figures[2]))
                      .arg(met ? QString() : QStringLiteral("  target < 2 s, < 200 MB: MISSED")));
  }
  table.Print();
  return all_met;
}

}  // namespace

int main(int argc, char** argv) {
  ConfigureProcess(ProcessDisplay::kHeadless);
  QCoreApplication app(argc, argv);
  // The child leaves here, before the large row list is built, which would otherwise count towards
  // its peak memory.
  if (argc == 3 && QString::fromLocal8Bit(argv[1]) == kImportChild) {
    return ImportChild(QString::fromLocal8Bit(argv[2]));
  }
  constexpr int kRuns = 5;
  const QVector<LayerRow> rows = BenchRows();
  const QString text = LayerJsonText(rows);
  const qsizetype bytes = text.toUtf8().size();

  BenchTable table(
      QStringLiteral("Layer JSON, %1 rows, %2 (UTF-8)").arg(rows.size()).arg(Megabytes(bytes)));
  const BenchTiming write_rows = Measure(kRuns, [&] { LayerJsonText(rows); });
  table.AddTime("export: rows to text (LayerJsonText)", write_rows, Throughput(bytes, write_rows));

  JsonDocument document;
  bool parsed = true;
  // Parse stands before parsed in the condition, so a failed run does not stop later runs from
  // parsing, yet one failure keeps the flag false.
  const BenchTiming parse = Measure(
      kRuns, [&] { parsed = document.Parse(text, JsonParseMode::kUnwrapString) && parsed; });
  table.AddTime("read: JsonDocument::Parse", parse, Throughput(bytes, parse));

  QString written;
  const BenchTiming write = Measure(kRuns, [&] { written = document.ToText(); });
  table.AddTime("write: JsonDocument::ToText", write, Throughput(bytes, write));

  std::optional<Result<QVector<LayerRow>>> imported;
  const BenchTiming import = Measure(kRuns, [&] { imported = ParseLayerJson(text); });
  table.AddTime("import: text to rows (ParseLayerJson)", import, Throughput(bytes, import));

  QString script;
  const BenchTiming script_time = Measure(kRuns, [&] { script = CommandScriptText(rows); });
  table.AddTime("command script (CommandScriptText)", script_time,
                Megabytes(script.toUtf8().size()));

  // The written text must equal the exported one character for character; the import must have
  // succeeded and is compared by row count.
  const bool round_trip =
      parsed && written == text && imported && *imported && (*imported)->size() == rows.size();
  table.AddNote("round trip", round_trip ? QStringLiteral("identical") : QStringLiteral("DIFFERS"));
  table.Print();
  // The timings are already printed at this point, but a difference ends the program before the
  // hostile texts run.
  if (!round_trip) {
    QTextStream(stderr) << "bench_json: the text did not come back unchanged\n";
    return 1;
  }
  return BenchHostileTexts() ? 0 : 1;
}
