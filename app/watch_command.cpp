// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "app/watch_command.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <memory>
#include <optional>

#include "app/interrupt_watch.h"
#include "app/manifest_recorder.h"
#include "app/render_layers.h"
#include "app/render_option_parser.h"
#include "app/render_reports.h"
#include "batch/arrival_watch.h"
#include "batch/batch_renderer.h"
#include "batch/output_name.h"
#include "batch/render_manifest.h"
#include "batch/render_plan.h"
#include "batch/render_resume.h"
#include "engine/failure.h"
#include "engine/prepared_layers.h"

namespace {

// How long a wait for photos lasts before a signal is looked for again.
constexpr int kWaitMilliseconds = 200;

// Render's help follows unchanged, so it also lists the options a watch refuses; the last lines of
// this text name them and must match WatchProblem().
QString WatchHelp(const QString& render_help) {
  return QStringLiteral(
             "Usage: imarok watch --layers LAYERS|--preset NAME --out DIR [options] FOLDER...\n"
             "Marks each photo that appears in the folders, once it is complete (closed after "
             "writing, or moved in), with the output that 'imarok render' gives it, and keeps "
             "render's manifest in the output folder: the photos there at the start are marked "
             "unless the manifest says they are done, and a restarted watch does nothing twice. "
             "{counter} counts the photos in the order they are marked. Hidden files and partial "
             "downloads (*.part, *.crdownload, *.tmp, *~) are left alone, and so is the output "
             "folder. Runs until SIGINT or SIGTERM (exit 130, 143), which finish the photos in "
             "flight; a full disk stops it with exit 75; a folder that cannot be read or an "
             "output folder that cannot be written, exit 1.\n\n"
             "Options of watch:\n"
             "  --recursive       Watch the folders' sub-folders too (hidden ones left out).\n"
             "  --poll SECONDS    Read the folders every SECONDS instead of being told of each "
             "file (network shares, which tell nothing); a file counts as complete once its "
             "size stayed the same for 2 seconds.\n\n"
             "The options of render, but -o, --inputs-from, --shard, --dry-run and --resume "
             "(always on):\n\n") +
         render_help;
}

// The options of watch that render does not know, taken out of the arguments.
struct WatchOwnOptions {
  bool recursive = false;
  int poll_seconds = 0;
  std::optional<QString> problem;
};

// Starts at 2, past the program name and the command. The index moves only over arguments that
// stay, because a removal shifts the next one into its place: "imarok watch --poll 5 in" becomes
// "imarok watch in". A problem does not end the loop, so the rest is still taken out before
// render's parser runs.
WatchOwnOptions TakeWatchOptions(QStringList& arguments) {
  WatchOwnOptions own;
  for (qsizetype i = 2; i < arguments.size();) {
    const QString argument = arguments[i];
    if (argument == QLatin1String("--recursive")) {
      own.recursive = true;
      arguments.removeAt(i);
      continue;
    }
    QString value;
    if (argument == QLatin1String("--poll") && i + 1 < arguments.size()) {
      value = arguments[i + 1];
      arguments.remove(i, 2);
    } else if (argument.startsWith(QLatin1String("--poll="))) {
      // "--poll=" is seven characters long. With nothing after it the value is empty, fails to
      // convert and is reported below.
      value = argument.mid(7);
      arguments.removeAt(i);
    } else if (argument == QLatin1String("--poll")) {
      own.problem = QStringLiteral("--poll needs a number of seconds.");
      arguments.removeAt(i);
      continue;
    } else {
      ++i;
      continue;
    }
    bool ok = false;
    own.poll_seconds = value.toInt(&ok);
    if (!ok || own.poll_seconds < 1 || own.poll_seconds > 3600) {
      own.problem = QStringLiteral("--poll must be a number of seconds from 1 to 3600.");
    }
  }
  return own;
}

// What render takes and a watch cannot: the usage error, or none.
std::optional<QString> WatchProblem(const RenderOptions& options) {
  if (!options.out_file.isEmpty()) return QStringLiteral("watch writes into --out DIR, not -o.");
  if (!options.inputs_from.isEmpty()) return QStringLiteral("watch takes no --inputs-from.");
  // A count of 1 is the whole batch and passes.
  if (options.shard.count > 1) return QStringLiteral("watch takes no --shard.");
  if (options.dry_run) return QStringLiteral("watch takes no --dry-run.");
  return std::nullopt;
}

// The photos being marked, and what tells which are done.
class Marker {
 public:
  // Keeps references to the options, layers and streams, so they must outlive the marker.
  // `interrupts` may be null.
  Marker(const RenderOptions& options, const PreparedLayers& layers, CommandStreams& streams,
         InterruptWatch* interrupts)
      : options_(options),
        layers_(layers),
        streams_(streams),
        interrupts_(interrupts),
        manifest_path_(QDir(options.out_dir).filePath(ManifestFileName(options.shard))),
        recorder_(options, layers, streams) {}

  // Opens the manifest; false (said on stderr) when the output folder cannot be written.
  bool Open() {
    // Finds the first free number before the recorder opens the same path. Lines numbered 0, 1 and
    // 7 give 8. Lines without a number hold a negative one, so three of them give 0 here, and the
    // size of the manifest then raises it to 3.
    const Manifest manifest = ReadManifest(manifest_path_);
    for (const QString& problem : manifest.problems) streams_.err << problem << '\n';
    for (const ManifestLine& line : manifest.by_input) {
      next_number_ = std::max(next_number_, line.number + 1);
    }
    next_number_ = std::max<qint64>(next_number_, manifest.by_input.size());
    if (!recorder_.Open(manifest_path_, manifest.ignored)) return false;
    recorder_.Share();
    return true;
  }

  // Marks the photos not done yet; the exit status that ends the watch, or none to go on.
  std::optional<int> Mark(const QStringList& photos) {
    // The folders are planned as render plans them, so that each photo gets the output render
    // gives it (a sub-folder's photo into the same sub-folder), and only the photos that arrived
    // are kept.
    RenderPlan plan = PlanRender(options_);
    const QSet<QString> arrived(photos.cbegin(), photos.cend());
    // The arrivals lie under the canonical watched folders, while the options hold the folders as
    // the user spelled them, so the input is made canonical before it is looked up. A file deleted
    // since then has an empty canonical path and is dropped too.
    const auto gone = [&arrived](const QString& input) {
      return !arrived.contains(QFileInfo(input).canonicalFilePath());
    };
    // Failures and skips are filtered as well, or every arrival would report again those of all
    // other photos in the folders.
    plan.jobs.removeIf([&gone](const RenderJob& job) { return gone(job.input); });
    plan.failures.removeIf([&gone](const PlannedMiss& miss) { return gone(miss.input); });
    plan.skipped.removeIf([&gone](const PlannedMiss& miss) { return gone(miss.input); });
    // Read at each call instead of kept from Open(), so that what was recorded in between counts.
    const Manifest manifest = ReadManifest(manifest_path_);
    // A photo marked before keeps its number; a new one takes the next. A --name pattern is
    // filled in with the watch's number, not the folder's order.
    const auto number = [this](RenderJob& job, qint64 value) {
      job.number = value;
      // A negative value means that no number is known yet; the planned name stays until the
      // second pass gives one.
      if (options_.name_pattern.isEmpty() || value < 0) return;
      const QFileInfo output(job.output);
      // Only the base name is rebuilt. The folder and the suffix stay as planned, which keeps a
      // sub-folder's photo in its place and the suffix true to the format.
      job.output = output.dir().filePath(OutputBaseName(job.input, options_, value) + u'.' +
                                         output.suffix());
    };
    // Numbers are given in two passes around SkipDoneJobs(). Recorded numbers go first, so that it
    // sees the output names used before; new ones go last, so that skipped jobs use none up. With
    // the next number at 8, a job recorded as 2 and two new ones get 2, 8 and 9.
    for (RenderJob& job : plan.jobs) {
      const auto recorded = manifest.by_input.constFind(QFileInfo(job.input).absoluteFilePath());
      const bool numbered = recorded != manifest.by_input.constEnd() && recorded->number >= 0;
      number(job, numbered ? recorded->number : -1);
    }
    SkipDoneJobs(plan, manifest, layers_, options_);
    for (RenderJob& job : plan.jobs) {
      if (job.number < 0) number(job, next_number_++);
    }
    ReportMisses(streams_, options_, plan);
    // Comes after the report, so the misses are told even if a folder cannot be made and the watch
    // ends here.
    if (const std::optional<QString> folder = MakeOutputFolders(plan)) {
      streams_.err << *folder << ": cannot create the folder\n";
      return kExitFailed;
    }
    return Run(plan.jobs);
  }

 private:
  // Gives none when the watch is to go on, which includes an empty list: then no batch is started.
  std::optional<int> Run(const QVector<RenderJob>& jobs) {
    if (jobs.isEmpty()) return std::nullopt;
    int signal_number = 0;
    std::optional<Failure> retryable;  // a full disk: marking stops
    const BatchResult batch = RunBatch(
        jobs, layers_, options_.encoding, options_.jobs,
        [&](const RenderJob& job, const RenderOutcome& outcome) { Tell(job, outcome, retryable); },
        [](int) {},
        [&] {
          // The signal is kept once taken, and Take() is not asked again, so this answers true
          // from then on.
          if (interrupts_ && signal_number == 0) signal_number = interrupts_->Take();
          return signal_number != 0 || retryable.has_value();
        },
        options_.strict);
    // A signal goes before a full disk when both happened. The total is summed in the message,
    // since `written_` does not hold this batch yet.
    if (signal_number != 0) {
      streams_.err << "Stopped by " << (signal_number == SIGTERM ? "SIGTERM" : "SIGINT") << ": "
                   << written_ + batch.written << " photos marked\n";
      return ExitStatusOfSignal(signal_number);
    }
    written_ += batch.written;
    if (retryable) {
      streams_.err << "Stopped: " << retryable->detail
                   << "; nothing partial was written, and a restart goes on from here\n";
      return kExitTempFail;
    }
    return std::nullopt;
  }

  // Recorded first and reported after, so a photo announced as written has already been handed to
  // the recorder.
  void Tell(const RenderJob& job, const RenderOutcome& outcome, std::optional<Failure>& retryable) {
    if (outcome.written) recorder_.Record(job, outcome);
    const InputStatus status = outcome.written           ? InputStatus::kWritten
                               : outcome.already_stamped ? InputStatus::kSkipped
                                                         : InputStatus::kFailed;
    // Only a failure that a retry could mend ends the watch. Any other is reported and the next
    // photos are still marked.
    if (status == InputStatus::kFailed && outcome.failure && MayPassOnRetry(*outcome.failure)) {
      retryable = outcome.failure;
    }
    ReportOutcome(streams_, options_, job, status, outcome);
    // The progress line already carries the paths and the note, and plain text on stdout would
    // break up the JSON lines.
    if (options_.progress_json) return;
    if (outcome.written) {
      streams_.out << job.input << " -> " << job.output << '\n';
      streams_.out.flush();
    }
    if (!outcome.note.isEmpty()) {
      streams_.err << job.input << ": " << outcome.note << '\n';
      streams_.err.flush();
    }
  }

  const RenderOptions& options_;
  const PreparedLayers& layers_;
  CommandStreams& streams_;
  InterruptWatch* interrupts_;
  const QString manifest_path_;
  // Opened by Open(), which must succeed before Mark() is called.
  ManifestRecorder recorder_;
  // The number for the next new photo. Open() sets it from the manifest, and Mark() only ever
  // raises it.
  qint64 next_number_ = 0;
  // Photos marked in the batches that ran to their end, for the message on a signal.
  int written_ = 0;
};

// TakeNotes() empties the list, so each note is told once.
void TellNotes(ArrivalWatch& watch, CommandStreams& streams) {
  const QStringList notes = watch.TakeNotes();
  for (const QString& note : notes) streams.err << note << '\n';
  if (!notes.isEmpty()) streams.err.flush();
}

}  // namespace

int RunWatchCommand(const QStringList& arguments, CommandStreams& streams,
                    InterruptWatch* interrupts) {
  QStringList render_arguments = arguments;
  const WatchOwnOptions own = TakeWatchOptions(render_arguments);
  const RenderParse parsed = ParseRenderOptions(render_arguments, QThread::idealThreadCount());
  // Looked at before any problem of the watch's own options, so asking for help works next to a
  // bad --poll.
  if (const auto* help = std::get_if<RenderHelp>(&parsed)) {
    streams.out << WatchHelp(help->text);
    return kExitDone;
  }
  const auto usage = [&streams](const QString& message) {
    streams.err << message << "\n\n"
                << "Try 'imarok watch --help'.\n";
    return kExitUsage;
  };
  if (const auto* error = std::get_if<UsageError>(&parsed)) {
    // Compares the parser's whole message, so the wording there and here must change together.
    // Render's text offers -o, which a watch refuses.
    return usage(error->message == QLatin1String("Give either --out DIR or -o FILE.")
                     ? QStringLiteral("watch needs --out DIR.")
                     : error->message);
  }
  if (own.problem) return usage(*own.problem);
  if (const auto* refusal = std::get_if<RenderRefusal>(&parsed)) {
    streams.err << refusal->message << '\n';
    return kExitFailed;
  }
  RenderOptions options = std::get<RenderOptions>(parsed);
  if (const std::optional<QString> problem = WatchProblem(options)) return usage(*problem);
  // Set after the checks, whatever the user gave: photos done by an earlier run are then skipped
  // by way of the manifest.
  options.resume = true;
  options.recursive = own.recursive;

  ArrivalWatch watch;
  ArrivalSettings settings{options.inputs, own.recursive, own.poll_seconds, options.out_dir};
  for (const QString& folder : options.inputs) {
    // A folder that does not exist passes here; Start() refuses it with the system's reason.
    if (!QFileInfo(folder).isDir() && QFileInfo::exists(folder)) {
      streams.err << folder << ": not a folder\n";
      return kExitFailed;
    }
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // Canonical paths find the same folder behind another spelling or a link. They are empty for a
    // path that does not exist, hence the first test. An output folder inside a watched one is
    // allowed, and the watch ignores it.
    if (!canonical.isEmpty() && canonical == QFileInfo(options.out_dir).canonicalFilePath()) {
      streams.err << folder << ": the output folder cannot be a watched folder\n";
      return kExitFailed;
    }
  }
  // Started before the layers load and before Present() lists the folders, so that a photo landing
  // in between is not lost. One found both ways reaches Mark() twice, and the manifest tells that
  // it is done.
  if (const Result<void> started = watch.Start(settings); !started) {
    streams.err << started.Why().detail << '\n';
    return kExitFailed;
  }
  const std::unique_ptr<PreparedLayers> layers = LoadLayers(options, streams);
  if (!layers) return kExitFailed;
  if (!QDir().mkpath(options.out_dir)) {
    streams.err << options.out_dir << ": cannot create the folder\n";
    return kExitFailed;
  }
  // Declared after the layers it refers to, and so destroyed before them.
  Marker marker(options, *layers, streams, interrupts);
  if (!marker.Open()) return kExitFailed;
  streams.err << "Watching " << options.inputs.join(QStringLiteral(", ")) << " (Ctrl+C stops)\n";
  streams.err.flush();
  // The first round takes the photos already there; later rounds take what Wait() brings.
  QStringList photos = watch.Present();
  for (;;) {
    if (!photos.isEmpty()) {
      if (const std::optional<int> status = marker.Mark(photos)) return *status;
    }
    TellNotes(watch, streams);
    if (interrupts) {
      // Catches a signal that comes while no batch runs; during a batch, Run() takes it.
      if (const int signal_number = interrupts->Take()) {
        streams.err << "Stopped by " << (signal_number == SIGTERM ? "SIGTERM" : "SIGINT") << '\n';
        return ExitStatusOfSignal(signal_number);
      }
    }
    // Returns early when photos arrive. An empty list after the timeout leads straight to the next
    // look for a signal.
    photos = watch.Wait(kWaitMilliseconds);
  }
}
