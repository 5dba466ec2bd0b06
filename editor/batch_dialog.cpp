// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/batch_dialog.h"

#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <cerrno>

#include "batch/render_plan.h"
#include "document/build_pass_input.h"
#include "editor/batch_paths.h"
#include "editor/batch_preview.h"
#include "editor/batch_preview_grid.h"
#include "editor/batch_run.h"
#include "editor/file_drop_filter.h"
#include "editor/settings_store.h"
#include "editor/ui_text.h"
#include "engine/failure.h"
#include "engine/text_template.h"
#include "exchange/list_digest.h"
#include "exchange/message_sink.h"

namespace {

// Lets the user stamp the layer list onto many pictures at once. The widgets hold the options:
// Restore fills them from the settings, Options gathers them into RenderOptions and Remember
// stores them when a run is asked for. Changes to the inputs or layers restart a short timer,
// after which the preview is requested anew. Start checks the options, plans the jobs and hands
// them to BatchRun, whose signals fill the result table, the progress bar and the summary. A run
// has to be stopped and waited for before the dialog is destroyed.
constexpr char kInputsKey[] = "batch_inputs";
constexpr char kOutputKey[] = "batch_output";
constexpr char kFormatKey[] = "batch_format";
constexpr char kQualityKey[] = "batch_quality";
constexpr char kSuffixKey[] = "batch_suffix";
constexpr char kNameKey[] = "batch_name";
constexpr char kRecursiveKey[] = "batch_recursive";
constexpr char kOverwriteKey[] = "batch_overwrite";
constexpr char kStripGpsKey[] = "batch_strip_gps";
constexpr char kStripMetadataKey[] = "batch_strip_metadata";

// How long the inputs and the list must rest before the preview is drawn again.
constexpr int kRefreshDelayMs = 300;

/// The formats offered, in the combo's order after "as input".
constexpr ImageFormat kFormats[] = {ImageFormat::kPng, ImageFormat::kJpeg, ImageFormat::kWebp,
                                    ImageFormat::kTiff};

// The order must match the header labels in BuildRun and the cells in AddResult, and kColumnCount
// has to stay last.
enum ResultColumn { kInputColumn, kOutputColumn, kStatusColumn, kMessageColumn, kColumnCount };

// A failure leaves the switch for the final return. As there is no default case, a compiler can
// warn when a new status is not handled.
QString StatusText(InputStatus status) {
  switch (status) {
    case InputStatus::kWritten:
      return UiText("已写入");
    case InputStatus::kSkipped:
      return UiText("已跳过");
    case InputStatus::kFailed:
      break;
  }
  return UiText("失败");
}

// Sets the object name, by which findChild can look the widget up, and hands back the same
// pointer, so that a widget is created, named and stored in one expression.
template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
  widget->setObjectName(QLatin1String(name));
  return widget;
}

QString Flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// Why nothing can be written in the folder (made first when missing), in the system's words;
// empty when it can.
QString FolderProblem(const QString& folder) {
  // mkpath makes missing parents as well and succeeds when the folder already exists.
  if (!QDir().mkpath(folder)) {
    // QDir gives no reason: the system's is that of making the folder itself.
    const int error = ::mkdir(QFile::encodeName(folder).constData(), 0777) == 0 ? 0 : errno;
    return UiText("无法创建文件夹 %1").arg(folder) +
           (error ? QStringLiteral(": ") + SystemErrorText(error) : QString());
  }
  // Creating a real file shows whether the folder can be written to. QTemporaryFile removes the
  // file again when probe goes out of scope, so the check leaves nothing behind.
  QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".imarok-probe-XXXXXX")));
  if (!probe.open()) return QStringLiteral("%1: %2").arg(folder, probe.errorString());
  return QString();
}

}  // namespace

BatchDialog::BatchDialog(std::function<QVector<LayerRow>()> rows, BatchPathChooser& chooser,
                         MessageSink& messages, SettingsStore& settings, QWidget* parent)
    : QDialog(parent),
      rows_(std::move(rows)),
      chooser_(chooser),
      messages_(messages),
      settings_(settings),
      run_(new BatchRun(this)) {
  setObjectName(QStringLiteral("batchDialog"));
  setWindowTitle(UiText("批量处理"));
  // The options, the preview and the run, one above the other; the user shares out the height.
  auto* layout = new QVBoxLayout(this);
  auto* parts = new QSplitter(Qt::Vertical, this);
  parts->setChildrenCollapsible(false);
  auto* options = new QWidget(parts);
  auto* top = new QHBoxLayout(options);
  top->setContentsMargins(0, 0, 0, 0);
  auto* inputs_box = new QWidget(options);
  auto* outputs_box = new QWidget(options);
  BuildInputs(inputs_box);
  BuildOutputs(outputs_box);
  top->addWidget(inputs_box, 1);
  top->addWidget(outputs_box);
  parts->addWidget(options);
  parts->addWidget(BuildPreview());
  auto* run_box = new QWidget(parts);
  BuildRun(run_box);
  parts->addWidget(run_box);
  // Part 1 is the preview, so extra height goes there when the window grows.
  parts->setStretchFactor(1, 1);
  parts->setSizes({180, 2 * BatchPreview::kThumbnailBox.height() + 110, 220});
  layout->addWidget(parts);
  // Runs once the widgets exist but before the signals below are connected, so filling in the
  // stored inputs does not schedule a preview.
  Restore();

  connect(run_, &BatchRun::JobDone, this, &BatchDialog::AddResult);
  connect(run_, &BatchRun::Progress, this, &BatchDialog::ShowProgress);
  connect(run_, &BatchRun::Finished, this, &BatchDialog::Finish);
  connect(inputs_->model(), &QAbstractItemModel::rowsInserted, this, &BatchDialog::ScheduleRefresh);
  connect(inputs_->model(), &QAbstractItemModel::rowsRemoved, this, &BatchDialog::ScheduleRefresh);
  connect(inputs_->model(), &QAbstractItemModel::modelReset, this, &BatchDialog::ScheduleRefresh);
  connect(recursive_, &QCheckBox::toggled, this, &BatchDialog::ScheduleRefresh);
  resize(960, 880);
}

BatchDialog::~BatchDialog() {
  // The list empties itself as its widget goes, after this part of the dialog is gone.
  disconnect(inputs_->model(), nullptr, this, nullptr);
  // run_ is a child object and is deleted only by the base classes, after this dialog's own
  // members are gone, so the run has to be over by the end of this body.
  StopAndWait();
}

void BatchDialog::BuildInputs(QWidget* box) {
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(UiText("输入（文件或文件夹）"), box));
  inputs_ = Named(new QListWidget(box), "batchInputs");
  inputs_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  layout->addWidget(inputs_);
  // Drops on an item view arrive at its viewport rather than at the list widget itself, so the
  // filter sits there.
  drop_ = new FileDropFilter(inputs_->viewport());
  connect(drop_, &FileDropFilter::FilesDropped, this, &BatchDialog::AddInputs);
  auto* buttons = new QHBoxLayout;
  auto* add_files = Named(new QPushButton(UiText("添加文件…"), box), "batchAddFiles");
  auto* add_folder = Named(new QPushButton(UiText("添加文件夹…"), box), "batchAddFolder");
  auto* remove = Named(new QPushButton(UiText("移除"), box), "batchRemove");
  buttons->addWidget(add_files);
  buttons->addWidget(add_folder);
  buttons->addWidget(remove);
  buttons->addStretch();
  layout->addLayout(buttons);
  connect(add_files, &QPushButton::clicked, this,
          [this] { AddInputs(chooser_.ChooseFiles(UiText("添加文件…"), QString())); });
  connect(add_folder, &QPushButton::clicked, this, [this] {
    const QString folder = chooser_.ChooseFolder(UiText("添加文件夹…"), QString());
    // An empty answer means that no folder was chosen and must not become an input.
    if (!folder.isEmpty()) AddInputs({folder});
  });
  // Deleting a list item also takes it out of the list, which schedules a new preview through
  // rowsRemoved. selectedItems returns a list of its own, so it does not change during the loop.
  connect(remove, &QPushButton::clicked, this, [this] { qDeleteAll(inputs_->selectedItems()); });
}

void BatchDialog::BuildOutputs(QWidget* box) {
  auto* form = new QFormLayout(box);
  form->setContentsMargins(0, 0, 0, 0);
  auto* output_row = new QHBoxLayout;
  output_ = Named(new QLineEdit(box), "batchOutput");
  auto* choose = Named(new QPushButton(UiText("选择…"), box), "batchChooseOutput");
  output_row->addWidget(output_);
  output_row->addWidget(choose);
  form->addRow(UiText("输出文件夹"), output_row);
  connect(choose, &QPushButton::clicked, this, [this] {
    const QString folder = chooser_.ChooseFolder(UiText("输出文件夹"), output_->text());
    if (!folder.isEmpty()) output_->setText(folder);
  });

  format_ = Named(new QComboBox(box), "batchFormat");
  // Entry 0 keeps the input's format. The others must follow the order of kFormats, because
  // Options and ApplyPreset translate between entry i and kFormats[i - 1].
  format_->addItems({UiText("与输入相同"), QStringLiteral("PNG"), QStringLiteral("JPEG"),
                     QStringLiteral("WebP"), QStringLiteral("TIFF")});
  form->addRow(UiText("格式"), format_);
  quality_ = Named(new QSpinBox(box), "batchQuality");
  quality_->setRange(0, 100);
  quality_->setSpecialValueText(QStringLiteral("same"));  // 0: the input JPEG's quality
  // This default lasts until Restore finds a stored number or a preset brings one.
  quality_->setValue(kRenderJpegQuality);
  form->addRow(UiText("质量"), quality_);
  suffix_ = Named(new QLineEdit(box), "batchSuffix");
  form->addRow(UiText("文件名后缀"), suffix_);
  name_ = Named(new QLineEdit(box), "batchName");
  name_->setPlaceholderText(QStringLiteral("{name}_{counter:1:4}"));
  form->addRow(UiText("文件名模式"), name_);
  recursive_ = Named(new QCheckBox(UiText("包括子文件夹"), box), "batchRecursive");
  form->addRow(recursive_);
  overwrite_ = Named(new QCheckBox(UiText("替换已有文件"), box), "batchOverwrite");
  strip_gps_ = Named(new QCheckBox(UiText("去掉GPS位置"), box), "batchStripGps");
  strip_metadata_ =
      Named(new QCheckBox(UiText("去掉元数据（保留色彩配置）"), box), "batchStripMetadata");
  form->addRow(overwrite_);
  form->addRow(strip_gps_);
  form->addRow(strip_metadata_);
}

void BatchDialog::BuildRun(QWidget* box) {
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* buttons = new QHBoxLayout;
  start_ = Named(new QPushButton(UiText("开始"), box), "batchStart");
  cancel_ = Named(new QPushButton(UiText("取消"), box), "batchCancel");
  open_output_ = Named(new QPushButton(UiText("打开输出文件夹"), box), "batchOpenOutput");
  cancel_->setEnabled(false);
  open_output_->setEnabled(false);
  progress_ = Named(new QProgressBar(box), "batchProgress");
  progress_->setRange(0, 1);
  progress_->setValue(0);
  buttons->addWidget(start_);
  buttons->addWidget(cancel_);
  time_left_ = Named(new QLabel(box), "batchTimeLeft");
  buttons->addWidget(progress_, 1);
  buttons->addWidget(time_left_);
  buttons->addWidget(open_output_);
  layout->addLayout(buttons);
  current_ = Named(new QLabel(box), "batchCurrent");
  summary_ = Named(new QLabel(box), "batchSummary");
  layout->addWidget(current_);
  layout->addWidget(summary_);
  results_ = Named(new QTableWidget(0, kColumnCount, box), "batchResults");
  results_->setHorizontalHeaderLabels(
      {UiText("输入"), UiText("输出"), UiText("状态"), UiText("消息")});
  results_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  results_->verticalHeader()->hide();
  // One line a row: long paths are cut in the middle (the name stays), not wrapped.
  results_->setWordWrap(false);
  results_->setTextElideMode(Qt::ElideMiddle);
  results_->verticalHeader()->setDefaultSectionSize(results_->fontMetrics().height() + 6);
  results_->horizontalHeader()->resizeSection(kInputColumn, 240);
  results_->horizontalHeader()->resizeSection(kOutputColumn, 240);
  results_->horizontalHeader()->resizeSection(kStatusColumn, 90);
  results_->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(results_, 1);
  connect(start_, &QPushButton::clicked, this, &BatchDialog::Start);
  connect(cancel_, &QPushButton::clicked, this, [this] {
    // The button goes off at once so that it is not pressed twice. The other buttons change when
    // the run reports its end and Finish calls SetRunning(false).
    run_->Stop();
    cancel_->setEnabled(false);
  });
  // The folder is taken from the field at the moment of the click, so editing the field after a
  // run changes what is opened.
  connect(open_output_, &QPushButton::clicked, this,
          [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(output_->text())); });
}

QWidget* BatchDialog::BuildPreview() {
  preview_ = new BatchPreview(this);
  // Made without a parent because setWidget below hands the grid to the scroll area, which then
  // owns it.
  grid_ = new BatchPreviewGrid;
  auto* scroll = new QScrollArea(this);
  scroll->setWidget(grid_);
  scroll->setWidgetResizable(true);
  scroll->setMinimumHeight(BatchPreview::kThumbnailBox.height() + 50);
  auto* box = new QWidget(this);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(UiText("预览（前 %1 张）").arg(BatchPreview::kMaxPhotos), box));
  layout->addWidget(scroll, 1);
  refresh_ = new QTimer(this);
  // Starting a timer that is already running begins its wait again. A burst of changes, such as
  // twenty files dropped at once, therefore leads to a single Refresh, 300 ms after the last of
  // them.
  refresh_->setSingleShot(true);
  refresh_->setInterval(kRefreshDelayMs);
  connect(refresh_, &QTimer::timeout, this, &BatchDialog::Refresh);
  connect(preview_, &BatchPreview::Listed, grid_, &BatchPreviewGrid::SetPhotos);
  connect(preview_, &BatchPreview::ThumbnailReady, grid_, &BatchPreviewGrid::SetThumbnail);
  connect(grid_, &BatchPreviewGrid::PhotoClicked, this, &BatchDialog::PhotoChosen);
  return box;
}

// Needs no rows passed in, since Refresh fetches the current ones through rows_ when the timer
// fires.
void BatchDialog::LayersChanged() { ScheduleRefresh(); }

void BatchDialog::ScheduleRefresh() {
  // A hidden window draws nothing; it is drawn when shown.
  if (isVisible()) refresh_->start();
}

void BatchDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Started without the visibility test, which makes up for the changes that ScheduleRefresh
  // passed over while the window was hidden.
  refresh_->start();
}

void BatchDialog::Refresh() {
  QStringList inputs;
  for (int i = 0; i < inputs_->count(); ++i) inputs << inputs_->item(i)->text();
  // Start builds its layers with the same BuildPassInput call, so the preview and the run work
  // from the same reading of the rows. Keep the two calls alike.
  preview_->Request(inputs, BuildPassInput(QString(), rows_(), PreviewMode::kListOnly).layers,
                    recursive_->isChecked());
}

void BatchDialog::AddInputs(const QStringList& paths) {
  for (const QString& path : paths) {
    // Skips a path that is already listed. The comparison is by exact text, so the same folder
    // written with and without a final slash counts as two inputs.
    if (!inputs_->findItems(path, Qt::MatchExactly).isEmpty()) continue;
    inputs_->addItem(path);
  }
}

RenderOptions BatchDialog::Options() const {
  RenderOptions options;
  for (int i = 0; i < inputs_->count(); ++i) options.inputs << inputs_->item(i)->text();
  options.out_dir = output_->text();
  // Entry 3, WebP, is kFormats[2]. Entry 0 leaves the format unset, which stands for the input's
  // own.
  if (format_->currentIndex() > 0) options.format = kFormats[format_->currentIndex() - 1];
  // 0 is the box's "same" entry and not a quality, so it must not reach the encoder as a number.
  if (quality_->value() == 0) {
    options.encoding.quality.reset();
  } else {
    options.encoding.quality = quality_->value();
  }
  // No widget built here shows this value. It is set by ApplyPreset and then goes along with the
  // options of later runs.
  options.encoding.subsampling = subsampling_;
  options.suffix = suffix_->text();
  // Trimmed so that a pattern of nothing but blanks counts as none. The suffix is taken as typed,
  // blanks included.
  options.name_pattern = name_->text().trimmed();
  options.recursive = recursive_->isChecked();
  options.overwrite = overwrite_->isChecked();
  options.encoding.metadata.strip_gps = strip_gps_->isChecked();
  options.encoding.metadata.strip_metadata = strip_metadata_->isChecked();
  options.jobs = std::max(1, QThread::idealThreadCount());
  return options;
}

// The format and quality are optional twice over. An empty outer value means the preset says
// nothing and the widget keeps its setting, while an empty inner one asks for the same as the
// input. JPEG, for instance, is found at offset 1 in kFormats and selects entry 2, and a format
// not offered falls back to entry 0.
void BatchDialog::ApplyPreset(const PresetOutput& output) {
  if (output.format) {
    const ImageFormat* found =
        *output.format ? std::find(std::begin(kFormats), std::end(kFormats), **output.format)
                       : std::end(kFormats);
    format_->setCurrentIndex(
        found == std::end(kFormats) ? 0 : 1 + static_cast<int>(found - std::begin(kFormats)));
  }
  // 0 is the box's "same"; a preset's quality 0 shows as the lowest it offers besides.
  if (output.quality) quality_->setValue(*output.quality ? std::max(1, **output.quality) : 0);
  if (output.subsampling) subsampling_ = output.subsampling;
  if (output.suffix) suffix_->setText(*output.suffix);
  // Comes after the suffix on purpose: Start refuses a name pattern together with a suffix, so a
  // preset that brings a name clears the suffix, even its own.
  if (output.name) {
    name_->setText(*output.name);
    suffix_->clear();
  }
  if (output.strip_gps) strip_gps_->setChecked(*output.strip_gps);
  if (output.strip_metadata) strip_metadata_->setChecked(*output.strip_metadata);
}

bool BatchDialog::Running() const { return run_->Running(); }

void BatchDialog::Start() {
  // The running test comes first because the code below resets the table, the counters and the
  // halt reason that a current run is still using.
  if (run_->Running()) return;
  // Stored before the checks, so the entries are kept even when the start is refused.
  Remember();
  RenderOptions options = Options();
  // Fetched once, so that the digest and the stamped layers come from the same state of the list.
  const QVector<LayerRow> rows = rows_();
  // Everything missing is named at once.
  QStringList missing;
  if (rows.isEmpty()) missing << UiText("列表中没有图层，请先添加图层。");
  if (options.inputs.isEmpty()) missing << UiText("请添加要处理的图片或文件夹。");
  if (options.out_dir.isEmpty()) missing << UiText("请选择输出文件夹。");
  if (!options.name_pattern.isEmpty() && !options.suffix.isEmpty()) {
    missing << UiText("文件名模式和后缀不能同时使用。");
  }
  if (const QString problem = TemplateProblem(options.name_pattern); !problem.isEmpty()) {
    missing << UiText("文件名模式有误：%1").arg(problem);
  }
  if (!missing.isEmpty()) {
    messages_.ShowMessage(missing.join(QLatin1Char('\n')), UiText("批量处理"));
    return;
  }
  // Done only when the options are complete, because this check creates the folder if it is
  // missing.
  if (const QString problem = FolderProblem(options.out_dir); !problem.isEmpty()) {
    messages_.ShowMessage(problem, UiText("批量处理"));
    return;
  }
  // Has to be set before run_->Start below, which receives options.encoding with the stamp inside.
  options.encoding.metadata.stamp = {ImarokTool(), ListDigest(rows)};
  const PassInput input = BuildPassInput(QString(), rows, PreviewMode::kListOnly);
  const RenderPlan plan = PlanRender(options);
  if (const std::optional<QString> folder = MakeOutputFolders(plan)) {
    // MakeOutputFolders names the folder it could not make but not the reason. FolderProblem tries
    // that folder again to get the system's words.
    messages_.ShowMessage(FolderProblem(*folder), UiText("批量处理"));
    return;
  }
  // The old results are cleared only here, so a refused start leaves those of the last run on
  // show.
  results_->setRowCount(0);
  summary_->clear();
  time_left_->clear();
  halt_reason_.clear();
  // Files that the plan has already ruled out are listed before the run begins. They are not part
  // of planned_: with 10 files of which 2 are skipped, the progress bar and the summary count to
  // 8.
  for (const PlannedMiss& miss : plan.failures) {
    AddResult({miss.input, miss.output, InputStatus::kFailed, miss.reason});
  }
  for (const PlannedMiss& miss : plan.skipped) {
    AddResult({miss.input, miss.output, InputStatus::kSkipped, miss.reason});
  }
  planned_ = static_cast<int>(plan.jobs.size());
  // A range of 0 to 0 would turn the bar into an endless busy display, so a plan without jobs
  // still gets a maximum of 1.
  progress_->setRange(0, std::max(1, planned_));
  progress_->setValue(0);
  // The buttons and the clock are set before run_->Start, so that a signal sent from within that
  // call finds them ready and its changes are not overwritten afterwards.
  SetRunning(true);
  started_.start();
  run_->Start(plan.jobs, input.layers, options.encoding, options.jobs);
}

void BatchDialog::ShowProgress(int done) {
  progress_->setValue(done);
  // With nothing done there is no mean time, and the division below would be by zero. With
  // everything done there is nothing left to estimate.
  if (done <= 0 || done >= planned_) {
    time_left_->clear();
    return;
  }
  // The photos left, at the mean time each finished photo took (the workers side by side).
  const qint64 left_seconds = (started_.elapsed() * (planned_ - done) / done + 999) / 1000;
  // With 3 of 12 photos done after 30 seconds, 30000 * 9 / 3 gives 90000 ms, shown as 1:30. Adding
  // 999 before the division rounds up to whole seconds, and the padding shows 65 seconds as 1:05.
  time_left_->setText(UiText("剩余约 %1:%2")
                          .arg(left_seconds / 60)
                          .arg(left_seconds % 60, 2, 10, QLatin1Char('0')));
}

void BatchDialog::AddResult(const BatchRunRow& row) {
  const int at = results_->rowCount();
  results_->insertRow(at);
  const QStringList cells = {row.input, row.output, StatusText(row.status), row.message};
  for (int column = 0; column < kColumnCount; ++column) {
    auto* item = new QTableWidgetItem(cells[column]);
    item->setToolTip(cells[column]);  // the whole text of a cell cut short
    // Failures stand out in red, written outputs with a remark in amber.
    if (row.status == InputStatus::kFailed) {
      item->setForeground(QColor(0xc0, 0x00, 0x00));
    } else if (!row.message.isEmpty()) {
      item->setForeground(QColor(0xa0, 0x60, 0x00));
    }
    results_->setItem(at, column, item);
  }
  results_->scrollToBottom();
  // Keeps the first message that halts the batch. Finish uses it to tell a halt from a cancelled
  // or completed run.
  if (row.stops_batch && halt_reason_.isEmpty()) halt_reason_ = row.message;
  // Start also adds rows for files that were ruled out, before the run begins. Those must not show
  // up as the current file.
  if (run_->Running()) current_->setText(UiText("当前：%1").arg(QFileInfo(row.input).fileName()));
}

void BatchDialog::Finish(int written, bool stopped) {
  // The buttons are set back before a message is shown, so they do not stay in the running state
  // while the user reads it.
  SetRunning(false);
  current_->clear();
  time_left_->clear();
  // A halt outranks `stopped`: when a write problem ended the batch, the user gets the reason
  // instead of the summary for a cancelled run.
  if (!halt_reason_.isEmpty()) {
    summary_->setText(UiText("已停止：写入了 %1 张，共 %2 张。").arg(written).arg(planned_));
    messages_.ShowMessage(UiText("无法写入输出，批量处理已停止：%1").arg(halt_reason_),
                          UiText("批量处理"));
    return;
  }
  summary_->setText(stopped ? UiText("已取消：写入了 %1 张，共 %2 张。").arg(written).arg(planned_)
                            : UiText("完成：写入了 %1 张，共 %2 张。").arg(written).arg(planned_));
}

// Start, cancel and open-output change together here. Dropping files onto the input list is also
// switched off during a run.
void BatchDialog::SetRunning(bool running) {
  start_->setEnabled(!running);
  cancel_->setEnabled(running);
  open_output_->setEnabled(!running);
  drop_->SetEnabled(!running);
}

void BatchDialog::StopAndWait() {
  // Without the stop first, the wait would last until the whole batch is done.
  run_->Stop();
  WaitForIdle();
}

void BatchDialog::WaitForIdle() { run_->Wait(); }

void BatchDialog::Restore() {
  const QString inputs = settings_.Text(kInputsKey);
  // Splitting an empty text gives one empty string, which would become a blank input, hence the
  // test. Remember joins the paths with the same line break.
  if (!inputs.isEmpty()) AddInputs(inputs.split(QLatin1Char('\n')));
  output_->setText(settings_.Text(kOutputKey));
  // A missing or unreadable entry becomes 0, the input's own format. The clamp covers a stored
  // number that the combo has no entry for.
  format_->setCurrentIndex(std::clamp(settings_.Text(kFormatKey).toInt(), 0, format_->count() - 1));
  bool ok = false;
  const int quality = settings_.Text(kQualityKey).toInt(&ok);
  // Tested through ok because a missing entry also reads as 0, which would switch the box from its
  // default to "same".
  if (ok) quality_->setValue(quality);
  suffix_->setText(settings_.Text(kSuffixKey));
  name_->setText(settings_.Text(kNameKey));
  recursive_->setChecked(settings_.Text(kRecursiveKey) == QLatin1String("1"));
  overwrite_->setChecked(settings_.Text(kOverwriteKey) == QLatin1String("1"));
  strip_gps_->setChecked(settings_.Text(kStripGpsKey) == QLatin1String("1"));
  strip_metadata_->setChecked(settings_.Text(kStripMetadataKey) == QLatin1String("1"));
}

void BatchDialog::Remember() const {
  const RenderOptions options = Options();
  settings_.SetText(kInputsKey, options.inputs.join(QLatin1Char('\n')));
  settings_.SetText(kOutputKey, output_->text());
  // Stored as the position in the combo, so reordering the formats would change what settings
  // already saved mean.
  settings_.SetText(kFormatKey, QString::number(format_->currentIndex()));
  settings_.SetText(kQualityKey, QString::number(quality_->value()));
  settings_.SetText(kSuffixKey, suffix_->text());
  // Kept as typed, whereas Options trims the pattern for the run.
  settings_.SetText(kNameKey, name_->text());
  settings_.SetText(kRecursiveKey, Flag(recursive_->isChecked()));
  settings_.SetText(kOverwriteKey, Flag(overwrite_->isChecked()));
  settings_.SetText(kStripGpsKey, Flag(strip_gps_->isChecked()));
  settings_.SetText(kStripMetadataKey, Flag(strip_metadata_->isChecked()));
}
