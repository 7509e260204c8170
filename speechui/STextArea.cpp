#include "speechui/STextArea.h"

#include <QKeyEvent>
#include <QTextBlock>

#include "speech/Speech.h"
#include "speechui/Guarded.h"
#include "speechui/SFocusListener.h"

namespace tavu {

STextArea::STextArea(const QString& text, const QString& description, int rows, int columns, QWidget* parent)
    : QPlainTextEdit(text, parent), desc(description), rows(rows), columns(columns) {
  connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] { guarded([this] { caretMoved(); }); });
}

void STextArea::setRows(int count) {
  rows = count;
  updateGeometry();
}

void STextArea::setColumns(int count) {
  columns = count;
  updateGeometry();
}

void STextArea::makeReadOnly() {
  setReadOnly(true);
  setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  setTabChangesFocus(true);
}

void STextArea::sayChar(QChar character) {
  if (const std::optional<QString> spoken =
          CaretEcho::spokenCharacter(character, QStringLiteral("space"), QStringLiteral("dash")))
    Speech::sayUnbuffered(*spoken);
}

// Never narrower than the longest line, whatever the column count.
QSize STextArea::sizeHint() const {
  int longest = columns;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
    longest = std::max(longest, int(block.text().size()));
  const int frame = 2 * frameWidth() + int(2 * document()->documentMargin());
  return {fontMetrics().horizontalAdvance(QString(longest, u'x')) + frame,
          fontMetrics().lineSpacing() * std::max(rows, 1) + frame};
}

void STextArea::focusInEvent(QFocusEvent* event) {
  QPlainTextEdit::focusInEvent(event);
  if (SFocusListener::isFocusChange(*this)) guarded([this] {
    Speech::sayUnbuffered(desc + toPlainText());
    Speech::display(toPlainText());
  });
}

void STextArea::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text();
  guarded([&] {
    for (const QChar character : typed) sayChar(character);
  });
  inserting = !isReadOnly() && CaretEcho::insertsText(typed);
  QPlainTextEdit::keyPressEvent(event);
  inserting = false;
}

void STextArea::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Home || event->key() == Qt::Key_End) guarded([this] { sayAndShow(toPlainText()); });
  QPlainTextEdit::keyReleaseEvent(event);
}

void STextArea::caretMoved() {
  const std::optional<CaretEcho::Range> range = echo.moveTo(textCursor().position());
  if (!range || inserting) return;
  const QString passed = CaretEcho::textOf(toPlainText(), *range);
  if (passed.size() >= 2)
    sayAndShow(passed);
  else if (passed.size() == 1)
    sayChar(passed.front());
}

void STextArea::sayAndShow(const QString& text) {
  Speech::sayUnbuffered(text);
  Speech::display(text);
}

}  // namespace tavu
