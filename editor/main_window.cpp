// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/main_window.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "document/layer_editing.h"
#include "document/layer_table.h"
#include "editor/added_row.h"
#include "editor/batch_dialog.h"
#include "editor/batch_paths.h"
#include "editor/canvas_drag.h"
#include "editor/canvas_moves.h"
#include "editor/caption_translation.h"
#include "editor/control_factory.h"
#include "editor/dialog_file_chooser.h"
#include "editor/image_open_dialog.h"
#include "editor/import_bar.h"
#include "editor/layer_check.h"
#include "editor/layer_list_actions.h"
#include "editor/layer_list_editor.h"
#include "editor/live_preview.h"
#include "editor/loaded_image.h"
#include "editor/message_box_sink.h"
#include "editor/output_panel.h"
#include "editor/picture_layer_panel.h"
#include "editor/picture_save_flow.h"
#include "editor/preset_flow.h"
#include "editor/preview_canvas.h"
#include "editor/recent_lists.h"
#include "editor/report_watch.h"
#include "editor/settings_store.h"
#include "editor/status_line.h"
#include "editor/text_layer_panel.h"
#include "editor/ui_text.h"
#include "editor/unsaved_list.h"
#include "editor/warning_line.h"
#include "editor/window_fit.h"
#include "engine/image_codec.h"
#include "engine/preview_worker.h"
#include "engine/template_layers.h"
#include "engine/text_template.h"
#include "exchange/clipboard.h"
#include "exchange/command_script.h"
#include "exchange/exchange_text.h"
#include "exchange/layer_json.h"
#include "exchange/list_digest.h"
#include "exchange/scheme_exchange.h"

namespace {

// QProgressBar repaints itself at once whenever its value moves, which held the window for up
// to 20 ms at each step of a preview (several a second while dragging); a preview's bar is
// repainted with the window's next paint instead.
/// The output group at the face's right, with this margin, when the face is at its full width.
constexpr int kOutputGroupWidth = 843;
constexpr int kOutputGroupRightMargin = 9;
/// How long after showing the window it looks for the frame's size: 20 times in 2 seconds.
constexpr int kFrameLooks = 20;
constexpr int kFrameLookMs = 100;

void SetProgressSoon(QProgressBar* bar, int value, int maximum) {
  bar->setUpdatesEnabled(false);
  bar->setRange(0, maximum);
  bar->setValue(value);
  bar->setUpdatesEnabled(true);  // schedules the repaint
}

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent),
      owned_chooser_(std::make_unique<DialogFileChooser>(this)),
      owned_messages_(std::make_unique<MessageBoxSink>(this)),
      owned_clipboard_(std::make_unique<SystemClipboard>()),
      owned_settings_(std::make_unique<UserSettingsStore>()),
      chooser_(*owned_chooser_),
      messages_(*owned_messages_),
      clipboard_(*owned_clipboard_),
      settings_(*owned_settings_) {
  Build();
  KeepUnsavedListIn(UnsavedList::DefaultPath());
}

MainWindow::MainWindow(FileChooser& chooser, MessageSink& messages, Clipboard& clipboard,
                       QWidget* parent, SettingsStore* settings)
    : QWidget(parent),
      owned_settings_(settings ? nullptr : std::make_unique<MemorySettingsStore>()),
      chooser_(chooser),
      messages_(messages),
      clipboard_(clipboard),
      settings_(settings ? *settings : *owned_settings_) {
  Build();
}

MainWindow::~MainWindow() = default;

void MainWindow::Build() {
  frame_watch_ = new QTimer(this);
  frame_watch_->setInterval(kFrameLookMs);
  connect(frame_watch_, &QTimer::timeout, this, [this] {
    RefitForFrame();
    if (--frame_looks_left_ <= 0) frame_watch_->stop();
  });
  SetUpLook();
  BuildFace();
  FitToScreen(canvas_->size());
  if (const QScreen* screen = this->screen()) {
    move(screen->availableGeometry().center() - frameGeometry().center() + pos());
  }
  TranslateCaptions(this);
  RestoreSettings();
  ConnectLayerPanels();
  ConnectPreview();
  ConnectOutputPanel();
}

void MainWindow::SetUpLook() {
  setObjectName(QStringLiteral("Imarok"));
  setWindowTitle(QStringLiteral("Imarok"));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  QFont font(QStringLiteral("WenQuanYi Micro Hei"));
  font.setPixelSize(12);
  setFont(font);
  // Group frames as the layout expects them: the line runs through the caption, so children
  // placed from y = 11 sit inside the frame.
  setStyleSheet(QStringLiteral(
      "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 6px; }"
      "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }"));
}

void MainWindow::BuildFace() {
  // Every control sits at its fixed place on the face; on a screen too small for the face, the
  // window shows it scrolled.
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll_);
  face_ = new QWidget;
  scroll_->setWidget(face_);

  scheme_reports_ = std::make_unique<ReportWatch>(messages_, ExchangeText("成功了..."));
  scheme_ = std::make_unique<SchemeExchange>(chooser_, *scheme_reports_);
  worker_ = std::make_unique<PreviewWorker>();
  table_ = new LayerTable(this);
  list_editor_ = new LayerListEditor(*table_, this);
  unsaved_ = new UnsavedList(*table_, list_editor_->Stack(), this);

  text_panel_ = new TextLayerPanel(face_);
  text_panel_->setGeometry(2, 2, 232, 220);
  picture_panel_ = new PictureLayerPanel(chooser_, face_);
  picture_panel_->setGeometry(239, 2, 386, 220);
  output_panel_ = new OutputPanel(table_, face_);
  output_panel_->setGeometry(kFaceWidth - kOutputGroupRightMargin - kOutputGroupWidth, 1,
                             kOutputGroupWidth, 221);
  recent_ = new RecentLists(output_panel_, {70, 0, 260, 16}, settings_);
  import_bar_ = new ImportBar(chooser_, face_);
  import_bar_->setGeometry(2, 224, kMaxCanvasWidth, 40);
  progress_ =
      Place(new QProgressBar(face_), QStringLiteral("总进度"), {2, 266, kMaxCanvasWidth, 22});
  progress_->setRange(0, 100);
  progress_->setValue(0);
  progress_->setTextVisible(false);
  canvas_ = Place(new PreviewCanvas(face_), QStringLiteral("预览图片框"),
                  {kCanvasLeft, kCanvasTop, kMaxCanvasWidth, kStartCanvasHeight});
  cut_note_ = new WarningLine(face_);
  status_ = new StatusLine(face_);
  copy_reports_ = std::make_unique<StatusLineSink>(*status_, messages_, ExchangeText("成功"));
  save_flow_ = new PictureSaveFlow(chooser_, messages_, this, progress_);
  list_actions_ = new LayerListActions(
      *list_editor_, output_panel_->List(), text_panel_, picture_panel_,
      [this] { return MainImageSize(); }, this, output_panel_);
  // Live previews draw over a main image shown already; a problem line stays as it is.
  live_ = new LivePreview(
      text_panel_, picture_panel_, table_,
      [this](PreviewMode mode) {
        if (canvas_->Picture().isNull()) return false;
        StartPreview(mode);
        return true;
      },
      this);
  ConnectCanvasDrag();
}

void MainWindow::ConnectLayerPanels() {
  connect(import_bar_, &ImportBar::MainPathChanged, this, &MainWindow::LoadMainImage);
  connect(canvas_, &PreviewCanvas::PicturePressed, this, &MainWindow::TakeClickedPosition);
  connect(text_panel_, &TextLayerPanel::PreviewRequested, this,
          [this] { StartPreview(PreviewMode::kText); });
  connect(picture_panel_, &PictureLayerPanel::PreviewRequested, this,
          [this] { StartPreview(PreviewMode::kPicture); });
  connect(text_panel_, &TextLayerPanel::AddRequested, this,
          [this] { list_editor_->Append(AddedTextRow(text_panel_->Fields(), MainImageSize())); });
  connect(picture_panel_, &PictureLayerPanel::AddRequested, this, [this] {
    // A missing file is named under the canvas; a layer with no file chosen draws nothing.
    if (!picture_panel_->PictureChosen()) {
      messages_.ShowMessage(
          UiText("无法添加图片图层：还没有选择图片文件。请点“从文件导入”选择图片，"
                 "或把图片拖放到路径框。"),
          UiText("出错了"));
      return;
    }
    list_editor_->Append(AddedPictureRow(picture_panel_->Fields(), MainImageSize()));
  });
}

void MainWindow::ConnectPreview() {
  connect(worker_.get(), &PreviewWorker::ProgressChanged, this,
          [this](int value, int maximum) { SetProgressSoon(progress_, value, maximum); });
  connect(worker_.get(), &PreviewWorker::MarksCut, this,
          [this](const QVector<CutMark>& cut) { cut_note_->ShowCutMarks(last_preview_, cut); });
  connect(worker_.get(), &PreviewWorker::PreviewReady, this,
          [this](const QImage& image, const QImage& shown) {
            canvas_->SetPicture(image, UiText("无法预览：主图片无法读取或解码。"), shown);
            shown_edited_ = image.isNull() ? std::nullopt : last_preview_.edited;
            live_->Finished();
          });
}

void MainWindow::ConnectOutputPanel() {
  connect(output_panel_, &OutputPanel::ClearRequested, list_editor_, &LayerListEditor::Clear);
  connect(output_panel_, &OutputPanel::SaveRequested, this, &MainWindow::SavePicture);
  connect(output_panel_, &OutputPanel::BatchRequested, this, &MainWindow::OpenBatch);
  PresetWindow preset_window;
  preset_window.rows = [this] { return table_->Rows(); };
  preset_window.import_rows = [this](const QVector<LayerRow>& rows) {
    RunExchange("载入预设", [this, &rows] { table_->ReplaceRows(rows); });
  };
  preset_window.batch_options = [this]() -> std::optional<RenderOptions> {
    if (!batch_ || !batch_->isVisible()) return std::nullopt;
    return batch_->Options();
  };
  preset_window.apply_output = [this](const PresetOutput& output) { Batch().ApplyPreset(output); };
  presets_ =
      new PresetFlow(output_panel_->Presets(), output_panel_->PresetSave(),
                     output_panel_->PresetDelete(), std::move(preset_window), messages_, this);
  connect(output_panel_, &OutputPanel::ExportJsonRequested, this, [this] {
    RunExchange("导出为JSON", [this] { ExportLayerJson(*table_, clipboard_, *copy_reports_); });
    unsaved_->MarkSaved();
  });
  connect(output_panel_, &OutputPanel::ImportJsonRequested, this, [this] {
    RunExchange("导入JSON", [this] { ImportLayerJson(*table_, clipboard_, messages_); });
  });
  connect(output_panel_, &OutputPanel::ExportScriptRequested, this, [this] {
    RunExchange("导出为E命令", [this] {
      // Caption templates go out as the preview draws them: filled in for the main image.
      std::optional<TemplatePhoto> photo;
      ExportCommandScript(*table_, clipboard_, *copy_reports_, [&](const QString& text) {
        if (!photo) photo = PhotoAt(import_bar_->MainPath());
        return ExpandTemplate(text, photo->facts, photo->index);
      });
    });
    unsaved_->MarkSaved();
  });
  connect(output_panel_, &OutputPanel::ExportSchemeRequested, this, [this] {
    RunFileExchange("导出为方案",
                    [this] { scheme_->ExportSchemeWorkbook(*table_, import_bar_->MainPath()); });
  });
  connect(output_panel_, &OutputPanel::ImportSchemeRequested, this,
          [this] { RunFileExchange("导入方案", [this] { scheme_->ImportByDialog(*table_); }); });
  connect(output_panel_, &OutputPanel::SchemeDropped, this, [this](const QStringList& paths) {
    RunFileExchange("导入方案", [this, paths] { scheme_->ImportDroppedWorkbooks(*table_, paths); });
  });
  connect(recent_, &RecentLists::Chosen, this, [this](const QString& path) {
    RunFileExchange("导入方案", [this, path] { scheme_->ImportSchemeWorkbook(*table_, path); });
  });
}

void MainWindow::LoadMainImage() {
  const LoadedImage loaded = LoadImageFile(import_bar_->MainPath());
  canvas_->SetPicture(loaded.image, loaded.problem);
  shown_edited_.reset();
  // The marks of another image's preview say nothing of this one.
  cut_note_->ForgetCutMarks();
  // A path that names no picture (one half typed, say) keeps the canvas as it is; the canvas
  // says why.
  if (loaded.image.isNull()) return;
  settings_.SetText(SettingsStore::kMainImageFolder,
                    QFileInfo(import_bar_->MainPath()).absolutePath());
  // The list is drawn onto the new image at once, as the save will draw it.
  if (table_->rowCount() > 0) StartPreview(live_->Mode());
  beside_canvas_ = kFaceHeightAboveCanvas;
  if (!import_bar_->CustomSizeSelected()) {
    // The decoded picture's size: upright, and known for formats whose header Qt cannot read.
    FitToScreen(AutomaticCanvasSize(loaded.image.width(), loaded.image.height()));
    return;
  }
  const QSize custom = import_bar_->CustomSize();
  if (FitToScreen(custom) && custom != warned_custom_) {
    warned_custom_ = custom;
    messages_.ShowMessage(UiText("自定义宽高 %1 × %2 超出了屏幕，预览框缩为 %3 × %4，"
                                 "图片按比例缩小显示。")
                              .arg(custom.width())
                              .arg(custom.height())
                              .arg(canvas_->width())
                              .arg(canvas_->height()),
                          UiText("提示"));
  }
}

void MainWindow::RestoreSettings() {
  import_bar_->SetDialogFolder(settings_.Text(SettingsStore::kMainImageFolder));
  save_flow_->SetFolder(settings_.Text(SettingsStore::kSaveFolder));
  if (const QString list = settings_.Text(SettingsStore::kListFile); !list.isEmpty()) {
    scheme_->RememberFile(list);
  }
  connect(save_flow_, &PictureSaveFlow::FolderChosen, this,
          [this](const QString& folder) { settings_.SetText(SettingsStore::kSaveFolder, folder); });
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (unsaved_->Unsaved()) {
    enum Answer { kSave, kDiscard, kCancel };
    const int answer = messages_.AskChoice(
        UiText("列表的改动还没有保存或导出。关闭之前要把列表保存为方案吗？"), UiText("关闭窗口"),
        {UiText("保存为方案…"), UiText("不保存"), UiText("取消")}, kSave, kCancel);
    if (answer == kSave) {
      RunFileExchange("导出为方案",
                      [this] { scheme_->ExportSchemeWorkbook(*table_, import_bar_->MainPath()); });
    }
    // A cancelled or failed save keeps the window open, as a cancel does.
    if (answer == kCancel || (answer == kSave && unsaved_->Unsaved())) {
      event->ignore();
      return;
    }
  }
  if (batch_ && batch_->Running()) {
    if (!messages_.AskYesNo(UiText("批量处理还在进行。要取消批量处理并关闭窗口吗？"),
                            UiText("关闭窗口"))) {
      event->ignore();
      return;
    }
    batch_->StopAndWait();
  }
  unsaved_->Forget();
  settings_.SetText(SettingsStore::kWindowSize, QStringLiteral("%1x%2").arg(width()).arg(height()));
  QWidget::closeEvent(event);
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Shown, the frame is known, or soon will be; a move to another screen fits the window to that
  // one.
  Refit();
  frame_looks_left_ = kFrameLooks;
  frame_watch_->start();
  if (QWindow* window = windowHandle()) {
    connect(window, &QWindow::screenChanged, this, &MainWindow::Refit, Qt::UniqueConnection);
  }
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  RefitForFrame();
}

void MainWindow::RefitForFrame() {
  // A window manager tells the frame's size some time after the window is shown, with no event
  // for it: a fit that counted without the title bar runs off the screen's edge.
  if (isVisible() && frameGeometry().size() - size() != fitted_frame_) Refit();
}

void MainWindow::Refit() { FitToScreen(wanted_canvas_); }

bool MainWindow::FitToScreen(const QSize& wanted) {
  wanted_canvas_ = wanted;
  const QScreen* screen = this->screen();
  if (!screen) return false;
  // The frame is known once the window is shown; before that it counts as none.
  const QSize frame = isVisible() ? frameGeometry().size() - size() : QSize(0, 0);
  fitted_frame_ = frame;
  const QRect available = screen->availableGeometry();
  const WindowFit fit =
      FitWindow(wanted, available.size() - frame,
                scroll_->horizontalScrollBar()->sizeHint().height(), beside_canvas_);
  canvas_->resize(fit.canvas);
  face_->setFixedSize(fit.face);
  // The rows that span the face, and the output group at its right edge, narrow with it.
  const int row_width = fit.face.width() - (kFaceWidth - kMaxCanvasWidth);
  import_bar_->FitWidth(row_width);
  progress_->resize(row_width, progress_->height());
  output_panel_->FitWidth(fit.face.width() - kFaceWidth + kOutputGroupWidth);
  // In the strip between the canvas and the face's bottom edge.
  cut_note_->setGeometry(canvas_->x() + 4, canvas_->geometry().bottom() + 4, canvas_->width() - 8,
                         std::max(fit.face.height() - canvas_->geometry().bottom() - 5, 0));
  status_->setGeometry(canvas_->x() + 4, cut_note_->y(), fit.face.width() - canvas_->x() - 12,
                       cut_note_->height());
  setFixedSize(fit.window);
  // Keep the whole frame on the screen after a change of height.
  const QRect outer(pos(), fit.window + frame);
  QPoint place = outer.topLeft();
  place.setX(std::clamp(place.x(), available.left(),
                        std::max(available.left(), available.right() + 1 - outer.width())));
  place.setY(std::clamp(place.y(), available.top(),
                        std::max(available.top(), available.bottom() + 1 - outer.height())));
  if (place != pos()) move(place);
  return fit.canvas_shrunk;
}

void MainWindow::OpenFiles(const QStringList& paths) {
  for (const QString& path : paths) {
    if (QFileInfo(path).suffix().compare(QLatin1String("zorv"), Qt::CaseInsensitive) == 0) {
      RunFileExchange("导入方案", [this, path] { scheme_->ImportSchemeWorkbook(*table_, path); });
    } else {
      import_bar_->SetMainPath(path);
    }
  }
}

void MainWindow::StartPreview(PreviewMode mode) {
  live_->Started(mode);
  SetProgressSoon(progress_, progress_->minimum(), progress_->maximum());
  // The snapshot is taken here, on the window's thread; the pass sees nothing else.
  worker_->SetShownArea(canvas_->AreaInDevicePixels());
  last_preview_ = PreviewInput(mode);
  worker_->Request(last_preview_);
  cut_note_->PreviewStarted(last_preview_);
}

QSize MainWindow::MainImageSize() const {
  // The canvas holds the main image, or a preview of it: the same size.
  return canvas_->Picture().size();
}

void MainWindow::TakeClickedPosition(const QPoint& pixel) {
  const QRect point(pixel, QSize(0, 0));
  text_panel_->SetPosition(point, MainImageSize());
  picture_panel_->SetPosition(point, MainImageSize());
}

PassInput MainWindow::PreviewInput(PreviewMode mode) const {
  const TextLayerFields text = text_panel_->Fields();
  const PictureLayerFields picture = picture_panel_->Fields();
  PassInput input = BuildPassInput(import_bar_->MainPath(), table_->Rows(), mode, text, picture);
  if (!input.edited) return input;
  // A loaded row and its edited layer are one mark, drawn by the row: moving it moves the row.
  for (const LayerRow& row : table_->Rows()) {
    if (!BuildPassInput({}, {row}, mode, text, picture).edited) {
      input.edited.reset();
      break;
    }
  }
  return input;
}

void MainWindow::ConnectCanvasDrag() {
  auto* drag = new CanvasDrag(
      canvas_, [this] { return PreviewInput(live_->Mode()); },
      [this] {
        return BuildPassInput(import_bar_->MainPath(), {}, live_->Mode(), text_panel_->Fields(),
                              picture_panel_->Fields())
            .edited;
      },
      this);
  new CanvasMoves(
      drag, canvas_, list_actions_, *list_editor_, table_, output_panel_->List(), text_panel_,
      picture_panel_, live_, [this] { return MainImageSize(); }, this);
}

void MainWindow::SavePicture() {
  PictureSaveRequest request;
  request.main_path = import_bar_->MainPath();
  request.main_shown = !canvas_->Picture().isNull();
  request.layers = BuildPassInput(request.main_path, table_->Rows(), PreviewMode::kListOnly).layers;
  request.shown_edited = shown_edited_;
  request.stamp = {ImarokTool(), ListDigest(table_->Rows())};
  // Asked about are the layers that would draw nothing; a stand-in font only shows in the line.
  request.layer_warning = CheckLayers(request.layers).losses.join(UiText("；"));
  save_flow_->Save(request);
}

BatchDialog& MainWindow::Batch() {
  if (!batch_) {
    batch_paths_ = std::make_unique<DialogBatchPathChooser>(this);
    batch_ = new BatchDialog([this] { return table_->Rows(); }, *batch_paths_, messages_, settings_,
                             this);
    batch_->setWindowFlag(Qt::Window);
    // The batch's preview follows the list; a thumbnail clicked opens its photo here.
    connect(table_, &QAbstractItemModel::dataChanged, batch_, &BatchDialog::LayersChanged);
    connect(table_, &QAbstractItemModel::rowsInserted, batch_, &BatchDialog::LayersChanged);
    connect(table_, &QAbstractItemModel::rowsRemoved, batch_, &BatchDialog::LayersChanged);
    connect(table_, &QAbstractItemModel::rowsMoved, batch_, &BatchDialog::LayersChanged);
    connect(table_, &QAbstractItemModel::modelReset, batch_, &BatchDialog::LayersChanged);
    connect(batch_, &BatchDialog::PhotoChosen, import_bar_, &ImportBar::SetMainPath);
  }
  return *batch_;
}

void MainWindow::OpenBatch() {
  Batch();
  batch_->show();
  batch_->raise();
  batch_->activateWindow();
}

void MainWindow::KeepUnsavedListIn(const QString& path) { unsaved_->KeepIn(path); }

void MainWindow::OfferKeptList() {
  const std::optional<QVector<LayerRow>> kept = unsaved_->Kept();
  if (!kept) return;
  if (kept->isEmpty() ||
      !messages_.AskYesNo(
          UiText("上次关闭之前，有一个 %1 行的列表没有保存。要恢复这个列表吗？").arg(kept->size()),
          UiText("恢复列表"))) {
    unsaved_->Forget();
    return;
  }
  list_editor_->RecordReplacement(UiText("恢复列表"),
                                  [this, &kept] { table_->ReplaceRows(*kept); });
}

void MainWindow::RunFileExchange(const char* step, const std::function<void()>& exchange) {
  scheme_reports_->Reset();
  RunExchange(step, exchange);
  if (!scheme_reports_->Seen()) return;
  unsaved_->MarkSaved();
  recent_->Add(scheme_->LastFile());
}

void MainWindow::RunExchange(const char* step, const std::function<void()>& exchange) {
  // An exchange may let the window handle events while it works: one at a time.
  if (exchange_running_) return;
  exchange_running_ = true;
  output_panel_->SetExchangeBusy(true);
  list_editor_->RecordReplacement(UiText(step), exchange);
  if (!scheme_->LastFile().isEmpty()) {
    settings_.SetText(SettingsStore::kListFile, scheme_->LastFile());
  }
  output_panel_->SetExchangeBusy(false);
  exchange_running_ = false;
}
