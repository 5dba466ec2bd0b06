// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QJsonObject>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

#include "batch/render_options.h"
#include "document/layer_row.h"
#include "engine/result.h"

/// A preset is a named layer list kept in the user's data folder: layer JSON as `imarok json`
/// prints it, with an optional "Output" object that fixes some of render's output options under
/// their command-line names ("format", "quality", "subsampling", "suffix", "name", "strip-gps",
/// "strip-metadata"). A file without "Output" is a plain layer list; readers of layer JSON that
/// know nothing of "Output" pass it by.

/// $XDG_DATA_HOME/imarok/presets (~/.local/share/imarok/presets when it is not set).
QString PresetFolder();

/// Why `name` cannot name a preset, or none: 1 to 100 characters, at most 200 bytes of UTF-8,
/// no "/", "\" or control characters, no leading ".".
std::optional<QString> PresetNameProblem(const QString& name);

/// The preset's file: PresetFolder()/NAME.json.
QString PresetPath(const QString& name);

/// The output options a preset fixes; what it leaves out is none.
struct PresetOutput {
  std::optional<std::optional<ImageFormat>> format;  ///< inner none: as the input ("same")
  std::optional<std::optional<int>> quality;         ///< inner none: as the input ("same")
  std::optional<ChromaSubsampling> subsampling;
  std::optional<QString> suffix;
  std::optional<QString> name;  ///< a --name pattern
  std::optional<bool> strip_gps;
  std::optional<bool> strip_metadata;
};

/// The "Output" of a preset file's bytes: empty when the file has none (or is no JSON object,
/// which the layer list's reader then refuses). A failure (kMalformed) naming the member when it
/// holds an unknown option or a value the option refuses.
Result<PresetOutput> ReadPresetOutput(const QByteArray& bytes);

/// A preset as read: its layer list and the output options it fixes.
struct Preset {
  QVector<LayerRow> rows;
  PresetOutput output;
};

/// Reads the preset file once: a failure with the system's reason, "not a layer list: ..." for
/// a file that holds none, or the refusal of its "Output".
Result<Preset> ReadPreset(const QString& path);

/// Sets the options the preset fixes, except those `given` says the command line gave (by their
/// command-line names): the command line wins.
void ApplyPresetOutput(const PresetOutput& output, RenderOptions& options,
                       const std::function<bool(const QString& name)>& given);

/// The "Output" object that fixes every one of these options as `options` holds them.
QJsonObject PresetOutputObject(const RenderOptions& options);

/// Writes the preset (its "Output" only when `output` is given) through a temporary file, making
/// the folder when missing. A failure with the system's reason, or kBadPath for a name refused.
Result<void> WritePreset(const QString& name, const QVector<LayerRow>& rows,
                         const std::optional<RenderOptions>& output);

/// Removes the preset's file; a failure with the system's reason.
Result<void> DeletePreset(const QString& name);

/// One preset in the folder, as `imarok presets` and the window list them.
struct PresetEntry {
  QString name;
  QString path;
  /// "3 layers; jpg, quality 85, suffix _shop, no GPS" for a preset that loads.
  QString summary;
  /// Why it cannot be loaded (not a layer list, a bad "Output"), else empty.
  QString problem;
  int layer_count = 0;
};

/// The presets in `folder` (PresetFolder() by default), sorted by name; each file is read.
QVector<PresetEntry> ListPresets(const QString& folder = PresetFolder());
