#include "editor/message_box_sink.h"

#include <QMessageBox>

void MessageBoxSink::ShowMessage(const QString& text, const QString& title) {
  QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent_);
  box.exec();
}
