// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QObject>

class QWidget;

/// Makes an edit box an integer input: typed printable characters other than '-' and '0'..'9'
/// are swallowed. Control keys, shortcuts (Ctrl+V) and pasted text pass unchanged.
class IntegerKeyFilter : public QObject {
  Q_OBJECT

 public:
  /// Installs itself on the box and is owned by it.
  explicit IntegerKeyFilter(QWidget* box);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
