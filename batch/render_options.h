// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "engine/image_encoder.h"
#include "engine/output_encoding.h"
#include "exchange/layer_file_text.h"

/// One of N shares of a batch: K counts from 0 (0 <= index < count).
struct Shard {
  int index = 0;
  int count = 1;
};

/// The seed of random placements when --seed is not given: render draws the same bytes on every
/// run.
inline constexpr quint32 kDefaultRenderSeed = 0;

/// What `imarok render` was asked to do.
struct RenderOptions {
  QString layers_path;
  QString preset;  ///< --preset NAME: layers_path is the preset's file
  LayerFileEncoding layers_encoding = LayerFileEncoding::kUnicode;  ///< --encoding
  QStringList inputs;                                               ///< files or folders, as given
  QString inputs_from;  ///< --inputs-from FILE ("-" for stdin): more inputs, one per line
  Shard shard;          ///< --shard K/N: the share of the sorted inputs this run renders
  QString out_dir;      ///< --out DIR (one output per input), or
  QString out_file;     ///< -o FILE (exactly one input file)
  std::optional<ImageFormat> format;  ///< none: as the input
  OutputEncoding encoding;
  QString suffix;  ///< added to each output's base name
  /// --name PATTERN: each output's base name from caption tokens ({name}, {counter:1:4}, ...)
  QString name_pattern;
  int jobs = 1;  ///< worker threads, at least 1
  bool overwrite = false;
  /// --recursive: folders' sub-folders are read too (hidden ones, links and the output folder
  /// left out), and their outputs go into the same tree under out_dir
  bool recursive = false;
  bool resume = false;   ///< --resume: skip inputs the output folder's manifest says are done
  bool dry_run = false;  ///< --dry-run: say what would be done, decode and write nothing
  bool quiet = false;
  bool progress_json = false;   ///< --progress json: one JSON line per input on stdout
  bool fit = true;              ///< --layout fit: layers placed on another size of image are fitted
  bool strict = false;          ///< an image with a layer off it or mostly cut fails
  bool restamp = false;         ///< stamp inputs stamped with this list already
  std::optional<quint32> seed;  ///< --seed N; none: kDefaultRenderSeed
};
