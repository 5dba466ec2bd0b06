// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "batch/progress_json.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Turns the outcome of one input into JSON, either as an object or as one compact line.
// ProgressJsonLine serialises what ProgressJsonObject builds, so both forms carry the same
// members. AddWay extends an object that exists already, so its members reach a printed line only
// when the caller serialises that object itself. The two helpers map enum values to the words
// readers of the output see, and give a null string for a value without a word.
QString StatusName(InputStatus status) {
  switch (status) {
    case InputStatus::kWritten:
      return QStringLiteral("written");
    case InputStatus::kFailed:
      return QStringLiteral("failed");
    case InputStatus::kSkipped:
      return QStringLiteral("skipped");
  }
  return {};
}

QString ReasonName(SkipReason reason) {
  switch (reason) {
    case SkipReason::kNone:
      break;
    case SkipReason::kDone:
      return QStringLiteral("done");
    case SkipReason::kExists:
      return QStringLiteral("exists");
    case SkipReason::kStamped:
      return QStringLiteral("stamped");
  }
  return {};
}

}  // namespace

QJsonObject ProgressJsonObject(const QString& input, const QString& output, InputStatus status,
                               qint64 milliseconds, const QString& message, SkipReason reason) {
  // An empty output path becomes JSON null rather than "", so a reader can tell that there is no
  // output.
  QJsonObject object{
      {QStringLiteral("input"), input},
      {QStringLiteral("output"), output.isEmpty() ? QJsonValue() : QJsonValue(output)},
      {QStringLiteral("status"), StatusName(status)},
      {QStringLiteral("milliseconds"), milliseconds}};
  if (reason != SkipReason::kNone) object.insert(QStringLiteral("reason"), ReasonName(reason));
  if (!message.isEmpty()) object.insert(QStringLiteral("message"), message);
  return object;
}

void AddWay(QJsonObject& object, bool lossless, const QString& reason) {
  object.insert(QStringLiteral("way"),
                lossless ? QStringLiteral("lossless") : QStringLiteral("full"));
  // A reason passed along with a lossless output is dropped.
  if (!lossless && !reason.isEmpty()) object.insert(QStringLiteral("way_reason"), reason);
}

QString ProgressJsonLine(const QString& input, const QString& output, InputStatus status,
                         qint64 milliseconds, const QString& message, SkipReason reason) {
  const QJsonObject object =
      ProgressJsonObject(input, output, status, milliseconds, message, reason);
  return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}
