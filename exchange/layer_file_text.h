// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

/// How the text of a layer JSON file is read: UTF-8 (with or without a byte-order mark) or
/// UTF-16 with a byte-order mark; or, only when asked for, GB 18030.
enum class LayerFileEncoding { kUnicode, kGb18030 };

/// The text of a layer JSON file. Nothing, with a reason in `error` that names the byte offset of
/// the first invalid sequence, when the bytes are not valid text in the encoding; no other
/// encoding is ever tried instead.
std::optional<QString> DecodeLayerFileText(const QByteArray& bytes, LayerFileEncoding encoding,
                                           QString* error);
