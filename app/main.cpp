#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Imarok"));
  window.resize(1481, 915);
  window.show();
  return app.exec();
}
