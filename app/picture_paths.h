// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <QVector>

#include "engine/pass_input.h"

/// Layer lists travel between machines: a picture path that names no file as written is looked
/// for in `folder` (the layer file's) under its file name, as FileNameOfPath reads it, so Windows
/// paths ("D:\pics\logo.png") are found too. Paths found there replace the written ones; the
/// others stay as they were.
void LocatePictures(QVector<PassLayer>& layers, const QString& folder);
