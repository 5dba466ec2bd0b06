#include "editor/picture_saver.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include "engine/image_codec.h"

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

  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    return QStringLiteral("无法写入文件 %1：%2").arg(path, file.errorString());
  }
  bool written = false;
  if (format.name == "png") {
    // The engine's encoder: lossless and several times faster than Qt's default setting.
    const QByteArray png = BitmapToPng(picture);
    written = !png.isEmpty() && file.write(png) == png.size();
  } else {
    // JPEG and BMP hold no alpha: flatten onto white so transparent parts do not turn black.
    QImageWriter writer(&file, format.name);
    if (format.quality >= 0) writer.setQuality(format.quality);
    written = writer.write(FlattenOnWhite(picture));
  }
  if (!written) {
    file.cancelWriting();
    return QStringLiteral("无法保存图片 %1：%2").arg(path, file.errorString());
  }
  if (!file.commit()) {
    return QStringLiteral("无法保存图片 %1：%2").arg(path, file.errorString());
  }
  return {};
}
