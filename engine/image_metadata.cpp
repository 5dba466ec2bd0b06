// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/image_metadata.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QVector>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <exiv2/bmffimage.hpp>
#include <exiv2/exiv2.hpp>
#include <mutex>
#include <new>
#include <string>

struct ImageMetadata::Blocks {
  Exiv2::ExifData exif;
  Exiv2::XmpData xmp;
  Exiv2::IptcData iptc;
  bool turned_upright = false;  ///< the decoder applied the orientation to the pixels
};

namespace {

// The library's XMP toolkit is not thread-safe on its own: it takes a lock function, a
// process-wide setting made once here. Its log goes to one handler (RouteMetadataLibraryLog).
std::mutex& XmpToolkitMutex() {
  static std::mutex mutex;
  return mutex;
}

void LockXmpToolkit(void* /*data*/, bool lock) {
  if (lock) {
    XmpToolkitMutex().lock();
  } else {
    XmpToolkitMutex().unlock();
  }
}

// Writing an XMP packet registers every known namespace with the toolkit again, one call at a
// time, so a packet read or written on another thread meanwhile can meet a namespace that is
// briefly gone ("Unregistered schema namespace URI") and lose its XMP, stamp record included.
// Packets are read and written in turn.
std::mutex& XmpPacketMutex() {
  static std::mutex mutex;
  return mutex;
}

// The warnings of the read under way on this thread: what the library skipped as unreadable.
thread_local QStringList* tl_warnings = nullptr;

void CollectWarning(int level, const char* message) {
  if (level < Exiv2::LogMsg::warn || !tl_warnings) return;
  const QString text = QString::fromUtf8(message).trimmed();
  if (!text.isEmpty() && !tl_warnings->contains(text) && tl_warnings->size() < 4) {
    tl_warnings->append(text);
  }
}

constexpr char kStampNamespace[] = "http://ns.imarok.org/stamp/1.0/";
constexpr char kStampTool[] = "Xmp.imarok.Tool";
constexpr char kStampDigest[] = "Xmp.imarok.ListDigest";

void PrepareLibraryOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    Exiv2::XmpParser::initialize(LockXmpToolkit, nullptr);
    Exiv2::enableBMFF(true);
    Exiv2::XmpProperties::registerNs(kStampNamespace, "imarok");
  });
}

// Collects the library's warnings for as long as it lives.
class WarningScope {
 public:
  explicit WarningScope(QStringList& warnings) { tl_warnings = &warnings; }
  ~WarningScope() { tl_warnings = nullptr; }
  WarningScope(const WarningScope&) = delete;
  WarningScope& operator=(const WarningScope&) = delete;
};

// HEIF decoders turn the pixels by the container's own rotation; its EXIF orientation is a copy
// of that and no longer holds for the upright pixels.
bool IsHeifFamily(const QByteArray& encoded) {
  const QByteArray head = encoded.left(12);
  if (head.mid(4, 4) != "ftyp") return false;
  const QByteArray brand = head.mid(8, 4);
  return brand == "heic" || brand == "heix" || brand == "mif1" || brand == "msf1" ||
         brand == "avif" || brand == "heim" || brand == "heis" || brand == "avis";
}

bool DecoderTurnsUpright(const QByteArray& encoded) {
  if (IsHeifFamily(encoded)) return true;
  QBuffer buffer;
  buffer.setData(encoded);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  return reader.transformation() != QImageIOHandler::TransformationNone;
}

void SetExifIfPresent(Exiv2::ExifData& exif, const char* key, uint32_t value) {
  const auto found = exif.findKey(Exiv2::ExifKey(key));
  if (found != exif.end()) found->setValue(std::to_string(value));
}

void SetXmpIfPresent(Exiv2::XmpData& xmp, const char* key, uint32_t value) {
  const auto found = xmp.findKey(Exiv2::XmpKey(key));
  if (found != xmp.end()) found->setValue(std::to_string(value));
}

template <typename Data>
void EraseWhere(Data& data, bool (*matches)(const std::string& key)) {
  for (auto it = data.begin(); it != data.end();) {
    it = matches(it->key()) ? data.erase(it) : std::next(it);
  }
}

bool IsGpsExif(const std::string& key) {
  return key.rfind("Exif.GPSInfo.", 0) == 0 || key == "Exif.Image.GPSTag";
}

bool IsGpsXmp(const std::string& key) { return key.rfind("Xmp.exif.GPS", 0) == 0; }

// XMP that describes a gain map and where it lies after the picture: the gain map is not carried
// (the output holds its own picture only), and a reader that followed these would find none.
bool IsGainMapXmp(const std::string& key) {
  for (const char* prefix :
       {"Xmp.hdrgm.", "Xmp.GContainer.", "Xmp.Container.", "Xmp.HDRGainMap."}) {
    if (key.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

// XMP that describes what the extended XMP held (the picture as taken, its depth map), which is
// not carried either.
bool IsGainMapOrExtendedXmp(const std::string& key) {
  if (IsGainMapXmp(key) || key == "Xmp.xmpNote.HasExtendedXMP") return true;
  return key.rfind("Xmp.GImage.", 0) == 0 || key.rfind("Xmp.GDepth.", 0) == 0;
}

// The resolution as EXIF gives it: X and Y resolution, in the unit of ResolutionUnit (inches
// where it is missing, as EXIF says).
std::optional<ImageResolution> ExifResolution(const Exiv2::ExifData& exif) {
  const auto number = [&exif](const char* key) -> double {
    const auto found = exif.findKey(Exiv2::ExifKey(key));
    if (found == exif.end() || found->count() == 0) return 0;
    const Exiv2::Rational value = found->toRational(0);
    return value.second > 0 && value.first > 0 ? double(value.first) / value.second : 0;
  };
  const double x = number("Exif.Image.XResolution");
  const double y = number("Exif.Image.YResolution");
  if (x <= 0 || y <= 0) return std::nullopt;
  const auto unit = exif.findKey(Exiv2::ExifKey("Exif.Image.ResolutionUnit"));
  const long code = unit == exif.end() || unit->count() == 0 ? 2 : unit->toLong(0);
  if (code != 1 && code != 2 && code != 3) return std::nullopt;
  const ResolutionUnit units[] = {ResolutionUnit::kNone, ResolutionUnit::kInch,
                                  ResolutionUnit::kCentimetre};
  return ImageResolution{units[code - 1], x, y};
}

Exiv2::URational ExifRational(double value) {
  const double rounded = std::round(value);
  if (std::abs(value - rounded) < 1e-6) return {static_cast<uint32_t>(rounded), 1};
  return {static_cast<uint32_t>(std::lround(value * 100)), 100};
}

// Sets the resolution in EXIF that holds none.
void AddExifResolution(Exiv2::ExifData& exif, const ImageResolution& resolution) {
  if (exif.findKey(Exiv2::ExifKey("Exif.Image.XResolution")) != exif.end()) return;
  exif["Exif.Image.XResolution"] = ExifRational(resolution.x);
  exif["Exif.Image.YResolution"] = ExifRational(resolution.y);
  const uint16_t unit = resolution.unit == ResolutionUnit::kInch         ? 2
                        : resolution.unit == ResolutionUnit::kCentimetre ? 3
                                                                         : 1;
  exif["Exif.Image.ResolutionUnit"] = unit;
}

bool IsWebp(const QByteArray& encoded) {
  return encoded.startsWith("RIFF") && encoded.mid(8, 4) == "WEBP";
}

Exiv2::ExifData OutputExif(const ImageMetadata::Blocks& blocks, const QSize& size, bool no_gps) {
  Exiv2::ExifData exif = blocks.exif;
  if (exif.empty()) return exif;
  Exiv2::ExifThumb(exif).erase();
  if (blocks.turned_upright) SetExifIfPresent(exif, "Exif.Image.Orientation", 1);
  SetExifIfPresent(exif, "Exif.Photo.PixelXDimension", static_cast<uint32_t>(size.width()));
  SetExifIfPresent(exif, "Exif.Photo.PixelYDimension", static_cast<uint32_t>(size.height()));
  if (no_gps) EraseWhere(exif, IsGpsExif);
  return exif;
}

Exiv2::XmpData OutputXmp(const ImageMetadata::Blocks& blocks, const QSize& size, bool no_gps) {
  Exiv2::XmpData xmp = blocks.xmp;
  if (xmp.empty()) return xmp;
  if (blocks.turned_upright) SetXmpIfPresent(xmp, "Xmp.tiff.Orientation", 1);
  SetXmpIfPresent(xmp, "Xmp.exif.PixelXDimension", static_cast<uint32_t>(size.width()));
  SetXmpIfPresent(xmp, "Xmp.exif.PixelYDimension", static_cast<uint32_t>(size.height()));
  if (no_gps) EraseWhere(xmp, IsGpsXmp);
  EraseWhere(xmp, IsGainMapOrExtendedXmp);
  return xmp;
}

// Adds the XMP properties that stand for the IPTC datasets (IPTC Core: the copyright as
// dc:rights, the by-line as dc:creator, ...) where the XMP holds none of its own: its own values
// are the newer and richer ones.
void AddIptcAsXmp(const Exiv2::IptcData& iptc, Exiv2::XmpData& xmp) {
  Exiv2::XmpData from_iptc;
  Exiv2::copyIptcToXmp(iptc, from_iptc);
  for (const Exiv2::Xmpdatum& datum : from_iptc) {
    if (xmp.findKey(Exiv2::XmpKey(datum.key())) == xmp.end()) xmp.add(datum);
  }
}

// The APP segments of a JPEG before its first scan: where they start and how long they are.
struct JpegSegment {
  qsizetype at = 0;
  qsizetype size = 0;
  bool exif = false;
  bool icc = false;
};

// `ended` tells whether the walk met the first scan, the end of the image or a byte that starts
// no segment, rather than the end of the data.
QVector<JpegSegment> JpegAppSegments(const QByteArray& jpeg, bool* ended = nullptr) {
  QVector<JpegSegment> segments;
  if (ended) *ended = true;
  if (!jpeg.startsWith("\xFF\xD8")) return segments;
  const auto* bytes = reinterpret_cast<const uchar*>(jpeg.constData());
  qsizetype at = 2;
  for (;;) {
    if (at + 4 > jpeg.size()) break;
    if (bytes[at] != 0xFF) return segments;
    const uchar marker = bytes[at + 1];
    if (marker == 0xDA || marker == 0xD9) return segments;  // the scan starts, or the image ends
    const qsizetype size = 2 + (bytes[at + 2] << 8 | bytes[at + 3]);
    if (at + size > jpeg.size()) break;
    const QByteArray body = jpeg.mid(at + 4, 12);
    segments.append({at, size, marker == 0xE1 && body.startsWith(QByteArray("Exif\0\0", 6)),
                     marker == 0xE2 && body.startsWith(QByteArray("ICC_PROFILE\0", 12))});
    at += size;
  }
  if (ended) *ended = false;
  return segments;
}

// The JPEG without its ICC segments (`icc`) or its EXIF segments.
QByteArray WithoutSegments(QByteArray jpeg, bool icc) {
  const QVector<JpegSegment> segments = JpegAppSegments(jpeg);
  for (auto it = segments.rbegin(); it != segments.rend(); ++it) {
    if (icc ? it->icc : it->exif) jpeg.remove(it->at, it->size);
  }
  return jpeg;
}

bool HasExifSegment(const QByteArray& jpeg) {
  const QVector<JpegSegment> segments = JpegAppSegments(jpeg);
  return std::any_of(segments.begin(), segments.end(),
                     [](const JpegSegment& segment) { return segment.exif; });
}

QByteArray ReadAll(Exiv2::BasicIo& io) {
  if (io.open() != 0) throw Exiv2::Error(Exiv2::kerDataSourceOpenFailed, "memory");
  const Exiv2::DataBuf data = io.read(static_cast<long>(io.size()));
  io.close();
  if (data.size_ <= 0) throw Exiv2::Error(Exiv2::kerFailedToReadImageData);
  return QByteArray(reinterpret_cast<const char*>(data.pData_), data.size_);
}

}  // namespace

namespace {

// Reads the blocks of one opened image into `metadata`.
void ReadBlocks(Exiv2::Image& image, const QByteArray& encoded, ImageMetadata& metadata) {
  {
    const std::lock_guard packets(XmpPacketMutex());
    image.readMetadata();
  }
  // The decoder leaves out a profile it cannot parse; the output is written without it.
  if (image.iccProfileDefined()) {
    const Exiv2::DataBuf* icc = image.iccProfile();
    const QByteArray profile(reinterpret_cast<const char*>(icc->pData_), icc->size_);
    if (!QColorSpace::fromIccProfile(profile).isValid()) {
      metadata.dropped << QStringLiteral("colour profile (not a valid ICC profile)");
    }
  }
  auto blocks = std::make_shared<ImageMetadata::Blocks>();
  blocks->exif = image.exifData();
  blocks->iptc = image.iptcData();
  blocks->xmp = image.xmpData();
  if (!image.xmpPacket().empty() && blocks->xmp.empty()) {
    metadata.dropped << QStringLiteral("XMP (not XML)");
  }
  if (std::any_of(blocks->xmp.begin(), blocks->xmp.end(),
                  [](const Exiv2::Xmpdatum& datum) { return IsGainMapXmp(datum.key()); })) {
    metadata.dropped << QStringLiteral("the gain map (an image of its own after the picture)");
  }
  metadata.resolution = ExifResolution(blocks->exif);
  if (blocks->exif.empty() && image.mimeType() == "image/jpeg" && HasExifSegment(encoded) &&
      !metadata.dropped.join(' ').contains("EXIF")) {
    metadata.dropped << QStringLiteral("EXIF (unreadable)");
  }
  if (!blocks->exif.empty() || !blocks->xmp.empty() || !blocks->iptc.empty()) {
    blocks->turned_upright = DecoderTurnsUpright(encoded);
    metadata.blocks = std::move(blocks);
  }
}

// A JPEG's own segments and JFIF density, or a PNG's pHYs. A JFIF density with a unit comes
// before the EXIF resolution, which comes before a JFIF aspect ratio.
void ReadResolutionAndSegments(const QByteArray& encoded, ImageMetadata& metadata) {
  if (!encoded.startsWith("\xFF\xD8")) {
    if (!metadata.resolution) metadata.resolution = PngResolution(encoded.left(64 * 1024));
    return;
  }
  JpegHeadFacts facts = ReadJpegHead(encoded);
  metadata.segments = std::move(facts.kept);
  metadata.dropped << facts.left_out;
  // Photoshop's resources go through the metadata step, which refuses the whole output when
  // they are not whole: such resources are left out.
  QByteArray resources;
  for (const JpegMarkerSegment& segment : metadata.segments) {
    if (IsPhotoshopSegment(segment)) resources += segment.payload.mid(14);
  }
  if (facts.density && (facts.density->unit != ResolutionUnit::kNone || !metadata.resolution)) {
    metadata.resolution = facts.density;
  }
  if (resources.isEmpty()) return;
  metadata.segments.removeIf(IsPhotoshopSegment);
  if (!Exiv2::Photoshop::valid(reinterpret_cast<const Exiv2::byte*>(resources.constData()),
                               static_cast<long>(resources.size()))) {
    metadata.dropped << QStringLiteral("Photoshop resources (damaged)");
    return;
  }
  // Photoshop's thumbnails show the unstamped picture: left out as the EXIF one is.
  for (const uint16_t thumbnail : {uint16_t{0x0409}, uint16_t{0x040C}}) {
    const Exiv2::byte* record = nullptr;
    uint32_t header = 0;
    uint32_t size = 0;
    while (Exiv2::Photoshop::locateIrb(reinterpret_cast<const Exiv2::byte*>(resources.constData()),
                                       static_cast<long>(resources.size()), thumbnail, &record,
                                       &header, &size) == 0) {
      const qsizetype at = record - reinterpret_cast<const Exiv2::byte*>(resources.constData());
      resources.remove(at, qsizetype(header) + size + (size & 1));
    }
  }
  // Back in segments as large as they may be, after the others.
  constexpr qsizetype kLargest = 0xFFFF - 2 - 14;
  for (qsizetype at = 0; at < resources.size(); at += kLargest) {
    metadata.segments.append(
        {0xED, QByteArray("Photoshop 3.0\0", 14) + resources.mid(at, kLargest)});
  }
}

}  // namespace

void PrepareMetadataLibrary() { PrepareLibraryOnce(); }

void RouteMetadataLibraryLog() {
  Exiv2::LogMsg::setLevel(Exiv2::LogMsg::warn);
  Exiv2::LogMsg::setHandler(CollectWarning);
}

ImageMetadata ReadImageMetadata(const QByteArray& encoded) {
  PrepareLibraryOnce();
  ImageMetadata metadata;
  QStringList warnings;
  // The library reports failures by exceptions; none leaves this function.
  try {
    const WarningScope scope(warnings);
    try {
      // The library reads the bytes where they are, without a copy.
      Exiv2::Image::AutoPtr image =
          Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(encoded.constData()),
                                    static_cast<long>(encoded.size()));
      ReadBlocks(*image, encoded, metadata);
    } catch (const Exiv2::AnyError& failure) {
      // A JPEG's broken profile or EXIF stops the library's whole read: read the rest without.
      const bool icc = failure.code() == Exiv2::kerInvalidIccProfile;
      if (!icc && !HasExifSegment(encoded)) throw;
      const QByteArray rest = WithoutSegments(encoded, icc);
      Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(
          reinterpret_cast<const Exiv2::byte*>(rest.constData()), static_cast<long>(rest.size()));
      metadata.dropped
          << (icc ? QStringLiteral("colour profile (not a valid ICC profile)")
                  : QStringLiteral("EXIF (%1)").arg(QString::fromUtf8(failure.what())));
      ReadBlocks(*image, encoded, metadata);
    }
  } catch (const Exiv2::AnyError& failure) {
    // A format the library does not know holds nothing it could carry; anything else is a
    // damaged metadata block of a known format.
    if (failure.code() != Exiv2::kerFileContainsUnknownImageType &&
        failure.code() != Exiv2::kerMemoryContainsUnknownImageType &&
        failure.code() != Exiv2::kerDataSourceOpenFailed) {
      metadata.dropped << QStringLiteral("metadata (%1)").arg(QString::fromUtf8(failure.what()));
    }
  } catch (const std::exception& failure) {
    metadata.dropped << QStringLiteral("metadata (%1)").arg(QString::fromUtf8(failure.what()));
  }
  // The library's own words for what it skipped, unless a block is named already.
  if (metadata.dropped.isEmpty()) {
    for (const QString& warning : warnings) {
      metadata.dropped << QStringLiteral("unreadable metadata (%1)").arg(warning);
    }
  }
  ReadResolutionAndSegments(encoded, metadata);
  metadata.dropped.removeDuplicates();
  return metadata;
}

ImageMetadata AsStoredMetadata(const ImageMetadata& metadata) {
  ImageMetadata stored = metadata;
  if (stored.blocks && stored.blocks->turned_upright) {
    auto blocks = std::make_shared<ImageMetadata::Blocks>(*stored.blocks);
    blocks->turned_upright = false;
    stored.blocks = std::move(blocks);
  }
  return stored;
}

Result<void> EmbedImageMetadata(QByteArray& encoded, const ImageMetadata& metadata,
                                const QByteArray& icc, const QSize& size,
                                const MetadataChoice& choice) {
  const bool carry_blocks = metadata.blocks && !choice.strip_metadata;
  const bool stamp = !choice.stamp.list_digest.isEmpty() && !choice.strip_metadata;
  const bool has_resolution =
      metadata.resolution && metadata.resolution->unit != ResolutionUnit::kNone;
  // WebP keeps a resolution in its EXIF only.
  const bool webp_resolution = has_resolution && IsWebp(encoded);
  if (!carry_blocks && icc.isEmpty() && !webp_resolution && !stamp) return {};
  PrepareLibraryOnce();
  QStringList warnings;
  try {
    const WarningScope scope(warnings);
    Exiv2::Image::AutoPtr target =
        Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(encoded.constData()),
                                  static_cast<long>(encoded.size()));
    const std::lock_guard packets(XmpPacketMutex());
    // What the encoder wrote itself stays.
    target->readMetadata();
    if (!icc.isEmpty()) {
      Exiv2::DataBuf profile(reinterpret_cast<const Exiv2::byte*>(icc.constData()),
                             static_cast<long>(icc.size()));
      target->setIccProfile(profile, false);
    }
    Exiv2::ExifData exif;
    if (carry_blocks) exif = OutputExif(*metadata.blocks, size, choice.strip_gps);
    if (webp_resolution) AddExifResolution(exif, *metadata.resolution);
    if (carry_blocks || webp_resolution) target->setExifData(exif);
    if (carry_blocks) {
      const ImageMetadata::Blocks& blocks = *metadata.blocks;
      Exiv2::XmpData xmp = OutputXmp(blocks, size, choice.strip_gps);
      // WebP has no place for IPTC: its values travel in the XMP.
      const bool holds_iptc = target->mimeType() != "image/webp";
      if (!holds_iptc && !blocks.iptc.empty()) AddIptcAsXmp(blocks.iptc, xmp);
      target->setXmpData(xmp);
      target->writeXmpFromPacket(false);
      if (holds_iptc && !blocks.iptc.empty()) target->setIptcData(blocks.iptc);
    }
    if (stamp) {
      target->xmpData()[kStampTool] = choice.stamp.tool.toStdString();
      target->xmpData()[kStampDigest] = choice.stamp.list_digest.toStdString();
      target->writeXmpFromPacket(false);
    }
    target->writeMetadata();
    // The library writes the image without its XMP when it cannot encode the packet; the stamp
    // record would be lost without a word.
    for (const QString& warning : warnings) {
      if (warning.contains(QLatin1String("XMP"))) {
        return Failure{FailureKind::kNotEncoded, 0,
                       QStringLiteral("the XMP metadata cannot be written (%1)").arg(warning)};
      }
    }
    encoded = ReadAll(target->io());
    return {};
  } catch (const std::bad_alloc& failure) {
    return Failure{FailureKind::kOutOfMemory, ENOMEM, QString::fromUtf8(failure.what())};
  } catch (const std::exception& failure) {
    return Failure{FailureKind::kNotEncoded, 0, QString::fromUtf8(failure.what())};
  }
}

namespace {

const Exiv2::Exifdatum* FindExif(const ImageMetadata& metadata, const char* key) {
  if (!metadata.blocks) return nullptr;
  try {
    const auto found = metadata.blocks->exif.findKey(Exiv2::ExifKey(key));
    return found == metadata.blocks->exif.end() ? nullptr : &*found;
  } catch (const std::exception&) {
    return nullptr;  // a key the library does not know
  }
}

}  // namespace

QString StampedListDigest(const ImageMetadata& metadata) {
  if (!metadata.blocks) return {};
  const Exiv2::XmpData& xmp = metadata.blocks->xmp;
  const auto found = xmp.findKey(Exiv2::XmpKey(kStampDigest));
  return found == xmp.end() ? QString() : QString::fromStdString(found->toString());
}

QString ExifText(const ImageMetadata& metadata, const char* key) {
  const Exiv2::Exifdatum* datum = FindExif(metadata, key);
  if (!datum) return {};
  // Text fields may be padded with NULs or spaces.
  QString text = QString::fromStdString(datum->toString());
  text.remove(QChar(0));
  return text.trimmed();
}

std::optional<double> ExifNumber(const ImageMetadata& metadata, const char* key) {
  const Exiv2::Exifdatum* datum = FindExif(metadata, key);
  if (!datum || datum->count() == 0) return std::nullopt;
  if (datum->typeId() == Exiv2::unsignedRational || datum->typeId() == Exiv2::signedRational) {
    const Exiv2::Rational value = datum->toRational(0);
    if (value.second == 0) return std::nullopt;
    return static_cast<double>(value.first) / value.second;
  }
  const double value = static_cast<double>(datum->toFloat(0));
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}
