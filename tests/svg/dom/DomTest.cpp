// The document model: a tree in one arena per document behind value handles.
#include "svg/Dom.h"
#include "svg/SvgNames.h"
#include "tests/support/DomMarkup.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>
#include <set>

namespace tavu::svg {
namespace {

using tavu::test::markupOf;
using tavu::test::parsedDocument;

DomElement svgElement(DomDocument& document, const QString& name) {
  return document.createElementNS(SVG_NAMESPACE, name);
}

// <svg><g id="a"><rect id="r"/>text<circle id="c"/></g><!--note--><text id="t">x<![CDATA[y]]><tspan>z</tspan></text></svg>
class DomTest : public testing::Test {
protected:
  DomTest() {
    root = svgElement(document, "svg");
    document.appendChild(root);
    group = append(root, "g", "a");
    rect = append(group, "rect", "r");
    group.appendChild(document.createTextNode("text"));
    circle = append(group, "circle", "c");
    root.appendChild(document.createComment("note"));
    text = append(root, "text", "t");
    text.appendChild(document.createTextNode("x"));
    text.appendChild(document.createCDATASection("y"));
    append(text, "tspan", QString()).appendChild(document.createTextNode("z"));
  }
  DomElement append(DomElement parent, const QString& name, const QString& id) {
    DomElement e = svgElement(document, name);
    if (!id.isEmpty()) e.setAttribute("id", id);
    return parent.appendChild(e).toElement();
  }

  DomDocument document;
  DomElement root, group, rect, circle, text;
};

TEST_F(DomTest, BuildsTheTreeItWasGiven) {
  EXPECT_EQ(markupOf(document), "<svg><g id=\"a\"><rect id=\"r\"/>text<circle id=\"c\"/></g><!--note-->"
                                "<text id=\"t\">x<![CDATA[y]]><tspan>z</tspan></text></svg>");
  EXPECT_EQ(document.documentElement(), root);
  EXPECT_TRUE(DomDocument().documentElement().isNull());
}

TEST_F(DomTest, TheLoaderBuildsTheSameModel) {
  const QByteArray svg = "<!DOCTYPE svg [<!ENTITY who 'Ann &amp; Bo'>]>"
                         "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'>"
                         "<text xml:space='preserve' x='1'> &who; <tspan xlink:href='#p'>&lt;b&gt;</tspan> "
                         "<![CDATA[<c>]]><!--n--></text></svg>";
  const DomDocument parsed = parsedDocument(svg);
  EXPECT_EQ(markupOf(parsed), "<svg><text xml:space=\"preserve\" x=\"1\"> Ann &amp; Bo <tspan xlink:href=\"#p\">"
                              "&lt;b&gt;</tspan> <![CDATA[<c>]]><!--n--></text></svg>");
  const DomElement t = parsed.documentElement().firstChildElement();
  EXPECT_EQ(t.attributeNS(XML_NAMESPACE, "space"), "preserve");
  EXPECT_EQ(t.firstChildElement().attributeNS(XLINK_NAMESPACE, "href"), "#p");
  EXPECT_EQ(t.namespaceURI(), SVG_NAMESPACE);
  EXPECT_EQ(t.text(), " Ann & Bo <b> <c>");
}

TEST_F(DomTest, EachKindOfNodeSaysWhatItIs) {
  const DomNode textNode = group.firstChild().nextSibling();
  const DomNode comment = group.nextSibling();
  const DomNode cdata = text.firstChild().nextSibling();
  const DomNode attribute = rect.attributes().item(0);
  const struct {
    DomNode node;
    DomNode::NodeType type;
    QString name, value;
    bool element, text, cdata, comment, characterData;
  } cases[] = {
      {document, DomNode::DocumentNode, "#document", QString(), false, false, false, false, false},
      {rect, DomNode::ElementNode, "rect", QString(), true, false, false, false, false},
      {textNode, DomNode::TextNode, "#text", "text", false, true, false, false, true},
      {cdata, DomNode::CDATASectionNode, "#cdata-section", "y", false, true, true, false, true},
      {comment, DomNode::CommentNode, "#comment", "note", false, false, false, true, true},
      {attribute, DomNode::AttributeNode, "id", "r", false, false, false, false, false},
      {DomNode(), DomNode::BaseNode, QString(), QString(), false, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    EXPECT_EQ(c.node.nodeType(), c.type);
    EXPECT_EQ(c.node.nodeName(), c.name);
    EXPECT_EQ(c.node.nodeValue(), c.value);
    EXPECT_EQ(c.node.nodeValue().isNull(), c.value.isNull());
    EXPECT_EQ(c.node.isElement(), c.element);
    EXPECT_EQ(c.node.isText(), c.text);
    EXPECT_EQ(c.node.isCDATASection(), c.cdata);
    EXPECT_EQ(c.node.isComment(), c.comment);
    EXPECT_EQ(c.node.isCharacterData(), c.characterData);
    EXPECT_EQ(c.node.toElement().isNull(), !c.element);
    EXPECT_EQ(c.node.toAttr().isNull(), c.type != DomNode::AttributeNode);
  }
}

TEST_F(DomTest, NavigatesEveryWay) {
  EXPECT_EQ(rect.parentNode(), group);
  EXPECT_EQ(group.parentNode(), root);
  EXPECT_EQ(root.parentNode(), document);
  EXPECT_TRUE(document.parentNode().isNull());
  EXPECT_EQ(group.firstChild(), rect);
  EXPECT_EQ(rect.nextSibling().nodeValue(), "text");
  EXPECT_EQ(rect.nextSibling().nextSibling(), circle);
  EXPECT_TRUE(circle.nextSibling().isNull());
  EXPECT_EQ(rect.nextSiblingElement(), circle);
  EXPECT_EQ(circle.previousSiblingElement(), rect);
  EXPECT_TRUE(rect.previousSiblingElement().isNull());
  EXPECT_EQ(group.nextSiblingElement(), text);
  EXPECT_EQ(root.firstChildElement(), group);
  EXPECT_EQ(root.lastChildElement(), text);
  EXPECT_EQ(root.firstChildElement("text"), text);
  EXPECT_EQ(root.lastChildElement("g"), group);
  EXPECT_TRUE(root.firstChildElement("rect").isNull());
  EXPECT_EQ(group.childNodes().count(), 3);
  EXPECT_EQ(group.childNodes().item(2), circle);
  EXPECT_TRUE(group.childNodes().item(3).isNull());
  EXPECT_TRUE(group.childNodes().item(-1).isNull());
  EXPECT_EQ(circle.ownerDocument(), document);
  EXPECT_EQ(circle.tagName(), "circle");
  EXPECT_EQ(circle.localName(), "circle");
  EXPECT_EQ(circle.namespaceURI(), SVG_NAMESPACE);
  EXPECT_EQ(text.text(), "xyz");
}

TEST_F(DomTest, ListsElementsOfANameInDocumentOrder) {
  append(rect, "circle", "inner");
  const DomNodeList circles = document.elementsByTagNameNS(SVG_NAMESPACE, "circle");
  ASSERT_EQ(circles.count(), 2);
  EXPECT_EQ(circles.item(0).toElement().attribute("id"), "inner");
  EXPECT_EQ(circles.item(1), circle);
  EXPECT_EQ(document.elementsByTagNameNS("urn:other", "circle").size(), 0);
}

TEST_F(DomTest, AttributesAreSetReplacedAndRemovedInTheirOrder) {
  rect.setAttribute("x", "1");
  rect.setAttribute("y", "");
  rect.setAttributeNS(XLINK_NAMESPACE, "xlink:href", "#a");
  rect.setAttribute("x", "2");
  EXPECT_EQ(markupOf(rect), "<rect id=\"r\" x=\"2\" y=\"\" xlink:href=\"#a\"/>");
  EXPECT_EQ(rect.attribute("y"), "");
  EXPECT_FALSE(rect.attribute("y").isNull());
  EXPECT_TRUE(rect.attribute("z").isNull());
  EXPECT_EQ(rect.attribute("z", "none"), "none");
  EXPECT_TRUE(rect.hasAttribute("xlink:href"));
  EXPECT_FALSE(rect.hasAttribute("href"));
  EXPECT_EQ(rect.attributeNS(XLINK_NAMESPACE, "href"), "#a");
  EXPECT_EQ(rect.attributeNS(XLINK_NAMESPACE, "x", "none"), "none");
  // The same namespace and local name under another prefix is the same attribute.
  rect.setAttributeNS(XLINK_NAMESPACE, "xl:href", "#b");
  EXPECT_EQ(markupOf(rect), "<rect id=\"r\" x=\"2\" y=\"\" xl:href=\"#b\"/>");
  rect.removeAttribute("y");
  rect.removeAttribute("missing");
  EXPECT_EQ(markupOf(rect), "<rect id=\"r\" x=\"2\" xl:href=\"#b\"/>");
  const DomAttr href = rect.attributes().item(2).toAttr();
  EXPECT_EQ(href.name(), "xl:href");
  EXPECT_EQ(href.localName(), "href");
  EXPECT_EQ(href.namespaceURI(), XLINK_NAMESPACE);
  EXPECT_EQ(href.value(), "#b");
  EXPECT_EQ(rect.attributeNode("x").value(), "2");
  EXPECT_TRUE(rect.attributeNode("y").isNull());
  EXPECT_TRUE(rect.attributes().item(3).isNull());
}

TEST_F(DomTest, AnEarlierElementTakesNewAttributesWithoutDisturbingLaterOnes) {
  for (int i = 0; i < 50; ++i) {
    rect.setAttribute(QStringLiteral("r%1").arg(i), QString::number(i));
    circle.setAttribute(QStringLiteral("c%1").arg(i), QString::number(-i));
  }
  ASSERT_EQ(rect.attributes().count(), 51);
  ASSERT_EQ(circle.attributes().count(), 51);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(rect.attribute(QStringLiteral("r%1").arg(i)), QString::number(i));
    EXPECT_EQ(circle.attribute(QStringLiteral("c%1").arg(i)), QString::number(-i));
  }
  EXPECT_EQ(rect.attribute("id"), "r");
  EXPECT_EQ(circle.attribute("id"), "c");
}

TEST_F(DomTest, TextIsEditedInPlaceAndNodesMove) {
  DomNode x = text.firstChild();
  x.setNodeValue("new");
  EXPECT_EQ(text.text(), "newyz");
  rect.attributeNode("id").setNodeValue("square");
  EXPECT_EQ(rect.attribute("id"), "square");
  root.setNodeValue("ignored");
  EXPECT_TRUE(root.nodeValue().isNull());
  // Appending a node that has a parent moves it.
  EXPECT_EQ(text.appendChild(circle), circle);
  EXPECT_EQ(markupOf(group), "<g id=\"a\"><rect id=\"square\"/>text</g>");
  EXPECT_EQ(circle.parentNode(), text);
  EXPECT_EQ(text.removeChild(x), x);
  EXPECT_TRUE(x.parentNode().isNull());
  EXPECT_TRUE(text.removeChild(x).isNull());
  EXPECT_EQ(markupOf(text), "<text id=\"t\"><![CDATA[y]]><tspan>z</tspan><circle id=\"c\"/></text>");
  // A removed node is still whole and can go back.
  EXPECT_EQ(x.nodeValue(), "new");
  EXPECT_EQ(group.appendChild(x), x);
  EXPECT_EQ(markupOf(group), "<g id=\"a\"><rect id=\"square\"/>textnew</g>");
}

TEST_F(DomTest, RefusesAppendsThatWouldBreakTheTree) {
  const QString before = markupOf(document);
  DomDocument other;
  const struct {
    DomNode parent, child;
  } cases[] = {
      {group, group},           {rect, root},          {rect, document},
      {text.firstChild(), rect}, {group, other.createTextNode("o")}, {DomNode(), rect},
      {group, DomNode()},       {group, rect.attributes().item(0)},
  };
  for (auto c : cases) EXPECT_TRUE(c.parent.appendChild(c.child).isNull()) << markupOf(c.parent).toStdString();
  EXPECT_TRUE(group.removeChild(circle.attributes().item(0)).isNull());
  EXPECT_TRUE(root.removeChild(rect).isNull());
  EXPECT_EQ(markupOf(document), before);
}

TEST_F(DomTest, EveryHandleOfANodeHasOneIdentity) {
  std::set<const void*> identities;
  for (const DomNode& n : {DomNode(document), DomNode(root), DomNode(group), DomNode(rect), DomNode(circle),
                           DomNode(text), group.nextSibling()})
    identities.insert(n.identity());
  EXPECT_EQ(identities.size(), 7u);
  EXPECT_EQ(root.firstChildElement().firstChild().identity(), rect.identity());
  EXPECT_EQ(document.elementsByTagNameNS(SVG_NAMESPACE, "rect").item(0).identity(), rect.identity());
  DomDocument other;
  EXPECT_NE(svgElement(other, "rect").identity(), svgElement(other, "rect").identity());
  EXPECT_EQ(DomNode().identity(), nullptr);
}

TEST_F(DomTest, HandlesCompareByTheNodeTheyName) {
  EXPECT_EQ(DomNode(rect), group.firstChild());
  EXPECT_NE(DomNode(rect), DomNode(circle));
  EXPECT_NE(DomNode(rect), DomNode());
  EXPECT_EQ(DomElement(), DomNode());
  DomDocument other;
  EXPECT_NE(other, document);
  const DomDocument copy = document;
  EXPECT_EQ(copy, document);
  EXPECT_EQ(copy.documentElement(), root);
}

TEST(DomHandles, OutliveTheDocumentObjectAndKeepItsStorage) {
  DomElement kept;
  {
    auto document = std::make_unique<DomDocument>(parsedDocument(
        "<svg xmlns='http://www.w3.org/2000/svg'><g><rect id='r' width='5'/>words</g></svg>"));
    kept = document->documentElement().firstChildElement().firstChildElement();
  }
  EXPECT_EQ(kept.attribute("width"), "5");
  EXPECT_EQ(kept.nextSibling().nodeValue(), "words");
  kept.setAttribute("width", "6");
  DomDocument owner = kept.ownerDocument();
  EXPECT_EQ(markupOf(owner), "<svg><g><rect id=\"r\" width=\"6\"/>words</g></svg>");
  kept.parentNode().appendChild(owner.createTextNode(" more"));
  EXPECT_EQ(kept.parentNode().toElement().text(), "words more");
}

TEST(DomHandles, ANullHandleAnswersNothingAndChangesNothing) {
  DomNode node;
  DomElement element;
  const DomAttr attribute;
  EXPECT_TRUE(node.isNull());
  EXPECT_TRUE(element.isNull());
  EXPECT_TRUE(attribute.isNull());
  for (const DomNode& n : {node, DomNode(element), DomNode(attribute)}) {
    EXPECT_TRUE(n.parentNode().isNull());
    EXPECT_TRUE(n.firstChild().isNull());
    EXPECT_TRUE(n.nextSibling().isNull());
    EXPECT_TRUE(n.firstChildElement().isNull());
    EXPECT_TRUE(n.lastChildElement().isNull());
    EXPECT_TRUE(n.nextSiblingElement().isNull());
    EXPECT_TRUE(n.previousSiblingElement().isNull());
    EXPECT_TRUE(n.ownerDocument().isNull());
    EXPECT_TRUE(n.ownerDocument().documentElement().isNull());
    EXPECT_EQ(n.childNodes().count(), 0);
    EXPECT_EQ(n.attributes().count(), 0);
    EXPECT_TRUE(n.attributes().item(0).isNull());
    EXPECT_TRUE(n.localName().isNull());
    EXPECT_TRUE(n.namespaceURI().isNull());
  }
  EXPECT_TRUE(element.tagName().isNull());
  EXPECT_TRUE(element.attribute("id").isNull());
  EXPECT_EQ(element.attribute("id", "none"), "none");
  EXPECT_EQ(element.attributeNS(XLINK_NAMESPACE, "href", "none"), "none");
  EXPECT_FALSE(element.hasAttribute("id"));
  EXPECT_TRUE(element.attributeNode("id").isNull());
  EXPECT_TRUE(element.text().isEmpty());
  element.setAttribute("id", "x");
  element.setAttributeNS(XLINK_NAMESPACE, "xlink:href", "#x");
  element.removeAttribute("id");
  node.setNodeValue("x");
  EXPECT_FALSE(element.hasAttribute("id"));
  EXPECT_TRUE(node.nodeValue().isNull());
  DomDocument nullDocument = node.ownerDocument();
  EXPECT_TRUE(nullDocument.createElementNS(SVG_NAMESPACE, "g").isNull());
  EXPECT_TRUE(nullDocument.createTextNode("t").isNull());
  EXPECT_EQ(nullDocument.elementsByTagNameNS(SVG_NAMESPACE, "g").count(), 0);
  DomDocument document;
  EXPECT_TRUE(node.appendChild(document.createTextNode("t")).isNull());
  EXPECT_TRUE(node.removeChild(document.createTextNode("t")).isNull());
  EXPECT_TRUE(DomNodeList().item(0).isNull());
}

TEST(DomText, LongAndManyValuesKeepEveryCharacter) {
  DomDocument document;
  DomElement root = document.createElementNS(SVG_NAMESPACE, "svg");
  document.appendChild(root);
  const QString huge(300000, u'h');
  root.setAttribute("huge", huge);
  std::vector<DomElement> children;
  for (int i = 0; i < 20000; ++i) {
    children.push_back(root.appendChild(document.createElementNS(SVG_NAMESPACE, "g")).toElement());
    children.back().setAttribute("v", QString(i % 97, QChar(u'a' + i % 26)) + QString::number(i));
    children.back().appendChild(document.createTextNode(QString::fromUtf16(u"\u00e9\U0001F600") + QString::number(i)));
  }
  EXPECT_EQ(root.attribute("huge"), huge);
  for (int i = 0; i < 20000; ++i) {
    ASSERT_EQ(children[size_t(i)].attribute("v"), QString(i % 97, QChar(u'a' + i % 26)) + QString::number(i));
    ASSERT_EQ(children[size_t(i)].text(), QString::fromUtf16(u"\u00e9\U0001F600") + QString::number(i));
  }
}

}  // namespace
}  // namespace tavu::svg
