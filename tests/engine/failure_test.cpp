// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/failure.h"

#include <QTest>
#include <cerrno>
#include <cstring>

#include "engine/result.h"

// Checks how system error numbers become a Failure with a kind, a detail text and a verdict on
// retrying, and how Result carries either a value or such a Failure. The tables pair each input
// with its expected outcome, so a changed mapping shows up as one named row. The declaration here
// lets FailureKind serve as a column type in them.
Q_DECLARE_METATYPE(FailureKind)

class FailureTest : public QObject {
  Q_OBJECT

 private slots:
  // Each system error lands in the kind the window and the command line tell apart, and only
  // the passing troubles (space, a device away, memory, I/O) may pass on a retry.
  void KindOfErrno_data() {
    QTest::addColumn<int>("error_number");
    QTest::addColumn<FailureKind>("kind");
    QTest::addColumn<bool>("retry");
    QTest::newRow("ENOSPC") << ENOSPC << FailureKind::kNoSpace << true;
    QTest::newRow("EDQUOT") << EDQUOT << FailureKind::kNoSpace << true;
    QTest::newRow("EFBIG") << EFBIG << FailureKind::kNoSpace << true;
    QTest::newRow("EIO") << EIO << FailureKind::kIo << true;
    // Not a device error in itself: a resource that is busy for now, like the exhausted file
    // descriptors of EMFILE, is grouped with I/O trouble because it may clear up.
    QTest::newRow("EAGAIN") << EAGAIN << FailureKind::kIo << true;
    QTest::newRow("EMFILE") << EMFILE << FailureKind::kIo << true;
    QTest::newRow("ENOMEM") << ENOMEM << FailureKind::kOutOfMemory << true;
    QTest::newRow("ESTALE") << ESTALE << FailureKind::kUnreachable << true;
    QTest::newRow("ETIMEDOUT") << ETIMEDOUT << FailureKind::kUnreachable << true;
    QTest::newRow("ENOENT") << ENOENT << FailureKind::kNoSuchFile << false;
    // A path that leads through a plain file counts as missing, just like ENOENT.
    QTest::newRow("ENOTDIR") << ENOTDIR << FailureKind::kNoSuchFile << false;
    QTest::newRow("EACCES") << EACCES << FailureKind::kPermission << false;
    QTest::newRow("EPERM") << EPERM << FailureKind::kPermission << false;
    QTest::newRow("EROFS") << EROFS << FailureKind::kPermission << false;
    QTest::newRow("EISDIR") << EISDIR << FailureKind::kBadPath << false;
    QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << FailureKind::kBadPath << false;
  }
  void KindOfErrno() {
    QFETCH(int, error_number);
    QFETCH(FailureKind, kind);
    QFETCH(bool, retry);
    QCOMPARE(FailureKindOfErrno(error_number), kind);
    // The number is kept beside the kind because several numbers share one kind: ENOSPC, EDQUOT
    // and EFBIG all give kNoSpace.
    const Failure failure = SystemFailure(error_number);
    QCOMPARE(failure.kind, kind);
    QCOMPARE(failure.error_number, error_number);
    QCOMPARE(failure.detail, QString::fromLocal8Bit(std::strerror(error_number)));
    QCOMPARE(MayPassOnRetry(failure), retry);
    // Words given by the caller replace the system's text; without them the detail is what
    // strerror says, read in the local encoding.
    QCOMPARE(SystemFailure(error_number, QStringLiteral("our words")).detail,
             QStringLiteral("our words"));
  }

  // What is in the data fails the same way every time.
  void DataFailuresDoNotPassOnRetry_data() {
    QTest::addColumn<FailureKind>("kind");
    QTest::newRow("not an image") << FailureKind::kNotAnImage;
    QTest::newRow("truncated") << FailureKind::kTruncated;
    QTest::newRow("too large") << FailureKind::kTooLarge;
    QTest::newRow("codec missing") << FailureKind::kCodecMissing;
    QTest::newRow("not encoded") << FailureKind::kNotEncoded;
    QTest::newRow("malformed") << FailureKind::kMalformed;
  }
  void DataFailuresDoNotPassOnRetry() {
    QFETCH(FailureKind, kind);
    // The error number is 0, so the verdict has to come from the kind alone.
    QVERIFY(!MayPassOnRetry(Failure{kind, 0, QString()}));
  }

  // Values and failures both convert implicitly, so a function can return either one directly. Why
  // is asked only after the result has tested false.
  void ResultHoldsOneSide() {
    Result<QString> value = QStringLiteral("bytes");
    QVERIFY(value.Ok());
    QCOMPARE(*value, QStringLiteral("bytes"));
    QCOMPARE(value->size(), 5);
    const Result<QString> failed = SystemFailure(ENOSPC);
    QVERIFY(!failed);
    QCOMPARE(failed.Why().kind, FailureKind::kNoSpace);
    // With no value to hold, a default-constructed Result<void> means success.
    const Result<void> done;
    QVERIFY(done);
    const Result<void> refused = Failure{FailureKind::kMalformed, 0, QStringLiteral("no list")};
    QVERIFY(!refused);
    QCOMPARE(refused.Why().detail, QStringLiteral("no list"));
  }
};

// Nothing here draws or loads images, so a core application without a display is enough.
QTEST_GUILESS_MAIN(FailureTest)
#include "failure_test.moc"
