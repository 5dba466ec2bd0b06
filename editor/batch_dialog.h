// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QVector>
#include <functional>

#include "batch/preset.h"
#include "batch/render_options.h"
#include "document/layer_row.h"

class BatchPathChooser;
class BatchPreview;
class BatchPreviewGrid;
class BatchRun;
struct BatchRunRow;
class FileDropFilter;
class MessageSink;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTimer;
class SettingsStore;

/// "批量处理": the window's layer list drawn onto many photos, as `imarok render` draws it, with
/// the command line's batch core. Inputs are files and folders, read as render reads its
/// arguments; the output options are render's. The batch runs off the window's thread on as many
/// workers as there are cores; a cancel finishes the photos in flight. The options are remembered
/// in the settings.
class BatchDialog : public QDialog {
  Q_OBJECT

 public:
  /// `rows` gives the window's layer list when a batch starts. The chooser, messages and
  /// settings must outlive the dialog.
  BatchDialog(std::function<QVector<LayerRow>()> rows, BatchPathChooser& chooser,
              MessageSink& messages, SettingsStore& settings, QWidget* parent);
  ~BatchDialog() override;

  /// The options the controls hold, as render would take them (without the layer file).
  RenderOptions Options() const;
  /// Sets the output options a preset fixes; the others stay as they are. The subsampling, which
  /// the dialog shows no control for, is kept for the batches and presets that follow.
  void ApplyPreset(const PresetOutput& output);
  bool Running() const;
  /// Asks the batch to stop and waits for the photos in flight (closing the window).
  void StopAndWait();
  /// Blocks until no batch runs (tests).
  void WaitForIdle();

  /// The window's layer list changed: the preview is drawn again shortly.
  void LayersChanged();

 signals:
  /// A thumbnail was clicked: its photo should become the window's main image.
  void PhotoChosen(const QString& path);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildInputs(QWidget* box);
  void BuildOutputs(QWidget* box);
  void BuildRun(QWidget* box);
  QWidget* BuildPreview();
  /// Draws the preview again once the inputs or the list have stopped changing for a moment.
  void ScheduleRefresh();
  void Refresh();
  void AddInputs(const QStringList& paths);
  void Start();
  void AddResult(const BatchRunRow& row);
  /// The progress bar and the time left.
  void ShowProgress(int done);
  void Finish(int written, bool stopped);
  void SetRunning(bool running);
  void Restore();
  void Remember() const;

  std::function<QVector<LayerRow>()> rows_;
  BatchPathChooser& chooser_;
  MessageSink& messages_;
  SettingsStore& settings_;
  BatchRun* run_ = nullptr;
  int planned_ = 0;                               ///< jobs of the running batch
  std::optional<ChromaSubsampling> subsampling_;  ///< from the last preset loaded
  QElapsedTimer started_;
  QString halt_reason_;  ///< why an output could not be written, which stopped the batch

  QListWidget* inputs_ = nullptr;
  FileDropFilter* drop_ = nullptr;
  QLineEdit* output_ = nullptr;
  QComboBox* format_ = nullptr;
  QSpinBox* quality_ = nullptr;
  QLineEdit* suffix_ = nullptr;
  QLineEdit* name_ = nullptr;       ///< render's --name pattern
  QCheckBox* recursive_ = nullptr;  ///< render's --recursive
  QCheckBox* overwrite_ = nullptr;
  QCheckBox* strip_gps_ = nullptr;
  QCheckBox* strip_metadata_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* open_output_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* current_ = nullptr;
  QLabel* time_left_ = nullptr;
  QLabel* summary_ = nullptr;
  QTableWidget* results_ = nullptr;
  BatchPreview* preview_ = nullptr;
  BatchPreviewGrid* grid_ = nullptr;
  QTimer* refresh_ = nullptr;
};
