// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "app/render_command.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <memory>
#include <optional>

#include "app/input_list.h"
#include "app/interrupt_watch.h"
#include "app/manifest_recorder.h"
#include "app/progress_line.h"
#include "app/render_dry_run.h"
#include "app/render_layers.h"
#include "app/render_option_parser.h"
#include "app/render_reports.h"
#include "batch/batch_renderer.h"
#include "batch/progress_json.h"
#include "batch/render_manifest.h"
#include "batch/render_plan.h"
#include "batch/render_resume.h"
#include "engine/failure.h"
#include "engine/prepared_layers.h"

namespace {

// Runs the render command from its arguments to its exit status. RunRenderCommand parses the
// options, completes the inputs, prepares the layers and plans the jobs, returning early when a
// stage fails. A dry run branches off before folders are made; a real run makes them, opens the
// manifest when resuming and hands over to RunPlannedBatch. That function gives RunBatch callbacks
// for an outcome, the progress count and the stop check, and turns the tallies into the exit
// status.
int UsageFailure(CommandStreams& streams, const QString& message, const QString& help) {
  streams.err << message << '\n';
  if (!help.isEmpty()) streams.err << '\n' << help;
  return kExitUsage;
}

// Reads the inputs that --inputs-from lists into the options; the exit status when it fails.
std::optional<int> CompleteInputs(RenderOptions& options, CommandStreams& streams) {
  // Taking the first input relies on ParseRenderOptions, which refuses -o unless exactly one input
  // was given and no input list.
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

// Renders the plan's jobs with a progress line or progress JSON; the exit status.
int RunPlannedBatch(const RenderPlan& plan, const PreparedLayers& layers,
                    const RenderOptions& options, CommandStreams& streams,
                    InterruptWatch* interrupts, ManifestRecorder* manifest) {
  const int total = static_cast<int>(plan.jobs.size());
  // With --progress json, or when the error stream is no terminal, the control sequences of the
  // line would only litter the output; an empty plan has nothing to count.
  const bool line_shown =
      streams.err_is_terminal && !options.quiet && !options.progress_json && total > 0;
  ProgressLine progress(streams.err, line_shown, total);
  int signal_number = 0;
  int retryable = 0;  // failures that may pass on a rerun
  int permanent = 0;  // failures that will not: a damaged photo, an output kept
  const BatchResult batch = RunBatch(
      plan.jobs, layers, options.encoding, options.jobs,
      [&](const RenderJob& job, const RenderOutcome& outcome) {
        // Written wins over already stamped, and whatever is neither counts as failed.
        const InputStatus status = outcome.written           ? InputStatus::kWritten
                                   : outcome.already_stamped ? InputStatus::kSkipped
                                                             : InputStatus::kFailed;
        if (outcome.written && manifest) manifest->Record(job, outcome);
        if (!outcome.written && !outcome.already_stamped) {
          // An outcome without a recorded failure counts as permanent, so a rerun is suggested
          // only where the cause is known to be passing.
          ++(outcome.failure && MayPassOnRetry(*outcome.failure) ? retryable : permanent);
        }
        ReportOutcome(streams, options, job, status, outcome);
        if (outcome.note.isEmpty()) return;
        // The note takes the place of the progress line, which the next Update draws again below
        // it.
        progress.Clear();
        streams.err << job.input << ": " << outcome.note << '\n';
        streams.err.flush();
      },
      [&](int done) { progress.Update(done); },
      [&] {
        // The number is kept outside the callback because the summary and the exit status need it
        // after the batch has returned.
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
  // Permanent trouble outweighs passing trouble: one damaged photo among nine failures for lack of
  // space gives 1, while the nine alone give the status that invites a retry.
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
  if (const auto* refusal = std::get_if<RenderRefusal>(&parsed)) {
    streams.err << refusal->message << '\n';
    return kExitFailed;
  }
  // A copy, because CompleteInputs adds inputs to it and LoadLayers sets the stamp record in its
  // encoding.
  RenderOptions options = std::get<RenderOptions>(parsed);
  if (const std::optional<int> status = CompleteInputs(options, streams)) return *status;
  const std::unique_ptr<PreparedLayers> layers = LoadLayers(options, streams);
  if (!layers) return kExitFailed;
  // With -o the folder that holds the file stands in for --out, so the manifest and the folder
  // creation below work the same for both.
  const QString out_folder =
      options.out_dir.isEmpty() ? QFileInfo(options.out_file).absolutePath() : options.out_dir;
  // Planned after the two calls above, so the plan sees the full list of inputs and the stamp
  // record.
  RenderPlan plan = PlanRender(options);
  const QString manifest_path = QDir(out_folder).filePath(ManifestFileName(options.shard));
  bool manifest_ignored = false;
  if (options.resume) {
    const Manifest manifest = ReadManifest(manifest_path);
    for (const QString& problem : manifest.problems) streams.err << problem << '\n';
    manifest_ignored = manifest.ignored;
    // Done before the dry run branches off, so that a dry run with --resume also shows which
    // inputs would be skipped as done.
    SkipDoneJobs(plan, manifest, *layers, options);
  }
  // Has to stay ahead of the folder creation, since a dry run promises to write nothing.
  if (options.dry_run) return RunDryRun(plan, *layers, options, streams);
  if (!QDir().mkpath(out_folder)) {
    streams.err << out_folder << ": cannot create the folder\n";
    return kExitFailed;
  }
  if (const std::optional<QString> folder = MakeOutputFolders(plan)) {
    streams.err << *folder << ": cannot create the folder\n";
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
  // The recorder is opened only for --resume; otherwise null is passed and no outcome is recorded.
  // It lives on this stack frame, which outlasts the batch.
  return RunPlannedBatch(plan, *layers, options, streams, interrupts,
                         options.resume ? &manifest : nullptr);
}
