#include "editor/picture_saver.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

namespace {

struct Format {
  QByteArray name;
  int quality = -1;
};

Format FormatForPath(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) return {"jpeg", 95};
  if (suffix == QLatin1String("bmp")) return {"bmp"};
  return {"png"};
}

}  // namespace

QString SavePicture(const QImage& picture, const QString& path) {
  if (picture.isNull()) return QStringLiteral("没有可保存的图片。");
  const Format format = FormatForPath(path);
  // JPEG and BMP hold no alpha: flatten onto white so transparent parts do not turn black.
  QImage image = picture;
  if (format.name != "png" && image.hasAlphaChannel()) {
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    flat.setDevicePixelRatio(image.devicePixelRatio());
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    image = flat;
  }

  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    return QStringLiteral("无法写入文件 %1：%2").arg(path, file.errorString());
  }
  QImageWriter writer(&file, format.name);
  if (format.quality >= 0) writer.setQuality(format.quality);
  if (!writer.write(image)) {
    file.cancelWriting();
    return QStringLiteral("无法保存图片 %1：%2").arg(path, writer.errorString());
  }
  if (!file.commit()) {
    return QStringLiteral("无法保存图片 %1：%2").arg(path, file.errorString());
  }
  return {};
}
