// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/atomic_file.h"

#include <signal.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <optional>

namespace {

// Runs WriteFileAtomically and CommitTemporaryFile on real files in a folder made anew for each
// test row. Each test sets up what lies at the path, makes the call, then compares the result, the
// bytes on disk and the folder's listing, where a forgotten temporary file would show. Failures
// are provoked by bad paths and by a lowered file size limit. An unreadable file reads as empty
// here, so the expected contents are never empty.
QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The process may write files of at most `bytes` while it lives; larger writes fail with EFBIG
// after a short write, as writes on a full disk do with ENOSPC.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // By default SIGXFSZ ends the process; ignored, it lets the write return EFBIG instead.
    saved_signal_ = ::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard one stays as it was, because an unprivileged
    // process could not raise it again in the destructor.
    const rlimit limit{bytes, saved_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, saved_signal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  sighandler_t saved_signal_ = SIG_DFL;
};

}  // namespace

// QTest keeps column values in QVariants, which need these enums known as metatypes.
Q_DECLARE_METATYPE(CommitMode)
Q_DECLARE_METATYPE(WriteResult)
Q_DECLARE_METATYPE(FailureKind)

class AtomicFileTest : public QObject {
  Q_OBJECT

 private slots:
  // QTest calls this before every row; emplace removes the previous folder and makes an empty one,
  // so no row sees another's files.
  void init() { dir_.emplace(); }

  // Which file a write leaves, by what was at the path and the commit mode.
  void WritesReplacesOrKeeps_data() {
    QTest::addColumn<QString>("before");  // "", "file" or "link" (to a file beside it)
    QTest::addColumn<CommitMode>("mode");
    QTest::addColumn<WriteResult>("result");
    QTest::newRow("new file") << "" << CommitMode::kKeepExisting << WriteResult::kWritten;
    QTest::newRow("replaced") << "file" << CommitMode::kReplace << WriteResult::kWritten;
    QTest::newRow("kept") << "file" << CommitMode::kKeepExisting << WriteResult::kKept;
    QTest::newRow("through a link") << "link" << CommitMode::kReplace << WriteResult::kWritten;
  }
  void WritesReplacesOrKeeps() {
    QFETCH(QString, before);
    QFETCH(CommitMode, mode);
    QFETCH(WriteResult, result);
    const QString path = Path("out.jpg");
    // With a link, the old bytes and permissions belong to its target, so the target is what gets
    // set up and checked.
    const QString file = before == "link" ? Path("photo.jpg") : path;
    if (!before.isEmpty()) {
      QVERIFY(WriteFile(file, "old"));
      // Group may read and others may not, unlike the usual defaults for new files, so a
      // replacement that did not carry the old permissions over would show.
      QVERIFY(QFile::setPermissions(file, QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup));
    }
    if (before == "link") QVERIFY(QFile::link(file, path));

    const Result<WriteResult> written = WriteFileAtomically(path, "new bytes", mode);
    QVERIFY2(written, qPrintable(written ? QString() : written.Why().detail));
    QCOMPARE(*written, result);
    QCOMPARE(ReadFile(path), QByteArray(result == WriteResult::kKept ? "old" : "new bytes"));
    if (!before.isEmpty()) {
      // Qt reports the owner's rights twice, as Owner and as User flags; the mask drops the Owner
      // ones, which were not set above.
      QCOMPARE(QFile::permissions(file) & 0x0fff,
               QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
    }
    // Writing through a link must change its target and leave the link itself in place.
    QCOMPARE(QFileInfo(path).isSymLink(), before == "link");
    QCOMPARE(Files().size(), before == "link" ? 2 : 1);  // no temporary file left
  }

  // A failed write names the system's reason, leaves the old file whole and no temporary file.
  void FailureLeavesTheOldFile_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("reason");
    QTest::addColumn<FailureKind>("kind");
    QTest::newRow("a folder there") << "folder" << EISDIR << FailureKind::kBadPath;
    QTest::newRow("no such folder") << "missing/out.png" << ENOENT << FailureKind::kNoSuchFile;
    QTest::newRow("short write") << "out.png" << EFBIG << FailureKind::kNoSpace;
  }
  void FailureLeavesTheOldFile() {
    QFETCH(QString, path);
    QFETCH(int, reason);
    QFETCH(FailureKind, kind);
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("folder")));
    QVERIFY(WriteFile(Path("out.png"), "old"));
    // Taken before the write, so that the same listing afterwards proves nothing was added or
    // removed.
    const QStringList before = Files();

    std::optional<Result<WriteResult>> result;
    {
      // The limit holds for every row: 4096 bytes do not fit in 1024, so the two bad paths must
      // fail with their own reason before the size matters. The block ends it before the checks
      // below.
      const FileSizeLimit limit(1024);
      result = WriteFileAtomically(Path(path), QByteArray(4096, 'x'), CommitMode::kReplace);
    }
    // The star opens the optional; the test for failure is on the Result inside.
    QVERIFY(!*result);
    QCOMPARE(result->Why().detail, QString::fromLocal8Bit(std::strerror(reason)));
    QCOMPARE(result->Why().error_number, reason);
    QCOMPARE(result->Why().kind, kind);
    QCOMPARE(ReadFile(Path("out.png")), QByteArray("old"));
    QCOMPARE(Files(), before);
  }

  // A file that appears between the check and the commit is never replaced without kReplace.
  void CommitNeverReplacesAFileMadeMeanwhile() {
    QVERIFY(WriteFile(Path("tmp"), "new"));
    // Making both files by hand gives the state right after another run has won the race, with no
    // timing involved.
    QVERIFY(WriteFile(Path("out.png"), "the other run's"));
    const Result<WriteResult> kept =
        CommitTemporaryFile(Path("tmp"), Path("out.png"), CommitMode::kKeepExisting);
    QVERIFY(kept && *kept == WriteResult::kKept);
    QCOMPARE(ReadFile(Path("out.png")), QByteArray("the other run's"));
    QVERIFY(QFile::exists(Path("tmp")));  // left for the caller
    // Commits the same temporary file again, which works only because the refused commit left it;
    // this time it is moved away, as the last listing shows.
    const Result<WriteResult> replaced =
        CommitTemporaryFile(Path("tmp"), Path("out.png"), CommitMode::kReplace);
    QVERIFY(replaced && *replaced == WriteResult::kWritten);
    QCOMPARE(ReadFile(Path("out.png")), QByteArray("new"));
    QCOMPARE(Files(), QStringList{"out.png"});
  }

 private:
  QString Path(const QString& name) const { return dir_->filePath(name); }
  QStringList Files() const {
    // Hidden files are listed too, since a temporary file may have a name starting with a dot.
    // Sorting by name makes two listings comparable.
    return QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  }

  // An optional, so that init can replace the folder; QTemporaryDir deletes its folder when
  // destroyed.
  std::optional<QTemporaryDir> dir_;
};

QTEST_GUILESS_MAIN(AtomicFileTest)
#include "atomic_file_test.moc"
