// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "fuzz/command_line_input.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTextStream>
#include <algorithm>
#include <variant>

#include "app/command_line.h"
#include "app/render_option_parser.h"
#include "exchange/layer_json.h"
#include "exchange/scheme_workbook.h"
#include "fuzz/example_layers.h"
#include "fuzz/fuzz_folder.h"

namespace {

// Turns one fuzz input into a command line and checks it twice: parsed as render options, then run
// for real in a throwaway folder. Arguments are screened before anything is parsed or written, and
// the parse check comes before the folder is built because it needs no files. Each check returns
// an empty string when its promises hold; otherwise its text goes back to the caller unchanged. An
// input that is screened out, or whose folder cannot be filled, also returns empty, so it does not
// count as a broken promise.
QByteArray ImageBytes(const QSize& size, const char* format, QRgb colour) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

bool FillFolder(const FuzzFolder& folder) {
  const QVector<LayerRow> layers = ExampleLayers();
  // The chain stops at the first step that fails. The photos directory has to be made before
  // more.png is written into it, because QFile does not create missing directories.
  return !folder.Write(QStringLiteral("layers.json"), LayerJsonText(layers).toUtf8()).isEmpty() &&
         WriteSchemeWorkbook(layers, folder.Path(QStringLiteral("layers.zorv"))).Ok() &&
         !folder.Write(QStringLiteral("photo.png"), ImageBytes({16, 12}, "png", 0xff3366cc))
              .isEmpty() &&
         !folder.Write(QStringLiteral("photo.jpg"), ImageBytes({16, 12}, "jpeg", 0xffcc6633))
              .isEmpty() &&
         !folder.Write(QStringLiteral("pic.png"), ImageBytes({4, 4}, "png", 0xff00ff00))
              .isEmpty() &&
         QDir(folder.Path(QString())).mkdir(QStringLiteral("photos")) &&
         !folder.Write(QStringLiteral("photos/more.png"), ImageBytes({8, 8}, "png", 0xffffffff))
              .isEmpty();
}

QString CheckRenderParse(const QStringList& arguments) {
  // In the list FuzzCommandLine builds, index 0 is "imarok" and index 1 is "render", so 2 is the
  // first argument that comes from the input.
  const RenderParse parsed = ParseRenderOptions(arguments, 2);
  if (const auto* usage = std::get_if<UsageError>(&parsed)) {
    return usage->message.isEmpty() ? QStringLiteral("a render usage error gives no reason")
                                    : QString();
  }
  const auto* options = std::get_if<RenderOptions>(&parsed);
  // A result that is neither a usage error nor a set of options has nothing to check and passes.
  if (options == nullptr) return {};
  // Exactly one of out_dir and out_file must be set: the two isEmpty() results are equal when both
  // are missing or both are given, and either case is reported. A quality may be absent, but a
  // given one must lie in 0 to 100, ends included.
  if (options->layers_path.isEmpty() ||
      (options->inputs.isEmpty() && options->inputs_from.isEmpty()) ||
      options->out_dir.isEmpty() == options->out_file.isEmpty() || options->jobs < 1 ||
      (options->encoding.quality &&
       (*options->encoding.quality < 0 || *options->encoding.quality > 100))) {
    return QStringLiteral("render options parsed incomplete from: ") + arguments.join(u' ');
  }
  return {};
}

// Runs the command with the folder as the working directory, as a user in it would.
QString CheckRun(const QStringList& arguments, const FuzzFolder& folder) {
  // The working directory belongs to the whole process, so it is put back before either check
  // below can return. Left as it is, it would name a folder that is removed once this input is
  // done.
  const QString previous = QDir::currentPath();
  QDir::setCurrent(folder.Path(QString()));
  QString out_text;
  QString err_text;
  QTextStream out(&out_text);
  QTextStream err(&err_text);
  CommandStreams streams{out, err, false};
  const int status = RunCommand(arguments, streams);
  out.flush();
  err.flush();
  QDir::setCurrent(previous);
  if (status != kExitDone && status != kExitFailed && status != kExitUsage) {
    return QStringLiteral("exit status %1").arg(status);
  }
  if (status != kExitDone && err_text.trimmed().isEmpty()) {
    return QStringLiteral("exit status %1 without a message").arg(status);
  }
  return {};
}

// An argument that could reach outside the folder (a '/' anywhere but in a shard's K/N) or read
// standard input ("-"), which would make a run depend on more than its input.
bool ReachesOutside(const QString& argument) {
  // Both "--shard=1/4" and a bare "1/4" match, as the value may be an argument of its own. Signs
  // and spaces are let through too, so odd values such as "-1/+4" still reach the parser, while
  // "photos/more.png" and "1/2/3" do not match.
  static const QRegularExpression kShard(QStringLiteral("^(--shard=)?[-+0-9 ]*/[-+0-9 ]*$"));
  return (argument.contains(u'/') && !kShard.match(argument).hasMatch()) ||
         argument == QLatin1String("-") || argument.endsWith(QLatin1String("=-"));
}

}  // namespace

QString FuzzCommandLine(const QByteArray& data) {
  // Empty parts are kept: empty data gives one empty argument, and a trailing newline adds one at
  // the end.
  QStringList arguments = QString::fromUtf8(data).split(u'\n');
  if (std::any_of(arguments.cbegin(), arguments.cend(), ReachesOutside)) return {};
  arguments.prepend(QStringLiteral("imarok"));
  // Only the parse check sees the inserted "render". The input "json\nlayers.zorv" is parsed as
  // imarok render json layers.zorv but run as imarok json layers.zorv.
  QStringList render_arguments = arguments;
  render_arguments.insert(1, QStringLiteral("render"));
  QString broken = CheckRenderParse(render_arguments);
  if (!broken.isEmpty()) return broken;
  const FuzzFolder folder;
  if (!FillFolder(folder)) return {};
  return CheckRun(arguments, folder);
}
