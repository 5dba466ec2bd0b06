// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/text_template.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <exiv2/exiv2.hpp>

#include "engine/image_codec.h"
#include "engine/photo_facts.h"
#include "test_images.h"

namespace {

// A JPEG as a camera writes it: the date taken, the camera, the lens and the exposure.
QString WriteCameraPhoto(const QString& path, const char* date_taken) {
  // An empty path reports that the file could not be saved; callers check for it or fail on the
  // facts read later.
  if (!SolidImage(32, 24, Qt::gray).save(path, "jpg")) return {};
  auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
  // Loads what the file already holds, since writeMetadata() below writes back the whole set.
  image->readMetadata();
  Exiv2::ExifData& exif = image->exifData();
  exif["Exif.Photo.DateTimeOriginal"] = date_taken;
  exif["Exif.Image.Make"] = "Canon";
  exif["Exif.Image.Model"] = "Canon EOS R5";
  exif["Exif.Photo.LensModel"] = "RF24-70mm F2.8 L IS USM";
  // The explicit 16-bit type makes Exiv2 store the value as an unsigned short, the type EXIF gives
  // this tag.
  exif["Exif.Photo.ISOSpeedRatings"] = uint16_t{200};
  // EXIF stores fractions: 28/10 has to come back as "2.8", while the exposure time 1/250 keeps
  // its fraction form.
  exif["Exif.Photo.FNumber"] = Exiv2::URational(28, 10);
  exif["Exif.Photo.ExposureTime"] = Exiv2::URational(1, 250);
  exif["Exif.Photo.FocalLength"] = Exiv2::URational(50, 1);
  exif["Exif.Image.Artist"] = "A. Photographer";
  // Until this call the tags exist only in memory and the file on disk has none of them.
  image->writeMetadata();
  return path;
}

PhotoFacts SomeFacts() {
  PhotoFacts facts;
  facts.file_name = QStringLiteral("IMG_0001.final.jpg");
  facts.size = QSize(6000, 4000);
  facts.taken = QDateTime(QDate(2024, 5, 17), QTime(14, 3, 22));
  facts.camera = QStringLiteral("Canon EOS R5");
  facts.iso = QStringLiteral("200");
  facts.f_number = QStringLiteral("2.8");
  facts.exposure = QStringLiteral("1/250");
  facts.focal = QStringLiteral("50");
  return facts;
}

}  // namespace

// Covers captions with tokens in two halves. The table tests feed fixed facts to the parser and
// expander, so no file is involved; ReadsFactsFromThePhoto() writes real photos to a temporary
// directory and follows their metadata through to the facts and an expanded text.
class TextTemplateTest : public QObject {
  Q_OBJECT

 private slots:
  // The index counts photos from 0, while the counter starts at 1 unless the token names another
  // start.
  void Expands_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("index");
    QTest::addColumn<QString>("expanded");
    QTest::newRow("no tokens") << "© 2024 studio" << 0LL << "© 2024 studio";
    QTest::newRow("name and extension") << "{name}.{ext}" << 0LL << "IMG_0001.final.jpg";
    QTest::newRow("date, default form") << "{date}" << 0LL << "2024-05-17";
    QTest::newRow("date, own form") << "{date:dd.MM.yyyy HH:mm}" << 0LL << "17.05.2024 14:03";
    QTest::newRow("exposure line")
        << "ISO {iso}, f/{f}, {exposure} s, {focal} mm" << 0LL << "ISO 200, f/2.8, 1/250 s, 50 mm";
    QTest::newRow("size") << "{width}×{height}" << 0LL << "6000×4000";
    QTest::newRow("missing field, fallback") << "{lens|no lens}" << 0LL << "no lens";
    QTest::newRow("present field, fallback unused") << "{camera|?}" << 0LL << "Canon EOS R5";
    QTest::newRow("missing field, no fallback") << "by {artist}" << 0LL << "by ";
    // A doubled brace stands for one literal brace, so "{{name}}" is plain text and is not
    // replaced by the file name.
    QTest::newRow("escaped braces") << "{{name}} }}" << 0LL << "{name} }";
    QTest::newRow("counter from 1") << "#{counter}" << 0LL << "#1";
    // Start 7 plus index 3 is 10, padded with zeros to four digits: "0010".
    QTest::newRow("counter, start and digits") << "{counter:7:4}" << 3LL << "0010";
    // The empty start means 1, so index 122 gives 123. The digit count is a minimum width, and the
    // third digit is not cut off.
    QTest::newRow("counter wider than its digits") << "{counter::2}" << 122LL << "123";
  }
  void Expands() {
    QFETCH(QString, text);
    QFETCH(qint64, index);
    QFETCH(QString, expanded);
    // An empty string means that the template is valid; each row has to pass this before its
    // expansion counts.
    QCOMPARE(TemplateProblem(text), QString());
    QCOMPARE(ExpandTemplate(text, SomeFacts(), index), expanded);
  }

  // A template with a problem is named for a message and draws as written.
  void RefusesBrokenTemplates_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem");
    QTest::newRow("unknown token") << "{nope}"
                                   << "\"{nope}\" is no token";
    QTest::newRow("open brace") << "{name"
                                << "a \"{\" without its \"}\" at character 1";
    // Positions count from 1, so the brace reported is the first one, at character 2. A second "{"
    // before the "}" leaves the first one unclosed.
    QTest::newRow("brace inside a token") << "x{na{me}"
                                          << "a \"{\" without its \"}\" at character 2";
    QTest::newRow("close brace") << "name}"
                                 << "a \"}\" without its \"{\" at character 5";
    QTest::newRow("counter, no number") << "{counter:x}"
                                        << "\"{counter:x}\" is no counter";
    QTest::newRow("counter, too many digits") << "{counter:1:99}"
                                              << "\"{counter:1:99}\" is no counter";
  }
  void RefusesBrokenTemplates() {
    QFETCH(QString, text);
    QFETCH(QString, problem);
    // Only the start is compared, so the message may go on with further help without breaking the
    // rows.
    QVERIFY2(TemplateProblem(text).startsWith(problem), qPrintable(TemplateProblem(text)));
    // A broken template comes back whole, without expanding the parts that are valid.
    QCOMPARE(ExpandTemplate(text, SomeFacts(), 0), text);
  }

  // Facts come from the photo's EXIF; a date taken in another form gives the file's time.
  // A rerun checks a caption against the photo's file only when a token needs more than its name
  // and number.
  void TellsWhatReadsThePhoto_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("reads");
    QTest::newRow("plain") << "© Shop" << false;
    QTest::newRow("name and number") << "{name}.{ext} {counter:1:4}" << false;
    QTest::newRow("date") << "{name} {date:yyyy}" << true;
    // A fallback does not spare the read: whether the camera is missing is known only after
    // looking at the photo.
    QTest::newRow("size in a fallback") << "{camera|x} {width}" << true;
    // Escaped braces hold no token, so the "name" between them does not count either.
    QTest::newRow("braces only") << "{{name}}" << false;
  }

  void TellsWhatReadsThePhoto() {
    QFETCH(QString, text);
    QFETCH(bool, reads);
    QCOMPARE(TemplateReadsPhoto(text), reads);
  }

  void ReadsFactsFromThePhoto() {
    QTemporaryDir dir;
    const QString path = WriteCameraPhoto(dir.filePath("holiday.jpg"), "2024:05:17 14:03:22");
    QVERIFY(!path.isEmpty());
    // The size is passed in by the caller, while the other facts come from the metadata and the
    // file itself.
    const PhotoFacts facts =
        ReadPhotoFacts(path, QSize(32, 24), ReadImageMetadata(ReadFileBytes(path)));
    QCOMPARE(facts.file_name, QStringLiteral("holiday.jpg"));
    QCOMPARE(facts.taken, QDateTime(QDate(2024, 5, 17), QTime(14, 3, 22)));
    // The make is "Canon" and the model already begins with it, so the maker must not appear
    // twice.
    QCOMPARE(facts.camera, QStringLiteral("Canon EOS R5"));
    QCOMPARE(facts.lens, QStringLiteral("RF24-70mm F2.8 L IS USM"));
    QCOMPARE(facts.iso, QStringLiteral("200"));
    QCOMPARE(facts.f_number, QStringLiteral("2.8"));
    QCOMPARE(facts.exposure, QStringLiteral("1/250"));
    QCOMPARE(facts.focal, QStringLiteral("50"));
    QCOMPARE(facts.artist, QStringLiteral("A. Photographer"));
    QCOMPARE(facts.copyright, QString());

    const QString odd = WriteCameraPhoto(dir.filePath("odd.jpg"), "17.05.2024");
    const PhotoFacts odd_facts =
        ReadPhotoFacts(odd, QSize(32, 24), ReadImageMetadata(ReadFileBytes(odd)));
    // "17.05.2024" is not in EXIF's date form, so the file's modification time takes its place.
    // The file must not be written again between reading the facts and this comparison.
    QCOMPARE(odd_facts.taken, QFileInfo(odd).lastModified());

    // A plain PNG without camera tags: the camera falls back to the template's own words, but
    // {date} still has a value from the file's time.
    const QString bare = WriteFile(dir.filePath("bare.png"), Encode(SolidImage(4, 4, Qt::red)));
    const PhotoFacts bare_facts =
        ReadPhotoFacts(bare, QSize(4, 4), ReadImageMetadata(ReadFileBytes(bare)));
    QCOMPARE(ExpandTemplate("{camera|unknown camera} {date:yyyy}", bare_facts, 0),
             QStringLiteral("unknown camera ") + QFileInfo(bare).lastModified().toString("yyyy"));
  }
};

QTEST_MAIN(TextTemplateTest)
#include "text_template_test.moc"
