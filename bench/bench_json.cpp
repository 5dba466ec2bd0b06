// The layer JSON at about 10 MB: writing it from a layer list, reading it into a JsonDocument,
// writing the document back, and the whole import into rows; the command script for comparison.
#include <QCoreApplication>
#include <QTextStream>

#include "bench/bench_table.h"
#include "bench/bench_timer.h"
#include "document/layer_row.h"
#include "exchange/command_script.h"
#include "exchange/json_document.h"
#include "exchange/layer_json.h"

namespace {

constexpr qsizetype kTargetBytes = 10'000'000;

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
  return QString::number(bytes / 1e3 / timing.wall_ms, 'f', 1) + " MB/s";
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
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
  const BenchTiming parse = Measure(kRuns, [&] { parsed = document.Parse(text, 0) && parsed; });
  table.AddTime("read: JsonDocument::Parse", parse, Throughput(bytes, parse));

  QString written;
  const BenchTiming write = Measure(kRuns, [&] { written = document.ToText(); });
  table.AddTime("write: JsonDocument::ToText", write, Throughput(bytes, write));

  std::optional<QVector<LayerRow>> imported;
  const BenchTiming import = Measure(kRuns, [&] { imported = ParseLayerJson(text); });
  table.AddTime("import: text to rows (ParseLayerJson)", import, Throughput(bytes, import));

  QString script;
  const BenchTiming script_time = Measure(kRuns, [&] { script = CommandScriptText(rows); });
  table.AddTime("command script (CommandScriptText)", script_time,
                Megabytes(script.toUtf8().size()));

  const bool round_trip = parsed && written == text && imported && imported->size() == rows.size();
  table.AddNote("round trip", round_trip ? QStringLiteral("identical") : QStringLiteral("DIFFERS"));
  table.Print();
  if (!round_trip) {
    QTextStream(stderr) << "bench_json: the text did not come back unchanged\n";
    return 1;
  }
  return 0;
}
