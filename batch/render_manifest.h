// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

#include "batch/render_options.h"
#include "engine/result.h"

/// What `render --resume` records of one output once it is in place: one JSON object on one line
/// of the output folder's manifest.
struct ManifestLine {
  QString input;  ///< the input's absolute path
  qint64 input_size = -1;
  qint64 input_modified_ms = 0;  ///< the input's modification time, milliseconds since 1970
  QString output;                ///< the output's file name, within the output folder
  qint64 output_size = -1;
  QString list_digest;     ///< SHA-256 of the layer list in `imarok json` form (ListDigest)
  QString options_digest;  ///< SHA-256 of the options that change the output's pixels or bytes
  QString texts_digest;    ///< SHA-256 of the layers' texts as filled in for this photo
  /// The job's number, a caption's counter (a watch continues it); -1 where a line lacks it.
  /// Not compared: the texts' digest holds what the number changed.
  qint64 number = -1;

  friend bool operator==(const ManifestLine& a, const ManifestLine& b) {
    return a.input == b.input && a.input_size == b.input_size &&
           a.input_modified_ms == b.input_modified_ms && a.output == b.output &&
           a.output_size == b.output_size && a.list_digest == b.list_digest &&
           a.options_digest == b.options_digest && a.texts_digest == b.texts_digest;
  }
};

/// The manifest's file name in the output folder: ".imarok-manifest.jsonl", or
/// ".imarok-manifest-K-of-N.jsonl" for share K of N, so shards writing into one folder never
/// share a file.
QString ManifestFileName(const Shard& shard);

/// The line for one output, its line end included: a compact JSON object with "input",
/// "input_size", "input_modified", "output", "output_size", "list", "options" and "texts", then
/// "number" when the line has one.
QByteArray ManifestLineText(const ManifestLine& line);

/// A manifest as read: the last sound line of each input, and what could not be trusted.
struct Manifest {
  QHash<QString, ManifestLine> by_input;
  /// For a person: lines that are no manifest line or name a file outside the output folder, a
  /// manifest too large to read. Their inputs are rendered again.
  QStringList problems;
  /// The whole file was ignored (too large, unreadable): the run starts it anew.
  bool ignored = false;
};

/// The largest manifest read; a larger one is ignored (every input rendered again).
inline constexpr qint64 kMaxManifestBytes = qint64{64} << 20;

/// Reads the manifest at `path`: missing gives an empty one. A line cut short at the end (a run
/// killed while writing it) is ignored without a word; other lines that are not sound are
/// ignored and counted in the problems.
Manifest ReadManifest(const QString& path);

/// The manifest line of an output as it stands now: the input's and output's sizes and times
/// from the file system, the digests as given. None when the input or the output is gone.
std::optional<ManifestLine> CurrentLine(const QString& input, const QString& output,
                                        const QString& list_digest, const QString& options_digest,
                                        const QString& texts_digest);

/// Appends lines to a manifest, each with one write, so that runs appending to one file never
/// interleave within a line and a line reaches the system as soon as its output is in place.
class ManifestWriter {
 public:
  /// Opens (or creates) the manifest for appending, or empties it first when `anew`.
  Result<void> Open(const QString& path, bool anew);
  /// Appends one line (when it fails, the output stays; a rerun renders it).
  Result<void> Append(const ManifestLine& line);

  /// Every run of a manifest holds it shared while it writes (Share). ClaimAlone is true when no
  /// other run holds it: only then may a run clear what a killed one left behind, and runs that
  /// start meanwhile wait in Share until this one shares it too.
  bool ClaimAlone();
  void Share();

 private:
  QFile file_;
};
