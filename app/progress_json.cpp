// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "app/progress_json.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Turns the outcome of one input into a line of JSON, with StatusName supplying the status word
// that readers of the output match on.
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

}  // namespace

QString ProgressJsonLine(const QString& input, const QString& output, InputStatus status,
                         qint64 milliseconds, const QString& message) {
  QJsonObject object{
      {QStringLiteral("input"), input},
      {QStringLiteral("output"), output.isEmpty() ? QJsonValue() : QJsonValue(output)},
      {QStringLiteral("status"), StatusName(status)},
      {QStringLiteral("milliseconds"), milliseconds}};
  // Left out rather than written empty, so a reader has to test for the key.
  if (!message.isEmpty()) object.insert(QStringLiteral("message"), message);
  // The compact form holds no line breaks, and one inside a message is escaped, so the object
  // stays on one line.
  return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}
