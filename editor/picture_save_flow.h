// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QImage>
#include <QObject>

class BackgroundSaver;
class FileChooser;
class MessageSink;
class QProgressBar;
class QWidget;

/// "另存为图片": proposes "<name>_stamped.<ext>" beside the main image, asks before the main
/// image itself is replaced, then saves off the window's thread with the progress bar busy and a
/// busy cursor over the window, and reports the result when it ends. A save asked for while
/// another runs is refused with a message.
class PictureSaveFlow : public QObject {
  Q_OBJECT

 public:
  /// The chooser and the messages must outlive the flow; the window and bar are its parent's.
  PictureSaveFlow(FileChooser& chooser, MessageSink& messages, QWidget* window,
                  QProgressBar* progress);
  ~PictureSaveFlow() override;

  /// Saves the picture (the canvas's, at full size) of the main image at `main_path`.
  void Save(const QImage& picture, const QString& main_path);
  /// Blocks until no save runs (shutdown and tests).
  void WaitForIdle();

 private:
  void Finish(const QString& path, const QString& problem);

  FileChooser& chooser_;
  MessageSink& messages_;
  QWidget* window_;
  QProgressBar* progress_;
  BackgroundSaver* saver_;
};
