#pragma once

#include "svg/BridgeContext.h"
#include "svg/RootGraphicsNode.h"
#include "svg/UserAgent.h"

#include <QByteArray>
#include <QImage>
#include <QStringList>
#include <memory>

namespace tavu::svg::test {

// A user agent that keeps what the document reports.
class RecordingUserAgent : public UserAgent {
public:
  void displayError(const QString& message) override { errors.append(message); }
  void openLink(const QString& uri, bool) override { links.append(uri); }
  QString getLanguages() const override { return QStringLiteral("en"); }
  QStringList errors;
  QStringList links;
};

struct Built {
  std::shared_ptr<RecordingUserAgent> agent;
  std::shared_ptr<BridgeContext> context;
  std::unique_ptr<RootGraphicsNode> tree;

  CanvasGraphicsNode* canvas() const { return tree->canvasNode(); }
  // The node of the element with the id; fails the test when none.
  GraphicsNode* node(const QString& id) const;
};

// Parses and builds a document given as text, as if it were the file url.
Built build(const QByteArray& svg, const QString& path = QStringLiteral("/nonexistent/drawing.svg"));
// Paints a tree on white at the document's own scale.
QImage render(const RootGraphicsNode& tree, const QSize& size);
// Wraps content in an svg root of 100 x 100 user units.
QByteArray svgDocument(const QByteArray& content);

}  // namespace tavu::svg::test
