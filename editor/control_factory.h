// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

class EditBox;
class QLabel;
class QPushButton;

/// Builders for the window's fixed-position controls: each gets its objectName, its caption or
/// initial text and its geometry relative to the parent (a group box or the window).

/// Gives a control made by the caller its objectName and geometry; returns the control.
template <typename Control>
Control* Place(Control* control, const QString& name, const QRect& geometry) {
  control->setObjectName(name);
  control->setGeometry(geometry);
  return control;
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption,
                  const QRect& geometry);
QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption,
                        const QRect& geometry);

/// Squeezes the label's font horizontally so that its caption fits its width, centred.
void NarrowToFit(QLabel* label);

/// What an edit box accepts and how it aligns its text.
enum class EditKind { kFreeLeft, kFreeCentred, kIntegerCentred };

EditBox* MakeEditBox(QWidget* parent, const QString& name, const QString& text,
                     const QRect& geometry, EditKind kind);
