// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

/// A new temporary folder for one input, removed with its content when the object goes.
class FuzzFolder {
 public:
  FuzzFolder() = default;

  /// The path of a file of that name in the folder.
  QString Path(const QString& name) const;
  /// Writes the bytes as the named file; its path, or empty when it cannot be written.
  QString Write(const QString& name, const QByteArray& bytes) const;

 private:
  QTemporaryDir dir_;
};
