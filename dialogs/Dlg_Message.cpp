/*
 * Builds a modal box from a text and a type, runs it and returns an answer code. The constructor
 * puts the message above a row of buttons taken from a table for the type. A click, or Escape
 * where the type allows it, goes through onAction, which stores the answer and ends the box. show
 * returns that stored field, not the value of exec, so a box that ends in another way still
 * answers CANCEL.
 */
#include "dialogs/Dlg_Message.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <algorithm>

#include "params/Preferences.h"
#include "speechui/SButton.h"
#include "speechui/SFocusableLabel.h"
#include "speechui/STextArea.h"
#include "util/L.h"
#include "util/StandardStreams.h"

namespace tavu {

namespace {

constexpr int BUTTON_GAP = 3;

struct ButtonSpec {
  const char* key;
  int value;
};

// An unlisted type gives an empty button row, not an error. The first entry of a row becomes the
// default button, because addButton gives that role to column 0.
std::vector<ButtonSpec> buttonsOf(int type) {
  switch (type) {
    case Dlg_Message::MB_OK:
      return {{"OK", Dlg_Message::OK}};
    case Dlg_Message::MB_YESNOCANCEL:
      return {{"Yes", Dlg_Message::YES}, {"No", Dlg_Message::NO}, {"Cancel", Dlg_Message::CANCEL}};
    case Dlg_Message::MB_YESNO:
      return {{"Yes", Dlg_Message::YES}, {"No", Dlg_Message::NO}};
    default:
      return {};
  }
}

}  // namespace

Dlg_Message::Dlg_Message(QWidget* frame, const QString& text, int type) : SDialog(frame), type(type), text(text) {
  setWindowTitle(QString());
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* inner = new QWidget;
  auto* innerLayout = new QGridLayout(inner);
  innerLayout->setContentsMargins(0, 0, 0, 0);
  innerLayout->addWidget(messageComponent = makeMessageComponent(text), 0, 0);
  auto* innerCell = new QGridLayout;
  innerCell->setContentsMargins(10, 10, 2, 10);
  innerCell->addWidget(inner, 0, 0);
  layout->addLayout(innerCell, 0, 0);
  layout->setRowStretch(0, 1);
  auto* buttonCell = new QGridLayout;
  buttonCell->setContentsMargins(10, 10, 10, 10);
  buttonCell->addWidget(makeButtons(), 0, 0, Qt::AlignCenter);
  layout->addLayout(buttonCell, 1, 0);
  packAndCentre();
}

// One line: a label; more: a read-only text area as wide as its longest
// line.
QWidget* Dlg_Message::makeMessageComponent(const QString& message) {
  const QStringList lines = message.split(u'\n');
  const int rows = int(lines.size());
  int columns = 1;
  // The text "Saved\nRetry?" gives 2 rows and 6 columns, so the area is set to 3 columns. An empty
  // text still splits into one empty line and becomes a label.
  for (const QString& line : lines) columns = std::max(columns, int(line.size()));
  out().println("rows: " + QString::number(rows) + " columns: " + QString::number(columns));
  if (rows == 1) return new SFocusableLabel(message);
  auto* area = new STextArea(message, QString(), rows, columns);
  area->setFont(Preferences::currentUIFont());
  area->setColumns(columns / 2);
  area->setRows(rows);
  area->makeReadOnly();
  return area;
}

QWidget* Dlg_Message::makeButtons() {
  auto* panel = new QWidget;
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(BUTTON_GAP);
  grid->setVerticalSpacing(BUTTON_GAP);
  int column = 0;
  for (const ButtonSpec& button : buttonsOf(type)) addButton(panel, QString::fromLatin1(button.key), button.value, column++);
  return panel;
}

void Dlg_Message::addButton(QWidget* panel, const QString& key, int value, int column) {
  // The key is both the button's name and the key under which its description is looked up.
  auto* button = new SButton(key, Literal{L::get(L::UI_DESCRIPTION, key)}, panel);
  button->setAutoDefault(true);
  button->setDefault(column == 0);
  connect(button, &QPushButton::clicked, this, [this, value] { onAction(value); });
  static_cast<QGridLayout*>(panel->layout())->addWidget(button, 0, column);
}

void Dlg_Message::onAction(int value) {
  answer = value;
  done(value);
}

int Dlg_Message::show() {
  out().println("message: " + text);
  if (!canShow()) {
    logUnshown(text);
    return answer;
  }
  // Must come before exec, which does not return until the box has ended.
  messageComponent->setFocus();
  exec();
  return answer;
}

// The temporary lives until the end of the full expression, so it outlasts the modal loop that
// runs inside show().
void Dlg_Message::show(QWidget* frame, const QString& text) { Dlg_Message(frame, text, MB_OK).show(); }

// Escape answers OK in an OK box and Cancel where there is a Cancel button;
// elsewhere it does nothing, and only closing the window ends the box.
void Dlg_Message::keyPressEvent(QKeyEvent* event) {
  // Only a plain Escape is handled here. It is not passed on, because QDialog's own handling would
  // reject the box, even one of type MB_YESNO.
  if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier) {
    SDialog::keyPressEvent(event);
    return;
  }
  event->accept();
  if (type == MB_OK) onAction(OK);
  if (type == MB_YESNOCANCEL) onAction(CANCEL);
}

}  // namespace tavu
