#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "app/render_options.h"

/// One image to render: where it comes from, where it goes, and how it is encoded.
struct RenderJob {
  QString input;
  QString output;
  OutputFormat format = OutputFormat::kPng;  ///< kPng or kJpeg, never kSame
};

/// The inputs of a render expanded into jobs, and the inputs that get no job, each as one line
/// "path: reason".
struct RenderPlan {
  QVector<RenderJob> jobs;
  QStringList failures;  ///< missing inputs, empty folders, outputs that would collide
  QStringList skipped;   ///< existing outputs kept (no --overwrite)
};

/// Expands folders (their PNG and JPEG files, by name, not recursing), names each output and
/// resolves its format. Reads the file system; writes nothing.
RenderPlan PlanRender(const RenderOptions& options);
