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
    saved_signal_ = ::signal(SIGXFSZ, SIG_IGN);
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

Q_DECLARE_METATYPE(CommitMode)
Q_DECLARE_METATYPE(WriteResult)

class AtomicFileTest : public QObject {
  Q_OBJECT

 private slots:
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
    const QString file = before == "link" ? Path("photo.jpg") : path;
    if (!before.isEmpty()) {
      QVERIFY(WriteFile(file, "old"));
      QVERIFY(QFile::setPermissions(file, QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup));
    }
    if (before == "link") QVERIFY(QFile::link(file, path));

    QString error;
    QCOMPARE(WriteFileAtomically(path, "new bytes", mode, &error), result);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(ReadFile(path), QByteArray(result == WriteResult::kKept ? "old" : "new bytes"));
    if (!before.isEmpty()) {
      QCOMPARE(QFile::permissions(file) & 0x0fff,
               QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
    }
    QCOMPARE(QFileInfo(path).isSymLink(), before == "link");
    QCOMPARE(Files().size(), before == "link" ? 2 : 1);  // no temporary file left
  }

  // A failed write names the system's reason, leaves the old file whole and no temporary file.
  void FailureLeavesTheOldFile_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("reason");
    QTest::newRow("a folder there") << "folder" << EISDIR;
    QTest::newRow("no such folder") << "missing/out.png" << ENOENT;
    QTest::newRow("short write") << "out.png" << EFBIG;
  }
  void FailureLeavesTheOldFile() {
    QFETCH(QString, path);
    QFETCH(int, reason);
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("folder")));
    QVERIFY(WriteFile(Path("out.png"), "old"));
    const QStringList before = Files();

    QString error;
    WriteResult result;
    {
      const FileSizeLimit limit(1024);
      result = WriteFileAtomically(Path(path), QByteArray(4096, 'x'), CommitMode::kReplace, &error);
    }
    QCOMPARE(result, WriteResult::kFailed);
    QCOMPARE(error, QString::fromLocal8Bit(std::strerror(reason)));
    QCOMPARE(ReadFile(Path("out.png")), QByteArray("old"));
    QCOMPARE(Files(), before);
  }

  // A file that appears between the check and the commit is never replaced without kReplace.
  void CommitNeverReplacesAFileMadeMeanwhile() {
    QVERIFY(WriteFile(Path("tmp"), "new"));
    QVERIFY(WriteFile(Path("out.png"), "the other run's"));
    QString error;
    QCOMPARE(CommitTemporaryFile(Path("tmp"), Path("out.png"), CommitMode::kKeepExisting, &error),
             WriteResult::kKept);
    QCOMPARE(ReadFile(Path("out.png")), QByteArray("the other run's"));
    QVERIFY(QFile::exists(Path("tmp")));  // left for the caller
    QCOMPARE(CommitTemporaryFile(Path("tmp"), Path("out.png"), CommitMode::kReplace, &error),
             WriteResult::kWritten);
    QCOMPARE(ReadFile(Path("out.png")), QByteArray("new"));
    QCOMPARE(Files(), QStringList{"out.png"});
  }

 private:
  QString Path(const QString& name) const { return dir_->filePath(name); }
  QStringList Files() const {
    return QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  }

  std::optional<QTemporaryDir> dir_;
};

QTEST_GUILESS_MAIN(AtomicFileTest)
#include "atomic_file_test.moc"
