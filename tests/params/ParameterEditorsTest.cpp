// The parameter editors as a user drives them: the arrows held and dragged,
// the digit drag of the number field, commits on focus loss, the check box
// and drop-down, and who owns an editor.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLayout>
#include <QMouseEvent>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "params/ParameterBoolean.h"
#include "params/ParameterBooleanEditor.h"
#include "params/ParameterChoice.h"
#include "params/ParameterChoiceEditor.h"
#include "params/ParameterFloat.h"
#include "params/ParameterFloatEditor.h"
#include "params/ParameterInt.h"
#include "params/ParameterIntEditor.h"
#include "params/ParameterString.h"
#include "params/ParameterStringArray.h"
#include "params/ParameterStringEditor.h"
#include "params/ScrollableTextField.h"
#include "speechui/SChoice.h"
#include "tests/speechui/SpeakingFixture.h"
#include "util/ButtonBitmap.h"

namespace tavu::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Every change an editor reports, with the milliseconds since the start.
class ChangeRecorder : public ValueChangedListener {
 public:
  ChangeRecorder() { clock.start(); }
  void valueChanged(const QVariant& source) override {
    sources.push_back(source.value<ParameterField*>());
    times.push_back(clock.nsecsElapsed() / 1e6);
  }
  std::vector<ParameterField*> sources;
  std::vector<double> times;

 private:
  QElapsedTimer clock;
};

class ParameterEditors : public SpeakingFixture {
 protected:
  // The editor of the parameter, shown in the window.
  template <typename Editor, typename Kind>
  Editor* shown(Kind& parameter) {
    auto* editor = dynamic_cast<Editor*>(parameter.createEditor());
    EXPECT_NE(editor, nullptr);
    QWidget* widget = add(editor->getComponent());
    EXPECT_TRUE(QTest::qWaitFor([widget] { return widget->isVisible(); }));
    window.layout()->activate();
    return editor;
  }
  QPoint inWindow(QWidget* widget, QPoint at) const { return widget->mapTo(&window, at); }
  QPoint centreOf(QWidget* widget) const { return inWindow(widget, widget->rect().center()); }

  // Presses as the window system does, so that the application knows the
  // mouse button is held.
  void press(QPoint at) { QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, at); }
  void moveTo(QPoint at) { QTest::mouseMove(window.windowHandle(), at); }
  void release(QPoint at) { QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, at); }
  static QTimer* repeaterOf(ButtonBitmap* button) { return button->findChild<QTimer*>(); }
};

TEST_F(ParameterEditors, EveryKindButTheListMakesItsEditorOnceAndKeepsIt) {
  ParameterInt number("n", "Pointer Size", 10, 1, 100);
  ParameterFloat fraction("f", 1.5);
  ParameterBoolean flag("b", true);
  ParameterChoice choice("c", "Screen Mode", "Fixed", {"Fixed", "Fit to Window"});
  ParameterString text("s", "Last Open Folder", "home");
  ParameterStringArray list("l", "a,b");
  EXPECT_EQ(number.getEditor(), nullptr);
  ParameterField* made = number.createEditor();
  EXPECT_NE(dynamic_cast<ParameterIntEditor*>(made), nullptr);
  EXPECT_EQ(number.createEditor(), made);
  EXPECT_EQ(number.getEditor(), made);
  EXPECT_NE(dynamic_cast<ParameterFloatEditor*>(fraction.createEditor()), nullptr);
  EXPECT_NE(dynamic_cast<ParameterBooleanEditor*>(flag.createEditor()), nullptr);
  EXPECT_NE(dynamic_cast<ParameterChoiceEditor*>(choice.getEditor()), nullptr) << "a choice makes it on demand";
  auto* field = dynamic_cast<ParameterStringEditor*>(text.createEditor());
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text(), "home");
  EXPECT_EQ(field->getDescription(), "Last Open Folder");
  EXPECT_EQ(list.createEditor(), nullptr);
  EXPECT_EQ(made->getValue(), "10");
  number.setValue(int64_t{42});
  EXPECT_EQ(made->getValue(), "42") << "the editor shows the parameter's changes";
}

TEST_F(ParameterEditors, AnEditorOutlivesTheWidgetItSatInAndGoesWithItsParameter) {
  auto number = std::make_unique<ParameterInt>("n", 10);
  {
    QWidget dialog;
    number->createEditor()->getComponent()->setParent(&dialog);
    number->getEditor()->getComponent()->setParent(nullptr);
  }
  ASSERT_NE(number->getEditor(), nullptr) << "handed back before the dialog went";
  QPointer<QWidget> widget = number->getEditor()->getComponent();
  {
    QWidget careless;
    widget->setParent(&careless);
  }
  EXPECT_EQ(number->getEditor(), nullptr) << "a parent that deleted it leaves no dangling editor";
  number->createEditor();
  widget = number->getEditor()->getComponent();
  number.reset();
  EXPECT_TRUE(widget.isNull());
  ParameterInt kept("k", 1);
  widget = kept.createEditor()->getComponent();
  ParameterBasic::deleteEditors();
  EXPECT_TRUE(widget.isNull());
  EXPECT_EQ(kept.getEditor(), nullptr);
}

TEST_F(ParameterEditors, HoldingAnIntArrowStepsAtOnceAfter300msThenEvery100msAndStopsAtRelease) {
  ParameterInt pointerSize("PointerSize", "Pointer Size", 10, 1, 100);
  auto* editor = shown<ParameterIntEditor>(pointerSize);
  ChangeRecorder changes;
  editor->addValueChangedListener(&changes);
  const QPoint up = centreOf(editor->getButtonUp());
  press(up);
  EXPECT_EQ(pointerSize.getIntValue(), 11) << "a step at once";
  EXPECT_EQ(repeaterOf(editor->getButtonUp())->interval(), 300);
  ASSERT_TRUE(QTest::qWaitFor([&] { return changes.times.size() >= 8; }, 10000));
  release(up);
  EXPECT_FALSE(repeaterOf(editor->getButtonUp())->isActive());
  ASSERT_EQ(changes.times.size(), 8u);
  EXPECT_EQ(pointerSize.getIntValue(), 18);
  EXPECT_EQ(editor->getValue(), "18");
  EXPECT_GE(changes.times[1] - changes.times[0], 299.0);
  for (size_t i = 2; i < changes.times.size(); ++i) EXPECT_GE(changes.times[i] - changes.times[i - 1], 99.0) << i;
  EXPECT_THAT(changes.sources, testing::Each(editor));
}

TEST_F(ParameterEditors, AHeldIntArrowNeverStepsBeyondTheRange) {
  ParameterInt pointerSize("PointerSize", "Pointer Size", 99, 1, 100);
  auto* editor = shown<ParameterIntEditor>(pointerSize);
  ChangeRecorder changes;
  editor->addValueChangedListener(&changes);
  const QPoint up = centreOf(editor->getButtonUp());
  press(up);
  ASSERT_TRUE(QTest::qWaitFor([&] { return changes.times.size() >= 4; }, 10000));
  release(up);
  EXPECT_EQ(pointerSize.getIntValue(), 100);
}

// A press whose release is lost: the window hides under the pointer, the
// window loses the activation or the mouse grab, or the window system has
// the button up already.
TEST_F(ParameterEditors, TheRepeatEndsWhenTheReleaseIsLost) {
  ParameterInt pointerSize("PointerSize", "Pointer Size", 10, 1, 100);
  auto* editor = shown<ParameterIntEditor>(pointerSize);
  ButtonBitmap* up = editor->getButtonUp();
  for (const QEvent::Type lost : {QEvent::WindowDeactivate, QEvent::UngrabMouse}) {
    press(centreOf(up));
    QEvent event(lost);
    QCoreApplication::sendEvent(up, &event);
    EXPECT_FALSE(repeaterOf(up)->isActive()) << lost;
    release(centreOf(up));
  }
  press(centreOf(up));
  editor->hide();
  EXPECT_FALSE(repeaterOf(up)->isActive()) << "hidden";
  release(centreOf(up));
  editor->show();
  const int before = pointerSize.getIntValue();
  press(centreOf(up));
  // The release reaches another widget only.
  QMouseEvent buttonUp(QEvent::MouseButtonRelease, QPointF(1, 1), window.mapToGlobal(QPointF(1, 1)),
                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QSpontaneKeyEvent::setSpontaneous(&buttonUp);
  QApplication::instance()->notify(&window, &buttonUp);
  ASSERT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !repeaterOf(up)->isActive(); }, 10000));
  EXPECT_EQ(pointerSize.getIntValue(), before + 1) << "the first tick finds the button up";
  release(centreOf(up));
}

TEST_F(ParameterEditors, AnIntArrowCommitsTheTypedNumberFirstAndRefusesAWord) {
  ParameterInt pointerSize("PointerSize", "Pointer Size", 10, 1, 100);
  auto* editor = shown<ParameterIntEditor>(pointerSize);
  const QPoint up = centreOf(editor->getButtonUp());
  for (const char* typed : {"abc", "1e999", ""}) {
    editor->setValue(typed);
    press(up);
    release(up);
    EXPECT_EQ(pointerSize.getIntValue(), 10) << typed;
    EXPECT_EQ(editor->getValue(), typed);
    EXPECT_FALSE(editor->holdsValidText());
  }
  editor->setValue("40.7");
  press(up);
  release(up);
  EXPECT_EQ(pointerSize.getIntValue(), 41);
  editor->setValue("250");
  press(centreOf(editor->getButtonDown()));
  release(centreOf(editor->getButtonDown()));
  EXPECT_EQ(pointerSize.getIntValue(), 99) << "clamped, then stepped";
}

TEST_F(ParameterEditors, DraggingOnAnIntArrowCountsEveryPixelFromThePress) {
  ParameterInt pointerSize("PointerSize", "Pointer Size", 10, 1, 100);
  auto* editor = shown<ParameterIntEditor>(pointerSize);
  const QPoint up = centreOf(editor->getButtonUp());
  press(up);
  EXPECT_EQ(pointerSize.getIntValue(), 11);
  moveTo(up - QPoint(0, 4));
  EXPECT_EQ(pointerSize.getIntValue(), 11) << "not yet a drag";
  moveTo(up - QPoint(0, 12));
  EXPECT_EQ(pointerSize.getIntValue(), 23);
  EXPECT_FALSE(repeaterOf(editor->getButtonUp())->isActive()) << "a drag stops the repeat";
  moveTo(up + QPoint(0, 20));
  EXPECT_EQ(pointerSize.getIntValue(), 1) << "clamped";
  release(up + QPoint(0, 20));
  EXPECT_EQ(editor->getValue(), "1");
}

TEST_F(ParameterEditors, AFloatArrowStepsOnceAPressFromTheTypedNumberAndDragsByItsStep) {
  ParameterFloat zoomStep("ZoomStep", "Zoom Step", 1.2f, 1.001f, 2);
  auto* editor = shown<ParameterFloatEditor>(zoomStep);
  const QPoint up = centreOf(editor->getButtonUp());
  press(up);
  EXPECT_FALSE(repeaterOf(editor->getButtonUp())->isActive()) << "no repeat";
  release(up);
  EXPECT_EQ(editor->getValue(), "1.3");
  editor->setValue("1.75");
  press(centreOf(editor->getButtonDown()));
  release(centreOf(editor->getButtonDown()));
  EXPECT_EQ(editor->getValue(), "1.7") << "1.75 steps by 0.1";
  editor->setValue("abc");
  press(centreOf(editor->getButtonDown()));
  release(centreOf(editor->getButtonDown()));
  EXPECT_EQ(editor->getValue(), "abc");
  EXPECT_FLOAT_EQ(zoomStep.getFloatValue(), 1.7f);

  ParameterFloat free("Width", 1.5);
  auto* other = shown<ParameterFloatEditor>(free);
  const QPoint otherUp = centreOf(other->getButtonUp());
  press(otherUp);
  moveTo(otherUp - QPoint(0, 7));
  release(otherUp - QPoint(0, 7));
  EXPECT_EQ(other->getValue(), "2.3");
}

TEST(ParameterFloatEditor, RoundsToTheDecimalOfTheIncrement) {
  EXPECT_EQ(ParameterFloatEditor::round(1.3000000476837158, 0.1), 1.3);
  EXPECT_EQ(ParameterFloatEditor::round(0.21, 0.01), 0.21);
  EXPECT_EQ(ParameterFloatEditor::round(57, 1), 57);
  EXPECT_EQ(ParameterFloatEditor::round(57, 10), 60);
  EXPECT_EQ(ParameterFloatEditor::round(1234, 100), 1200);
  EXPECT_EQ(ParameterFloatEditor::round(0.1234567, 0.000001), 0.123457);
}

struct StepCase {
  const char* text;
  int position;
  bool integerMode;
  std::optional<double> step;
};

class DigitStep : public testing::TestWithParam<StepCase> {};

TEST_P(DigitStep, IsTheUnitOfTheDigitUnderThePointer) {
  const StepCase& c = GetParam();
  const std::optional<double> step = ScrollableTextField::stepAt(c.text, c.position, c.integerMode);
  ASSERT_EQ(step.has_value(), c.step.has_value());
  if (step) {
    EXPECT_DOUBLE_EQ(*step, *c.step);
  }
}

INSTANTIATE_TEST_SUITE_P(ScrollableTextField, DigitStep,
                         testing::Values(StepCase{"12.34", 0, false, 10}, StepCase{"12.34", 1, false, 1},
                                         StepCase{"12.34", 2, false, 0.1}, StepCase{"12.34", 3, false, 0.1},
                                         StepCase{"12.34", 4, false, 0.01}, StepCase{"12.34", 5, false, 0.001},
                                         StepCase{"7", 1, true, 1}, StepCase{"250", 0, true, 100},
                                         StepCase{"abc", 0, false, std::nullopt},
                                         StepCase{"1e999", 0, false, std::nullopt}));

TEST(ScrollableTextField, TruncatesTowardZeroWithoutLosingAStepToRoundingErrors) {
  EXPECT_EQ(ScrollableTextField::truncatedToStep(1.2 - 0.1, 0.1), 1.1);
  EXPECT_EQ(ScrollableTextField::truncatedToStep(14.34, 1), 14);
  EXPECT_EQ(ScrollableTextField::truncatedToStep(-1.15, 0.1), -1.1);
  EXPECT_EQ(ScrollableTextField::truncatedToStep(0.3 - 0.01, 0.01), 0.29);
  EXPECT_EQ(ScrollableTextField::truncatedToStep(1234, 100), 1200);
}

class DigitDrag : public ParameterEditors {
 protected:
  // Where the character at position lies in the window.
  QPoint onCharacter(ScrollableTextField* field, int position) {
    int first = -1, last = -1;
    for (int x = 0; x < field->width(); ++x)
      if (field->characterAt(x) == position) (first < 0 ? first : last) = x, last = x;
    EXPECT_GE(first, 0) << "character " << position;
    return inWindow(field, QPoint((first + last) / 2, field->height() / 2));
  }
  void drag(ScrollableTextField* field, int position, std::initializer_list<int> pixelsDown) {
    const QPoint at = onCharacter(field, position);
    press(at);
    QPoint to = at;
    for (const int pixels : pixelsDown) moveTo(to = at + QPoint(0, pixels));
    release(to);
  }
};

TEST_F(DigitDrag, AFloatFieldChangesByTheDigitUnderThePressPerFivePixels) {
  ParameterFloat free("Width", 12.34);
  auto* editor = shown<ParameterFloatEditor>(free);
  ChangeRecorder changes;
  editor->addValueChangedListener(&changes);
  ScrollableTextField* field = editor->getTextField();
  drag(field, 1, {-3, -5, -8, -10, -14});
  EXPECT_EQ(field->text(), "14.0");
  EXPECT_FLOAT_EQ(free.getFloatValue(), 14.0f);
  EXPECT_EQ(changes.sources.size(), 2u) << "at 5 and at 10 pixels";
  free.setValue(12.34);
  drag(field, 1, {5});
  EXPECT_EQ(field->text(), "11.0");
  EXPECT_EQ(field->selectionLength(), 0);
  free.setValue(1.2);
  drag(field, 2, {5});
  EXPECT_EQ(field->text(), "1.1") << "one step of 0.1 down";
}

TEST_F(DigitDrag, AnIntFieldShowsWholeNumbersAndAWordIsNotDragged) {
  ParameterInt count("Count", 7);
  auto* editor = shown<ParameterIntEditor>(count);
  ScrollableTextField* field = editor->getTextField();
  drag(field, 1, {5, 10, 15});
  EXPECT_EQ(field->text(), "4");
  EXPECT_EQ(count.getIntValue(), 4);
  field->setText("2147483640");
  drag(field, 9, {-200});
  EXPECT_EQ(count.getIntValue(), ParameterInt::MAX) << "held within the limits";
  field->setText("abc");
  drag(field, 1, {10});
  EXPECT_EQ(field->text(), "abc");
  EXPECT_EQ(count.getIntValue(), ParameterInt::MAX);
}

TEST_F(ParameterEditors, LeavingANumberFieldCommitsItOrKeepsAWordWithoutTellingAnyone) {
  ParameterInt pointerSize("PointerSize", "Pointer Size", 10, 1, 100);
  auto* editor = shown<ParameterIntEditor>(pointerSize);
  auto* next = add(new STextField("x"));
  ChangeRecorder changes;
  editor->addValueChangedListener(&changes);
  focus(editor->getTextField());
  editor->getTextField()->setText("250");
  focus(next);
  EXPECT_EQ(pointerSize.getIntValue(), 100);
  EXPECT_EQ(editor->getValue(), "100");
  EXPECT_EQ(changes.sources.size(), 1u);
  focus(editor->getTextField());
  editor->getTextField()->setText("ten");
  focus(next);
  EXPECT_EQ(pointerSize.getIntValue(), 100);
  EXPECT_EQ(editor->getValue(), "ten");
  EXPECT_EQ(changes.sources.size(), 1u);
  editor->removeValueChangedListener(&changes);
  focus(editor->getTextField());
  editor->getTextField()->setText("5");
  focus(next);
  EXPECT_EQ(pointerSize.getIntValue(), 5);
  EXPECT_EQ(changes.sources.size(), 1u) << "a removed listener is told nothing";
}

TEST_F(ParameterEditors, TheCheckBoxWritesEveryChangeIntoItsParameter) {
  ParameterBoolean frame("PrintFrame", "Print Frame", true);
  auto* editor = shown<ParameterBooleanEditor>(frame);
  ChangeRecorder changes;
  editor->addValueChangedListener(&changes);
  focus(editor);
  QTest::keyClick(editor, Qt::Key_Space);
  EXPECT_FALSE(frame.getBoolValue());
  EXPECT_EQ(editor->getValue(), "off");
  editor->setValue("ON");
  EXPECT_TRUE(editor->isChecked());
  EXPECT_EQ(changes.sources.size(), 2u);
  EXPECT_THAT(said(), ElementsAre("CheckBox: Print Frame, checked", "unchecked", "checked"));
}

TEST_F(ParameterEditors, TheDropDownSelectsIntoItsParameterAndRebuildsQuietly) {
  ParameterChoice mode("ScreenPortMode", "Screen Mode", "Fit to Window", {"Fixed", "Fit to Window"});
  auto* editor = shown<ParameterChoiceEditor>(mode);
  ChangeRecorder changes;
  editor->addValueChangedListener(&changes);
  EXPECT_EQ(editor->getValue(), "Fit to Window");
  said();
  editor->getChoice()->setCurrentIndex(0);
  EXPECT_EQ(mode.getSelectedIndex(), 0);
  EXPECT_EQ(changes.sources.size(), 1u);
  editor->setValue("fit to window");
  EXPECT_EQ(mode.getSelectedIndex(), 0) << "an exact item only";
  mode.setValue("Fit to Window");
  mode.setItems({"Window", "Fit to Window", "Fixed"});
  EXPECT_EQ(editor->getChoice()->count(), 3);
  EXPECT_EQ(editor->getValue(), "Fit to Window");
  EXPECT_EQ(changes.sources.size(), 1u) << "a rebuild is no choice of the user's";
  EXPECT_THAT(said(), ElementsAre("Fixed"));
}

}  // namespace
}  // namespace tavu::test
