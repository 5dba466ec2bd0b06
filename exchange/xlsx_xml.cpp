// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "exchange/xlsx_xml.h"

#include "exchange/xlsx_text.h"

// Steps a stream reader through the XML that workbook parts share, refusing a DTD on the way to
// the root and gathering rich text below it. A DTD can stand only before the root element, so
// EnterRootElement belongs first on a fresh reader. ReadRichText returns the text gathered so far
// when the XML breaks, so its caller has to check hasError().
Result<void> EnterRootElement(QXmlStreamReader& reader, const QString& part) {
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
      case QXmlStreamReader::DTD:
        return Failure{FailureKind::kMalformed, 0,
                       QStringLiteral("the part %1 of the file declares a DTD or entities, which a "
                                      "workbook must not")
                           .arg(part)};
      case QXmlStreamReader::StartElement:
        return {};
      default:
        break;
    }
  }
  return XmlFailure(reader, part);
}

QString ReadRichText(QXmlStreamReader& reader) {
  QString text;
  // Counts the open rich-text element and runs; the reads below consume their own end tags.
  // `<si><r><t>a</t></r></si>` goes 1, 2, 1, 0.
  int depth = 1;
  while (depth > 0 && !reader.atEnd()) {
    const auto token = reader.readNext();
    if (token == QXmlStreamReader::EndElement) {
      --depth;
    } else if (token == QXmlStreamReader::StartElement) {
      if (reader.name() == u"t") {
        text += DecodeXlsxText(reader.readElementText(QXmlStreamReader::IncludeChildElements));
      } else if (reader.name() == u"r") {
        ++depth;  // a run: its `t` counts, its properties are skipped below
      } else {
        reader.skipCurrentElement();  // rPh (phonetic run), rPr, phoneticPr, ...
      }
    }
  }
  return text;
}

Failure XmlFailure(const QXmlStreamReader& reader, const QString& part) {
  return {FailureKind::kMalformed, 0,
          QStringLiteral("the file is damaged (part %1, line %2: %3)")
              .arg(part)
              .arg(reader.lineNumber())
              .arg(reader.errorString())};
}
