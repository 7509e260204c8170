// svgrender in.svg out.png [--width W] [--height H]
// Renders a drawing through the SVG toolkit layer, for comparing it with
// other renderers. Without a size the document's own is used.
#include "PngWriter.h"
#include "svg/BridgeContext.h"
#include "svg/DocumentLoader.h"
#include "svg/GraphicsTreeBuilder.h"
#include "svg/RootGraphicsNode.h"
#include "svg/UserAgent.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>

namespace {

// Reports the document's own complaints on standard error.
class RenderUserAgent : public tavu::svg::UserAgent {
public:
  void displayError(const QString& message) override {
    std::fprintf(stderr, "svgrender: %s\n", qPrintable(message));
  }
  QString getLanguages() const override { return QStringLiteral("en"); }
};

int usage() {
  std::fprintf(stderr, "usage: svgrender in.svg out.png [--width W] [--height H]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  QStringList arguments = application.arguments().mid(1);
  int width = 0, height = 0;
  QStringList files;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    if ((a == u"--width" || a == u"-w") && i + 1 < arguments.size()) width = arguments[++i].toInt();
    else if ((a == u"--height" || a == u"-h") && i + 1 < arguments.size()) height = arguments[++i].toInt();
    else if (a.startsWith(u'-')) return usage();
    else files.append(a);
  }
  if (files.size() != 2 || width < 0 || height < 0 || width > 20000 || height > 20000) return usage();

  const auto loaded = tavu::svg::DocumentLoader::loadFile(files[0]);
  if (!loaded.ok()) {
    std::fprintf(stderr, "svgrender: %s: %s\n", qPrintable(files[0]), qPrintable(loaded.error));
    return 1;
  }
  tavu::svg::BridgeContext context(loaded.document, loaded.url, std::make_shared<RenderUserAgent>());
  // The image stands for the window the drawing is shown in.
  if (width > 0 && height > 0) context.setViewportSize(QSizeF(width, height));
  tavu::svg::GraphicsTreeBuilder builder(context);
  const auto tree = builder.build();
  const QSizeF size = builder.documentSize();
  if (width == 0) width = height > 0 && size.height() > 0 ? int(std::lround(height * size.width() / size.height()))
                                                           : int(std::ceil(size.width()));
  if (height == 0) height = size.width() > 0 ? int(std::lround(width * size.height() / size.width()))
                                             : int(std::ceil(size.height()));
  if (width <= 0 || height <= 0 || width > 20000 || height > 20000) {
    std::fprintf(stderr, "svgrender: %s: no usable size\n", qPrintable(files[0]));
    return 1;
  }
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (!size.isEmpty()) painter.scale(width / size.width(), height / size.height());
    tree->paint(painter);
  }
  QString error;
  if (!tavu::svgrender::writeFastPng(image, files[1], &error)) {
    std::fprintf(stderr, "svgrender: cannot write %s: %s\n", qPrintable(files[1]), qPrintable(error));
    return 1;
  }
  return 0;
}
