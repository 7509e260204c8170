// Form fields: a touch on one opens the form dialog with the field's text
// and its label as the drawing has it; OK writes the text into the drawing,
// which is drawn anew.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTest>

#include "canvas/KestoCanvas.h"
#include "main/Dlg_FillForm.h"
#include "params/Preferences.h"
#include "speechui/STextField.h"
#include "svg/BridgeContext.h"
#include "svg/TextNode.h"
#include "tests/main/MainFixture.h"
#include "tests/main/ModalDialog.h"
#include "tests/support/DomMarkup.h"
#include "tests/support/QStringPrinter.h"
#include "util/L.h"

namespace tavu::test {
namespace {

// The two fields show both label cases. The field zltform_age is spoken with the words of the text
// whose id is age, while for zltform_name there is no text with the id name, and it is spoken as
// "form field". The blanks around the label and its "= #1" matter to the label test below.
const QByteArray FORM = drawing(
    "<text id='age' x='100' y='100' font-family='DejaVu Sans' font-size='60'>  Your age = #1 </text>"
    "<text id='zltform_age' x='100' y='300' font-family='DejaVu Sans' font-size='60'>41</text>"
    "<text id='zltform_name' x='100' y='500' font-family='DejaVu Sans' font-size='60'>your name</text>");

class FormFilling : public MainFixture {
 protected:
  void SetUp() override {
    // Preferences are set before start(), so that the program finds them when it is built.
    Preferences::PointerSize.setValue(int64_t{10});
    start({write("form.svg", FORM)});
  }
  KestoCanvas& canvas() const { return main->getCanvas(); }
  // Looks the element up in the current bridge context at each call, so it stays right after the
  // drawing has been drawn anew.
  DomElement element(const QString& id) const { return canvas().getBridgeContext()->elementById(id); }
  // A touch on the field's first character, then the act on its dialog.
  void touchField(const QString& id, std::function<void(Dlg_FillForm&)> act) {
    // The cast is to a reference: an element drawn by some other node type throws std::bad_cast
    // here instead of giving a null to work on.
    const auto& text = dynamic_cast<const svg::TextNode&>(*canvas().getGraphicsNode(element(id)));
    const QPointF at = text.characterCells(0, 1).front().center();
    bool done = false;
    // Registered before the touch, so that the handler is already waiting when the dialog comes
    // up.
    whenOpen<Dlg_FillForm>([&](Dlg_FillForm& dialog) {
      act(dialog);
      done = true;
    });
    press(at);
    release(at);
    // The flag is set after act has returned, so the wait covers everything that act does in the
    // dialog.
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));
  }
  void waitUntilSpoken(const QString& text) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return spoken().contains(text); })) << spoken().join(" | ").toStdString();
  }
};

TEST_F(FormFilling, OKWritesTheTextIntoTheDrawingWhichIsDrawnAnewSilently) {
  // Kept only to compare addresses: the node may be gone once the drawing is drawn anew, so it
  // must not be dereferenced later.
  const svg::GraphicsNode* before = canvas().getGraphicsNode(element("zltform_name"));
  touchField("zltform_name", [&](Dlg_FillForm& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Fill Form");
    waitUntilSpoken("form field: your name");
    // The typed letters replace the old text: the field ends as "Ann", not as "your nameAnn".
    QTest::keyClicks(&dialog.getField(0), "Ann");
    QTest::keyClick(&dialog.getField(0), Qt::Key_Return);
  });
  EXPECT_EQ(Dlg_FillForm::fieldText(element("zltform_name")), "Ann");
  EXPECT_NE(canvas().getGraphicsNode(element("zltform_name")), before);
  // The check above reads the DOM; this one reads the characters in the graphics node, so a write
  // without a redraw would fail here.
  EXPECT_EQ(dynamic_cast<const svg::TextNode&>(*canvas().getGraphicsNode(element("zltform_name"))).textRuns().front().characters().text(),
            "Ann");
  EXPECT_EQ(canvas().getSelectionCount(), 0);
  for (const QString& text : spoken()) EXPECT_FALSE(text.startsWith("Document loaded")) << text.toStdString();

  // The next touch offers the new text; Escape and the close box change nothing.
  touchField("zltform_name", [&](Dlg_FillForm& dialog) {
    waitUntilSpoken("form field: Ann");
    QTest::keyClicks(&dialog.getField(0), "Bob");
    dialog.close();
  });
  touchField("zltform_name", [&](Dlg_FillForm& dialog) {
    QTest::keyClicks(&dialog.getField(0), "Bob");
    QTest::keyClick(&dialog.getField(0), Qt::Key_Escape);
  });
  EXPECT_EQ(Dlg_FillForm::fieldText(element("zltform_name")), "Ann");
}

TEST_F(FormFilling, TheLabelIsTheDrawingsOwnTextAndNeverACatalogueKey) {
  touchField("zltform_age", [&](Dlg_FillForm& dialog) {
    // The label comes without its outer blanks but with "= #1" intact, then a colon and the
    // field's value.
    waitUntilSpoken("Your age = #1: 41");
    QTest::keyClicks(&dialog.getField(0), "42");
    QTest::keyClick(&dialog.getField(0), Qt::Key_Return);
  });
  EXPECT_EQ(Dlg_FillForm::fieldText(element("zltform_age")), "42");
  // A drawing's label must not turn up as a key in these catalogue sections, where "Your age = #1"
  // could pass for an entry.
  for (const QString& section : {L::UI_DESCRIPTION, L::LABEL, L::EDIT_FIELD})
    for (const QString& key : L::getCurrentL()->getSection(section).keys())
      EXPECT_FALSE(key.contains("Your age")) << section.toStdString() << ": " << key.toStdString();
}

// The text element of a drawing that holds only it.
DomElement textField(const QByteArray& content) {
  // The content is pasted in as markup, so it may hold child elements and comments; an empty
  // content gives an empty text element.
  return parsedDocument("<svg xmlns='http://www.w3.org/2000/svg'><text>" + content + "</text></svg>")
      .documentElement()
      .firstChildElement();
}

TEST(FormFieldText, IsTheChildrensTextWithoutBlanks) {
  EXPECT_EQ(Dlg_FillForm::fieldText(textField("word<tspan>   </tspan>")), "word");
  EXPECT_EQ(Dlg_FillForm::fieldText(textField("")), "");
  const QString longText(120, u'x');
  // Fields and labels are parallel lists. With one field only index 0 is valid, and both 1 and -1
  // give nullopt.
  Dlg_FillForm dialog(nullptr, {textField(longText.toUtf8())}, {"label"});
  EXPECT_EQ(dialog.getText(0), longText);
  EXPECT_EQ(dialog.getText(1), std::nullopt);
  EXPECT_EQ(dialog.getText(-1), std::nullopt);
  const QFontMetrics metrics(dialog.getField(0).font());
  // The width asked for is capped while the text is not: 120 letters are kept in full, but the
  // field asks for at least 80 and less than 100 widths of x.
  EXPECT_GE(dialog.getField(0).sizeHint().width(), metrics.horizontalAdvance(QString(80, u'x')));
  EXPECT_LT(dialog.getField(0).sizeHint().width(), metrics.horizontalAdvance(QString(100, u'x')));
}

TEST(FormFieldWrite, LeavesExactlyTheEnteredText) {
  // Each case gives the markup inside the text element and the whole element after the write. In
  // the third, "your ", the tspan with "name" and " here" give way to a single "Ann", while the
  // title stays. In the last, the comment and the empty tspan stay in their places around the new
  // text.
  const struct {
    const char* content;
    const char* written;
  } cases[] = {
      {"", "<text>Ann</text>"},
      {"your name", "<text>Ann</text>"},
      {"<title>Name</title>your <tspan>name</tspan> here", "<text><title>Name</title>Ann</text>"},
      {"<tspan>your name</tspan>", "<text>Ann</text>"},
      {"<!--note-->first<tspan/>", "<text><!--note-->Ann<tspan/></text>"},
  };
  for (const auto& c : cases) {
    // Only the handle is const: the write reaches the node behind it, and markupOf reads it back
    // through the same handle.
    const DomElement field = textField(c.content);
    Main::writeFormField(field, "Ann");
    EXPECT_EQ(markupOf(field), c.written) << c.content;
  }
}

}  // namespace
}  // namespace tavu::test
