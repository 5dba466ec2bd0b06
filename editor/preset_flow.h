// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QObject>
#include <QVector>
#include <functional>
#include <optional>

#include "batch/preset.h"
#include "document/layer_row.h"

class MessageSink;
class PresetBox;
class QPushButton;

/// What the preset flow asks of the window.
struct PresetWindow {
  std::function<QVector<LayerRow>()> rows;
  /// Replaces the layer list as an import does: one step to undo.
  std::function<void(const QVector<LayerRow>& rows)> import_rows;
  /// The batch window's output options while it is open.
  std::function<std::optional<RenderOptions>()> batch_options;
  /// Sets the batch window's output options to what a preset fixes.
  std::function<void(const PresetOutput& output)> apply_output;
};

/// The window's presets: the combo `presetBox` loads one (its layer list as an import, and its
/// output options into the batch window), "存为预设…" (`presetSave`) keeps the list, and the batch
/// window's output options while it is open, under a name, and "删除预设" (`presetDelete`)
/// removes the chosen one after asking. A preset that cannot be loaded is listed, greyed, with
/// its reason as the tooltip.
class PresetFlow : public QObject {
  Q_OBJECT

 public:
  PresetFlow(PresetBox* box, QPushButton* save, QPushButton* remove, PresetWindow window,
             MessageSink& messages, QObject* parent);

  /// Reads the presets folder into the combo, keeping the chosen preset when it is still there.
  void Refresh();
  /// Loads the preset of that name, as choosing it in the combo does.
  void Load(const QString& name);
  void Save();
  void Delete();

 private:
  PresetBox* box_;
  PresetWindow window_;
  MessageSink& messages_;
};
