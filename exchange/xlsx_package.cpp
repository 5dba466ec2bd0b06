// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "exchange/xlsx_package.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUrl>
#include <QXmlStreamReader>

#include "exchange/xlsx_xml.h"

namespace {

struct Relationship {
  QString type;
  QString target;  ///< part name inside the container
};

using Relationships = QHash<QString, Relationship>;  // by Id

QString FolderOf(const QString& part) {
  const qsizetype slash = part.lastIndexOf(u'/');
  return slash < 0 ? QString() : part.left(slash + 1);
}

QString RelationshipsPartOf(const QString& part) {
  return FolderOf(part) + QStringLiteral("_rels/") + part.mid(FolderOf(part).size()) +
         QStringLiteral(".rels");
}

// A relationship target is a URI relative to the source part's folder, or absolute from the root.
QString ResolveTarget(const QString& source_part, const QString& target) {
  const QString decoded = QUrl::fromPercentEncoding(target.toUtf8());
  const QString joined =
      decoded.startsWith(u'/') ? decoded.mid(1) : FolderOf(source_part) + decoded;
  return QDir::cleanPath(joined);
}

std::optional<Relationships> ReadRelationships(const ZipArchive& zip, const QString& source_part,
                                               QString* error) {
  const QString part = RelationshipsPartOf(source_part);
  Relationships relationships;
  if (!zip.Contains(part)) return relationships;
  const auto bytes = zip.ReadPart(part, error);
  if (!bytes) return std::nullopt;
  QXmlStreamReader reader(*bytes);
  if (!EnterRootElement(reader, part, error)) return std::nullopt;
  while (reader.readNextStartElement()) {
    if (reader.name() == u"Relationship") {
      const auto attributes = reader.attributes();
      if (attributes.value(QLatin1String("TargetMode")) != u"External") {
        relationships.insert(
            attributes.value(QLatin1String("Id")).toString(),
            {attributes.value(QLatin1String("Type")).toString(),
             ResolveTarget(source_part, attributes.value(QLatin1String("Target")).toString())});
      }
    }
    reader.skipCurrentElement();
  }
  if (reader.hasError()) {
    if (error) *error = XmlFailure(reader, part);
    return std::nullopt;
  }
  return relationships;
}

// Transitional and strict packages name their relationship types under different roots.
std::optional<QString> TargetOfType(const Relationships& relationships, QStringView type_tail) {
  for (const Relationship& relationship : relationships) {
    if (relationship.type.endsWith(type_tail)) return relationship.target;
  }
  return std::nullopt;
}

// The relationship id of the workbook's first sheet (the first `sheet` of `sheets`).
std::optional<QString> FirstSheetId(const QByteArray& xml, const QString& part, QString* error) {
  QXmlStreamReader reader(xml);
  if (!EnterRootElement(reader, part, error)) return std::nullopt;
  while (!reader.atEnd()) {
    if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"sheet") {
      for (const QXmlStreamAttribute& attribute : reader.attributes()) {
        if (attribute.name() == u"id" && !attribute.namespaceUri().isEmpty()) {
          return attribute.value().toString();
        }
      }
      break;
    }
  }
  if (error) {
    *error = reader.hasError() ? XmlFailure(reader, part)
                               : QStringLiteral("the workbook in the file holds no sheet");
  }
  return std::nullopt;
}

std::optional<QVector<QString>> ReadSharedStrings(const QByteArray& xml, const QString& part,
                                                  QString* error) {
  QXmlStreamReader reader(xml);
  if (!EnterRootElement(reader, part, error)) return std::nullopt;
  QVector<QString> strings;
  while (reader.readNextStartElement()) {
    if (reader.name() == u"si") {
      strings.append(ReadRichText(reader));
    } else {
      reader.skipCurrentElement();
    }
  }
  if (reader.hasError()) {
    if (error) *error = XmlFailure(reader, part);
    return std::nullopt;
  }
  return strings;
}

std::optional<ZipArchive> OpenWorkbookFile(const QString& path, QString* error) {
  const QFileInfo info(path);
  QString reason;
  if (!info.exists()) {
    reason = QStringLiteral("the file does not exist");
  } else if (info.isDir()) {
    reason = QStringLiteral("this is a folder, not a workbook");
  } else {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
      reason = QStringLiteral("the file cannot be opened (%1)").arg(file.errorString());
    } else if (IsOldBinaryWorkbook(file.read(8))) {
      reason = OldBinaryWorkbookError();
    }
  }
  if (!reason.isEmpty()) {
    if (error) *error = reason;
    return std::nullopt;
  }
  return ZipArchive::Open(path, error);
}

}  // namespace

bool IsOldBinaryWorkbook(const QByteArray& head) {
  static constexpr char kOle[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
  return head.startsWith(QByteArray::fromRawData(kOle, 8));
}

QString OldBinaryWorkbookError() {
  return QStringLiteral("this file is an old binary workbook: save it as .xlsx");
}

std::optional<XlsxFirstSheet> ReadXlsxFirstSheet(const QString& path, QString* error) {
  auto zip = OpenWorkbookFile(path, error);
  if (!zip) return std::nullopt;
  const auto package = ReadRelationships(*zip, QString(), error);
  if (!package) return std::nullopt;
  const QString workbook_part =
      TargetOfType(*package, u"/officeDocument").value_or(QStringLiteral("xl/workbook.xml"));
  if (!zip->Contains(workbook_part)) {
    if (error) *error = QStringLiteral("this zip file holds no workbook");
    return std::nullopt;
  }
  const auto workbook = zip->ReadPart(workbook_part, error);
  if (!workbook) return std::nullopt;
  const auto relationships = ReadRelationships(*zip, workbook_part, error);
  if (!relationships) return std::nullopt;
  const auto sheet_id = FirstSheetId(*workbook, workbook_part, error);
  if (!sheet_id) return std::nullopt;
  const auto sheet = relationships->constFind(*sheet_id);
  if (sheet == relationships->cend() || !zip->Contains(sheet->target)) {
    if (error) *error = QStringLiteral("the file is damaged (the first sheet is missing)");
    return std::nullopt;
  }
  QVector<QString> shared_strings;
  const auto shared_part = TargetOfType(*relationships, u"/sharedStrings");
  if (shared_part && zip->Contains(*shared_part)) {
    const auto shared_xml =
        zip->ReadPart(*shared_part, error, ZipLimits{.max_part_size = kXlsxSharedStringsLimit});
    if (!shared_xml) return std::nullopt;
    auto strings = ReadSharedStrings(*shared_xml, *shared_part, error);
    if (!strings) return std::nullopt;
    shared_strings = std::move(*strings);
  }
  return XlsxFirstSheet{std::move(*zip), sheet->target, std::move(shared_strings)};
}
