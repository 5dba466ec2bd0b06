// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "document/build_pass_input.h"
#include "editor/window_fit.h"

class BatchDialog;
class BatchPathChooser;
class Clipboard;
class FileChooser;
class ImportBar;
class LayerListActions;
class LayerListEditor;
class LayerTable;
class LivePreview;
class MessageSink;
class OutputPanel;
class PresetFlow;
class PictureLayerPanel;
class PictureSaveFlow;
class PreviewCanvas;
class PreviewWorker;
class QLabel;
class QProgressBar;
class QScrollArea;
class QTimer;
class RecentLists;
class ReportWatch;
class SchemeExchange;
class SettingsStore;
class StatusLine;
class StatusLineSink;
class TextLayerPanel;
class UnsavedList;
class WarningLine;

/// The one window "Imarok": the import bar, the text and picture editor groups, the output group
/// with the layer list, the progress bar and the preview canvas. Thin: it reads its panels,
/// calls the document, engine and exchange operations, and writes the results back.
class MainWindow : public QWidget {
  Q_OBJECT

 public:
  /// The window with real file dialogs, message boxes, the system clipboard and the user's
  /// settings.
  explicit MainWindow(QWidget* parent = nullptr);
  /// The window with the given side effects (tests pass fakes); they must outlive it. Without a
  /// settings store, settings live as long as the window.
  MainWindow(FileChooser& chooser, MessageSink& messages, Clipboard& clipboard,
             QWidget* parent = nullptr, SettingsStore* settings = nullptr);
  ~MainWindow() override;

  /// Reads the main image named by `导入主路径` onto the canvas and sizes canvas and window.
  void LoadMainImage();
  /// Opens files given at start-up, in order: a scheme workbook (.zorv) is imported as a drop on
  /// the list would import it, anything else becomes the main image.
  void OpenFiles(const QStringList& paths);
  /// Keeps a list with unsaved changes in this file after every change (the window with real
  /// side effects keeps it in UnsavedList::DefaultPath()).
  void KeepUnsavedListIn(const QString& path);
  /// Offers back the list a session that ended without closing kept in that file; a no removes
  /// the file.
  void OfferKeptList();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void Build();
  void SetUpLook();
  /// Makes the panels, the canvas and the helpers that join them; wiring is apart.
  void BuildFace();
  void ConnectLayerPanels();
  void ConnectPreview();
  void ConnectOutputPanel();
  /// Opens the dialogs where the last run left them.
  void RestoreSettings();
  /// Sizes canvas, face and window for a canvas of the wanted size on the window's screen;
  /// true when the canvas had to be made smaller than wanted.
  bool FitToScreen(const QSize& wanted);
  /// Fits the canvas asked for last again (the screen or the frame changed).
  void Refit();
  /// Refits when the frame's size is not the one the last fit counted with.
  void RefitForFrame();
  void StartPreview(PreviewMode mode);
  /// The size of the main image on the canvas; empty when there is none.
  QSize MainImageSize() const;
  void TakeClickedPosition(const QPoint& pixel);
  /// Hooks the canvas's drags and nudges to the list and the groups.
  void ConnectCanvasDrag();
  /// What the next preview draws: the list, and the edited layer of `mode` unless it draws the
  /// same mark as a row (loaded into its group: drawn once, by the row).
  PassInput PreviewInput(PreviewMode mode) const;
  /// "另存为图片": the list drawn onto the main image at full size (see PictureSaveFlow).
  void SavePicture();
  /// "批量…": shows the batch window (made on first use) over the window's layer list.
  void OpenBatch();
  /// The batch window, made (not shown) when it is not yet.
  BatchDialog& Batch();
  /// Runs an exchange; one that replaces the list is one undo step, named `step` (the caption of
  /// the exchange's button, translated).
  void RunExchange(const char* step, const std::function<void()>& exchange);
  /// Runs a workbook or JSON file exchange; one that succeeds leaves the list saved and its file
  /// first among the recent lists.
  void RunFileExchange(const char* step, const std::function<void()>& exchange);

  std::unique_ptr<FileChooser> owned_chooser_;
  std::unique_ptr<MessageSink> owned_messages_;
  std::unique_ptr<Clipboard> owned_clipboard_;
  std::unique_ptr<SettingsStore> owned_settings_;
  FileChooser& chooser_;
  MessageSink& messages_;
  Clipboard& clipboard_;
  SettingsStore& settings_;
  /// The workbook exchange's reports, watched for success; made before it.
  std::unique_ptr<ReportWatch> scheme_reports_;
  std::unique_ptr<SchemeExchange> scheme_;
  /// Destroyed before the child widgets: a running pass stops and delivers nothing.
  std::unique_ptr<PreviewWorker> worker_;
  bool exchange_running_ = false;
  QSize wanted_canvas_;  ///< the canvas size asked for last, before fitting to the screen
  QSize fitted_frame_;   ///< the window frame's size the last fit counted with
  /// Looks for the frame's size for a while after the window is shown (see moveEvent).
  QTimer* frame_watch_ = nullptr;
  int frame_looks_left_ = 0;
  QSize warned_custom_;  ///< the custom size last reported as too large for the screen
  /// How much higher the face is than the canvas: 3 pixels more at the start than after a load.
  int beside_canvas_ = kStartFaceHeightAboveCanvas;

  LayerTable* table_ = nullptr;
  LayerListEditor* list_editor_ = nullptr;
  LayerListActions* list_actions_ = nullptr;
  UnsavedList* unsaved_ = nullptr;
  RecentLists* recent_ = nullptr;
  LivePreview* live_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* face_ = nullptr;  ///< holds every control at its place; scrolls on a small screen
  TextLayerPanel* text_panel_ = nullptr;
  PictureLayerPanel* picture_panel_ = nullptr;
  OutputPanel* output_panel_ = nullptr;
  ImportBar* import_bar_ = nullptr;
  QProgressBar* progress_ = nullptr;
  PreviewCanvas* canvas_ = nullptr;
  PictureSaveFlow* save_flow_ = nullptr;
  std::unique_ptr<BatchPathChooser> batch_paths_;
  BatchDialog* batch_ = nullptr;
  PresetFlow* presets_ = nullptr;
  WarningLine* cut_note_ = nullptr;  ///< under the canvas: the layers' problems and cut marks
  StatusLine* status_ = nullptr;     ///< under the canvas, at the right: what went well
  /// The clipboard copies report on the status line; their failures in a box.
  std::unique_ptr<StatusLineSink> copy_reports_;
  PassInput last_preview_;  ///< what the last preview request drew, to name its layers
  /// The edited layer the canvas shows (drawn by the last preview delivered); none after a load.
  std::optional<PassLayer> shown_edited_;
};
