/*
 * Carries EXIF from a JPEG file into an encoded JPEG held in memory, by way of Exiv2. The source's
 * tags are copied, corrected for the new picture, written into an in-memory image made from the
 * encoded bytes, and the result is read back whole. The caller's buffer is replaced as the last
 * step, so a failure before that leaves it as it was.
 */
#include "app/exif_copy.h"

#include <QFile>
#include <exiv2/exiv2.hpp>
#include <string>

namespace {

// Corrects a tag but does not add one the source lacks. The value is passed as text, which Exiv2
// parses into the type the tag already has.
void SetIfPresent(Exiv2::ExifData& exif, const char* key, uint32_t value) {
  const auto found = exif.findKey(Exiv2::ExifKey(key));
  if (found != exif.end()) found->setValue(std::to_string(value));
}

}  // namespace

void PrepareExifCopy() {
  Exiv2::XmpParser::initialize();
  Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
}

bool CopyJpegExif(const QString& source_path, const QSize& size, QByteArray& jpeg, QString* error) {
  // The library reports failures by exceptions; none leaves this function.
  try {
    Exiv2::Image::AutoPtr source =
        Exiv2::ImageFactory::open(std::string(QFile::encodeName(source_path).constData()));
    source->readMetadata();
    Exiv2::ExifData exif = source->exifData();
    if (exif.empty()) return true;

    Exiv2::ExifThumb(exif).erase();
    SetIfPresent(exif, "Exif.Image.Orientation", 1);
    SetIfPresent(exif, "Exif.Photo.PixelXDimension", static_cast<uint32_t>(size.width()));
    SetIfPresent(exif, "Exif.Photo.PixelYDimension", static_cast<uint32_t>(size.height()));

    Exiv2::Image::AutoPtr target = Exiv2::ImageFactory::open(
        reinterpret_cast<const Exiv2::byte*>(jpeg.constData()), static_cast<long>(jpeg.size()));
    target->setExifData(exif);
    target->writeMetadata();
    Exiv2::BasicIo& io = target->io();
    // writeMetadata changed the in-memory image, not the caller's array, so the new file has to be
    // fetched through the image's own io.
    if (io.open() != 0) throw Exiv2::Error(Exiv2::kerDataSourceOpenFailed, "memory");
    const Exiv2::DataBuf data = io.read(static_cast<long>(io.size()));
    io.close();
    if (data.size_ <= 0) throw Exiv2::Error(Exiv2::kerFailedToReadImageData);
    jpeg = QByteArray(reinterpret_cast<const char*>(data.pData_), data.size_);
    return true;
  } catch (const std::exception& failure) {
    if (error) *error = QString::fromLocal8Bit(failure.what());
    return false;
  }
}
