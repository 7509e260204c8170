#include "tests/svg/SvgTestSupport.h"

#include "svg/DocumentLoader.h"
#include "svg/GraphicsTreeBuilder.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace tavu::svg::test {

GraphicsNode* Built::node(const QString& id) const {
  GraphicsNode* found = context->graphicsNode(context->elementById(id));
  EXPECT_NE(found, nullptr) << "no node for #" << id.toStdString();
  return found;
}

Built build(const QByteArray& svg, const QString& path) {
  Built built;
  built.agent = std::make_shared<RecordingUserAgent>();
  const auto loaded = DocumentLoader::parse(svg, QUrl::fromLocalFile(path));
  EXPECT_TRUE(loaded.ok()) << loaded.error.toStdString();
  if (!loaded.ok()) return built;
  built.context = std::make_shared<BridgeContext>(loaded.document, loaded.url, built.agent);
  GraphicsTreeBuilder builder(*built.context);
  built.tree = builder.build();
  return built;
}

QImage render(const RootGraphicsNode& tree, const QSize& size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  tree.paint(painter);
  return image;
}

QByteArray svgDocument(const QByteArray& content) {
  return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
         "width='100' height='100' viewBox='0 0 100 100'>" +
         content + "</svg>";
}

}  // namespace tavu::svg::test
