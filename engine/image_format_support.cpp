// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/image_format_support.h"

#include <QImageReader>

#include "engine/heif_reader.h"

namespace {

// Formats recognised by their first bytes, with Qt's name for their reader.
struct KnownFormat {
  const char* name;
  const char* reader;
  const char* package;  ///< the Debian package with Qt's reader
};

// The result points to a static entry, so it stays valid after the call; null means that no
// signature matched, which also covers empty data.
const KnownFormat* Sniff(const QByteArray& head) {
  static const KnownFormat kWebp{"WebP", "webp", "qt6-image-formats-plugins"};
  static const KnownFormat kTiff{"TIFF", "tiff", "qt6-image-formats-plugins"};
  static const KnownFormat kJpeg{"JPEG", "jpeg", "libqt6gui6"};
  static const KnownFormat kGif{"GIF", "gif", "libqt6gui6"};
  // Bytes 4 to 7 hold the RIFF length, which varies, so they are skipped; a head cut short gives a
  // shorter `mid` and does not match.
  if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP") return &kWebp;
  // The explicit length keeps the NUL in the signature: as a plain literal, "MM\0*" would end at
  // "MM" and match other data.
  if (head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4))) {
    return &kTiff;
  }
  if (head.startsWith("\xFF\xD8\xFF")) return &kJpeg;
  if (head.startsWith("GIF8")) return &kGif;
  return nullptr;
}

}  // namespace

Failure UnreadableImage(const QByteArray& encoded) {
  // Enough for Sniff, whose longest signature ends at byte 12.
  const QByteArray head = encoded.left(16);
  if (IsHeif(head)) {
    const QString missing = HeifCodecMissing(head);
    if (!missing.isEmpty()) {
      return {FailureKind::kCodecMissing, 0,
              missing + QStringLiteral(": reading it needs the package libheif1 with its codecs")};
    }
    return {
        FailureKind::kNotAnImage, 0,
        QStringLiteral("a HEIF image that cannot be decoded (damaged, or larger than allowed)")};
  }
  const KnownFormat* format = Sniff(head);
  // Asks the running Qt, so a plugin that is installed leads on to the damaged-file answer below.
  if (format && !QImageReader::supportedImageFormats().contains(format->reader)) {
    return {FailureKind::kCodecMissing, 0,
            QStringLiteral("a %1 image: reading it needs the package %2")
                .arg(QLatin1String(format->name), QLatin1String(format->package))};
  }
  // The reader exists, so the first bytes cannot tell damage from excessive size; the message
  // names both.
  if (format) {
    return {FailureKind::kNotAnImage, 0,
            QStringLiteral("cannot be read as an image (a damaged %1 file, or larger than allowed)")
                .arg(QLatin1String(format->name))};
  }
  return {FailureKind::kNotAnImage, 0, QStringLiteral("cannot be read as an image")};
}
