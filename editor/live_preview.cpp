// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/live_preview.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>

// Turns bursts of edits into single preview passes. Watched signals end in Changed, which notes
// the group and restarts one single-shot timer; its timeout calls StartNow or, while a pass runs,
// sets pending_ for Finished to act on. The owner must report the end of each pass through
// Finished: without it running_ stays true and later timeouts only set pending_.
LivePreview::LivePreview(QWidget* text_group, QWidget* picture_group, QAbstractItemModel* list,
                         Start start, QObject* parent)
    : QObject(parent), start_(std::move(start)) {
  pause_.setSingleShot(true);
  connect(&pause_, &QTimer::timeout, this, [this] {
    if (running_) {
      pending_ = true;
    } else {
      StartNow();
    }
  });
  Watch(text_group, PreviewMode::kText);
  Watch(picture_group, PreviewMode::kPicture);
  // A list change belongs to no group, so it passes on whatever mode_ holds when the signal fires.
  const auto list_changed = [this] { Changed(mode_); };
  connect(list, &QAbstractItemModel::dataChanged, this, list_changed);
  connect(list, &QAbstractItemModel::rowsInserted, this, list_changed);
  connect(list, &QAbstractItemModel::rowsRemoved, this, list_changed);
  connect(list, &QAbstractItemModel::modelReset, this, list_changed);
  connect(list, &QAbstractItemModel::layoutChanged, this, list_changed);
}

void LivePreview::Started(PreviewMode mode) {
  mode_ = mode;
  pause_.stop();
  pending_ = false;
  running_ = true;
}

void LivePreview::Finished() {
  running_ = false;
  if (!pending_) return;
  // Cleared here too, since a start_ that returns false may not have called Started, and Idle()
  // would then stay false.
  pending_ = false;
  StartNow();
}

void LivePreview::SetDragging(bool dragging) { dragging_ = dragging; }

void LivePreview::Watch(QWidget* group, PreviewMode mode) {
  const auto changed = [this, mode] { Changed(mode); };
  // The search is recursive but runs once: controls added to the group later are not watched.
  for (auto* edit : group->findChildren<QLineEdit*>()) {
    connect(edit, &QLineEdit::textChanged, this, changed);
  }
  for (auto* combo : group->findChildren<QComboBox*>()) {
    // An editable combo's line edit is watched above; its index is watched here.
    connect(combo, &QComboBox::currentIndexChanged, this, changed);
  }
  for (auto* button : group->findChildren<QAbstractButton*>()) {
    if (button->isCheckable()) connect(button, &QAbstractButton::toggled, this, changed);
  }
  for (auto* spin : group->findChildren<QSpinBox*>()) {
    connect(spin, &QSpinBox::valueChanged, this, changed);
  }
  for (auto* spin : group->findChildren<QDoubleSpinBox*>()) {
    connect(spin, &QDoubleSpinBox::valueChanged, this, changed);
  }
}

// Starting an active timer restarts it: changes at 0, 100 and 200 ms give one timeout near 350 ms.
void LivePreview::Changed(PreviewMode mode) {
  mode_ = mode;
  // While dragging, the pass starts once the event that moved the layer has written every box.
  pause_.start(dragging_ ? 0 : kPauseMs);
}

void LivePreview::StartNow() { running_ = start_(mode_); }
