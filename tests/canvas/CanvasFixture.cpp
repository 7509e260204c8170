#include "tests/canvas/CanvasFixture.h"

#include "canvas/TraceText.h"
#include "svg/BridgeContext.h"
#include "tests/support/TestFiles.h"
#include "util/L.h"

#include <QTest>

void PrintTo(const QRectF& rect, std::ostream* os) { *os << tavu::traceText(rect).toStdString(); }
void PrintTo(const QPointF& point, std::ostream* os) { *os << tavu::traceText(point).toStdString(); }
void PrintTo(const QTransform& transform, std::ostream* os) { *os << tavu::traceText(transform).toStdString(); }

namespace tavu::test {

CanvasFixture::CanvasFixture()
    : agent(std::make_shared<KestoUserAgent>(status)), canvas(std::make_unique<KestoCanvas>(agent)) {
  canvas->resize(1000, 500);
  canvas->addListener(&events);
}

CanvasFixture::~CanvasFixture() { canvas->removeListener(&events); }

void CanvasFixture::load(const QByteArray& svg, const QString& name) {
  const QString path = folder.filePath(name);
  writeFile(path, svg);
  const qsizetype before = events.events.count("build completed");
  canvas->loadSVGDocument(QUrl::fromLocalFile(path));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return events.events.count("build completed") > before || events.events.endsWith("loading failed") ||
               events.events.endsWith("build failed");
      },
      10000))
      << events.events.join(", ").toStdString();
  ASSERT_EQ(events.events.count("build completed"), before + 1) << events.events.join(", ").toStdString();
}

void CanvasFixture::showAtZoom(double zoom) {
  canvas->setScreenPortMode(0);  // the default screen port (0, 0, 100, 100)
  canvas->setViewPort(0, 0, 100 / zoom, 100 / zoom);
}

DomElement CanvasFixture::element(const QString& id) const {
  return canvas->getBridgeContext()->elementById(id);
}

svg::GraphicsNode* CanvasFixture::node(const QString& id) const {
  svg::GraphicsNode* found = canvas->getGraphicsNode(element(id));
  EXPECT_NE(found, nullptr) << "no node for #" << id.toStdString();
  return found;
}

DomElement elementWithId(const DomDocument& document, const QString& id) {
  for (DomElement e = document.documentElement(); !e.isNull();) {
    if (e.attribute("id") == id) return e;
    // Pre-order: first child, else the next sibling of the nearest ancestor that has one.
    DomElement next = e.firstChildElement();
    for (DomElement up = e; next.isNull() && !up.isNull(); up = up.parentNode().toElement())
      next = up.nextSiblingElement();
    e = next;
  }
  ADD_FAILURE() << "no #" << id.toStdString();
  return DomElement();
}

QByteArray drawing(const QByteArray& content) {
  return "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100' viewBox='0 0 100 100'>" + content +
         "</svg>";
}

void useCatalogue(const QTemporaryDir& folder, const QByteArray& sections) {
  writeFile(folder.filePath("locale/locale_en_US.txt"), "\r\n" + sections);
  L::init(folder.filePath("locale"));
}

}  // namespace tavu::test
