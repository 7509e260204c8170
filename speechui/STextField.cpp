#include "speechui/STextField.h"

#include <QKeyEvent>

#include "speech/Speech.h"
#include "speechui/Guarded.h"
#include "speechui/SFocusListener.h"
#include "util/L.h"

namespace tavu {

STextField::STextField(QWidget* parent) : STextField(QString(), parent) {}

STextField::STextField(const QString& text, QWidget* parent)
    : QLineEdit(text, parent), columns(int(std::min<qsizetype>(text.size(), MAX_TEXT_LENGTH))) {
  connect(this, &QLineEdit::cursorPositionChanged, this,
          [this](int, int position) { guarded([&] { caretMoved(position); }); });
}

STextField::STextField(const QString& text, const QString& key, QWidget* parent)
    : STextField(text, Literal{L::get(L::UI_DESCRIPTION, key)}, parent) {}

STextField::STextField(const QString& text, const Literal& description, QWidget* parent) : STextField(text, parent) {
  desc = description.text;
}

void STextField::sayChar(QChar character) {
  if (const std::optional<QString> spoken = CaretEcho::spokenCharacter(
          character, L::get(L::KEY, QStringLiteral("space")), L::get(L::KEY, QStringLiteral("dash"))))
    Speech::say(*spoken);
}

QSize STextField::sizeHint() const {
  QSize size = QLineEdit::sizeHint();
  if (columns > 0)
    size.setWidth(std::max(size.width(), fontMetrics().horizontalAdvance(QString(columns, u'x')) +
                                             textMargins().left() + textMargins().right() + 8));
  return size;
}

// Selecting the text moves the caret: its echo, said first, gives way to
// the announcement.
void STextField::focusInEvent(QFocusEvent* event) {
  if (SFocusListener::isFocusChange(*this)) guarded([this] {
    isFocused = true;
    selectAll();
    prefix = desc.isEmpty() ? desc : desc + QStringLiteral(": ");
    prefixLength = int(prefix.size());
    Speech::sayAndDisplay(prefix + text().left(MAX_SAID_TEXT_LENGTH));
  });
  QLineEdit::focusInEvent(event);
}

void STextField::focusOutEvent(QFocusEvent* event) {
  isFocused = false;
  QLineEdit::focusOutEvent(event);
}

void STextField::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text();
  guarded([&] {
    for (const QChar character : typed) sayChar(character);
  });
  inserting = !isReadOnly() && CaretEcho::insertsText(typed);
  QLineEdit::keyPressEvent(event);
  inserting = false;
}

void STextField::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Home || event->key() == Qt::Key_End)
    guarded([this] { Speech::sayAndDisplay(prefix + text()); });
  QLineEdit::keyReleaseEvent(event);
}

void STextField::caretMoved(int position) {
  if (!isFocused) return;
  const std::optional<CaretEcho::Range> range = listener.moveTo(position);
  if (!range) return;
  const QString passed = CaretEcho::textOf(text(), *range);
  Speech::display(prefix + text());
  Speech::brailleSelect(range->start + prefixLength, range->end + prefixLength);
  if (passed.isEmpty() || inserting) return;
  if (passed.size() >= 2)
    Speech::say(passed);
  else
    sayChar(passed.front());
}

}  // namespace tavu
