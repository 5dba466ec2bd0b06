// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QObject>
#include <QString>
#include <QVector>
#include <optional>

#include "engine/image_metadata.h"
#include "engine/pass_input.h"
#include "engine/result.h"

class BackgroundSaver;
class FileChooser;
class MessageSink;
class QProgressBar;
class QWidget;

/// What the window holds when "另存为图片" is pressed.
struct PictureSaveRequest {
  QString main_path;
  bool main_shown = false;    ///< the canvas shows the decoded main image (or a preview of it)
  QVector<PassLayer> layers;  ///< the layer list, in order
  /// The edited layer when the canvas shows it and the list does not hold it.
  std::optional<PassLayer> shown_edited;
  /// Names the layers whose picture is missing or whose font is not installed; empty when none.
  QString layer_warning;
  StampRecord stamp;  ///< written into the saved picture
};

/// "另存为图片": draws the layer list onto the main image at full size, as `imarok render`
/// does, and writes it. Asks whether the edited layer shown on the canvas goes in too (by default
/// not), asks before saving layers that would draw without their picture or font, proposes
/// "<name>_stamped.<ext>" (a JPEG for phone photos) in the folder saved to last or beside the
/// main image, refuses a file name whose format is not written, asks before the main image itself
/// is replaced, then saves off the window's thread with the progress bar busy and a busy cursor
/// over the window, and reports the result when it ends. A save asked for while another runs is
/// refused with a message. A running preview is neither waited for nor used.
class PictureSaveFlow : public QObject {
  Q_OBJECT

 public:
  /// The chooser and the messages must outlive the flow; the window and bar are its parent's.
  PictureSaveFlow(FileChooser& chooser, MessageSink& messages, QWidget* window,
                  QProgressBar* progress);
  ~PictureSaveFlow() override;

  void Save(const PictureSaveRequest& request);
  /// Blocks until no save runs (shutdown and tests).
  void WaitForIdle();
  /// The folder the dialog opens in next; empty: the main image's.
  QString Folder() const { return folder_; }
  void SetFolder(const QString& folder) { folder_ = folder; }

 signals:
  /// A file name was confirmed in the dialog, in this folder.
  void FolderChosen(const QString& folder);

 private:
  void Finish(const QString& path, const Result<void>& result);

  FileChooser& chooser_;
  MessageSink& messages_;
  QWidget* window_;
  QProgressBar* progress_;
  BackgroundSaver* saver_;
  QString folder_;
};
