// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

#include "document/build_pass_input.h"

class QAbstractItemModel;
class QWidget;

/// Starts previews by itself: a change of any control of the text or picture group, or of the
/// layer list, starts one kPauseMs after the last change, drawing the group changed last as the
/// edited layer. While a pass runs, newer changes wait for it and then start one pass with
/// whatever is newest, so passes never supersede each other's work; during a drag a change
/// starts a pass at once when none runs. Window's thread only.
class LivePreview : public QObject {
  Q_OBJECT

 public:
  static constexpr int kPauseMs = 150;
  /// Starts a pass drawing that group; false when it started none.
  using Start = std::function<bool(PreviewMode)>;

  /// Watches every edit box, combo box, check box and spin box of the two groups, and the list.
  LivePreview(QWidget* text_group, QWidget* picture_group, QAbstractItemModel* list, Start start,
              QObject* parent);

  /// The group a preview draws now: the one changed or previewed last (the text at first).
  PreviewMode Mode() const { return mode_; }
  /// A group was chosen for editing (a mark picked on the canvas): it is previewed from now on.
  void Choose(PreviewMode mode) { Changed(mode); }
  /// A preview was started by hand: later changes preview this group until another changes.
  void Started(PreviewMode mode);
  /// The last pass started has delivered its picture.
  void Finished();
  /// While true, changes start a pass as soon as none runs instead of after the pause.
  void SetDragging(bool dragging);
  /// No pass runs, waits or is due after a pause: nothing more arrives until the next change.
  bool Idle() const { return !running_ && !pending_ && !pause_.isActive(); }

 private:
  void Watch(QWidget* group, PreviewMode mode);
  void Changed(PreviewMode mode);
  void StartNow();

  Start start_;
  QTimer pause_;
  PreviewMode mode_ = PreviewMode::kText;
  bool running_ = false;
  bool pending_ = false;
  bool dragging_ = false;
};
