// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/heif_reader.h"

#include <libheif/heif.h>

#include <QColorSpace>
#include <QLibrary>
#include <cstring>
#include <memory>

namespace {

// libheif, loaded on first use: linked, it would load its codecs' libraries (x265, libde265,
// dav1d, libaom) and run their start-up code in every run of the program, HEIF input or not.
struct HeifLibrary {
  // True only when every pointer below was resolved; DecodeHeif and HeifCodecMissing test it
  // before they call through any of them.
  bool loaded = false;
  // Each type is taken from the header's own declaration, so a pointer has the signature the
  // compiler checks calls against, while decltype alone makes no link-time reference to the
  // function.
  decltype(&heif_context_alloc) context_alloc = nullptr;
  decltype(&heif_context_free) context_free = nullptr;
  decltype(&heif_context_set_maximum_image_size_limit) set_maximum_image_size_limit = nullptr;
  decltype(&heif_context_read_from_memory_without_copy) read_from_memory_without_copy = nullptr;
  decltype(&heif_context_get_primary_image_handle) get_primary_image_handle = nullptr;
  decltype(&heif_image_handle_release) handle_release = nullptr;
  decltype(&heif_image_handle_get_width) handle_get_width = nullptr;
  decltype(&heif_image_handle_get_height) handle_get_height = nullptr;
  decltype(&heif_image_handle_has_alpha_channel) handle_has_alpha_channel = nullptr;
  decltype(&heif_image_handle_get_raw_color_profile_size) raw_color_profile_size = nullptr;
  decltype(&heif_image_handle_get_raw_color_profile) raw_color_profile = nullptr;
  decltype(&heif_image_handle_get_nclx_color_profile) nclx_color_profile = nullptr;
  decltype(&heif_nclx_color_profile_free) nclx_color_profile_free = nullptr;
  decltype(&heif_decode_image) decode_image = nullptr;
  decltype(&heif_image_release) image_release = nullptr;
  decltype(&heif_image_get_plane_readonly) image_get_plane_readonly = nullptr;
  decltype(&heif_image_get_width) image_get_width = nullptr;
  decltype(&heif_image_get_height) image_get_height = nullptr;
  decltype(&heif_have_decoder_for_format) have_decoder_for_format = nullptr;
};

// The type to cast to is deduced from the field passed in, so a symbol's address takes that
// field's signature. False for a missing symbol, which ends the chain in LoadHeifLibrary.
template <typename Function>
bool Resolve(QLibrary& library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(library.resolve(name));
  return function != nullptr;
}

HeifLibrary LoadHeifLibrary() {
  HeifLibrary heif;
  // The top byte of the version number is the major version: 1.17.6 is 0x01110600, which gives 1.
  // Asking for that major keeps out a library whose interface may differ from the header's.
  QLibrary library(QStringLiteral("heif"), LIBHEIF_NUMERIC_VERSION >> 24);
  if (!library.load()) return heif;  // stays loaded for the rest of the program
  // The chain stops at the first missing name and leaves the later pointers null, so a library
  // that lacks a single function counts as not loaded at all.
  heif.loaded =
      Resolve(library, "heif_context_alloc", heif.context_alloc) &&
      Resolve(library, "heif_context_free", heif.context_free) &&
      Resolve(library, "heif_context_set_maximum_image_size_limit",
              heif.set_maximum_image_size_limit) &&
      Resolve(library, "heif_context_read_from_memory_without_copy",
              heif.read_from_memory_without_copy) &&
      Resolve(library, "heif_context_get_primary_image_handle", heif.get_primary_image_handle) &&
      Resolve(library, "heif_image_handle_release", heif.handle_release) &&
      Resolve(library, "heif_image_handle_get_width", heif.handle_get_width) &&
      Resolve(library, "heif_image_handle_get_height", heif.handle_get_height) &&
      Resolve(library, "heif_image_handle_has_alpha_channel", heif.handle_has_alpha_channel) &&
      Resolve(library, "heif_image_handle_get_raw_color_profile_size",
              heif.raw_color_profile_size) &&
      Resolve(library, "heif_image_handle_get_raw_color_profile", heif.raw_color_profile) &&
      Resolve(library, "heif_image_handle_get_nclx_color_profile", heif.nclx_color_profile) &&
      Resolve(library, "heif_nclx_color_profile_free", heif.nclx_color_profile_free) &&
      Resolve(library, "heif_decode_image", heif.decode_image) &&
      Resolve(library, "heif_image_release", heif.image_release) &&
      Resolve(library, "heif_image_get_plane_readonly", heif.image_get_plane_readonly) &&
      Resolve(library, "heif_image_get_width", heif.image_get_width) &&
      Resolve(library, "heif_image_get_height", heif.image_get_height) &&
      Resolve(library, "heif_have_decoder_for_format", heif.have_decoder_for_format);
  return heif;
}

// Loaded once for the whole program, on whichever thread first needs it.
const HeifLibrary& Heif() {
  // Initialisation of a local static runs once even when threads race here, and a failed load is
  // kept too: it is not tried again.
  static const HeifLibrary heif = LoadHeifLibrary();
  return heif;
}

// One deleter for the four libheif types, the overload chosen by the pointer's type. unique_ptr
// calls it for non-null pointers only, and those come from a library that did load.
struct HeifFree {
  void operator()(heif_context* context) const { Heif().context_free(context); }
  void operator()(heif_image_handle* handle) const { Heif().handle_release(handle); }
  void operator()(heif_image* image) const { Heif().image_release(image); }
  void operator()(heif_color_profile_nclx* nclx) const { Heif().nclx_color_profile_free(nclx); }
};
template <typename T>
using HeifPtr = std::unique_ptr<T, HeifFree>;

// The largest width or height libheif accepts; a bomb declares more.
constexpr int kMaxSide = 1 << 16;

// The major brand: bytes 4 to 7 must be "ftyp", and the four after them are returned. Shorter or
// other data gives an empty array, which equals none of the brands compared with it.
QByteArray Brand(const QByteArray& head) {
  return head.size() >= 12 && head.mid(4, 4) == "ftyp" ? head.mid(8, 4) : QByteArray();
}

bool IsAvifBrand(const QByteArray& brand) { return brand == "avif" || brand == "avis"; }

// An ICC profile that can be read decides the result, whatever Qt makes of it; the nclx values are
// asked for only when there is none or reading it fails. An invalid colour space means that
// nothing more exact than sRGB is known.
QColorSpace ColourSpaceOf(const heif_image_handle* handle) {
  const HeifLibrary& heif = Heif();
  const size_t icc_size = heif.raw_color_profile_size(handle);
  if (icc_size > 0) {
    QByteArray icc(static_cast<qsizetype>(icc_size), Qt::Uninitialized);
    if (heif.raw_color_profile(handle, icc.data()).code == heif_error_Ok) {
      return QColorSpace::fromIccProfile(icc);
    }
  }
  heif_color_profile_nclx* raw_nclx = nullptr;
  if (heif.nclx_color_profile(handle, &raw_nclx).code != heif_error_Ok) return {};
  // Owned from here on, so that both returns below free it.
  const HeifPtr<heif_color_profile_nclx> nclx(raw_nclx);
  // Phones write Display P3 with the sRGB curve; other primaries count as sRGB.
  if (nclx->color_primaries == heif_color_primaries_SMPTE_EG_432_1) {
    return QColorSpace(QColorSpace::Primaries::DciP3D65, QColorSpace::TransferFunction::SRgb);
  }
  return {};
}

}  // namespace

// Twelve bytes are enough for the answer, as only the major brand is looked at, not the list of
// compatible ones.
bool IsHeif(const QByteArray& head) {
  const QByteArray brand = Brand(head);
  return brand == "heic" || brand == "heix" || brand == "heim" || brand == "heis" ||
         brand == "mif1" || brand == "msf1" || IsAvifBrand(brand);
}

// Each raw pointer goes into a HeifPtr as soon as its call has succeeded, so every early return
// frees what exists by then, in reverse order: image, handle, context.
QImage DecodeHeif(const QByteArray& bytes, qint64 max_pixels) {
  const HeifLibrary& heif = Heif();
  if (!IsHeif(bytes) || !heif.loaded) return {};
  const HeifPtr<heif_context> context(heif.context_alloc());
  if (!context) return {};
  // Set before the read, so that the limit already holds while the file is parsed.
  heif.set_maximum_image_size_limit(context.get(), kMaxSide);
  // The context refers to the caller's bytes instead of copying them; they outlive it, since it is
  // freed when this function returns.
  if (heif.read_from_memory_without_copy(context.get(), bytes.constData(),
                                         static_cast<size_t>(bytes.size()), nullptr)
          .code != heif_error_Ok) {
    return {};
  }
  heif_image_handle* raw_handle = nullptr;
  if (heif.get_primary_image_handle(context.get(), &raw_handle).code != heif_error_Ok) {
    return {};
  }
  const HeifPtr<heif_image_handle> handle(raw_handle);
  // Held in 64 bits because 65536 x 65536 overflows an int. With a limit of 1 << 27, 16384 x 8192
  // just passes and 16384 x 8193 is refused.
  const qint64 width = heif.handle_get_width(handle.get());
  const qint64 height = heif.handle_get_height(handle.get());
  if (width <= 0 || height <= 0 || width * height > max_pixels) return {};

  // The chroma asked for, the QImage format and the bytes per pixel all follow from this flag and
  // must agree, or the row copy would misread the plane.
  const bool alpha = heif.handle_has_alpha_channel(handle.get()) != 0;
  heif_image* raw_image = nullptr;
  // Interleaved RGB puts all channels into one plane, whatever the file stores. Null options keep
  // libheif's defaults, which apply the file's rotation and mirroring.
  if (heif.decode_image(handle.get(), &raw_image, heif_colorspace_RGB,
                        alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr)
          .code != heif_error_Ok) {
    return {};
  }
  const HeifPtr<heif_image> decoded(raw_image);
  int stride = 0;
  const uint8_t* plane =
      heif.image_get_plane_readonly(decoded.get(), heif_channel_interleaved, &stride);
  // The decoded size is the turned one.
  const int out_width = heif.image_get_width(decoded.get(), heif_channel_interleaved);
  const int out_height = heif.image_get_height(decoded.get(), heif_channel_interleaved);
  if (!plane || out_width <= 0 || out_height <= 0) return {};
  QImage image(out_width, out_height, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  // Null when the pixels could not be allocated.
  if (image.isNull()) return {};
  const size_t row_bytes = static_cast<size_t>(out_width) * (alpha ? 4 : 3);
  // Rows are copied singly because the two strides can differ: QImage pads a row to 4 bytes, so 5
  // RGB pixels fill 15 bytes of a 16-byte line. The offset is computed in 64 bits, as y * stride
  // may exceed an int.
  for (int y = 0; y < out_height; ++y) {
    std::memcpy(image.scanLine(y), plane + static_cast<qsizetype>(y) * stride, row_bytes);
  }
  // Only labels the pixels with their colour space; their values stay as decoded.
  image.setColorSpace(ColourSpaceOf(handle.get()));
  return image;
}

// Any brand but the AVIF ones is answered for HEVC, even data that is no HEIF file, so the answer
// has meaning only where IsHeif holds.
QString HeifCodecMissing(const QByteArray& head) {
  const bool avif = IsAvifBrand(Brand(head));
  const heif_compression_format codec = avif ? heif_compression_AV1 : heif_compression_HEVC;
  const HeifLibrary& heif = Heif();
  if (!heif.loaded) return QStringLiteral("a HEIF image, and libheif cannot be loaded here");
  if (heif.have_decoder_for_format(codec)) return {};
  return avif ? QStringLiteral("an AVIF image, and libheif has no AV1 decoder here")
              : QStringLiteral("a HEIC image, and libheif has no HEVC decoder here");
}
