#include "svg/CssStyleSheet.h"
#include "svg/Style.h"

#include "svg/Dom.h"
#include "tests/support/DomMarkup.h"
#include <functional>
#include <gtest/gtest.h>

namespace tavu::svg {
namespace {

// Builds the styles of the chain from the root down to the element with
// the given id, as the tree builder does.
class StyleTest : public testing::Test {
protected:
  void load(const QString& svg, const QString& css = {}) {
    document_ = tavu::test::parsedDocument(svg.toUtf8());
    sheet_ = CssStyleSheet();
    sheet_.add(css);
  }
  const Style& styleOf(const QString& id) {
    styles_.clear();
    QList<DomElement> chain;
    std::function<bool(const DomElement&)> find = [&](const DomElement& e) {
      if (e.attribute(QStringLiteral("id")) == id) return true;
      for (DomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        if (find(c)) return true;
      return false;
    };
    DomElement e = document_.documentElement();
    while (!e.isNull()) {
      chain.append(e);
      if (e.attribute(QStringLiteral("id")) == id) break;
      DomElement next;
      for (DomElement c = e.firstChildElement(); !c.isNull() && next.isNull(); c = c.nextSiblingElement())
        if (find(c)) next = c;
      e = next;
    }
    if (chain.isEmpty() || chain.last().attribute(QStringLiteral("id")) != id) chain.clear();
    EXPECT_FALSE(chain.isEmpty()) << "no element #" << id.toStdString();
    const Style* parent = nullptr;
    for (const DomElement& e : chain) {
      styles_.push_back(std::make_unique<Style>(e, parent, sheet_));
      parent = styles_.back().get();
    }
    return *styles_.back();
  }

  DomDocument document_;
  CssStyleSheet sheet_;
  std::vector<std::unique_ptr<Style>> styles_;
};

const char* const DRAWING =
    "<svg xmlns='http://www.w3.org/2000/svg' fill='red' stroke-width='3' opacity='0.5'>"
    "<g id='g' class='group' fill='blue'>"
    "<rect id='r' class='box big' fill='green' style='stroke: black'/>"
    "<circle id='c' fill='inherit' stroke-width='inherit'/>"
    "</g><rect id='plain'/></svg>";

TEST_F(StyleTest, InheritanceAndInitialValues) {
  load(DRAWING);
  EXPECT_EQ(styleOf("plain").value("fill"), "red");
  EXPECT_EQ(styleOf("plain").value("stroke-width"), "3");
  EXPECT_EQ(styleOf("plain").value("opacity"), "1") << "opacity is not inherited";
  EXPECT_EQ(styleOf("plain").value("stroke"), "none");
  EXPECT_EQ(styleOf("c").value("fill"), "blue");
  EXPECT_EQ(styleOf("c").own("stroke-width"), "3") << "inherit takes the parent's value";
  EXPECT_EQ(styleOf("r").value("stroke"), "black");
}

struct CascadeCase {
  const char* css;
  const char* expected;
};

TEST_F(StyleTest, CascadeBySpecificityOrderAndImportance) {
  const CascadeCase cases[] = {
      {"rect { fill: yellow }", "yellow"},  // a sheet beats presentation attributes
      {"rect { fill: yellow } rect { fill: purple }", "purple"},
      {".box { fill: yellow } rect { fill: purple }", "yellow"},
      {"#r { fill: yellow } .box.big { fill: purple }", "yellow"},
      {"g > rect { fill: yellow } rect { fill: purple }", "yellow"},
      {"svg rect { fill: yellow }", "yellow"},
      {"svg > rect { fill: yellow }", "green"},  // not a child of svg
      {"* { fill: yellow }", "yellow"},
      {"[class~=big] { fill: yellow }", "yellow"},
      {"rect:first-child { fill: yellow }", "yellow"},
      {"circle + rect { fill: yellow }", "green"},
      {"/* note */ @media print { rect { fill: purple } } rect { fill: yellow }", "yellow"},
      {"#r { fill: yellow !important } #r { fill: purple }", "yellow"},
  };
  for (const auto& c : cases) {
    load(DRAWING, QString::fromLatin1(c.css));
    EXPECT_EQ(styleOf("r").value("fill"), QString::fromLatin1(c.expected)) << c.css;
  }
}

// Three nested groups around one rectangle: a match may have to pass over
// an ancestor that fits one compound but not the combinator on its left.
TEST_F(StyleTest, CombinatorsMatchWhereverTheAncestorsAllowIt) {
  const char* nested =
      "<svg xmlns='http://www.w3.org/2000/svg'><g class='a'><g class='b'><g class='c'>"
      "<circle/><rect id='x'/></g></g></g></svg>";
  const struct {
    const char* selector;
    bool matches;
  } cases[] = {
      {".a > .b rect", true},        {".a > .c rect", false},          {".a > g rect", true},
      {".a .c > rect", true},        {".b > .a rect", false},          {"svg > g > g > g > rect", true},
      {"svg > g > g > rect", false}, {".b > g > circle + rect", true}, {".a > g > circle ~ rect", false},
      {"* * * * rect", true},        {"* * * * * rect", false},
  };
  for (const auto& c : cases) {
    load(nested, QString::fromLatin1(c.selector) + " { fill: yellow }");
    EXPECT_EQ(styleOf("x").value("fill") == u"yellow", c.matches) << c.selector;
  }
}

// Each '*' doubles the ways to pick ancestors: the search must not try
// them all before it finds that no ancestor is a text.
TEST_F(StyleTest, DescendantSelectorsTakeTimeLinearInTheAncestors) {
  QString svg = QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg'>");
  for (int depth = 0; depth < 60; ++depth) svg += QStringLiteral("<g>");
  svg += QStringLiteral("<rect id='deep'/>");
  for (int depth = 0; depth < 60; ++depth) svg += QStringLiteral("</g>");
  load(svg + QStringLiteral("</svg>"), QStringLiteral("text ") + QStringLiteral("* ").repeated(25) +
                                           QStringLiteral("rect { fill: yellow }"));
  EXPECT_EQ(styleOf("deep").value("fill"), "black");
}

// A ';' or '}' inside a string, a url(...) or after a backslash belongs to
// the value.
TEST_F(StyleTest, SeparatorsInsideStringsAndUrlsDoNotSplitDeclarations) {
  const struct {
    const char* css;
    const char* property;
    const char* expected;
  } cases[] = {
      {"#r { font-family: 'a;}b'; stroke-width: 9 }", "font-family", "'a;}b'"},
      {"#r { font-family: 'a;}b'; stroke-width: 9 }", "stroke-width", "9"},
      {"#r { font-family: \"a\\\";}\"; stroke-width: 9 }", "font-family", "\"a\\\";}\""},
      {"#r { fill: url(data:x;y}z) red; stroke-width: 9 }", "fill", "url(data:x;y}z) red"},
      {"#r { fill: url( 'p;}' ) red; stroke-width: 9 }", "stroke-width", "9"},
      {"#r { font-family: a\\;b; stroke-width: 9 }", "font-family", "a\\;b"},
      {"#r { font-family: '/* kept */' } rect { stroke-width: 9 }", "font-family", "'/* kept */'"},
      {"#r { font-family: '/* kept */' } rect { stroke-width: 9 }", "stroke-width", "9"},
      {"[title='x,}'], #r { stroke-width: 9 }", "stroke-width", "9"},
  };
  for (const auto& c : cases) {
    load(DRAWING, QString::fromLatin1(c.css));
    EXPECT_EQ(styleOf("r").value(QString::fromLatin1(c.property)), QString::fromLatin1(c.expected)) << c.css;
  }
  load("<svg xmlns='http://www.w3.org/2000/svg'><rect id='s' style='fill: url(\"#a;b\") red; stroke: blue'/></svg>");
  EXPECT_EQ(styleOf("s").value("stroke"), "blue");
}

TEST_F(StyleTest, StyleAttributeBeatsTheSheetUnlessImportant) {
  load(DRAWING, "#r { stroke: blue }");
  EXPECT_EQ(styleOf("r").value("stroke"), "black");
  load(DRAWING, "#r { stroke: blue !important }");
  EXPECT_EQ(styleOf("r").value("stroke"), "blue");
}

TEST_F(StyleTest, MarkerShorthandAndUnknownProperties) {
  load("<svg xmlns='http://www.w3.org/2000/svg'><path id='p' style='marker: url(#m); wobble: 3; fill'/></svg>");
  const Style& style = styleOf("p");
  EXPECT_EQ(style.value("marker-start"), "url(#m)");
  EXPECT_EQ(style.value("marker-end"), "url(#m)");
  EXPECT_FALSE(style.isSpecified("wobble"));
  EXPECT_EQ(style.value("fill"), "black");
}

TEST_F(StyleTest, FontShorthandSetsEveryFontProperty) {
  load("<svg xmlns='http://www.w3.org/2000/svg' style='font-kerning: none; font-style: italic'>"
       "<text id='t' style=\"font: bold 50px 'Noto Sans', serif\"/>"
       "<text id='bad' font='12px' font-weight='700'/></svg>");
  const Style& style = styleOf("t");
  EXPECT_EQ(style.value("font-size"), "50px");
  EXPECT_EQ(style.value("font-family"), "'Noto Sans', serif");
  EXPECT_EQ(style.value("font-weight"), "bold");
  EXPECT_EQ(style.value("font-style"), "normal") << "left out, so reset";
  EXPECT_EQ(style.value("font-kerning"), "auto");
  EXPECT_EQ(styleOf("bad").value("font-weight"), "700") << "a shorthand without a family is ignored";
}

}  // namespace
}  // namespace tavu::svg
