#include "svg/CssStyleSheet.h"
#include "svg/Style.h"

#include <QDomDocument>
#include <functional>
#include <gtest/gtest.h>

namespace tavu::svg {
namespace {

// Builds the styles of the chain from the root down to the element with
// the given id, as the tree builder does.
class StyleTest : public testing::Test {
protected:
  void load(const QString& svg, const QString& css = {}) {
    ASSERT_TRUE(document_.setContent(svg, true));
    sheet_ = CssStyleSheet();
    sheet_.add(css);
  }
  const Style& styleOf(const QString& id) {
    styles_.clear();
    QList<QDomElement> chain;
    std::function<bool(const QDomElement&)> find = [&](const QDomElement& e) {
      if (e.attribute(QStringLiteral("id")) == id) return true;
      for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        if (find(c)) return true;
      return false;
    };
    QDomElement e = document_.documentElement();
    while (!e.isNull()) {
      chain.append(e);
      if (e.attribute(QStringLiteral("id")) == id) break;
      QDomElement next;
      for (QDomElement c = e.firstChildElement(); !c.isNull() && next.isNull(); c = c.nextSiblingElement())
        if (find(c)) next = c;
      e = next;
    }
    if (chain.isEmpty() || chain.last().attribute(QStringLiteral("id")) != id) chain.clear();
    EXPECT_FALSE(chain.isEmpty()) << "no element #" << id.toStdString();
    const Style* parent = nullptr;
    for (const QDomElement& e : chain) {
      styles_.push_back(std::make_unique<Style>(e, parent, sheet_));
      parent = styles_.back().get();
    }
    return *styles_.back();
  }

  QDomDocument document_;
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
