#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include "app/render_options.h"

/// Encodes a rendered canvas: PNG, or JPEG at the quality (0..100). A canvas that may hold
/// transparent pixels (`may_be_transparent`) is laid on white for JPEG, which keeps no alpha.
/// Empty bytes when encoding fails. Safe on any thread.
QByteArray EncodeImage(const QImage& canvas, OutputFormat format, int quality,
                       bool may_be_transparent);

/// Writes the bytes to a temporary file beside `path` and renames it into place, so an
/// interrupted run leaves no half-written file. False with a reason in `error`.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error);
