#include "tests/support/DomMarkup.h"

#include "svg/DocumentLoader.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace tavu::test {

namespace {

QString escaped(QString text) {
  return text.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;")).replace(u'>', QStringLiteral("&gt;")).replace(u'"', QStringLiteral("&quot;"));
}

QString childrenMarkup(const DomNode& node) {
  QString markup;
  for (DomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) markup += markupOf(child);
  return markup;
}

QString elementMarkup(const DomElement& element) {
  QString markup = u'<' + element.nodeName();
  const DomNamedNodeMap attributes = element.attributes();
  for (int i = 0; i < attributes.count(); ++i) {
    const DomAttr attribute = attributes.item(i).toAttr();
    markup += u' ' + attribute.name() + QStringLiteral("=\"") + escaped(attribute.value()) + u'"';
  }
  if (element.firstChild().isNull()) return markup + QStringLiteral("/>");
  return markup + u'>' + childrenMarkup(element) + QStringLiteral("</") + element.nodeName() + u'>';
}

}  // namespace

QString markupOf(const DomNode& node) {
  switch (node.nodeType()) {
    case DomNode::ElementNode: return elementMarkup(node.toElement());
    case DomNode::TextNode: return escaped(node.nodeValue());
    case DomNode::CDATASectionNode: return QStringLiteral("<![CDATA[") + node.nodeValue() + QStringLiteral("]]>");
    case DomNode::CommentNode: return QStringLiteral("<!--") + node.nodeValue() + QStringLiteral("-->");
    case DomNode::DocumentNode: return childrenMarkup(node);
    default: return QString();
  }
}

DomDocument parsedDocument(const QByteArray& svg) {
  const svg::LoadedDocument loaded = svg::DocumentLoader::parse(svg, QUrl::fromLocalFile("/nonexistent/drawing.svg"));
  EXPECT_TRUE(loaded.ok()) << loaded.error.toStdString();
  return loaded.ok() ? *loaded.document : DomDocument();
}

}  // namespace tavu::test
