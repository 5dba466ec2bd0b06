// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include <libheif/heif.h>

#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

#include "engine/heif_reader.h"
#include "engine/image_codec.h"
#include "engine/image_encoder.h"
#include "engine/image_format_support.h"
#include "test_images.h"

// Checks which image formats the engine reads and writes, and how it refuses what it cannot.
// Inputs are made in memory by Qt, by libheif or from literal bytes, then decoded from the bytes,
// from a file or both. Solid colours let one pixel near the middle stand for the picture, within a
// tolerance that is 0 for lossless formats. Failures are compared by kind and by the start or
// whole of their reason, and a last group of checks covers the scratch memory and the size limit.
Q_DECLARE_METATYPE(ImageFormat)

namespace {

// The three channels differ widely, so red and blue swapped (200 against 50) would exceed the
// tolerances used here.
const QRgb kColour = qRgb(200, 120, 50);

// libheif's write callback: the last argument is the pointer given to heif_context_write, here the
// QByteArray to fill. It appends, so the data may come in one piece or in several.
heif_error AppendBytes(heif_context* /*context*/, const void* data, size_t size, void* bytes) {
  static_cast<QByteArray*>(bytes)->append(static_cast<const char*>(data),
                                          static_cast<qsizetype>(size));
  return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
}

// A 64 × 48 image of one colour, encoded by libheif's own encoders; empty when it has none.
QByteArray EncodeHeif(heif_compression_format codec) {
  heif_context* context = heif_context_alloc();
  heif_encoder* encoder = nullptr;
  QByteArray bytes;
  // Without an encoder for the codec nothing else is created, and the empty array tells the
  // callers to leave the case out.
  if (heif_context_get_encoder_for_format(context, codec, &encoder).code == heif_error_Ok) {
    heif_encoder_set_lossy_quality(encoder, 95);
    heif_image* image = nullptr;
    heif_image_create(64, 48, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, 64, 48, 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 64; ++x) {
        // Rows are stride bytes apart, which may be more than 64 × 3 = 192 when the library pads
        // them. Pixel (10, 2) is at 2 × stride + 30.
        uint8_t* pixel = plane + y * stride + x * 3;
        pixel[0] = qRed(kColour);
        pixel[1] = qGreen(kColour);
        pixel[2] = qBlue(kColour);
      }
    }
    heif_context_encode_image(context, image, encoder, nullptr, nullptr);
    heif_writer writer{1, AppendBytes};
    heif_context_write(context, &writer, &bytes);
    heif_image_release(image);
    heif_encoder_release(encoder);
  }
  heif_context_free(context);
  return bytes;
}

// Qt writes no GIF: a 2 × 1 GIF89a of two frames, the first red and blue, the second green.
QByteArray TwoFrameGif() {
  return QByteArray::fromHex(
      "47494638396102000100910000"      // header, screen with a 4-colour table
      "ff00000000ff00ff00000000"        // the table: red, blue, green, black
      "2c0000000002000100000202440a00"  // frame 1: indices 0, 1
      "2c0000000002000100000202940a00"  // frame 2: indices 2, 2
      "3b");
}

}  // namespace

class ImageFormatsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  void ReadsEachFormat_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("tolerance");
    const QImage photo = SolidImage(64, 48, kColour, QImage::Format_RGB32);
    QTest::newRow("PNG") << Encode(photo, "png") << QSize(64, 48) << 0;
    QTest::newRow("JPEG") << Encode(photo, "jpeg", 95) << QSize(64, 48) << 4;
    QTest::newRow("TIFF") << Encode(photo, "tiff") << QSize(64, 48) << 0;
    QTest::newRow("WebP") << Encode(photo, "webp", 100) << QSize(64, 48) << 6;
    QTest::newRow("BMP") << Encode(photo, "bmp") << QSize(64, 48) << 0;
    const QByteArray heic = EncodeHeif(heif_compression_HEVC);
    // A row is added only if libheif could encode, so a build without this encoder runs fewer rows
    // instead of failing.
    if (!heic.isEmpty()) QTest::newRow("HEIC") << heic << QSize(64, 48) << 8;
    const QByteArray avif = EncodeHeif(heif_compression_AV1);
    if (!avif.isEmpty()) QTest::newRow("AVIF") << avif << QSize(64, 48) << 8;
  }

  void ReadsEachFormat() {
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QFETCH(int, tolerance);
    QVERIFY(!bytes.isEmpty());
    // The file is named after the row, "PNG" for example, with no suffix, so the name gives the
    // decoder no extension to go by.
    const QString path = WriteFile(dir_.filePath(QTest::currentDataTag()), bytes);
    for (const QImage& image : {DecodeImageBytes(bytes), DecodeImageFile(path)}) {
      // Compared before the pixel is read: a failed decode ends the test here, and (32, 24) is
      // known to lie inside the image.
      QCOMPARE(image.size(), size);
      // On failure the message shows the pixel in hexadecimal; kColour itself is ffc87832.
      QVERIFY2(Near(PixelAt(image, 32, 24), kColour, tolerance),
               qPrintable(QString::number(PixelAt(image, 32, 24), 16)));
    }
  }

  void ReadsTheFirstFrameOfAGif() {
    const QImage image = DecodeImageBytes(TwoFrameGif());
    QCOMPARE(image.size(), QSize(2, 1));
    // The second frame is green here, so a decoder that returned the last frame would fail.
    QCOMPARE(PixelAt(image, 0, 0), qRgb(255, 0, 0));
  }

  void WritesEachFormat_data() {
    QTest::addColumn<ImageFormat>("format");
    QTest::addColumn<int>("tolerance");
    QTest::newRow("PNG") << ImageFormat::kPng << 0;
    QTest::newRow("JPEG") << ImageFormat::kJpeg << 4;
    QTest::newRow("WebP") << ImageFormat::kWebp << 8;
    QTest::newRow("TIFF") << ImageFormat::kTiff << 0;
    QTest::newRow("BMP") << ImageFormat::kBmp << 0;
  }

  void WritesEachFormat() {
    QFETCH(ImageFormat, format);
    QFETCH(int, tolerance);
    EncodeOptions options;
    options.format = format;
    options.quality = 95;
    const Result<EncodedImage> encoded = EncodeImage(SolidImage(40, 30, kColour), options);
    // The message may be evaluated on success too, so Why() is asked for only when there is a
    // failure.
    QVERIFY2(encoded, qPrintable(encoded ? QString() : encoded.Why().detail));
    // Read back with the engine's decoder: the pair must agree on size and colour.
    const QImage decoded = DecodeImageBytes(encoded->bytes);
    QCOMPARE(decoded.size(), QSize(40, 30));
    QVERIFY(Near(PixelAt(decoded, 20, 15), kColour, tolerance));
  }

  // Nothing to encode is no image; bytes the metadata library cannot rewrite are left as they
  // were, with its reason.
  void EncodeAndMetadataFailuresHaveTheirKind() {
    const Result<EncodedImage> encoded = EncodeImage(QImage(), EncodeOptions{});
    QVERIFY(!encoded);
    QCOMPARE(encoded.Why().kind, FailureKind::kNotAnImage);
    QCOMPARE(encoded.Why().detail, QStringLiteral("no image to encode"));

    QByteArray bytes("not an image at all");
    MetadataChoice choice;
    // The stamp gives the call something to embed, although the arguments before the size are
    // empty.
    choice.stamp = {QStringLiteral("imarok 0.1"), QStringLiteral("ab12")};
    const Result<void> embedded = EmbedImageMetadata(bytes, {}, {}, QSize(4, 4), choice);
    QVERIFY(!embedded);
    QCOMPARE(embedded.Why().kind, FailureKind::kNotEncoded);
    QVERIFY(!embedded.Why().detail.isEmpty());
    // The same bytes would be refused again, so a retry must not be offered.
    QVERIFY(!MayPassOnRetry(embedded.Why()));
    QCOMPARE(bytes, QByteArray("not an image at all"));
  }

  // A batch worker's JPEGs go through one scratch buffer: each comes out as without it, byte for
  // byte, whether the buffer is fresh, larger than needed (the earlier photo was larger) or grown.
  void ScratchBufferChangesNoByte() {
    // Outlives the loop on purpose: each size meets the buffer as the one before left it. 640 ×
    // 480 finds it fresh, 64 × 48 finds it larger than needed, 1200 × 900 has to grow it.
    ScratchMemory scratch;
    EncodeOptions options;
    options.format = ImageFormat::kJpeg;
    options.quality = 90;
    for (const QSize& size : {QSize(640, 480), QSize(64, 48), QSize(1200, 900)}) {
      const QImage image = NoisyImage(size.width(), size.height());
      // The two encodes differ in this pointer alone, so a difference in the bytes can come only
      // from the buffer.
      options.scratch = nullptr;
      const Result<EncodedImage> own = EncodeImage(image, options);
      options.scratch = &scratch;
      const Result<EncodedImage> scratched = EncodeImage(image, options);
      QVERIFY(own && scratched);
      QCOMPARE(scratched->bytes, own->bytes);
    }
  }

  // A HEIC whose header declares 40000 × 40000 pixels is refused before anything is decoded.
  void RefusesAHeifBomb() {
    QByteArray bytes = EncodeHeif(heif_compression_HEVC);
    if (bytes.isEmpty()) QSKIP("libheif has no HEVC encoder here");
    // Every image spatial extent box: its version and flags, then width and height.
    const QByteArray huge = QByteArray::fromHex("00009c4000009c40");
    for (qsizetype at = bytes.indexOf("ispe"); at > 0; at = bytes.indexOf("ispe", at + 1)) {
      // From the "ispe" found, 4 bytes of type and 4 of version and flags are skipped, then 8 are
      // replaced by 8. The length stays the same, so the sizes and offsets elsewhere in the file
      // still hold.
      bytes.replace(at + 8, 8, huge);
    }
    // The limit must hold at each way in: the HEIF reader itself, the decoder for bytes, and the
    // one for files, which also has to give a reason.
    QVERIFY(DecodeHeif(bytes, kMaxDecodePixels).isNull());
    QVERIFY(DecodeImageBytes(bytes).isNull());
    const QString path = WriteFile(dir_.filePath(QStringLiteral("bomb.heic")), bytes);
    const Result<QImage> decoded = DecodeImageFileWithReason(path);
    QVERIFY(!decoded);
    QVERIFY(decoded.Why().detail.startsWith(QStringLiteral("a HEIF image")));
  }

  void UnreadableNamesTheFormat_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    // The length is given because the literal contains zero bytes; without it the array would end
    // after the fifth byte.
    QTest::newRow("damaged WebP") << QByteArray("RIFF\x10\0\0\0WEBPVP8 garbage", 24)
                                  << "cannot be read as an image (a damaged WebP file";
    QTest::newRow("damaged TIFF") << QByteArray("II*\0\x08\0\0\0\xff\xff", 10)
                                  << "cannot be read as an image (a damaged TIFF file";
    QTest::newRow("text") << QByteArray("hello") << "cannot be read as an image";
  }

  void UnreadableNamesTheFormat() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const QString path = WriteFile(dir_.filePath(QStringLiteral("unreadable")), bytes);
    const Result<QImage> decoded = DecodeImageFileWithReason(path);
    QVERIFY(!decoded);
    QCOMPARE(decoded.Why().kind, FailureKind::kNotAnImage);
    // Only the beginning is compared, so the rows for damaged files leave the bracket open and
    // whatever follows the format's name is free to vary.
    QVERIFY2(decoded.Why().detail.startsWith(reason), qPrintable(decoded.Why().detail));
  }

 private:
  // Removes the directory and the files in it when the test object is destroyed.
  QTemporaryDir dir_;
};

QTEST_GUILESS_MAIN(ImageFormatsTest)
#include "image_formats_test.moc"
