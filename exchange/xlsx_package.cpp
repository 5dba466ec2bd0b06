// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "exchange/xlsx_package.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUrl>
#include <QXmlStreamReader>
#include <cerrno>
#include <optional>
#include <utility>

#include "exchange/xlsx_xml.h"

namespace {

struct Relationship {
  QString type;
  QString target;  ///< part name inside the container
};

using Relationships = QHash<QString, Relationship>;  // by Id

// Keeps the trailing slash: "xl/workbook.xml" gives "xl/", and a part at the root gives an empty
// string, so the result can be put straight before a name.
QString FolderOf(const QString& part) {
  const qsizetype slash = part.lastIndexOf(u'/');
  return slash < 0 ? QString() : part.left(slash + 1);
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". An empty part name gives "_rels/.rels",
// the relationships of the package itself.
QString RelationshipsPartOf(const QString& part) {
  return FolderOf(part) + QStringLiteral("_rels/") + part.mid(FolderOf(part).size()) +
         QStringLiteral(".rels");
}

// A relationship target is a URI relative to the source part's folder, or absolute from the root.
QString ResolveTarget(const QString& source_part, const QString& target) {
  // Part names are looked up in decoded form, so "my%20sheet.xml" has to become "my sheet.xml"
  // first.
  const QString decoded = QUrl::fromPercentEncoding(target.toUtf8());
  const QString joined =
      decoded.startsWith(u'/') ? decoded.mid(1) : FolderOf(source_part) + decoded;
  // Removes "." and ".." steps, which a lookup by name would not match: "../a.xml" from
  // "xl/workbook.xml" joins to "xl/../a.xml" and becomes "a.xml".
  return QDir::cleanPath(joined);
}

Result<Relationships> ReadRelationships(const ZipArchive& zip, const QString& source_part) {
  const QString part = RelationshipsPartOf(source_part);
  Relationships relationships;
  // A part without relationships is no error here; callers get an empty table and decide what they
  // cannot do without.
  if (!zip.Contains(part)) return relationships;
  const Result<QByteArray> bytes = zip.ReadPart(part);
  if (!bytes) return bytes.Why();
  QXmlStreamReader reader(*bytes);
  if (const Result<void> root = EnterRootElement(reader, part); !root) return root.Why();
  while (reader.readNextStartElement()) {
    if (reader.name() == u"Relationship") {
      const auto attributes = reader.attributes();
      // An external target lies outside the container, so resolving it to a part name would be
      // meaningless.
      if (attributes.value(QLatin1String("TargetMode")) != u"External") {
        relationships.insert(
            attributes.value(QLatin1String("Id")).toString(),
            {attributes.value(QLatin1String("Type")).toString(),
             ResolveTarget(source_part, attributes.value(QLatin1String("Target")).toString())});
      }
    }
    // Moves past the element's end. Without it the next readNextStartElement would stop at that
    // end tag and the loop would finish after one entry.
    reader.skipCurrentElement();
  }
  // The loop also ends on broken XML, so only this check tells a complete table from a cut one.
  if (reader.hasError()) return XmlFailure(reader, part);
  return relationships;
}

// Transitional and strict packages name their relationship types under different roots.
std::optional<QString> TargetOfType(const Relationships& relationships, QStringView type_tail) {
  for (const Relationship& relationship : relationships) {
    // The tails passed in begin with a slash, so the last segment of the type must match as a
    // whole.
    if (relationship.type.endsWith(type_tail)) return relationship.target;
  }
  return std::nullopt;
}

// The relationship id of the workbook's first sheet (the first `sheet` of `sheets`).
Result<QString> FirstSheetId(const QByteArray& xml, const QString& part) {
  QXmlStreamReader reader(xml);
  if (const Result<void> root = EnterRootElement(reader, part); !root) return root.Why();
  while (!reader.atEnd()) {
    // Steps through every token, since `sheet` sits a level below the root's children and
    // readNextStartElement would need a nested loop.
    if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"sheet") {
      for (const QXmlStreamAttribute& attribute : reader.attributes()) {
        // The id is matched by local name and the presence of a namespace, so neither the prefix
        // nor the exact namespace matters, and an unqualified "id" is passed over.
        if (attribute.name() == u"id" && !attribute.namespaceUri().isEmpty()) {
          return attribute.value().toString();
        }
      }
      // Only the first sheet counts: if it has no usable id, the search ends in the failure below
      // instead of trying the next one.
      break;
    }
  }
  if (reader.hasError()) return XmlFailure(reader, part);
  return Failure{FailureKind::kMalformed, 0,
                 QStringLiteral("the workbook in the file holds no sheet")};
}

Result<QVector<QString>> ReadSharedStrings(const QByteArray& xml, const QString& part) {
  QXmlStreamReader reader(xml);
  if (const Result<void> root = EnterRootElement(reader, part); !root) return root.Why();
  QVector<QString> strings;
  while (reader.readNextStartElement()) {
    if (reader.name() == u"si") {
      // Cells refer to shared strings by position, so each `si` must add exactly one entry, even
      // an empty one.
      strings.append(ReadRichText(reader));
    } else {
      reader.skipCurrentElement();
    }
  }
  if (reader.hasError()) return XmlFailure(reader, part);
  return strings;
}

Result<ZipArchive> OpenWorkbookFile(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return SystemFailure(ENOENT, QStringLiteral("the file does not exist"));
  if (info.isDir())
    return SystemFailure(EISDIR, QStringLiteral("this is a folder, not a workbook"));
  QFile file(path);
  // Cleared so that a value left by an earlier call is not reported as the cause; if the open sets
  // none, EIO stands in.
  errno = 0;
  if (!file.open(QIODevice::ReadOnly)) {
    // QFile leaves the errno of the failed open; its text (which may be translated) is kept.
    const int error_number = errno;
    return SystemFailure(error_number != 0 ? error_number : EIO,
                         QStringLiteral("the file cannot be opened (%1)").arg(file.errorString()));
  }
  // A file shorter than eight bytes gives a shorter head, which does not match, and goes on to the
  // zip reader.
  if (IsOldBinaryWorkbook(file.read(8))) {
    return Failure{FailureKind::kMalformed, 0, OldBinaryWorkbookError()};
  }
  return ZipArchive::Open(path);
}

}  // namespace

bool IsOldBinaryWorkbook(const QByteArray& head) {
  static constexpr char kOle[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
  // The length is given explicitly to leave out the literal's closing zero byte.
  return head.startsWith(QByteArray::fromRawData(kOle, 8));
}

QString OldBinaryWorkbookError() {
  return QStringLiteral("this file is an old binary workbook: save it as .xlsx");
}

// Follows the links from the package to the workbook and from there to its first sheet and shared
// strings. The sheet itself is not unpacked: the result carries the open archive and the part name
// for the caller to read.
Result<XlsxFirstSheet> ReadXlsxFirstSheet(const QString& path) {
  Result<ZipArchive> zip = OpenWorkbookFile(path);
  if (!zip) return zip.Why();
  const Result<Relationships> package = ReadRelationships(*zip, QString());
  if (!package) return package.Why();
  // Falls back to the customary name when the package names no workbook.
  const QString workbook_part =
      TargetOfType(*package, u"/officeDocument").value_or(QStringLiteral("xl/workbook.xml"));
  if (!zip->Contains(workbook_part)) {
    return Failure{FailureKind::kMalformed, 0, QStringLiteral("this zip file holds no workbook")};
  }
  const Result<QByteArray> workbook = zip->ReadPart(workbook_part);
  if (!workbook) return workbook.Why();
  const Result<Relationships> relationships = ReadRelationships(*zip, workbook_part);
  if (!relationships) return relationships.Why();
  const Result<QString> sheet_id = FirstSheetId(*workbook, workbook_part);
  if (!sheet_id) return sheet_id.Why();
  const auto sheet = relationships->constFind(*sheet_id);
  // The end check must come first, as the iterator may not be dereferenced otherwise.
  if (sheet == relationships->cend() || !zip->Contains(sheet->target)) {
    return Failure{FailureKind::kMalformed, 0,
                   QStringLiteral("the file is damaged (the first sheet is missing)")};
  }
  QVector<QString> shared_strings;
  const auto shared_part = TargetOfType(*relationships, u"/sharedStrings");
  // A workbook without this part is valid; the list then stays empty.
  if (shared_part && zip->Contains(*shared_part)) {
    const Result<QByteArray> shared_xml =
        zip->ReadPart(*shared_part, ZipLimits{.max_part_size = kXlsxSharedStringsLimit});
    if (!shared_xml) return shared_xml.Why();
    Result<QVector<QString>> strings = ReadSharedStrings(*shared_xml, *shared_part);
    if (!strings) return strings.Why();
    shared_strings = std::move(*strings);
  }
  // The archive is moved out, so all reads through zip must come before this.
  return XlsxFirstSheet{std::move(*zip), sheet->target, std::move(shared_strings)};
}
