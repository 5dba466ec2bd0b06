#include "app/render_command.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFuture>
#include <QImage>
#include <QThread>
#include <QtConcurrent>
#include <optional>

#include "app/batch_renderer.h"
#include "app/exif_copy.h"
#include "app/layer_file.h"
#include "app/picture_paths.h"
#include "app/progress_line.h"
#include "app/render_options.h"
#include "app/render_plan.h"
#include "document/file_name_of_path.h"
#include "document/pass_snapshot.h"
#include "engine/prepared_layers.h"

namespace {

int UsageFailure(CommandStreams& streams, const QString& message, const QString& help) {
  streams.err << message << '\n';
  if (!help.isEmpty()) streams.err << '\n' << help;
  return kExitUsage;
}

// Every layer that would silently draw nothing, one line each. A batch should not stamp a
// thousand images without their logo.
QStringList LayerProblems(const PreparedLayers& layers, const QVector<PassLayer>& as_written,
                          const QString& layer_folder) {
  QStringList problems;
  for (int i = 0; i < layers.LayerCount(); ++i) {
    const PassLayer& layer = as_written[i];
    const QString where = QStringLiteral("layer %1: ").arg(i + 1);
    switch (layers.State(i)) {
      case PreparedLayers::LayerState::kPictureUnreadable:
        if (QFileInfo(layer.picture_path).isFile()) {
          problems << where + QStringLiteral("cannot read the picture %1").arg(layer.picture_path);
        } else {
          problems << where +
                          QStringLiteral("picture not found: %1 (nor %2)")
                              .arg(layer.picture_path,
                                   QDir(layer_folder).filePath(FileNameOfPath(layer.picture_path)));
        }
        break;
      case PreparedLayers::LayerState::kFontMissing:
        problems << where + QStringLiteral("no installed font stands for the family \"%1\"")
                                .arg(layer.text.family);
        break;
      case PreparedLayers::LayerState::kReady:
      case PreparedLayers::LayerState::kNothingToDraw:
        break;
    }
  }
  return problems;
}

// Qt finds and loads its image format plugins on first use; a JPEG written and read back loads
// the one every photo needs.
void LoadImagePlugins() {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImage(1, 1, QImage::Format_RGB32).save(&buffer, "jpeg");
  QImage::fromData(bytes);
}

}  // namespace

int RunRenderCommand(const QStringList& arguments, CommandStreams& streams) {
  const RenderParse parsed = ParseRenderOptions(arguments, QThread::idealThreadCount());
  if (const auto* help = std::get_if<RenderHelp>(&parsed)) {
    streams.out << help->text;
    return kExitDone;
  }
  if (const auto* usage = std::get_if<UsageError>(&parsed)) {
    return UsageFailure(streams, usage->message, usage->help);
  }
  const RenderOptions& options = std::get<RenderOptions>(parsed);
  if (!options.out_file.isEmpty() && QFileInfo(options.inputs.first()).isDir()) {
    return UsageFailure(streams, QStringLiteral("-o FILE takes an image file, not a folder."),
                        QString());
  }

  QString reason;
  const std::optional<QVector<LayerRow>> rows = ReadLayerFile(options.layers_path, &reason);
  if (!rows) {
    streams.err << options.layers_path << ": " << reason << '\n';
    return kExitFailed;
  }
  PassInput input = BuildPassInput(QString(), *rows, PreviewMode::kNone);
  const QVector<PassLayer> as_written = input.layers;
  const QString layer_folder = QFileInfo(options.layers_path).absolutePath();
  LocatePictures(input.layers, layer_folder);
  // Image plugins load on a second core while fonts and pictures are prepared on this one.
  QFuture<void> plugins_loaded = QtConcurrent::run(LoadImagePlugins);
  const PreparedLayers layers(input.layers);
  plugins_loaded.waitForFinished();
  const QStringList problems = LayerProblems(layers, as_written, layer_folder);
  if (!problems.isEmpty()) {
    for (const QString& problem : problems) streams.err << problem << '\n';
    streams.err << "Nothing rendered.\n";
    return kExitFailed;
  }

  const QString out_folder =
      options.out_dir.isEmpty() ? QFileInfo(options.out_file).absolutePath() : options.out_dir;
  if (!QDir().mkpath(out_folder)) {
    streams.err << out_folder << ": cannot create the folder\n";
    return kExitFailed;
  }
  const RenderPlan plan = PlanRender(options);
  for (const QString& line : plan.failures + plan.skipped) streams.err << line << '\n';
  streams.err.flush();

  PrepareExifCopy();
  const int total = static_cast<int>(plan.jobs.size());
  ProgressLine progress(streams.err, streams.err_is_terminal && !options.quiet && total > 0, total);
  int done = 0;
  const int written = RunBatch(
      plan.jobs, layers, options.quality, options.jobs,
      [&](const RenderJob& job, const RenderOutcome& outcome) {
        if (outcome.note.isEmpty()) return;
        progress.Clear();
        streams.err << job.input << ": " << outcome.note << '\n';
        streams.err.flush();
      },
      [&](int now_done) {
        done = now_done;
        progress.Update(done);
      });
  progress.Finish(done);

  const bool all_written = plan.failures.isEmpty() && plan.skipped.isEmpty() && written == total;
  return all_written ? kExitDone : kExitFailed;
}
