#include "editor/control_factory.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "editor/edit_box.h"
#include "editor/integer_key_filter.h"

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption,
                  const QRect& geometry) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  label->setGeometry(geometry);
  return label;
}

void NarrowToFit(QLabel* label) {
  QFont font = label->font();
  const int needed = QFontMetrics(font).horizontalAdvance(label->text());
  if (needed > label->width() && needed > 0) {
    font.setStretch(std::max(1, 100 * label->width() / needed));
    label->setFont(font);
  }
  label->setAlignment(Qt::AlignCenter);
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption,
                        const QRect& geometry) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setGeometry(geometry);
  return button;
}

EditBox* MakeEditBox(QWidget* parent, const QString& name, const QString& text,
                     const QRect& geometry, EditKind kind) {
  auto* box = new EditBox(text, parent);
  box->setObjectName(name);
  box->setGeometry(geometry);
  box->setAlignment(kind == EditKind::kFreeLeft ? Qt::AlignLeft | Qt::AlignVCenter
                                                : Qt::AlignCenter);
  box->setCursorPosition(0);
  if (kind == EditKind::kIntegerCentred) new IntegerKeyFilter(box);
  return box;
}
