// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/template_layers.h"

#include <QImageReader>

#include "engine/image_codec.h"
#include "engine/image_metadata.h"
#include "engine/text_template.h"

// Prepares caption templates for one photo: it gathers the photo's facts and index, then replaces
// a template layer's text with the expanded caption.
bool IsTemplateLayer(const PassLayer& layer) {
  return layer.kind == PassLayer::Kind::kText && layer.effects.is_template;
}

PassLayer ExpandedLayer(PassLayer layer, const TemplatePhoto& photo) {
  if (!IsTemplateLayer(layer)) return layer;
  layer.text.text = ExpandTemplate(layer.text.text, photo.facts, photo.index);
  // Clearing the mark keeps a second call from expanding the caption again.
  layer.effects.is_template = false;
  return layer;
}

TemplatePhoto PhotoAt(const QString& path, const QSize& size, qint64 index) {
  return TemplatePhoto{ReadPhotoFacts(path, size, ReadImageMetadata(ReadFileBytes(path))), index};
}

TemplatePhoto PhotoAt(const QString& path) {
  QImageReader reader(path);
  reader.setAutoTransform(true);
  QSize size = reader.size();
  // QImageReader::size() ignores the auto-transform, so a quarter turn swaps the sides here: 4000
  // by 3000 becomes 3000 by 4000.
  if (reader.transformation() & QImageIOHandler::TransformationRotate90) size.transpose();
  return PhotoAt(path, size.isValid() ? size : QSize());
}
