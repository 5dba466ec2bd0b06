#include "editor/main_window.h"

#include <QFileInfo>
#include <QFont>
#include <QProgressBar>
#include <QScreen>

#include "document/file_name_of_path.h"
#include "document/layer_editing.h"
#include "document/layer_table.h"
#include "editor/canvas_drag.h"
#include "editor/control_factory.h"
#include "editor/dialog_file_chooser.h"
#include "editor/image_open_dialog.h"
#include "editor/import_bar.h"
#include "editor/layer_list_actions.h"
#include "editor/layer_list_editor.h"
#include "editor/live_preview.h"
#include "editor/loaded_image.h"
#include "editor/message_box_sink.h"
#include "editor/output_panel.h"
#include "editor/picture_layer_panel.h"
#include "editor/picture_saver.h"
#include "editor/preview_canvas.h"
#include "editor/text_layer_panel.h"
#include "engine/image_codec.h"
#include "engine/preview_worker.h"
#include "exchange/clipboard.h"
#include "exchange/command_script.h"
#include "exchange/layer_json.h"
#include "exchange/scheme_exchange.h"

namespace {

constexpr int kWindowWidth = 1481;
constexpr int kStartHeight = 915;
/// The window is this much taller than the canvas.
constexpr int kHeightAboveCanvas = 325;
/// The widest canvas the automatic size mode gives.
constexpr int kMaxAutomaticWidth = 1470;

/// The canvas size the automatic mode gives an image: its own size, or, when wider than 1470,
/// 1470 wide with the height from the aspect ratio held in single precision (2940 × 1000 gives
/// 1470 × 499). Nothing caps the height.
QSize AutomaticCanvasSize(int width, int height) {
  if (width <= kMaxAutomaticWidth) return QSize(width, height);
  const auto ratio = static_cast<float>(static_cast<double>(width) / static_cast<double>(height));
  return QSize(kMaxAutomaticWidth,
               static_cast<int>(static_cast<double>(kMaxAutomaticWidth) / ratio));
}

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent),
      owned_chooser_(std::make_unique<DialogFileChooser>(this)),
      owned_messages_(std::make_unique<MessageBoxSink>(this)),
      owned_clipboard_(std::make_unique<SystemClipboard>()),
      chooser_(*owned_chooser_),
      messages_(*owned_messages_),
      clipboard_(*owned_clipboard_) {
  Build();
}

MainWindow::MainWindow(FileChooser& chooser, MessageSink& messages, Clipboard& clipboard,
                       QWidget* parent)
    : QWidget(parent), chooser_(chooser), messages_(messages), clipboard_(clipboard) {
  Build();
}

MainWindow::~MainWindow() = default;

void MainWindow::Build() {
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
  setFixedSize(kWindowWidth, kStartHeight);

  scheme_ = std::make_unique<SchemeExchange>(chooser_, messages_);
  worker_ = std::make_unique<PreviewWorker>();
  table_ = new LayerTable(this);
  list_editor_ = new LayerListEditor(*table_, this);

  text_panel_ = new TextLayerPanel(this);
  text_panel_->setGeometry(2, 2, 232, 220);
  picture_panel_ = new PictureLayerPanel(chooser_, this);
  picture_panel_->setGeometry(239, 2, 386, 220);
  output_panel_ = new OutputPanel(table_, this);
  output_panel_->setGeometry(629, 1, 843, 221);
  import_bar_ = new ImportBar(chooser_, this);
  import_bar_->setGeometry(2, 224, 1470, 40);
  progress_ = Place(new QProgressBar(this), QStringLiteral("总进度"), {2, 266, 1470, 22});
  progress_->setRange(0, 100);
  progress_->setValue(0);
  progress_->setTextVisible(false);
  canvas_ = Place(new PreviewCanvas(this), QStringLiteral("预览图片框"), {2, 293, 1470, 587});
  new LayerListActions(*list_editor_, output_panel_->List(), text_panel_, picture_panel_, this,
                       output_panel_);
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

  if (const QScreen* screen = this->screen()) {
    move(screen->availableGeometry().center() - rect().center());
  }

  connect(import_bar_, &ImportBar::MainPathChanged, this, &MainWindow::LoadMainImage);
  connect(canvas_, &PreviewCanvas::PicturePressed, this, &MainWindow::TakeClickedPosition);
  connect(text_panel_, &TextLayerPanel::PreviewRequested, this,
          [this] { StartPreview(PreviewMode::kText); });
  connect(picture_panel_, &PictureLayerPanel::PreviewRequested, this,
          [this] { StartPreview(PreviewMode::kPicture); });
  connect(text_panel_, &TextLayerPanel::AddRequested, this,
          [this] { list_editor_->Append(TextLayerRow(text_panel_->Fields())); });
  connect(picture_panel_, &PictureLayerPanel::AddRequested, this,
          [this] { list_editor_->Append(PictureLayerRow(picture_panel_->Fields())); });
  connect(worker_.get(), &PreviewWorker::ProgressChanged, this, [this](int value, int maximum) {
    progress_->setRange(0, maximum);
    progress_->setValue(value);
  });
  connect(worker_.get(), &PreviewWorker::PreviewReady, this, [this](const QImage& image) {
    canvas_->SetPicture(image, QStringLiteral("无法预览：主图片无法读取或解码。"));
    live_->Finished();
  });

  connect(output_panel_, &OutputPanel::ClearRequested, list_editor_, &LayerListEditor::Clear);
  connect(output_panel_, &OutputPanel::SaveRequested, this, &MainWindow::SaveAsPicture);
  connect(output_panel_, &OutputPanel::ExportJsonRequested, this,
          [this] { RunExchange([this] { ExportLayerJson(*table_, clipboard_, messages_); }); });
  connect(output_panel_, &OutputPanel::ImportJsonRequested, this,
          [this] { RunExchange([this] { ImportLayerJson(*table_, clipboard_, messages_); }); });
  connect(output_panel_, &OutputPanel::ExportScriptRequested, this,
          [this] { RunExchange([this] { ExportCommandScript(*table_, clipboard_, messages_); }); });
  connect(output_panel_, &OutputPanel::ExportSchemeRequested, this, [this] {
    RunExchange([this] { scheme_->ExportSchemeWorkbook(*table_, import_bar_->MainPath()); });
  });
  connect(output_panel_, &OutputPanel::ImportSchemeRequested, this,
          [this] { RunExchange([this] { scheme_->ImportByDialog(*table_); }); });
  connect(output_panel_, &OutputPanel::SchemeDropped, this, [this](const QString& got_file_text) {
    RunExchange([this, got_file_text] { scheme_->ImportSchemeWorkbook(*table_, got_file_text); });
  });
}

void MainWindow::LoadMainImage() {
  const LoadedImage loaded = LoadImageFile(import_bar_->MainPath());
  canvas_->SetPicture(loaded.image, loaded.problem);
  if (import_bar_->CustomSizeSelected()) {
    canvas_->resize(import_bar_->CustomSize());
  } else {
    canvas_->resize(
        AutomaticCanvasSize(ProbeImageWidth(loaded.bytes), ProbeImageHeight(loaded.bytes)));
  }
  setFixedSize(kWindowWidth, canvas_->height() + kHeightAboveCanvas);
}

void MainWindow::OpenFiles(const QStringList& paths) {
  for (const QString& path : paths) {
    if (QFileInfo(path).suffix().compare(QLatin1String("zorv"), Qt::CaseInsensitive) == 0) {
      RunExchange([this, path] { scheme_->ImportSchemeWorkbook(*table_, path); });
    } else {
      import_bar_->SetMainPath(path);
    }
  }
}

void MainWindow::StartPreview(PreviewMode mode) {
  live_->Started(mode);
  // The snapshot is taken here, on the window's thread; the pass sees nothing else.
  worker_->Request(BuildPassInput(import_bar_->MainPath(), table_->Rows(), mode,
                                  text_panel_->Fields(), picture_panel_->Fields()));
}

void MainWindow::SaveAsPicture() {
  const QImage picture = canvas_->Picture();
  if (picture.isNull()) {
    messages_.ShowMessage(QStringLiteral("没有可保存的图片：请先导入主图片或预览。"),
                          QStringLiteral("出错了"));
    return;
  }
  FileDialogRequest request;
  request.kind = FileDialogRequest::Kind::kSave;
  request.filter = kSavePictureFilter;
  request.file_name = FileNameOfPath(import_bar_->MainPath());
  const std::optional<QString> path = chooser_.ChooseFile(request);
  if (!path) return;
  const QString problem = SavePicture(picture, *path, import_bar_->MainPath());
  if (!problem.isEmpty()) messages_.ShowMessage(problem, QStringLiteral("出错了"));
}

void MainWindow::TakeClickedPosition(const QPoint& pixel) {
  text_panel_->SetPosition(pixel);
  picture_panel_->SetPosition(pixel);
}

void MainWindow::ConnectCanvasDrag() {
  auto* drag = new CanvasDrag(
      canvas_,
      [this] {
        return BuildPassInput(import_bar_->MainPath(), {}, live_->Mode(), text_panel_->Fields(),
                              picture_panel_->Fields())
            .edited;
      },
      this);
  connect(drag, &CanvasDrag::Moved, this, [this](const QPoint& position) {
    if (live_->Mode() == PreviewMode::kPicture) {
      picture_panel_->SetPosition(position);
    } else {
      text_panel_->SetPosition(position);
    }
  });
  connect(drag, &CanvasDrag::DragStarted, live_, [this] { live_->SetDragging(true); });
  connect(drag, &CanvasDrag::DragFinished, live_, [this] { live_->SetDragging(false); });
}

void MainWindow::RunExchange(const std::function<void()>& exchange) {
  // An exchange may let the window handle events while it works: one at a time.
  if (exchange_running_) return;
  exchange_running_ = true;
  output_panel_->SetExchangeBusy(true);
  list_editor_->RecordReplacement(QStringLiteral("导入"), exchange);
  output_panel_->SetExchangeBusy(false);
  exchange_running_ = false;
}
