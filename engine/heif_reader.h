// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

/// Reads HEIF images (HEIC, AVIF), which Qt's own readers do not, through libheif.
/// Stateless; safe on any thread.

/// True when the bytes begin a HEIF file: an ISO media file of a HEIC or AVIF brand.
bool IsHeif(const QByteArray& head);

/// Decodes the primary image of a HEIF file, turned as the file says, with its colour profile
/// (an ICC profile, or the colour primaries it names). Null for undecodable input and for images
/// of more than `max_pixels`, which are refused before any pixel is decoded.
QImage DecodeHeif(const QByteArray& bytes, qint64 max_pixels);

/// Why a HEIF file cannot be decoded here: the codec it needs (HEVC for HEIC, AV1 for AVIF)
/// has no decoder; empty when it has one.
QString HeifCodecMissing(const QByteArray& head);
