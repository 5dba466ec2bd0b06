// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "engine/result.h"

/// How the text of a layer JSON file is read: UTF-8 (with or without a byte-order mark) or
/// UTF-16 with a byte-order mark; or, only when asked for, GB 18030.
enum class LayerFileEncoding { kUnicode, kGb18030 };

/// The text of a layer JSON file. A failure (kMalformed) that names the byte offset of the first
/// invalid sequence when the bytes are not valid text in the encoding (kCodecMissing where this
/// installation reads no GB 18030); no other encoding is ever tried instead.
Result<QString> DecodeLayerFileText(const QByteArray& bytes, LayerFileEncoding encoding);
