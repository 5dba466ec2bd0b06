// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "exchange/xlsx_writer.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <optional>

#include "engine/atomic_file.h"
#include "exchange/xlsx_text.h"

namespace {

constexpr int kTextNumberFormat = 49;  // the built-in format "@"

Failure NotWritten(const QString& detail) { return {FailureKind::kIo, 0, detail}; }

// Fills and writes the workbook at `file`; the failure when it fails.
std::optional<Failure> WriteWorkbookFile(const QVector<QStringList>& rows, const QString& file) {
  lxw_workbook* workbook = workbook_new(QFile::encodeName(file).constData());
  if (!workbook) return NotWritten(QStringLiteral("the workbook could not be created"));
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
  lxw_format* text_format = workbook_add_format(workbook);
  format_set_num_format_index(text_format, kTextNumberFormat);
  std::optional<Failure> failure;
  for (int r = 0; r < rows.size() && !failure; ++r) {
    for (int c = 0; c < rows[r].size() && !failure; ++c) {
      const QString& text = rows[r][c];
      if (text.size() > kMaxCellTextLength) {
        failure = Failure{FailureKind::kTooLarge, 0,
                          QStringLiteral("the cell %1 holds %2 characters, more than the 32,767 a "
                                         "workbook cell can hold")
                              .arg(CellAddress(r, c))
                              .arg(text.size())};
        break;
      }
      const lxw_error status =
          worksheet_write_string(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                                 EscapeXlsxText(text).toUtf8().constData(), text_format);
      if (status == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED) {
        failure = Failure{FailureKind::kTooLarge, 0,
                          QStringLiteral("the cell %1 becomes longer than the 32,767 characters a "
                                         "workbook cell can hold once its special characters are "
                                         "escaped")
                              .arg(CellAddress(r, c))};
      } else if (status != LXW_NO_ERROR) {
        failure = NotWritten(QStringLiteral("the cell %1 cannot be written (%2)")
                                 .arg(CellAddress(r, c), QString::fromUtf8(lxw_strerror(status))));
      }
    }
  }
  const lxw_error closed = workbook_close(workbook);  // writes the file and frees the workbook
  if (!failure && closed != LXW_NO_ERROR) {
    failure = NotWritten(QStringLiteral("the workbook could not be written (%1)")
                             .arg(QString::fromUtf8(lxw_strerror(closed))));
  }
  return failure;
}

}  // namespace

Result<void> WriteTextWorkbook(const QVector<QStringList>& rows, const QString& path) {
  const QFileInfo target(path);
  const QDir folder = target.absoluteDir();
  if (target.isDir()) return SystemFailure(EISDIR, QStringLiteral("%1 is a folder").arg(path));
  if (!folder.exists()) {
    return SystemFailure(ENOENT, QStringLiteral("the folder %1 does not exist").arg(folder.path()));
  }
  QTemporaryFile temporary(
      folder.filePath(QLatin1Char('.') + target.fileName() + QStringLiteral(".XXXXXX")));
  errno = 0;
  if (!temporary.open()) {
    // QTemporaryFile leaves the errno of the failed open.
    return SystemFailure(errno != 0 ? errno : EIO,
                         QStringLiteral("nothing can be written in the folder %1 (%2)")
                             .arg(folder.path(), temporary.errorString()));
  }
  const QString temporary_name = temporary.fileName();  // names the file before it is closed
  temporary.close();  // the workbook library writes the file by its name
  if (const auto failure = WriteWorkbookFile(rows, temporary_name)) return *failure;
  // The library's file is a draft (it neither flushes nor keeps a replaced file's permissions):
  // its bytes go in place through the atomic writer, and the draft is removed with `temporary`.
  QFile draft(temporary_name);
  if (!draft.open(QIODevice::ReadOnly)) {
    return NotWritten(
        QStringLiteral("the workbook could not be written (%1)").arg(draft.errorString()));
  }
  const QByteArray bytes = draft.readAll();
  draft.close();
  const Result<WriteResult> written = WriteFileAtomically(path, bytes, CommitMode::kReplace);
  if (!written) {
    Failure failure = written.Why();
    failure.detail = QStringLiteral("%1 cannot be replaced (%2)").arg(path, failure.detail);
    return failure;
  }
  return {};
}
