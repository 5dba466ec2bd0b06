#pragma once

#include <QByteArray>
#include <QString>

/// Writes the bytes to a temporary file beside `path` and renames it into place, so an
/// interrupted run leaves no half-written file. False with a reason in `error`.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error);
