// Writes an image as PNG at a fast compression level: svgrender's output is
// compared and thrown away, never stored, so speed beats size.
#pragma once

#include <QImage>
#include <QString>

namespace tavu::svgrender {

// Writes through a temporary file renamed into place; false (and `error`
// set) when the file cannot be written.
bool writeFastPng(const QImage& image, const QString& path, QString* error);

}  // namespace tavu::svgrender
