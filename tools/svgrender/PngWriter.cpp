#include "PngWriter.h"

#include <QSaveFile>
#include <csetjmp>
#include <png.h>

namespace tavu::svgrender {

namespace {

void writeBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* file = static_cast<QSaveFile*>(png_get_io_ptr(png));
  if (file->write(reinterpret_cast<const char*>(data), qint64(length)) != qint64(length)) png_error(png, "write failed");
}

void flushNothing(png_structp) {}

// Level 1 with no row filter: several times faster than Qt's writer, which
// tries every filter on every row.
bool encode(const QImage& rgba, QSaveFile& file) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &file, writeBytes, flushNothing);
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(png, info, png_uint_32(rgba.width()), png_uint_32(rgba.height()), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < rgba.height(); ++y) png_write_row(png, rgba.constScanLine(y));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool writeFastPng(const QImage& image, const QString& path, QString* error) {
  const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || !encode(rgba, file) || !file.commit()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}

}  // namespace tavu::svgrender
