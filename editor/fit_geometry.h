// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

/// Where a picture of `picture` size lands in an area of `area` size: centred, shrunk uniformly
/// when larger in either direction, never enlarged. Empty for an empty picture or area.
QRect FitCentred(const QSize& picture, const QSize& area);

/// The picture's own pixel under a point of the area (undoing centring and shrink); nothing when
/// the point lies outside the drawn picture.
std::optional<QPoint> AreaToPicture(const QPoint& point, const QSize& picture, const QSize& area);
