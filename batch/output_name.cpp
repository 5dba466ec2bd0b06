// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "batch/output_name.h"

#include <QFileInfo>

#include "batch/render_options.h"
#include "engine/template_layers.h"
#include "engine/text_template.h"

// Names an output from either the input's base name and suffix or the expanded pattern; only the
// latter passes through SafeFileName. With the suffix "_x", "a.b.jpg" gives "a.b_x", as only the
// last extension goes.
QString OutputBaseName(const QString& input, const RenderOptions& options, qint64 number) {
  if (options.name_pattern.isEmpty()) {
    return QFileInfo(input).completeBaseName() + options.suffix;
  }
  PhotoFacts facts;
  if (TemplateReadsPhoto(options.name_pattern)) {
    facts = PhotoAt(input).facts;
  } else {
    facts.file_name = QFileInfo(input).fileName();
  }
  return SafeFileName(ExpandTemplate(options.name_pattern, facts, number));
}

QString SafeFileName(const QString& text) {
  static const QString kRefused = QStringLiteral("/\\:*?\"<>|");
  QString name;
  name.reserve(text.size());
  qsizetype bytes = 0;
  for (qsizetype i = 0; i < text.size();) {
    // One character at a time: a surrogate pair stays whole.
    const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    QString character = text.mid(i, length);
    i += length;
    if (character.size() == 1 &&
        (kRefused.contains(character[0]) || character[0].category() == QChar::Other_Control)) {
      character = QStringLiteral("_");
    }
    bytes += character.toUtf8().size();
    // Stops before the character that would pass the limit: at 199 bytes a two-byte "é" ends the
    // name, even if a one-byte character follows it.
    if (bytes > kMaxOutputBaseBytes) break;
    name += character;
  }
  // Only an empty text leaves no name here.
  return name.isEmpty() ? QStringLiteral("_") : name;
}
