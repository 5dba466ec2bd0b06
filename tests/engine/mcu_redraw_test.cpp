// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include <QColorSpace>
#include <QPainter>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

// jpeglib.h needs the declarations of stdio.h before it.
#include <jpeglib.h>

#include <cstdio>

#include "engine/jpeg_coefficients.h"
#include "engine/lossless_way.h"
#include "engine/mcu_redraw.h"
#include "image_compare.h"
#include "test_images.h"

namespace {

// How a fixture JPEG is coded.
struct Coding {
  // The data rows fill this struct by position, so a field added or moved here changes what their
  // values mean. Left alone, the defaults give a baseline 4:2:0 JPEG.
  int luma_h = 2;  // luma sampling factors; chroma is sampled 1 × 1
  int luma_v = 2;
  bool progressive = false;
  int restart_interval = 0;  // in MCUs
  int quality = 90;
  bool arithmetic = false;
  bool wide_tables = false;  // quantisation tables of 16-bit values where the quality needs them
  QVector<JpegMarkerSegment> segments;
};

}  // namespace

// QVariant needs these types registered for the data columns. The macro must stand at global
// scope, which is why the unnamed namespace closes before it and opens again after.
Q_DECLARE_METATYPE(LosslessFallback)
Q_DECLARE_METATYPE(Coding)

namespace {

// What cameras leave in a JPEG: EXIF, an ICC profile, a comment.
QVector<JpegMarkerSegment> CameraSegments() {
  // The lengths are given because the literals contain zero bytes. Without them QByteArray would
  // stop at the first one and keep 4 bytes of the first payload instead of 16.
  return {
      {0xE1, QByteArray("Exif\0\0MM\0*\0\0\0\x08\0\0", 16)},
      {0xE2, QByteArray("ICC_PROFILE\0\x01\x01", 14) + QColorSpace(QColorSpace::SRgb).iccProfile()},
      {0xFE, QByteArray("taken at dawn")}};
}

// A photo-like picture: smooth shading with some texture and edges, no noise.
QImage Photo(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The terms keep red within 30 to 210 and green within 20 to 210 at any width, so the casts
      // never leave the range of a byte.
      const double r = 120 + 60 * std::sin(x / 9.0) + 30 * std::cos(y / 13.0);
      const double g = 40 + 150.0 * x / width + 20 * std::sin((x + y) / 5.0);
      const double b = (x / 24 + y / 24) % 2 ? 180 : 90;
      image.setPixel(x, y, qRgb(int(r), int(g), int(b)));
    }
  }
  return image;
}

// Encodes with libjpeg as a camera would: RGB as YCbCr, or as greyscale or CMYK.
QByteArray MakeJpeg(const QImage& picture, const Coding& coding, J_COLOR_SPACE space = JCS_RGB) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  // The error manager must be in place before the compressor is created, as creation can already
  // report errors. Its default handler ends the process, so a failed encode stops the whole test
  // program, not just one row.
  info.err = jpeg_std_error(&error);
  // This replaces a function that jpeg_std_error has just filled in, so it has to come after that
  // call.
  error.emit_message = [](j_common_ptr, int) {};  // the coarse tables' caution is expected
  jpeg_create_compress(&info);
  // A null pointer and a size of 0 make jpeg_mem_dest allocate the buffer itself and enlarge it as
  // needed. The caller then owns it.
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = picture.width();
  info.image_height = picture.height();
  info.input_components = space == JCS_CMYK ? 4 : space == JCS_GRAYSCALE ? 1 : 3;
  info.in_color_space = space;
  // The defaults depend on the input colour space and component count set above, and they
  // overwrite sampling, tables and coding options. Every choice of the fixture must therefore
  // follow this call.
  jpeg_set_defaults(&info);
  // The last argument limits table values to 255, as baseline needs; wide tables lift that limit.
  jpeg_set_quality(&info, coding.quality, coding.wide_tables ? FALSE : TRUE);
  info.arith_code = coding.arithmetic ? TRUE : FALSE;
  info.comp_info[0].h_samp_factor = coding.luma_h;
  info.comp_info[0].v_samp_factor = coding.luma_v;
  info.restart_interval = static_cast<unsigned>(coding.restart_interval);
  if (coding.progressive) jpeg_simple_progression(&info);
  // TRUE writes all tables into the stream, so the result is a complete JPEG that decodes on its
  // own.
  jpeg_start_compress(&info, TRUE);
  // libjpeg takes extra markers only between the start of compression and the first line of
  // pixels.
  for (const JpegMarkerSegment& segment : coding.segments) {
    jpeg_write_marker(&info, segment.marker,
                      reinterpret_cast<const JOCTET*>(segment.payload.constData()),
                      static_cast<unsigned>(segment.payload.size()));
  }
  std::vector<JSAMPLE> row(static_cast<std::size_t>(picture.width()) * info.input_components);
  // jpeg_write_scanlines moves next_scanline on, which is what ends this loop.
  while (info.next_scanline < info.image_height) {
    const QRgb* pixels = reinterpret_cast<const QRgb*>(picture.constScanLine(info.next_scanline));
    for (int x = 0; x < picture.width(); ++x) {
      const int red = space == JCS_GRAYSCALE ? qGray(pixels[x]) : qRed(pixels[x]);
      // For CMYK the red, green and blue values go in unconverted with a fourth channel of 0. The
      // colours come out wrong, but the CMYK row only needs a file in that colour space.
      const int channels[] = {red, qGreen(pixels[x]), qBlue(pixels[x]), 0};
      for (int c = 0; c < info.input_components; ++c) {
        // Samples lie interleaved: with three components, pixel 2 has its green at index 2 × 3 + 1
        // = 7.
        row[x * info.input_components + c] = static_cast<JSAMPLE>(channels[c]);
      }
    }
    JSAMPROW pointer = row.data();
    jpeg_write_scanlines(&info, &pointer, 1);
  }
  // Finishing flushes the last bytes and sets the final buffer address and size, so neither may be
  // read before this.
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  QByteArray jpeg(reinterpret_cast<const char*>(out), static_cast<qsizetype>(size));
  // Destroying the compressor leaves this buffer alone. It is freed only after QByteArray has
  // copied it.
  std::free(out);
  return jpeg;
}

// The marks, as a caption or logo looks: a half-transparent white panel with a dark,
// anti-aliased ring in each rectangle.
void DrawMarks(QImage& pixels, QPoint offset, const QVector<QRect>& marks) {
  QPainter painter(&pixels);
  painter.setRenderHint(QPainter::Antialiasing);
  // Marks are given in photo coordinates, while the image may be just a part of the photo. For a
  // part that starts at 32, 16, a mark at 37, 29 is painted at 5, 13.
  painter.translate(-offset);
  for (const QRect& mark : marks) {
    // The panel lets the photo shine through, so the result depends on the pixels beneath and not
    // on the mark alone. A blue of 90 becomes about 187.
    painter.fillRect(mark, QColor(255, 255, 255, 150));
    painter.setPen(QPen(QColor(40, 40, 48), 3));
    // The pen is 3 wide and reaches 1.5 pixels past its path, so the inset of 3 keeps the ring
    // inside the mark.
    painter.drawEllipse(mark.adjusted(3, 3, -3, -3));
  }
}

// A block counts only when one region holds it whole; a partial overlap is treated as outside,
// where no change is allowed.
bool InRegions(const QVector<QRect>& regions, QRect block) {
  for (const QRect& region : regions) {
    if (region.contains(block)) return true;
  }
  return false;
}

}  // namespace

// Each test comes with a function of the same name ending in _data. Qt Test calls that one first
// and then runs the test once for each row it made.
class McuRedrawTest : public QObject {
  Q_OBJECT

 private slots:
  void RedrawChangesOnlyTheMarkedBlocks_data();
  void RedrawChangesOnlyTheMarkedBlocks();
  void ReadRefusesWithItsReason_data();
  void ReadRefusesWithItsReason();
  void WayNamesTheFirstReason_data();
  void WayNamesTheFirstReason();
};

void McuRedrawTest::RedrawChangesOnlyTheMarkedBlocks_data() {
  QTest::addColumn<QSize>("size");
  QTest::addColumn<Coding>("coding");
  QTest::addColumn<QVector<QRect>>("marks");
  QTest::addColumn<bool>("grey");

  const auto coded = [](int luma_h, int luma_v, bool progressive, int restart) {
    return Coding{luma_h, luma_v, progressive, restart, 90, false, false, CameraSegments()};
  };
  const QSize size(160, 96);
  // 203 is 12 × 16 + 11 and 117 is 7 × 16 + 5, so the last 4:2:0 MCUs reach past the right and
  // bottom edges.
  const QSize odd(203, 117);
  // The mark spans x 37 to 86 and y 29 to 62, on no MCU edge. With 16-pixel MCUs it touches
  // columns 2 to 5 and rows 1 to 3, so pixels around the mark are coded again too.
  const QVector<QRect> middle{QRect(37, 29, 50, 34)};
  QTest::newRow("4:4:4 baseline") << size << coded(1, 1, false, 0) << middle << false;
  QTest::newRow("4:2:0 baseline") << size << coded(2, 2, false, 0) << middle << false;
  QTest::newRow("4:2:2 progressive") << size << coded(2, 1, true, 0) << middle << false;
  QTest::newRow("4:4:0 baseline") << size << coded(1, 2, false, 0) << middle << false;
  QTest::newRow("4:1:1 baseline") << size << coded(4, 1, false, 0) << middle << false;
  QTest::newRow("4:2:0 progressive, restart interval")
      << size << coded(2, 2, true, 3) << middle << false;
  QTest::newRow("4:2:0 restart interval of 1") << size << coded(2, 2, false, 1) << middle << false;
  QTest::newRow("4:2:0 unaligned size, mark over the corner")
      << odd << coded(2, 2, false, 1) << QVector<QRect>{QRect(170, 90, 50, 40)} << false;
  QTest::newRow("4:2:2 two overlapping marks")
      << odd << coded(2, 1, false, 0)
      << QVector<QRect>{QRect(10, 10, 40, 30), QRect(40, 30, 60, 20), QRect(150, 5, 20, 20)}
      << false;
  QTest::newRow("greyscale progressive, restart interval")
      << QSize(100, 70) << coded(1, 1, true, 2) << QVector<QRect>{QRect(30, 20, 45, 30)} << true;
  Coding arithmetic = coded(2, 2, false, 0);
  arithmetic.arithmetic = true;
  QTest::newRow("4:2:0 arithmetic coding") << size << arithmetic << middle << false;
  Coding arithmetic_progressive = coded(2, 1, true, 2);
  arithmetic_progressive.arithmetic = true;
  QTest::newRow("4:2:2 arithmetic progressive")
      << size << arithmetic_progressive << middle << false;
  Coding wide = coded(2, 2, false, 0);
  // libjpeg scales its tables by 5000 / 12 = 416 percent here, which turns an entry of 99 into
  // 412. That does not fit 8 bits, so the 16-bit form is really used.
  wide.quality = 12;
  wide.wide_tables = true;
  QTest::newRow("4:2:0 16-bit quantisation") << size << wide << middle << false;
  // The mark starts on an MCU edge, 40000 / 16 = 2500, and its 300 pixels reach into 19 MCUs. The
  // picture fills only the upper half of its single MCU row.
  QTest::newRow("65 500 × 8") << QSize(65500, 8) << coded(2, 2, false, 0)
                              << QVector<QRect>{QRect(40000, 0, 300, 8)} << false;
}

void McuRedrawTest::RedrawChangesOnlyTheMarkedBlocks() {
  QFETCH(QSize, size);
  QFETCH(Coding, coding);
  QFETCH(QVector<QRect>, marks);
  QFETCH(bool, grey);
  const J_COLOR_SPACE space = grey ? JCS_GRAYSCALE : JCS_RGB;
  const QByteArray input = MakeJpeg(Photo(size.width(), size.height()), coding, space);
  const int components = grey ? 1 : 3;

  JpegCoefficientsRead read = JpegCoefficients::Read(input);
  QVERIFY(read.coefficients);
  // A reference that can be changed: RedrawMcuRegions alters these coefficients in place, and
  // Write later codes them.
  JpegCoefficients& coefficients = *read.coefficients;
  const QVector<QRect> regions = McuRegions(coefficients, marks);
  // The regions decode as libjpeg decodes the whole photo, up to the rounding of its integer
  // transform.
  const QImage decoded_input =
      QImage::fromData(input, "JPEG").convertToFormat(QImage::Format_RGB32);
  int decode_difference = 0;
  RedrawMcuRegions(coefficients, regions, [&](QImage& pixels, QPoint offset) {
    // The comparison must come before the marks are drawn, or it would measure the marks instead
    // of the decoding. The offset picks the same area out of libjpeg's picture.
    const QImage libjpeg = decoded_input.copy(QRect(offset, pixels.size()));
    decode_difference = std::max(decode_difference, MaxDifference(pixels, libjpeg));
    DrawMarks(pixels, offset, marks);
  });
  QVERIFY2(decode_difference <= 3, qPrintable(QString::number(decode_difference)));
  const std::optional<QByteArray> output = coefficients.Write(coefficients.Segments());
  QVERIFY(output);

  // The output keeps the coding and the segments.
  const JpegCoefficientsRead before = JpegCoefficients::Read(input);
  const JpegCoefficientsRead after = JpegCoefficients::Read(*output);
  QVERIFY(after.coefficients);
  QCOMPARE(after.coefficients->Progressive(), coding.progressive);
  QCOMPARE(after.coefficients->RestartInterval(), coding.restart_interval);
  // These two byte pairs are the JPEG frame markers for arithmetic coding, sequential and
  // progressive. Coded picture data cannot imitate them, as it follows an FF byte with a zero or a
  // restart marker.
  const bool arithmetic_frame = output->contains("\xFF\xC9") || output->contains("\xFF\xCA");
  QCOMPARE(arithmetic_frame, coding.arithmetic);
  QCOMPARE(after.coefficients->Segments(), before.coefficients->Segments());
  QCOMPARE(after.coefficients->ComponentCount(), components);

  // Blocks outside the marks' MCUs keep every coefficient; some inside change.
  int changed_inside = 0;
  for (int c = 0; c < components; ++c) {
    const JpegComponentGrid& grid = before.coefficients->Grid(c);
    QCOMPARE(after.coefficients->Grid(c).h, grid.h);
    QCOMPARE(after.coefficients->Grid(c).v, grid.v);
    // Kept coefficients mean the same picture only with the same quantisation tables, so the
    // tables must match value for value.
    QVERIFY(std::memcmp(after.coefficients->Quantisation(c), before.coefficients->Quantisation(c),
                        64 * sizeof(std::uint16_t)) == 0);
    for (int row = 0; row < grid.blocks_down; ++row) {
      for (int column = 0; column < grid.blocks_across; ++column) {
        const QRect block(column * 8 * grid.step_x, row * 8 * grid.step_y, 8 * grid.step_x,
                          8 * grid.step_y);
        const bool same =
            std::memcmp(after.coefficients->Block(c, row, column),
                        before.coefficients->Block(c, row, column), 64 * sizeof(short)) == 0;
        if (InRegions(regions, block)) {
          // A block inside a region may stay the same, for instance where the mark misses it
          // within its MCU, so only the total is checked in the end.
          changed_inside += same ? 0 : 1;
        } else if (!same) {
          QFAIL(qPrintable(QStringLiteral("component %1 block %2,%3 changed outside the marks")
                               .arg(c)
                               .arg(column)
                               .arg(row)));
        }
      }
    }
  }
  QVERIFY(changed_inside > 0);

  // Inside the marks the picture is the full way's: decoded, drawn, encoded whole alike.
  QImage full = QImage::fromData(input, "JPEG").convertToFormat(QImage::Format_RGB32);
  DrawMarks(full, QPoint(), marks);
  // The yardstick uses the same coding and colour space, so the two pictures differ by the way
  // taken and not by the settings.
  const QImage full_output = QImage::fromData(MakeJpeg(full, coding, space), "JPEG");
  const QImage lossless_output = QImage::fromData(*output, "JPEG");
  QCOMPARE(lossless_output.size(), size);
  for (const QRect& mark : marks) {
    // The mark over the corner runs from x 170 to 219 in a picture 203 wide, so only 170 to 202
    // can be compared.
    const QRect area = mark & QRect(QPoint(), size);
    const double psnr = Psnr(lossless_output, full_output, area);
    QVERIFY2(psnr >= 40, qPrintable(QString::number(psnr)));
  }
}

void McuRedrawTest::ReadRefusesWithItsReason_data() {
  QTest::addColumn<QByteArray>("jpeg");
  QTest::addColumn<int>("scan_limit");
  QTest::addColumn<LosslessFallback>("fallback");

  const QImage photo = Photo(64, 48);
  const QByteArray baseline = MakeJpeg(photo, Coding{});
  Coding progressive;
  progressive.progressive = true;
  Coding full_chroma;
  full_chroma.luma_h = 1;
  full_chroma.luma_v = 1;
  QTest::newRow("baseline reads") << baseline << 1000 << LosslessFallback::kNone;
  QTest::newRow("CMYK") << MakeJpeg(photo, full_chroma, JCS_CMYK) << 1000
                        << LosslessFallback::kColourSpace;
  // libjpeg only warns when the data ends early and fills in the rest. The read must turn that
  // warning into a refusal, or made-up blocks would be kept as the photo's own.
  QTest::newRow("truncated") << baseline.left(baseline.size() * 2 / 3) << 1000
                             << LosslessFallback::kWarnings;
  QTest::newRow("not a JPEG") << Encode(photo) << 1000 << LosslessFallback::kNotJpegInput;
  QTest::newRow("empty") << QByteArray() << 1000 << LosslessFallback::kNotJpegInput;
  // libjpeg's simple progression codes a YCbCr picture in 10 scans. A limit of 4 refuses it, and
  // the next row's limit of exactly 10 lets it through.
  QTest::newRow("more scans than the limit")
      << MakeJpeg(photo, progressive) << 4 << LosslessFallback::kTooManyScans;
  QTest::newRow("progressive within the limit")
      << MakeJpeg(photo, progressive) << 10 << LosslessFallback::kNone;
}

void McuRedrawTest::ReadRefusesWithItsReason() {
  QFETCH(QByteArray, jpeg);
  QFETCH(int, scan_limit);
  QFETCH(LosslessFallback, fallback);
  const JpegCoefficientsRead read = JpegCoefficients::Read(jpeg, scan_limit);
  QCOMPARE(read.fallback, fallback);
  // The pointer is set exactly when no reason is given, so callers may test either one.
  QCOMPARE(read.coefficients != nullptr, fallback == LosslessFallback::kNone);
}

void McuRedrawTest::WayNamesTheFirstReason_data() {
  QTest::addColumn<bool>("jpeg_output");
  QTest::addColumn<bool>("quality_given");
  QTest::addColumn<LosslessFallback>("read");
  QTest::addColumn<double>("share");
  QTest::addColumn<LosslessFallback>("way");

  const LosslessFallback none = LosslessFallback::kNone;
  const LosslessFallback warnings = LosslessFallback::kWarnings;
  // Together the rows fix the order of the reasons: output format, given quality, what the read
  // found, then the marks' share. Where several apply, the earliest is named.
  QTest::newRow("small marks") << true << false << none << 0.05 << none;
  // The limit itself still counts as small enough; only a larger share is refused.
  QTest::newRow("marks at the limit") << true << false << none << kLosslessShareLimit << none;
  QTest::newRow("marks over the limit")
      << true << false << none << 0.9 << LosslessFallback::kTooLargeShare;
  // Both the read and the share speak against the lossless way here, and the read's reason must
  // win.
  QTest::newRow("read with warnings, marks over the limit")
      << true << false << warnings << 0.9 << warnings;
  QTest::newRow("quality given before the input")
      << true << true << warnings << 0.0 << LosslessFallback::kQualityGiven;
  QTest::newRow("PNG output first")
      << false << true << none << 0.0 << LosslessFallback::kNotJpegOutput;
}

void McuRedrawTest::WayNamesTheFirstReason() {
  QFETCH(bool, jpeg_output);
  QFETCH(bool, quality_given);
  QFETCH(LosslessFallback, read);
  QFETCH(double, share);
  QFETCH(LosslessFallback, way);
  // The braces fill the argument by position, in the order of the data columns.
  QCOMPARE(ChooseLosslessWay({jpeg_output, quality_given, read, share}), way);
}

QTEST_MAIN(McuRedrawTest)
#include "mcu_redraw_test.moc"
