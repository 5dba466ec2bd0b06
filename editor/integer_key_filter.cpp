// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/integer_key_filter.h"

#include <QKeyEvent>
#include <QWidget>

namespace {

// Keeps non-integer typing out of an edit box by seeing its key presses first and stopping those
// whose text holds a refused character.
bool IsRefusedText(const QString& text) {
  for (const QChar c : text) {
    if (!c.isPrint()) return false;  // control keys: backspace, enter, tab
    if (c != u'-' && (c < u'0' || c > u'9')) return true;
  }
  return false;
}

}  // namespace

IntegerKeyFilter::IntegerKeyFilter(QWidget* box) : QObject(box) { box->installEventFilter(this); }

bool IntegerKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers shortcut = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    // Returning true ends the event here. The text decides: 'a' stops, '5' passes, and an arrow
    // key passes because its text is empty.
    if (!(key->modifiers() & shortcut) && IsRefusedText(key->text())) return true;
  }
  return QObject::eventFilter(watched, event);
}
