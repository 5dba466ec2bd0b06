// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QImage>
#include <QSize>
#include <QVector>

#include "engine/result.h"
#include "engine/stamp_layout.h"
#include "engine/stamped_output.h"

class PreparedLayers;

/// A photo stamped small, to show what its output will look like.
struct StampedThumbnail {
  QImage image;          ///< the reduced decode with the layers drawn (32-bit premultiplied)
  QSize full;            ///< the photo's upright size, which the layers were placed on
  QVector<CutMark> cut;  ///< the layers the full-size output shows less than half of
};

/// StampImageFile's drawing, made small: the input decoded upright at a reduced scale that still
/// covers `at_least` (DecodeReducedWithReason), the layers placed at the photo's full size (caption
/// templates filled in from the photo, counted by the request's number, random anchors keyed as
/// the request says) and drawn onto the reduced decode at its scale (DrawLayersReduced); the cut
/// layers are those of the full-size placement. Nothing is encoded; the stamp record is not
/// looked at. Fails as StampImageFile does when the input cannot be read or decoded. Safe on
/// several threads at once.
Result<StampedThumbnail> StampThumbnail(const StampRequest& request, const PreparedLayers& layers,
                                        const QSize& at_least);
