#pragma once

#include "canvas/KestoCanvas.h"
#include "canvas/KestoUserAgent.h"
#include "canvas/StatusDisplay.h"
#include "svg/SVGCanvasListener.h"
#include "tests/support/QStringPrinter.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Readable failures: Qt's values as the trace lines print them.
void PrintTo(const QRectF& rect, std::ostream* os);
void PrintTo(const QPointF& point, std::ostream* os);
void PrintTo(const QTransform& transform, std::ostream* os);

namespace tavu::test {

// Stands in for the main window's status bar.
class RecordingStatus : public StatusDisplay {
 public:
  void showStatus(const QString& text) override { texts.append(text); }
  QStringList texts;
};

// Hears what the canvas tells its listeners, after the canvas's own one.
class CanvasEvents : public svg::SVGCanvasListener {
 public:
  void documentLoadingFailed(const svg::SVGDocumentLoaderEvent&) override { events.append("loading failed"); }
  void gvtBuildStarted(const svg::GVTTreeBuilderEvent&) override { events.append("build started"); }
  void gvtBuildCompleted(const svg::GVTTreeBuilderEvent&) override { events.append("build completed"); }
  void gvtBuildFailed(const svg::GVTTreeBuilderEvent&) override { events.append("build failed"); }
  QStringList events;
};

// A real canvas on the offscreen platform, 1000 x 500 pixels, that loads
// drawings written into a folder of its own.
class CanvasFixture : public testing::Test {
 protected:
  CanvasFixture();
  ~CanvasFixture() override;

  // Writes the drawing and loads it; fails the test unless its tree was
  // built and installed.
  void load(const QByteArray& svg, const QString& name = QStringLiteral("drawing.svg"));
  // Document units shown as zoom pixels from the canvas's top-left corner.
  void showAtZoom(double zoom);
  DomElement element(const QString& id) const;
  svg::GraphicsNode* node(const QString& id) const;

  QTemporaryDir folder;
  RecordingStatus status;
  std::shared_ptr<KestoUserAgent> agent;
  CanvasEvents events;
  std::unique_ptr<KestoCanvas> canvas;
};

// The element with the id, in document order; fails the test when none.
DomElement elementWithId(const DomDocument& document, const QString& id);
// An svg root of 100 x 100 user units around content.
QByteArray drawing(const QByteArray& content);
// Points a text catalogue of the given English entries ("key = value"
// lines per section) at a folder of its own, as the program's current one.
void useCatalogue(const QTemporaryDir& folder, const QByteArray& sections);

}  // namespace tavu::test
