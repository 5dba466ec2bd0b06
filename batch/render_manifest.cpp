// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "batch/render_manifest.h"

#include <sys/file.h>

#include <QDateTime>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <cerrno>

#include "engine/failure.h"

namespace {

// Keeps the record that lets a resumed run tell which outputs are still current, as one JSON
// object per line. ManifestWriter appends the text ManifestLineText makes, ReadManifest parses it
// back into a table keyed by input path, and CurrentLine builds a line from the files as they
// stand, to be compared with the recorded one. These keys are shared by the writing and the
// parsing side, so changing one makes lines in existing manifests unreadable or, for the optional
// number, loses it. The writer must be opened before it appends or locks, since both work on its
// one open file.
const QString kInput = QStringLiteral("input");
const QString kInputSize = QStringLiteral("input_size");
const QString kInputModified = QStringLiteral("input_modified");
const QString kOutput = QStringLiteral("output");
const QString kOutputSize = QStringLiteral("output_size");
const QString kList = QStringLiteral("list");
const QString kOptions = QStringLiteral("options");
const QString kTexts = QStringLiteral("texts");
const QString kNumber = QStringLiteral("number");

// A whole number that JSON holds exactly (a double up to 2^53).
std::optional<qint64> WholeNumber(const QJsonValue& value) {
  if (!value.isDouble()) return std::nullopt;
  const double number = value.toDouble();
  // The range is checked before the cast because converting a double that qint64 cannot hold is
  // undefined. The round trip then refuses fractions: 1.5 casts to 1, and 1.0 differs from 1.5.
  if (number < 0 || number > 9007199254740992.0 ||
      number != static_cast<double>(static_cast<qint64>(number))) {
    return std::nullopt;
  }
  return static_cast<qint64>(number);
}

// A file name with no folder in it: the output folder's own file, never one elsewhere.
bool IsPlainFileName(const QString& name) {
  return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
         !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

enum class LineFault { kNone, kUnreadable, kOutside };

// Fills `line` only once the required members have the right types. It may be filled even when the
// result is a fault, so the caller must use it for kNone alone.
LineFault ParseLine(const QByteArray& text, ManifestLine& line) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(text, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) {
    return LineFault::kUnreadable;
  }
  const QJsonObject object = document.object();
  const std::optional<qint64> input_size = WholeNumber(object.value(kInputSize));
  const std::optional<qint64> modified = WholeNumber(object.value(kInputModified));
  const std::optional<qint64> output_size = WholeNumber(object.value(kOutputSize));
  // Checked by type because toString() turns a missing or non-string member into an empty string,
  // which would pass unnoticed.
  for (const QString& key : {kInput, kOutput, kList, kOptions, kTexts}) {
    if (!object.value(key).isString()) return LineFault::kUnreadable;
  }
  if (!input_size || !modified || !output_size) return LineFault::kUnreadable;
  line = {object.value(kInput).toString(),
          *input_size,
          *modified,
          object.value(kOutput).toString(),
          *output_size,
          object.value(kList).toString(),
          object.value(kOptions).toString(),
          object.value(kTexts).toString(),
          WholeNumber(object.value(kNumber)).value_or(-1)};
  if (line.input.isEmpty()) return LineFault::kUnreadable;
  return IsPlainFileName(line.output) ? LineFault::kNone : LineFault::kOutside;
}

}  // namespace

QString ManifestFileName(const Shard& shard) {
  // The index goes in as it is, counted from 0: share 0 of 4 gives
  // ".imarok-manifest-0-of-4.jsonl". A single share has no numbers in its name.
  if (shard.count <= 1) return QStringLiteral(".imarok-manifest.jsonl");
  return QStringLiteral(".imarok-manifest-%1-of-%2.jsonl").arg(shard.index).arg(shard.count);
}

QByteArray ManifestLineText(const ManifestLine& line) {
  QJsonObject object{{kInput, line.input},
                     {kInputSize, line.input_size},
                     {kInputModified, line.input_modified_ms},
                     {kOutput, line.output},
                     {kOutputSize, line.output_size},
                     {kList, line.list_digest},
                     {kOptions, line.options_digest},
                     {kTexts, line.texts_digest}};
  // -1 stands for no number, so the member is left out, and ParseLine gives -1 back for it.
  if (line.number >= 0) object.insert(kNumber, line.number);
  // Compact JSON escapes a line break within a path, so the only raw '\n' is the one added here
  // and splitting the file at '\n' gives whole records.
  return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

Manifest ReadManifest(const QString& path) {
  Manifest manifest;
  QFile file(path);
  if (!file.exists()) return manifest;
  const QString name = QFileInfo(path).fileName();
  // A manifest that cannot be trusted as a whole is ignored, and the run starts it anew.
  const auto ignored = [&manifest](const QString& problem) {
    manifest.problems << problem;
    manifest.ignored = true;
    return manifest;
  };
  const QString too_large = QStringLiteral(
                                "%1 is larger than %2 MB: it is ignored and started "
                                "anew, and every input is rendered again")
                                .arg(name)
                                .arg(kMaxManifestBytes >> 20);
  if (file.size() > kMaxManifestBytes) return ignored(too_large);
  if (!file.open(QIODevice::ReadOnly)) {
    return ignored(QStringLiteral("%1 cannot be read (%2): every input is rendered again")
                       .arg(name, file.errorString()));
  }
  // Read with the same limit, in case the file grew since its size was taken.
  const QByteArray text = file.read(kMaxManifestBytes + 1);
  // The read asks for one byte above the limit, so a result longer than the limit proves that the
  // file is too large, while one of exactly 64 MB still passes.
  if (text.size() > kMaxManifestBytes) return ignored(too_large);
  // Splitting yields at least one piece, even for an empty file, so there is one to remove. A last
  // record that is complete but lacks its line end is dropped too.
  QList<QByteArray> lines = text.split('\n');
  // The last piece has no line end: empty after a whole last line, else a line cut short.
  lines.removeLast();
  int unreadable = 0;
  int outside = 0;
  for (const QByteArray& text_line : lines) {
    // Blank lines are no fault: Open may add a line end of its own.
    if (text_line.trimmed().isEmpty()) continue;
    ManifestLine line;
    switch (ParseLine(text_line, line)) {
      case LineFault::kNone:
        manifest.by_input.insert(line.input, line);  // a later line of an input replaces it
        break;
      case LineFault::kUnreadable:
        ++unreadable;
        break;
      case LineFault::kOutside:
        ++outside;
        break;
    }
  }
  if (unreadable == 1) {
    manifest.problems << QStringLiteral(
                             "%1: a line is no manifest line and is ignored; its input "
                             "input is rendered again")
                             .arg(name);
  } else if (unreadable > 1) {
    manifest.problems << QStringLiteral(
                             "%1: %2 lines are no manifest lines and are ignored; "
                             "their inputs are rendered again")
                             .arg(name)
                             .arg(unreadable);
  }
  if (outside == 1) {
    manifest.problems << QStringLiteral(
                             "%1: a line names a file outside the output folder and "
                             "is ignored; its input is rendered again")
                             .arg(name);
  } else if (outside > 1) {
    manifest.problems << QStringLiteral(
                             "%1: %2 lines name files outside the output folder and "
                             "are ignored; their inputs are rendered again")
                             .arg(name)
                             .arg(outside);
  }
  return manifest;
}

std::optional<ManifestLine> CurrentLine(const QString& input, const QString& output,
                                        const QString& list_digest, const QString& options_digest,
                                        const QString& texts_digest) {
  const QFileInfo input_info(input);
  const QFileInfo output_info(output);
  // Also none when either path is a folder.
  if (!input_info.isFile() || !output_info.isFile()) return std::nullopt;
  // `number` is not set here and stays -1; the comparison of lines leaves it out, so this line can
  // still equal a recorded one.
  return ManifestLine{input_info.absoluteFilePath(),
                      input_info.size(),
                      input_info.lastModified().toMSecsSinceEpoch(),
                      output_info.fileName(),
                      output_info.size(),
                      list_digest,
                      options_digest,
                      texts_digest};
}

Result<void> ManifestWriter::Open(const QString& path, bool anew) {
  // A run killed while writing a line leaves it cut short: end it, so the next line stands apart.
  bool cut_short = false;
  if (!anew) {
    QFile existing(path);
    // A missing file has size 0, so a first run goes straight on to create it.
    if (existing.size() > 0 && existing.open(QIODevice::ReadOnly) &&
        existing.seek(existing.size() - 1)) {
      char last = '\n';
      cut_short = existing.getChar(&last) && last != '\n';
    }
  }
  file_.setFileName(path);
  // Unbuffered hands each write to the system at once; with a buffer, lines would wait for a flush
  // and could leave in pieces.
  const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Unbuffered |
                                   (anew ? QIODevice::Truncate : QIODevice::Append);
  // The line end is written only after the file has opened, and a failure to write it fails the
  // whole call.
  if (file_.open(mode) && (!cut_short || file_.write("\n", 1) == 1)) return {};
  return SystemFailure(errno, file_.errorString());
}

// LOCK_NB makes this return false at once instead of waiting while another run holds the lock. The
// lock belongs to the open file and ends when it is closed.
bool ManifestWriter::ClaimAlone() { return ::flock(file_.handle(), LOCK_EX | LOCK_NB) == 0; }

void ManifestWriter::Share() {
  // Waits while another run holds the manifest alone, and starts again when a signal interrupts
  // the wait. After ClaimAlone it turns this run's own exclusive lock into a shared one, which
  // lets waiting runs go on.
  while (::flock(file_.handle(), LOCK_SH) != 0 && errno == EINTR) {
  }
}

Result<void> ManifestWriter::Append(const ManifestLine& line) {
  const QByteArray text = ManifestLineText(line);
  // A short write counts as a failure as well, since it leaves a partial line.
  if (file_.write(text) == text.size()) return {};
  return SystemFailure(errno, file_.errorString());
}
