// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "exchange/list_digest.h"

#include <QCryptographicHash>

#include "exchange/layer_json.h"

QString ListDigest(const QVector<LayerRow>& rows) {
  // The hash covers the exact UTF-8 bytes, so changing even the spacing or member order of
  // LayerJsonText's output changes the digests.
  const QByteArray line = (LayerJsonText(rows) + u'\n').toUtf8();
  return QString::fromLatin1(QCryptographicHash::hash(line, QCryptographicHash::Sha256).toHex());
}

QString ImarokTool() { return QStringLiteral("imarok " IMAROK_VERSION); }
