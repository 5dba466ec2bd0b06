// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/save_proposal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Checks the two path rules behind saving: the proposed name is compared as plain text, so those
// paths need not exist, while the same-file test runs on real files in a temporary folder.
class SaveProposalTest : public QObject {
  Q_OBJECT

 private slots:
  void ProposesAStampedCopyBesideTheMainImage_data() {
    QTest::addColumn<QString>("main");
    QTest::addColumn<QString>("proposed");
    QTest::newRow("jpg") << "/photos/photo.jpg"
                         << "/photos/photo_stamped.jpg";
    QTest::newRow("extension kept as written") << "/photos/IMG_1.JPEG"
                                               << "/photos/IMG_1_stamped.JPEG";
    // Only the last dot starts the extension, so "shop.v2.png" splits into "shop.v2" and "png".
    QTest::newRow("dots in the name") << "/a/shop.v2.png"
                                      << "/a/shop.v2_stamped.png";
    QTest::newRow("no extension: png") << "/a/scan"
                                       << "/a/scan_stamped.png";
    // An empty path has to stay empty rather than become "_stamped.png".
    QTest::newRow("no main image") << ""
                                   << "";
  }
  void ProposesAStampedCopyBesideTheMainImage() {
    QFETCH(QString, main);
    QFETCH(QString, proposed);
    QCOMPARE(ProposedSavePath(main), proposed);
  }

  void RecognisesTheSameFile() {
    QTemporaryDir folder;
    const QString main = folder.filePath(QStringLiteral("photo.png"));
    QFile file(main);
    // Opening for writing creates the file; it stays empty, since only its existence matters here.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(QFile::link(main, folder.filePath(QStringLiteral("link.png"))));
    // The "/./" makes the strings differ, so comparing text alone would fail.
    QVERIFY(SameExistingFile(folder.path() + QStringLiteral("/./photo.png"), main));
    QVERIFY(SameExistingFile(folder.filePath(QStringLiteral("link.png")), main));
    QVERIFY(!SameExistingFile(folder.filePath(QStringLiteral("other.png")), main));
    // Two equal strings still don't match when they name no file.
    QVERIFY(!SameExistingFile(QString(), QString()));
  }
};

QTEST_MAIN(SaveProposalTest)
#include "save_proposal_test.moc"
