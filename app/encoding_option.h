// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QCommandLineOption>
#include <QString>
#include <optional>

#include "exchange/layer_file_text.h"

/// The `--encoding` option of the commands that read a layer file.
QCommandLineOption LayerFileEncodingOption();
/// The encoding an `--encoding` value names ("utf-8", "gb18030", in any case); nothing for
/// another value.
std::optional<LayerFileEncoding> LayerFileEncodingNamed(const QString& value);
/// The usage error for a value LayerFileEncodingNamed refuses.
QString LayerFileEncodingUsage();
