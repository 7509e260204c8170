// The parameter dialog: its rows and column pairs, OK and Cancel by keys
// and the close box, the caller's listener, and the editors it borrows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QGridLayout>
#include <QPushButton>
#include <QTest>

#include "dialogs/Dlg_Parameters.h"
#include "params/ParameterBoolean.h"
#include "params/ParameterBooleanEditor.h"
#include "params/ParameterInt.h"
#include "params/ParameterIntEditor.h"
#include "params/ParameterString.h"
#include "params/ScrollableTextField.h"
#include "tests/speechui/SpeakingFixture.h"

namespace tavu::test {
namespace {

using testing::ElementsAre;

class ChangeRecorder : public ValueChangedListener {
 public:
  void valueChanged(const QVariant& source) override { sources.push_back(source.value<QObject*>()); }
  std::vector<QObject*> sources;
};

class ParameterDialog : public SpeakingFixture {
 protected:
  // Opens the dialog as edit() does, without waiting for it.
  static void open(Dlg_Parameters& dialog) {
    dialog.initControls();
    dialog.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  }
  static void type(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
};

TEST_F(ParameterDialog, EnterAnswersOkAndEscapeCancel) {
  ParameterInt pointerSize("PointerSize", "Pointer Size", 10, 1, 100);
  for (const auto& [key, answer] : {std::pair{Qt::Key_Return, true}, std::pair{Qt::Key_Escape, false}}) {
    Dlg_Parameters dialog(nullptr, {&pointerSize}, "Pointer");
    EXPECT_EQ(dialog.findChildren<QPushButton*>().size(), 2);
    open(dialog);
    type(key);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.getResult(), answer);
  }
}

struct PairsCase {
  int count, pairs, rows;
};

class ParameterDialogPairs : public testing::TestWithParam<PairsCase> {};

TEST_P(ParameterDialogPairs, SpreadTheRowsOverPairsOfAtMost25) {
  EXPECT_EQ(Dlg_Parameters::pairsFor(GetParam().count), GetParam().pairs);
  EXPECT_EQ(Dlg_Parameters::rowsFor(GetParam().count), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(Dlg_Parameters, ParameterDialogPairs,
                         testing::Values(PairsCase{1, 1, 1}, PairsCase{7, 1, 7}, PairsCase{25, 1, 25},
                                         PairsCase{26, 2, 13}, PairsCase{30, 2, 15}, PairsCase{60, 3, 20}));

TEST_F(ParameterDialog, ThirtyParametersStandInTwoColumnPairsOf15) {
  std::vector<std::unique_ptr<ParameterInt>> owned;
  std::vector<Parameter*> params;
  for (int i = 0; i < 30; ++i)
    params.push_back(owned.emplace_back(new ParameterInt("p" + QString::number(i), i)).get());
  Dlg_Parameters dialog(nullptr, params, "Many");
  auto cellOf = [](Parameter* parameter) {
    QWidget* editor = parameter->getEditor()->getComponent();
    auto* grid = static_cast<QGridLayout*>(editor->parentWidget()->layout());
    int row = -1, column = -1, rowSpan, columnSpan;
    for (int i = 0; i < grid->count(); ++i)
      if (grid->itemAt(i)->layout() && grid->itemAt(i)->layout()->indexOf(editor) >= 0)
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
    return std::pair{column, row};
  };
  EXPECT_EQ(cellOf(params[0]), std::pair(1, 0));
  EXPECT_EQ(cellOf(params[14]), std::pair(1, 14));
  EXPECT_EQ(cellOf(params[15]), std::pair(3, 0));
  EXPECT_EQ(cellOf(params[29]), std::pair(3, 14));
}

TEST_F(ParameterDialog, CancelAndTheCloseBoxKeepWhatTheEditorsWrote) {
  ParameterBoolean frame("PrintFrame", "Print Frame", true);
  Dlg_Parameters dialog(nullptr, {&frame}, "Frame");
  open(dialog);
  auto* box = static_cast<ParameterBooleanEditor*>(frame.getEditor());
  box->setChecked(false);
  type(Qt::Key_Escape);
  EXPECT_FALSE(dialog.getResult());
  EXPECT_FALSE(frame.getBoolValue());
  open(dialog);
  EXPECT_FALSE(box->isChecked());
  dialog.close();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_FALSE(dialog.getResult());
}

TEST_F(ParameterDialog, TheListenerIsToldOfEveryChangeWithTheDialog) {
  ParameterBoolean frame("PrintFrame", "Print Frame", true);
  ParameterInt pointerSize("PointerSize", "Pointer Size", 10, 1, 100);
  Dlg_Parameters dialog(nullptr, {&frame, &pointerSize}, "Two");
  ChangeRecorder changes;
  dialog.edit(&changes);  // without a display it only sets the listener
  open(dialog);
  static_cast<ParameterBooleanEditor*>(frame.getEditor())->setChecked(false);
  static_cast<ParameterIntEditor*>(pointerSize.getEditor())->getTextField()->valueChanged();
  EXPECT_THAT(changes.sources, ElementsAre(&dialog, &dialog));
}

TEST_F(ParameterDialog, EachOpeningShowsTheCurrentValues) {
  ParameterInt pointerSize("PointerSize", "Pointer Size", 10, 1, 100);
  Dlg_Parameters dialog(nullptr, {&pointerSize}, "Pointer");
  open(dialog);
  type(Qt::Key_Escape);
  pointerSize.getEditor()->setValue("77");
  pointerSize.setValue(int64_t{30});
  open(dialog);
  EXPECT_EQ(pointerSize.getEditor()->getValue(), "30");
}

// The dialog's own focus-in as it shows, before its activation, is no
// focus change.
TEST_F(ParameterDialog, OpeningSpeaksTheFirstRowOnce) {
  ParameterInt pointerSize("PointerSize", "Pointer Size", 10, 1, 100);
  ParameterInt cursorSize("CursorSize", "Cursor Size", 20, 1, 100);
  Dlg_Parameters dialog(nullptr, {&pointerSize, &cursorSize}, "Two");
  said();
  open(dialog);
  auto* first = static_cast<ParameterIntEditor*>(pointerSize.getEditor())->getTextField();
  EXPECT_TRUE(QTest::qWaitFor([first] { return first->hasFocus(); }));
  EXPECT_EQ(said(), QStringList{"Pointer Size: 10"});
}

TEST_F(ParameterDialog, OkWithAWordInANumberRowCommitsNothingAndGoesToThatRow) {
  ParameterString folder("LastOpenFolder", "Last Open Folder", "old");
  ParameterInt pointerSize("PointerSize", "Pointer Size", 10, 1, 100);
  Dlg_Parameters dialog(nullptr, {&folder, &pointerSize}, "Two");
  open(dialog);
  folder.getEditor()->setValue("new");
  pointerSize.getEditor()->setValue("ten");
  said();
  type(Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(dialog.getResult());
  EXPECT_EQ(folder.getStringValue(), "old");
  auto* field = static_cast<ParameterIntEditor*>(pointerSize.getEditor())->getTextField();
  EXPECT_TRUE(QTest::qWaitFor([field] { return field->hasFocus(); }));
  EXPECT_THAT(said(), testing::Contains("Pointer Size: ten"));
  field->setText("25");
  type(Qt::Key_Return);
  EXPECT_TRUE(dialog.getResult());
  EXPECT_EQ(folder.getStringValue(), "new");
  EXPECT_EQ(pointerSize.getIntValue(), 25);
}

TEST_F(ParameterDialog, AGoneDialogHandsItsEditorsBackAndHearsNoMore) {
  ParameterBoolean frame("PrintFrame", "Print Frame", true);
  ChangeRecorder changes;
  {
    Dlg_Parameters dialog(nullptr, {&frame}, "Frame");
    dialog.edit(&changes);
  }
  ASSERT_NE(frame.getEditor(), nullptr);
  EXPECT_EQ(frame.getEditor()->getComponent()->parentWidget(), nullptr);
  static_cast<ParameterBooleanEditor*>(frame.getEditor())->setChecked(false);
  EXPECT_TRUE(changes.sources.empty());
  Dlg_Parameters again(nullptr, {&frame}, "Frame");
  open(again);
  EXPECT_TRUE(frame.getEditor()->getComponent()->isVisible()) << "shown in the next dialog";
}

}  // namespace
}  // namespace tavu::test
