// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "app/render_command.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <csignal>
#include <memory>
#include <optional>

#include "app/input_list.h"
#include "app/interrupt_watch.h"
#include "app/picture_paths.h"
#include "app/progress_line.h"
#include "app/render_dry_run.h"
#include "app/render_option_parser.h"
#include "batch/batch_renderer.h"
#include "batch/progress_json.h"
#include "batch/render_manifest.h"
#include "batch/render_plan.h"
#include "batch/render_resume.h"
#include "document/build_pass_input.h"
#include "document/file_name_of_path.h"
#include "engine/failure.h"
#include "engine/image_metadata.h"
#include "engine/prepared_layers.h"
#include "engine/template_layers.h"
#include "engine/text_template.h"
#include "exchange/layer_file.h"
#include "exchange/list_digest.h"

namespace {

int UsageFailure(CommandStreams& streams, const QString& message, const QString& help) {
  streams.err << message << '\n';
  if (!help.isEmpty()) streams.err << '\n' << help;
  return kExitUsage;
}

// Every layer that would silently draw nothing or draw its template's tokens, one line each. A
// batch should not stamp a thousand images without their logo.
QStringList LayerProblems(const PreparedLayers& layers, const QVector<PassLayer>& as_written,
                          const QString& layer_folder) {
  QStringList problems;
  for (int i = 0; i < layers.LayerCount(); ++i) {
    const PassLayer& layer = as_written[i];
    const QString where = QStringLiteral("layer %1: ").arg(i + 1);
    if (IsTemplateLayer(layer)) {
      const QString problem = TemplateProblem(layer.text.text);
      if (!problem.isEmpty()) problems << where + QStringLiteral("caption template: ") + problem;
    }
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

// What the first photo would otherwise wait for: Qt finds and loads its image format plugins
// on first use (a JPEG written and read back loads the one every photo needs), and the metadata
// library readies its XMP toolkit.
void PrepareLibraries() {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImage(1, 1, QImage::Format_RGB32).save(&buffer, "jpeg");
  QImage::fromData(bytes);
  PrepareMetadataLibrary();
}

// Reads the inputs that --inputs-from lists into the options; the exit status when it fails.
std::optional<int> CompleteInputs(RenderOptions& options, CommandStreams& streams) {
  if (!options.out_file.isEmpty() && QFileInfo(options.inputs.first()).isDir()) {
    return UsageFailure(streams, QStringLiteral("-o FILE takes an image file, not a folder."),
                        QString());
  }
  if (options.inputs_from.isEmpty()) return std::nullopt;
  const Result<QStringList> listed = ReadInputList(options.inputs_from);
  if (!listed) {
    streams.err << options.inputs_from << ": " << listed.Why().detail << '\n';
    return kExitFailed;
  }
  options.inputs += *listed;
  return std::nullopt;
}

// The layer list read, its pictures found and every layer prepared; null, with the reasons on
// stderr, when the list cannot be read or a layer would draw nothing. Sets the stamp record.
std::unique_ptr<PreparedLayers> LoadLayers(RenderOptions& options, CommandStreams& streams) {
  QString notice;
  const Result<QVector<LayerRow>> rows =
      ReadLayerFile(options.layers_path, options.layers_encoding, &notice);
  if (!rows) {
    streams.err << options.layers_path << ": " << rows.Why().detail << '\n';
    return nullptr;
  }
  if (!notice.isEmpty()) streams.err << options.layers_path << ": " << notice << '\n';
  options.encoding.metadata.stamp = {ImarokTool(), ListDigest(*rows)};
  PassInput input = BuildPassInput(QString(), *rows, PreviewMode::kListOnly);
  if (!options.fit) {
    // Pixels: layers keep their pixel values on every image; anchored layers keep their layout.
    for (PassLayer& layer : input.layers) layer.design = QSize();
  }
  const QVector<PassLayer> as_written = input.layers;
  const QString layer_folder = QFileInfo(options.layers_path).absolutePath();
  LocatePictures(input.layers, layer_folder);
  // Libraries ready themselves on a second core while fonts and pictures are prepared on this one.
  QThreadPool library_loader;
  library_loader.start(PrepareLibraries);
  QThreadPool picture_preparers;
  PrepareOptions prepare;
  prepare.pool = &picture_preparers;
  // Always seeded: a photo rendered again gets the same bytes (a resumed or retried batch).
  prepare.random_seed = options.seed.value_or(kDefaultRenderSeed);
  auto layers = std::make_unique<PreparedLayers>(input.layers, prepare);
  library_loader.waitForDone();
  const QStringList problems = LayerProblems(*layers, as_written, layer_folder);
  if (problems.isEmpty()) return layers;
  for (const QString& problem : problems) streams.err << problem << '\n';
  streams.err << "Nothing rendered.\n";
  return nullptr;
}

// One input's line of --progress json, when asked for.
void ReportInput(CommandStreams& streams, const RenderOptions& options, const QString& input,
                 const QString& output, InputStatus status, qint64 milliseconds,
                 const QString& message, SkipReason reason = SkipReason::kNone) {
  if (!options.progress_json) return;
  streams.out << ProgressJsonLine(input, output, status, milliseconds, message, reason) << '\n';
  streams.out.flush();
}

// A finished job's line of --progress json, when asked for: a written output says its way.
void ReportOutcome(CommandStreams& streams, const RenderOptions& options, const RenderJob& job,
                   InputStatus status, const RenderOutcome& outcome) {
  if (!options.progress_json) return;
  QJsonObject object =
      ProgressJsonObject(job.input, job.output, status, outcome.milliseconds, outcome.note,
                         outcome.already_stamped ? SkipReason::kStamped : SkipReason::kNone);
  if (outcome.written) AddWay(object, outcome.lossless, LosslessFallbackName(outcome.fallback));
  streams.out << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) << '\n';
  streams.out.flush();
}

// Names the inputs that get no job, on stderr and in the progress lines.
void ReportMisses(CommandStreams& streams, const RenderOptions& options, const RenderPlan& plan) {
  for (const PlannedMiss& miss : plan.failures) {
    streams.err << miss.line << '\n';
    ReportInput(streams, options, miss.input, miss.output, InputStatus::kFailed, 0, miss.reason);
  }
  int done = 0;
  for (const PlannedMiss& miss : plan.skipped) {
    // Inputs done by an earlier run are counted, not named: a resumed batch may hold thousands.
    if (miss.skip == SkipReason::kDone) {
      ++done;
    } else {
      streams.err << miss.line << '\n';
    }
    ReportInput(streams, options, miss.input, miss.output, InputStatus::kSkipped, 0, miss.reason,
                miss.skip);
  }
  if (done > 0) streams.err << done << " of the inputs done by an earlier run, skipped\n";
  streams.err.flush();
}

// The summary of a batch that a signal stopped.
QString StoppedLine(int signal_number, const BatchResult& batch, int total) {
  return QStringLiteral(
             "Stopped by %1: %2 of %3 images written, %4 failed, %5 not "
             "started.\n")
      .arg(signal_number == SIGTERM ? QStringLiteral("SIGTERM") : QStringLiteral("SIGINT"))
      .arg(batch.written)
      .arg(total)
      .arg(batch.done - batch.written)
      .arg(total - batch.done);
}

// Records each output written in the manifest of a resumable run, as soon as it is in place.
class ManifestRecorder {
 public:
  ManifestRecorder(const RenderOptions& options, const PreparedLayers& layers,
                   CommandStreams& streams)
      : options_(options), layers_(layers), streams_(streams) {}

  // Opens the manifest; false (with the reason on stderr) when it cannot be written.
  bool Open(const QString& path, bool anew) {
    const Result<void> opened = writer_.Open(path, anew);
    if (opened) return true;
    streams_.err << path << ": " << opened.Why().detail << '\n';
    return false;
  }

  bool ClaimAlone() { return writer_.ClaimAlone(); }
  void Share() { writer_.Share(); }

  void Record(const RenderJob& job, const RenderOutcome& outcome) {
    const std::optional<ManifestLine> line =
        LineOfWrittenJob(job, options_, layers_, outcome.photo);
    if (!line || failed_) return;
    const Result<void> appended = writer_.Append(*line);
    if (appended) return;
    // Said once: the outputs are in place all the same, and a rerun renders them again.
    failed_ = true;
    streams_.err << "the manifest cannot be written (" << appended.Why().detail
                 << "): a rerun with --resume renders these outputs again\n";
  }

 private:
  const RenderOptions& options_;
  const PreparedLayers& layers_;
  CommandStreams& streams_;
  ManifestWriter writer_;
  bool failed_ = false;
};

// Renders the plan's jobs with a progress line or progress JSON; the exit status.
int RunPlannedBatch(const RenderPlan& plan, const PreparedLayers& layers,
                    const RenderOptions& options, CommandStreams& streams,
                    InterruptWatch* interrupts, ManifestRecorder* manifest) {
  const int total = static_cast<int>(plan.jobs.size());
  const bool line_shown =
      streams.err_is_terminal && !options.quiet && !options.progress_json && total > 0;
  ProgressLine progress(streams.err, line_shown, total);
  int signal_number = 0;
  int retryable = 0;  // failures that may pass on a rerun
  int permanent = 0;  // failures that will not: a damaged photo, an output kept
  const BatchResult batch = RunBatch(
      plan.jobs, layers, options.encoding, options.jobs,
      [&](const RenderJob& job, const RenderOutcome& outcome) {
        const InputStatus status = outcome.written           ? InputStatus::kWritten
                                   : outcome.already_stamped ? InputStatus::kSkipped
                                                             : InputStatus::kFailed;
        if (outcome.written && manifest) manifest->Record(job, outcome);
        if (!outcome.written && !outcome.already_stamped) {
          ++(outcome.failure && MayPassOnRetry(*outcome.failure) ? retryable : permanent);
        }
        ReportOutcome(streams, options, job, status, outcome);
        if (outcome.note.isEmpty()) return;
        progress.Clear();
        streams.err << job.input << ": " << outcome.note << '\n';
        streams.err.flush();
      },
      [&](int done) { progress.Update(done); },
      [&] {
        if (interrupts) signal_number = interrupts->Take();
        return signal_number != 0;
      },
      options.strict);
  progress.Finish(batch.done);
  if (batch.stopped) {
    streams.err << StoppedLine(signal_number, batch, total);
    return ExitStatusOfSignal(signal_number);
  }
  // An input stamped with this list already, or done by an earlier run, counts as done.
  const bool kept =
      std::any_of(plan.skipped.cbegin(), plan.skipped.cend(),
                  [](const PlannedMiss& miss) { return miss.skip != SkipReason::kDone; });
  if (!plan.failures.isEmpty() || kept || permanent > 0) return kExitFailed;
  return retryable > 0 ? kExitTempFail : kExitDone;
}

}  // namespace

int RunRenderCommand(const QStringList& arguments, CommandStreams& streams,
                     InterruptWatch* interrupts) {
  const RenderParse parsed = ParseRenderOptions(arguments, QThread::idealThreadCount());
  if (const auto* help = std::get_if<RenderHelp>(&parsed)) {
    streams.out << help->text;
    return kExitDone;
  }
  if (const auto* usage = std::get_if<UsageError>(&parsed)) {
    return UsageFailure(streams, usage->message, usage->help);
  }
  RenderOptions options = std::get<RenderOptions>(parsed);
  if (const std::optional<int> status = CompleteInputs(options, streams)) return *status;
  const std::unique_ptr<PreparedLayers> layers = LoadLayers(options, streams);
  if (!layers) return kExitFailed;
  const QString out_folder =
      options.out_dir.isEmpty() ? QFileInfo(options.out_file).absolutePath() : options.out_dir;
  RenderPlan plan = PlanRender(options);
  const QString manifest_path = QDir(out_folder).filePath(ManifestFileName(options.shard));
  bool manifest_ignored = false;
  if (options.resume) {
    const Manifest manifest = ReadManifest(manifest_path);
    for (const QString& problem : manifest.problems) streams.err << problem << '\n';
    manifest_ignored = manifest.ignored;
    SkipDoneJobs(plan, manifest, *layers, options);
  }
  if (options.dry_run) return RunDryRun(plan, *layers, options, streams);
  if (!QDir().mkpath(out_folder)) {
    streams.err << out_folder << ": cannot create the folder\n";
    return kExitFailed;
  }
  ReportMisses(streams, options, plan);
  ManifestRecorder manifest(options, *layers, streams);
  if (options.resume) {
    if (!manifest.Open(manifest_path, manifest_ignored)) return kExitFailed;
    // The temporary files a killed run left are cleared only while no other run writes here:
    // a live run's temporary file is about to become its output.
    if (manifest.ClaimAlone()) RemoveLeftTemporaries(plan, out_folder);
    manifest.Share();
  }
  return RunPlannedBatch(plan, *layers, options, streams, interrupts,
                         options.resume ? &manifest : nullptr);
}
