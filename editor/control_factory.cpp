// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/control_factory.h"

#include <QLabel>
#include <QPushButton>

#include "editor/edit_box.h"
#include "editor/font_fitting.h"
#include "editor/integer_key_filter.h"

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption,
                  const QRect& geometry) {
  return Place(new QLabel(caption, parent), name, geometry);
}

// Call this once the label has its caption, font and geometry: the fit is computed from their
// current values and is not repeated when they change later.
void NarrowToFit(QLabel* label) {
  label->setFont(FontFitting(label->font(), label->text(), label->width()));
  label->setAlignment(Qt::AlignCenter);
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption,
                        const QRect& geometry) {
  return Place(new QPushButton(caption, parent), name, geometry);
}

EditBox* MakeEditBox(QWidget* parent, const QString& name, const QString& text,
                     const QRect& geometry, EditKind kind) {
  auto* box = Place(new EditBox(text, parent), name, geometry);
  box->setAlignment(kind == EditKind::kFreeLeft ? Qt::AlignLeft | Qt::AlignVCenter
                                                : Qt::AlignCenter);
  // Shows the start of a text too long for the box instead of its end.
  box->setCursorPosition(0);
  // kFreeCentred is aligned the same way but gets no key filter.
  if (kind == EditKind::kIntegerCentred) new IntegerKeyFilter(box);
  return box;
}
