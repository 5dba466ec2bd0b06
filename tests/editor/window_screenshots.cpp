// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
// Grabs the window with a sample main image, two listed layers and a text preview into a PNG,
// for the README. Not a test: scripts/screenshots runs it under Xvfb.
// Usage: window_screenshots OUT.png zh|en [EFFECTS.png]: with EFFECTS.png, the text group's
// effects window is grabbed there too.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "editor/main_window.h"
#include "editor/preview_canvas.h"
#include "editor/ui_language.h"

namespace {

// Paints a landscape and a round logo, then drives a real MainWindow as a user would: fields are
// filled in first, then the button that uses them is clicked. Widgets are found by object name,
// and these names are the same whichever language is chosen. The grab waits until the canvas holds
// a new picture, so the preview is in it. The exit code is 2 for a wrong number of arguments, 1
// when a wait or a save fails, and 0 otherwise.
QString SampleMainImage(const QString& path) {
  QImage image(1920, 1200, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient sky(0, 0, 0, 1200);
  sky.setColorAt(0, QColor(70, 130, 200));
  sky.setColorAt(0.6, QColor(200, 220, 240));
  // Only 0.01 after the last sky colour, so the blend from sky to grass takes 12 of the 1200 rows
  // and looks like a horizon.
  sky.setColorAt(0.61, QColor(90, 140, 70));
  sky.setColorAt(1, QColor(40, 90, 40));
  painter.fillRect(image.rect(), sky);
  painter.setBrush(QColor(250, 220, 90));
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(QPoint(1500, 260), 140, 140);
  painter.end();
  image.save(path);
  return path;
}

QString SampleLogo(const QString& path) {
  QImage image(240, 240, QImage::Format_ARGB32);
  // A new QImage has undefined pixels; without this the corners around the circle would hold
  // garbage.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor(200, 40, 40, 220));
  painter.setPen(QPen(Qt::white, 10));
  // The pen is centred on the outline, so 5 of its 10 pixels fall outside it; the inset of 10
  // keeps the ring whole.
  painter.drawEllipse(image.rect().adjusted(10, 10, -10, -10));
  painter.end();
  image.save(path);
  return path;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() != 3 && arguments.size() != 4) return 2;
  // Done before the window is built, since Qt looks up a translation at the moment a text is asked
  // for.
  InstallTranslations(app, ChooseUiLanguage({}, arguments[2]), {});
  // Declared before the window so that it is destroyed after it: the folder outlives the window
  // that keeps its list there.
  QTemporaryDir folder;
  MainWindow window;
  // The sample list is no work of the user's to keep.
  window.KeepUnsavedListIn(folder.filePath(QStringLiteral("autosave.json")));
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  const auto edit = [&window](const char* name, const QString& text) {
    window.findChild<QLineEdit*>(QString::fromUtf8(name))->setText(text);
  };
  const auto click = [&window](const char* name) {
    window.findChild<QAbstractButton*>(QString::fromUtf8(name))->click();
  };
  edit("导入主路径", SampleMainImage(folder.filePath(QStringLiteral("photo.png"))));
  edit("导入路径", SampleLogo(folder.filePath(QStringLiteral("logo.png"))));
  // The logo 3 % in from the bottom-right corner, 15 % of the shorter side wide.
  window.findChild<QComboBox*>(QStringLiteral("图片锚点"))->setCurrentIndex(5);
  window.findChild<QComboBox*>(QStringLiteral("图片单位"))->setCurrentIndex(1);
  edit("px1", QStringLiteral("3"));
  edit("py1", QStringLiteral("3"));
  // 15 % of the sample photo's 1200 pixel side makes the logo 180 pixels wide.
  edit("水印缩放", QStringLiteral("15"));
  click("图片添加至列表");
  edit("字体选择", QStringLiteral("WenQuanYi Micro Hei"));
  edit("字体大小", QStringLiteral("96"));
  edit("字体颜色", QStringLiteral("16777215"));
  edit("px", QStringLiteral("120"));
  edit("py", QStringLiteral("900"));
  edit("文本内容", arguments[2] == QLatin1String("en") ? QStringLiteral("Summer 2026")
                                                       : QStringLiteral("二〇二六年夏"));
  click("文字添加至列表");
  // No add to the list follows these edits, so this text appears only as the preview.
  edit("字体颜色", QStringLiteral("4227327"));
  edit("字体大小", QStringLiteral("64"));
  edit("py", QStringLiteral("120"));
  edit("文本内容", QStringLiteral("Imarok"));
  click("文本预览");
  auto* canvas = window.findChild<PreviewCanvas*>(QStringLiteral("预览图片框"));
  const QImage loaded = canvas->Picture();
  // The cache key changes with the picture's content, and the copy in loaded keeps the old one for
  // comparison. The wait runs the event loop, so the preview can arrive meanwhile.
  if (!QTest::qWaitFor([&] { return canvas->Picture().cacheKey() != loaded.cacheKey(); })) {
    return 1;
  }
  QTest::qWait(200);
  if (!window.grab().save(arguments[1])) return 1;
  if (arguments.size() == 3) return 0;
  click("文字效果按钮");
  window.findChild<QDoubleSpinBox*>(QStringLiteral("文字描边宽度"))->setValue(2);
  window.findChild<QCheckBox*>(QStringLiteral("文字阴影"))->setChecked(true);
  auto* effects = window.findChild<QDialog*>(QStringLiteral("文字效果"));
  if (!QTest::qWaitForWindowExposed(effects)) return 1;
  QTest::qWait(200);
  return effects->grab().save(arguments[3]) ? 0 : 1;
}
