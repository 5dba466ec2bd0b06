// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QSize>
#include <QString>

#include "engine/pass_input.h"
#include "engine/photo_facts.h"

/// The photo a caption template is filled in for: what it says of itself and its number among
/// the photos of its batch, from 0 (the counter's START is photo 0).
struct TemplatePhoto {
  PhotoFacts facts;
  qint64 index = 0;
  /// Which photo's anchors a seeded draw gives random placements: render's is a hash of the
  /// photo's path, so a photo keeps its places whatever else is in the batch; the preview's 0.
  quint64 random_key = 0;
};

/// True for a text layer marked as a caption template.
bool IsTemplateLayer(const PassLayer& layer);

/// The layer with its template's tokens filled in for the photo, no longer marked as a template;
/// any other layer as it is. A template with a problem (TemplateProblem) keeps its text.
PassLayer ExpandedLayer(PassLayer layer, const TemplatePhoto& photo);

/// The photo at `path`, decoded to `size` (upright), as number `index`: its facts from its
/// metadata and file. Reads the file's metadata; safe on any thread.
TemplatePhoto PhotoAt(const QString& path, const QSize& size, qint64 index = 0);

/// PhotoAt with the size read from the file's header (turned upright as it decodes); for
/// callers that have not decoded it.
TemplatePhoto PhotoAt(const QString& path);
