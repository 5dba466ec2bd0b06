// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "batch/progress_json.h"
#include "batch/render_options.h"

/// One image to render: where it comes from, where it goes, and how it is encoded.
struct RenderJob {
  QString input;
  QString output;
  ImageFormat format = ImageFormat::kPng;  ///< never kBmp
  bool replace_existing = false;  ///< --overwrite or --resume: else a file there by then is kept
  bool restamp = false;           ///< --restamp: else an input stamped with this list is skipped
  /// The input's place among every input of the run, from 0, sorted by path as the plan sorts
  /// them (every share counts all of them): a caption's counter.
  qint64 number = 0;
};

/// An input that gets no job. `line` is the message for a person: "path: reason".
struct PlannedMiss {
  QString input;
  QString output;  ///< empty when the input has none
  QString reason;
  QString line;
  SkipReason skip = SkipReason::kNone;  ///< why a skipped input is skipped
};

/// The inputs of a render expanded into jobs, and the inputs that get no job.
struct RenderPlan {
  QVector<RenderJob> jobs;
  QVector<PlannedMiss> failures;  ///< missing inputs, empty folders, outputs that would collide
  QVector<PlannedMiss> skipped;   ///< existing outputs kept (no --overwrite), inputs done
};

/// Whether a folder's file of this name is an input: its suffix names an image format read
/// (PNG, JPEG, WebP, TIFF, BMP, GIF, HEIC, HEIF, AVIF), in any case.
bool IsImageFileName(const QString& name);

/// Expands folders (their image files by suffix: PNG, JPEG, WebP, TIFF, BMP, GIF, HEIC, HEIF, AVIF;
/// with the options' `recursive` their sub-folders too, each output in the same sub-folder of the
/// output folder), sorts every input by path,
/// keeps the options' shard of them (ShareOfInput), names each output and resolves its format.
/// Which input claims an output that two would write, and so every share, depends on the set of
/// inputs only, not on their order. Reads the file system; writes nothing.
RenderPlan PlanRender(const RenderOptions& options);

/// Creates the folders the plan's outputs go into (the sub-folders of a recursive render); the
/// first that cannot be created, or none.
std::optional<QString> MakeOutputFolders(const RenderPlan& plan);

/// The input files the arguments name, in the order render takes them: folders expanded as
/// PlanRender expands them, sorted by path, each file once, with the number render gives each
/// (RenderJob::number). Arguments that name nothing are left out. Reads the file system.
QVector<RenderJob> ListRenderInputs(const QStringList& inputs, bool recursive = false);
