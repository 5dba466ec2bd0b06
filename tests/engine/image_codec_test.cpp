// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/image_codec.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cerrno>
#include <csignal>
#include <optional>

#include "test_images.h"

namespace {

quint32 Crc32(const QByteArray& bytes) {
  quint32 crc = 0xFFFFFFFFu;
  for (const char byte : bytes) {
    crc ^= static_cast<quint8>(byte);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

QByteArray BigEndian(quint32 value) {
  QByteArray bytes(4, '\0');
  qToBigEndian(value, bytes.data());
  return bytes;
}

// A PNG signature and a valid IHDR chunk claiming the given size, then IEND: no pixel data.
QByteArray PngHeaderClaiming(quint32 width, quint32 height) {
  const QByteArray ihdr = "IHDR" + BigEndian(width) + BigEndian(height) +
                          QByteArray::fromHex("0806000000");  // 8 bit RGBA, not interlaced
  const QByteArray iend = "IEND";
  return QByteArray::fromHex("89504e470d0a1a0a") + BigEndian(13) + ihdr + BigEndian(Crc32(ihdr)) +
         BigEndian(0) + iend + BigEndian(Crc32(iend));
}

// A PNG chunk: length, type, data and CRC; `declared` stands for the length when not negative.
QByteArray PngChunk(const QByteArray& type, const QByteArray& data, qint64 declared = -1) {
  const quint32 length = declared < 0 ? quint32(data.size()) : quint32(declared);
  return BigEndian(length) + type + data + BigEndian(Crc32(type + data));
}

// A whole 8 x 8 PNG with one more chunk before its pixel data.
QByteArray PngWithChunk(const QByteArray& type, const QByteArray& data, qint64 declared = -1) {
  const QByteArray png = Encode(SolidImage(8, 8, Qt::red));
  const qsizetype idat = png.indexOf("IDAT") - 4;
  return png.left(idat) + PngChunk(type, data, declared) + png.mid(idat);
}

QByteArray EncodeJpeg(const QImage& image, bool progressive = false, bool optimized = false) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setProgressiveScanWrite(progressive);
  writer.setOptimizedWrite(optimized);
  writer.write(image);
  return bytes;
}

// The JPEG with the size in its frame header replaced: the data stays that of the real image.
QByteArray JpegClaiming(const QByteArray& jpeg, quint16 width, quint16 height) {
  QByteArray bytes = jpeg;
  const qsizetype sof = bytes.indexOf(QByteArray::fromHex("ffc0"));
  qToBigEndian(height, bytes.data() + sof + 5);
  qToBigEndian(width, bytes.data() + sof + 7);
  return bytes;
}

// A GIF of one colour: a screen and an image at its top left of the given sizes, two colours,
// and LZW data that codes one pixel (clear, 1, end) followed by `padding` bytes the decoder
// passes over; cut before the data's terminator when `whole` is false.
QByteArray GifOnScreen(QSize screen, QSize image, int padding = 0, bool whole = true) {
  const auto size = [](QSize sides) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(static_cast<quint16>(sides.width()), bytes.data());
    qToLittleEndian(static_cast<quint16>(sides.height()), bytes.data() + 2);
    return bytes;
  };
  const QByteArray data = QByteArray::fromHex("4401") + QByteArray(padding, '\0');
  QByteArray gif = "GIF89a" + size(screen) + QByteArray::fromHex("800000") +  // 2-colour table
                   QByteArray::fromHex("ff0000000000") + "," + QByteArray(4, '\0') + size(image) +
                   QByteArray::fromHex("0002") +  // no local table, code size 2
                   static_cast<char>(data.size()) + data;
  if (whole) gif += QByteArray::fromHex("00") + ";";
  return gif;
}

QByteArray Gif(quint16 width, quint16 height, bool whole = true) {
  return GifOnScreen(QSize(width, height), QSize(width, height), 0, whole);
}

// Stored 24 x 12 with a red 8 x 6 block at the stored top-left, blue elsewhere, and EXIF
// orientation 6: shown upright it is 12 x 24 with the red block at the top right.
const QString kExifFixture = QStringLiteral(IMAROK_TEST_DATA "/exif_orientation_6.jpg");

bool IsBluish(QRgb pixel) { return qBlue(pixel) > 180 && qRed(pixel) < 80 && qGreen(pixel) < 80; }

// An icon file of one 32-bit bitmap whose directory entry gives `entry` (0: "see the image")
// and whose own header gives `bitmap`.
QByteArray Ico(QSize entry, QSize bitmap) {
  QByteArray file(6 + 16, '\0');
  qToLittleEndian<quint16>(1, file.data() + 2);
  qToLittleEndian<quint16>(1, file.data() + 4);
  file[6] = char(entry.width());
  file[7] = char(entry.height());
  qToLittleEndian<quint16>(1, file.data() + 10);
  qToLittleEndian<quint16>(32, file.data() + 12);
  QByteArray image(40, '\0');
  qToLittleEndian<quint32>(40, image.data());
  qToLittleEndian<qint32>(bitmap.width(), image.data() + 4);
  qToLittleEndian<qint32>(bitmap.height() * 2, image.data() + 8);  // the mask's rows too
  qToLittleEndian<quint16>(1, image.data() + 12);
  qToLittleEndian<quint16>(32, image.data() + 14);
  const int mask_row = (bitmap.width() + 31) / 32 * 4;
  image.append(QByteArray((bitmap.width() * 4 + mask_row) * bitmap.height(), '\x7f'));
  qToLittleEndian<quint32>(image.size(), file.data() + 14);
  qToLittleEndian<quint32>(file.size(), file.data() + 18);
  return file + image;
}

// The kind of failure a decode of the bytes meets; nothing when they decode.
std::optional<FailureKind> FailureOf(const QByteArray& bytes) {
  const Result<QImage> decoded = DecodeImageBytesWithReason(bytes);
  if (decoded) return std::nullopt;
  return decoded.Why().kind;
}

const std::optional<FailureKind> kTruncated = FailureKind::kTruncated;

}  // namespace

Q_DECLARE_METATYPE(FailureKind)

class ImageCodecTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(tmp_.isValid()); }

  // The test set-up configures the process as main() does (ConfigureProcess): Qt's limit raised
  // (decoding itself never changes it), and a write beyond the file size limit fails instead of
  // ending the process.
  void ProcessIsSetUpAtStartUp() {
    QCOMPARE(QImageReader::allocationLimit(), kImageAllocationLimitMb);
    struct sigaction action {};
    QCOMPARE(sigaction(SIGXFSZ, nullptr, &action), 0);
    QVERIFY(action.sa_handler == SIG_IGN);
  }

  void UndecodableBytesGiveNull_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text file") << QByteArray("width=10\nheight=20\nThis is no image.\n");
    QTest::newRow("png signature only") << QByteArray::fromHex("89504e470d0a1a0a");
    QTest::newRow("truncated png") << Encode(SolidImage(20, 20, Qt::red)).left(40);
  }
  void UndecodableBytesGiveNull() {
    QFETCH(QByteArray, bytes);
    const QImage image = DecodeImageBytes(bytes);
    QVERIFY(image.isNull());
    QCOMPARE(ImageWidth(image), 0);
    QCOMPARE(ImageHeight(image), 0);
    QVERIFY(BitmapToPng(image).isEmpty());
  }

  void DecodesEncodedImages_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QRgb>("expected");
    QTest::newRow("jpg") << Encode(SolidImage(37, 21, QColor(200, 40, 30)), "jpg", 95)
                         << qRgb(200, 40, 30);
    QTest::newRow("png with alpha")
        << Encode(SolidImage(37, 21, QColor(10, 200, 30, 100))) << qRgba(10, 200, 30, 100);
  }
  void DecodesEncodedImages() {
    QFETCH(QByteArray, bytes);
    QFETCH(QRgb, expected);
    const QImage image = DecodeImageBytes(bytes);
    QCOMPARE(ImageWidth(image), 37);
    QCOMPARE(ImageHeight(image), 21);
    QVERIFY(Near(PixelAt(image, 18, 10), expected, 4));
  }

  void PngRoundTripKeepsPixels() {
    QImage image = SolidImage(9, 7, QColor(0, 0, 255, 0));
    image.setPixel(3, 2, qRgba(255, 128, 0, 255));
    image.setPixel(8, 6, qRgba(20, 40, 60, 128));
    const QByteArray png = BitmapToPng(image);
    QVERIFY(IsPng(png));
    const QImage back = DecodeImageBytes(png);
    QCOMPARE(back.size(), image.size());
    QCOMPARE(PixelAt(back, 3, 2), qRgba(255, 128, 0, 255));
    QCOMPARE(qAlpha(PixelAt(back, 0, 0)), 0);
    QCOMPARE(PixelAt(back, 8, 6), qRgba(20, 40, 60, 128));
  }

  // An opaque image is written without an alpha channel and every pixel comes back; one
  // translucent pixel, even the very last, keeps the alpha channel.
  void PngKeepsEveryPixel_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("last_alpha");
    QTest::newRow("opaque premultiplied") << int{QImage::Format_ARGB32_Premultiplied} << 255;
    QTest::newRow("opaque straight") << int{QImage::Format_ARGB32} << 255;
    QTest::newRow("no alpha channel") << int{QImage::Format_RGB32} << 255;
    QTest::newRow("last pixel translucent") << int{QImage::Format_ARGB32_Premultiplied} << 77;
  }
  void PngKeepsEveryPixel() {
    QFETCH(int, format);
    QFETCH(int, last_alpha);
    QImage image(23, 17, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        image.setPixel(x, y, qRgba((x * 11) & 0xFF, (y * 15) & 0xFF, (x * y) & 0xFF, 255));
      }
    }
    image.setPixel(22, 16, qRgba(200, 100, 50, last_alpha));
    image = image.convertToFormat(static_cast<QImage::Format>(format));
    const QImage back = DecodeImageBytes(BitmapToPng(image));
    QCOMPARE(back.hasAlphaChannel(), last_alpha != 255);
    QCOMPARE(back.convertToFormat(QImage::Format_ARGB32),
             image.convertToFormat(QImage::Format_ARGB32));
  }

  void ProbesReadSize_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    const QByteArray png = Encode(SolidImage(33, 17, Qt::green));
    const QString path = WriteFile(tmp_.filePath(QStringLiteral("probe 33x17 图.png")), png);
    QVERIFY(!path.isEmpty());
    QTest::newRow("png content") << png << 33 << 17;
    QTest::newRow("jpg content") << Encode(SolidImage(40, 30, Qt::green), "jpg") << 40 << 30;
    // Bytes are read as an image, never as the name of a file to open.
    QTest::newRow("text naming an image file") << path.toUtf8() << 0 << 0;
    QTest::newRow("text naming an image file, then a zero byte")
        << path.toUtf8() + QByteArray(1, '\0') + "ignored" << 0 << 0;
    QTest::newRow("empty") << QByteArray() << 0 << 0;
    QTest::newRow("text") << QByteArray("not an image") << 0 << 0;
    // What decoding refuses before its pixels, the probes refuse as well.
    QTest::newRow("over the pixel limit") << PngHeaderClaiming(1000, 200000) << 0 << 0;
    QTest::newRow("truncated jpg") << EncodeJpeg(NoisyImage(40, 30)).chopped(200) << 0 << 0;
  }
  void ProbesReadSize() {
    QFETCH(QByteArray, source);
    QFETCH(int, width);
    QFETCH(int, height);
    QCOMPARE(ProbeImageWidth(source), width);
    QCOMPARE(ProbeImageHeight(source), height);
  }

  void ExifOrientationDecodesUpright() {
    const QByteArray bytes = ReadFileBytes(kExifFixture);
    QVERIFY(!bytes.isEmpty());
    const QImage image = DecodeImageBytes(bytes);
    QCOMPARE(image.size(), QSize(12, 24));
    QVERIFY2(IsReddish(PixelAt(image, 9, 2)), "the stored top-left corner lands top right");
    QVERIFY(IsBluish(PixelAt(image, 2, 2)));
    QVERIFY(IsBluish(PixelAt(image, 9, 21)));
    QCOMPARE(DecodeImageFile(kExifFixture).size(), QSize(12, 24));

    QCOMPARE(ProbeImageWidth(bytes), 12);
    QCOMPARE(ProbeImageHeight(bytes), 24);
  }

  void OversizedImagesFailWithoutAllocating_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("100000 x 100000") << PngHeaderClaiming(100000, 100000);
    QTest::newRow("just above the pixel limit") << PngHeaderClaiming(16384, 8193);
  }
  void OversizedImagesFailWithoutAllocating() {
    QFETCH(QByteArray, bytes);
    QVERIFY(DecodeImageBytes(bytes).isNull());
    QCOMPARE(ProbeImageWidth(bytes), 0);
    const QString path = WriteFile(tmp_.filePath(QStringLiteral("huge.png")), bytes);
    QVERIFY(!path.isEmpty());
    QVERIFY(DecodeImageFile(path).isNull());
  }

  // Data that ends before its image does, or far too little for the size it declares, is
  // refused before its pixels are allocated, from bytes and from a file, and the probes say 0.
  void DamagedImagesAreTruncated_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray jpeg = EncodeJpeg(NoisyImage(64, 48));
    const QByteArray png = Encode(NoisyImage(64, 48));
    QTest::newRow("jpg cut in its scan") << jpeg.left(jpeg.size() * 2 / 3);
    QTest::newRow("jpg without its EOI marker") << jpeg.chopped(2);
    QTest::newRow("progressive jpg cut between scans")
        << EncodeJpeg(NoisyImage(64, 48), true).left(jpeg.size() / 2);
    QTest::newRow("jpg header claiming 11585 x 11585")
        << JpegClaiming(EncodeJpeg(SolidImage(16, 16, Qt::gray)), 11585, 11585);
    QTest::newRow("png cut in its pixel data") << png.left(png.size() * 2 / 3);
    QTest::newRow("png without IEND") << png.chopped(12);
    QTest::newRow("png claiming 11585 x 11585 without pixel data")
        << PngHeaderClaiming(11585, 11585);
    QTest::newRow("png whose text chunk declares 1.7 GB")
        << PngWithChunk("tEXt", "Comment" + QByteArray(1, '\0') + QByteArray(500, 'x'), 1718550565);
    QTest::newRow("gif cut in its image") << Gif(1, 1, false);
    QTest::newRow("gif claiming 2049 x 65050 with one pixel's data") << Gif(2049, 65050);
    QTest::newRow("gif screen of 65535 x 2048 around an image of one pixel")
        << GifOnScreen(QSize(65535, 2048), QSize(1, 1));
  }
  void DamagedImagesAreTruncated() {
    QFETCH(QByteArray, bytes);
    QCOMPARE(FailureOf(bytes), kTruncated);
    QVERIFY(DecodeImageBytes(bytes).isNull());
    const QString path = WriteFile(tmp_.filePath(QStringLiteral("damaged")), bytes);
    QVERIFY(!path.isEmpty());
    const Result<QImage> from_file = DecodeImageFileWithReason(path);
    QVERIFY(!from_file);
    QCOMPARE(from_file.Why().kind, FailureKind::kTruncated);
    QCOMPARE(from_file.Why().detail,
             QStringLiteral("truncated: the file ends before its image data does"));
    QCOMPARE(ProbeImageWidth(bytes), 0);
    QCOMPARE(ProbeImageHeight(ReadFileBytes(path)), 0);
  }

  // Whole images that come close to the limits of the structure checks still decode.
  void WholeImagesDecode_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    const QByteArray jpeg = EncodeJpeg(NoisyImage(64, 48));
    QTest::newRow("progressive jpg") << EncodeJpeg(NoisyImage(64, 48), true) << QSize(64, 48);
    QTest::newRow("flat jpg, optimised Huffman tables")
        << EncodeJpeg(SolidImage(2000, 2000, Qt::white), false, true) << QSize(2000, 2000);
    QTest::newRow("jpg with bytes after EOI") << jpeg + QByteArray(300, '\xff') << QSize(64, 48);
    QTest::newRow("jpg with EXIF") << ReadFileBytes(kExifFixture) << QSize(12, 24);
    QImage flat = SolidImage(2000, 2000, Qt::white);
    QByteArray best;
    QBuffer buffer(&best);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setCompression(100);
    writer.write(flat);
    QTest::newRow("flat png, best compression") << best << QSize(2000, 2000);
    QTest::newRow("png with a text chunk")
        << PngWithChunk("tEXt", "Comment" + QByteArray(1, '\0') + QByteArray(5000, 'x'))
        << QSize(8, 8);
    QTest::newRow("1 x 1 gif") << Gif(1, 1) << QSize(1, 1);
    // 60,000 pixels need 4 bytes at least; Qt's own size scan would say 1 x 20.
    QTest::newRow("1 x 1 gif on a 3000 x 20 screen")
        << GifOnScreen(QSize(3000, 20), QSize(1, 1), 6) << QSize(3000, 20);
    QTest::newRow("1 x 1 gif on a screen of 0 x 0")
        << GifOnScreen(QSize(0, 0), QSize(1, 1)) << QSize(1, 1);
    // Qt's own size scan reads an entry's 0 as 256; the decoder takes the bitmap's size.
    QTest::newRow("ico entry of 0 x 0") << Ico({0, 0}, {24, 16}) << QSize(24, 16);
    QTest::newRow("ico entry of 10 x 0") << Ico({10, 0}, {30, 30}) << QSize(10, 30);
    QTest::newRow("ico entry of 16 x 16") << Ico({16, 16}, {24, 20}) << QSize(16, 16);
  }
  void WholeImagesDecode() {
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    const Result<QImage> decoded = DecodeImageBytesWithReason(bytes);
    QVERIFY(decoded);
    QCOMPARE(decoded->size(), size);
    QCOMPARE(ProbeImageWidth(bytes), size.width());
    QCOMPARE(ProbeImageHeight(bytes), size.height());
  }

  // An icon file is read by the lengths it declares, its table of contents' among them: one whose
  // lengths run past its data is refused before they are allocated.
  void IcnsLengthsBeyondTheDataAreTruncated() {
    QByteArray icns;
    QBuffer buffer(&icns);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "icns");
    if (!writer.canWrite()) QSKIP("no ICNS plugin here");
    QVERIFY(writer.write(SolidImage(32, 32, Qt::red)));
    QVERIFY(icns.startsWith("icns") && icns.mid(8, 4) == "TOC ");
    QCOMPARE(FailureOf(icns), std::nullopt);

    QByteArray listing_gigabytes = icns;
    qToBigEndian(quint32{0x504D696E}, listing_gigabytes.data() + 20);  // the first listed length
    QCOMPARE(FailureOf(listing_gigabytes), kTruncated);
    QByteArray listing_nothing = icns;
    qToBigEndian(quint32{0}, listing_nothing.data() + 20);
    QCOMPARE(FailureOf(listing_nothing), kTruncated);
    QCOMPARE(FailureOf(icns.chopped(1)), kTruncated);
  }

  // Metadata that a small image cannot need is refused before it is read into memory.
  void PngMetadataBeyondItsPixelsIsTooLarge() {
    const QByteArray bytes =
        PngWithChunk("zTXt", "Comment" + QByteArray(2, '\0') + QByteArray(17 << 20, 'x'));
    QCOMPARE(FailureOf(bytes), std::optional(FailureKind::kTooLarge));
    QCOMPARE(ProbeImageWidth(bytes), 0);
  }

  // A file that cannot be read fails with the system's reason; one read but empty is no image.
  void FileFailuresHaveTheirKind_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<FailureKind>("kind");
    QTest::addColumn<int>("error_number");
    QTest::newRow("missing") << "missing.png" << FailureKind::kNoSuchFile << ENOENT;
    QTest::newRow("through a file") << "empty.png/x.png" << FailureKind::kNoSuchFile << ENOTDIR;
    QTest::newRow("a folder") << "folder" << FailureKind::kBadPath << EISDIR;
    QTest::newRow("empty") << "empty.png" << FailureKind::kNotAnImage << 0;
  }
  void FileFailuresHaveTheirKind() {
    QFETCH(QString, name);
    QFETCH(FailureKind, kind);
    QFETCH(int, error_number);
    QVERIFY(QDir(tmp_.path()).mkpath(QStringLiteral("folder")));
    QVERIFY(!WriteFile(tmp_.filePath(QStringLiteral("empty.png")), QByteArray()).isNull());
    const Result<QImage> decoded = DecodeImageFileWithReason(tmp_.filePath(name));
    QVERIFY(!decoded);
    QCOMPARE(decoded.Why().kind, kind);
    QCOMPARE(decoded.Why().error_number, error_number);
    QVERIFY(!MayPassOnRetry(decoded.Why()));
  }

  // A file is decoded by its content, whatever its name says.
  void DecodesFileByContent_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray jpg = Encode(SolidImage(13, 11, Qt::red), "jpg");
    QTest::newRow("jpg named .jpg") << QStringLiteral("a.jpg") << jpg;
    QTest::newRow("jpg named .png") << QStringLiteral("b.png") << jpg;
    QTest::newRow("png named .JPG")
        << QStringLiteral("c.JPG") << Encode(SolidImage(13, 11, Qt::red));
    QTest::newRow("no suffix") << QStringLiteral("d") << jpg;
  }
  void DecodesFileByContent() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString path = WriteFile(tmp_.filePath(name), bytes);
    QVERIFY(!path.isEmpty());
    QCOMPARE(DecodeImageFile(path).size(), QSize(13, 11));
    QCOMPARE(ProbeImageWidth(ReadFileBytes(path)), 13);
  }

  void ReadFileBytesOfMissingFileIsEmpty() {
    QVERIFY(ReadFileBytes(QString()).isEmpty());
    QVERIFY(ReadFileBytes(tmp_.filePath(QStringLiteral("none.png"))).isEmpty());
    QVERIFY(ReadFileBytes(tmp_.path()).isEmpty());
  }

 private:
  QTemporaryDir tmp_;
};

QTEST_MAIN(ImageCodecTest)
#include "image_codec_test.moc"
