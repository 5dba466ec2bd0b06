#pragma once

#include <QRect>
#include <QString>

class EditBox;
class QLabel;
class QPushButton;
class QWidget;

/// Builders for the window's fixed-position controls: each gets its objectName, its caption or
/// initial text and its geometry relative to the parent (a group box or the window).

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
