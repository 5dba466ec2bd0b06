// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "batch/input_share.h"

#include <QCryptographicHash>
#include <QtEndian>

int ShareOfInput(const QString& key, int count) {
  if (count <= 1) return 0;
  // SHA-1 spreads names that differ in one digit (IMG_0001, IMG_0002, ...) evenly over the shares,
  // where a short multiplicative hash keeps patterns in its low bits.
  const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1);
  const quint64 head = qFromBigEndian<quint64>(digest.constData());
  return static_cast<int>(head % static_cast<quint64>(count));
}
