#include "speechui/SFocusListener.h"

#include <QEvent>
#include <QWidget>

#include "speech/Speech.h"
#include "speechui/Guarded.h"
#include "speechui/SButton.h"
#include "speechui/SCheckBox.h"
#include "speechui/SChoice.h"
#include "speechui/SList.h"
#include "speechui/STextField.h"
#include "util/L.h"

namespace tavu {

namespace {

// Said as it stands, never looked up.
const QString UNKNOWN_CONTROL = QStringLiteral("unknown control");

QString ui(const char* word) { return L::get(L::UI_DESCRIPTION, QString::fromLatin1(word)); }

}  // namespace

SFocusListener* SFocusListener::getListener() {
  static SFocusListener* const listener = new SFocusListener;
  return listener;
}

QString SFocusListener::describe(const QWidget* component) {
  if (!component) return UNKNOWN_CONTROL;
  if (const auto* button = dynamic_cast<const SButton*>(component)) return button->getDescription();
  if (const auto* checkBox = dynamic_cast<const SCheckBox*>(component)) return checkBox->focusText();
  if (const auto* choice = dynamic_cast<const SChoice*>(component))
    return ui("Choice:") + u' ' + ui("selected:") + u' ' + choice->selectedText();
  if (const auto* field = dynamic_cast<const STextField*>(component))
    return ui("Text Field:") + u' ' + field->text();
  if (const auto* list = dynamic_cast<const SList*>(component)) return list->focusText();
  return UNKNOWN_CONTROL;
}

void SFocusListener::focusGained(const QWidget* component) { Speech::sayAndDisplay(describe(component)); }

bool SFocusListener::eventFilter(QObject* watched, QEvent* event) {
  const auto* component = qobject_cast<QWidget*>(watched);
  if (event->type() == QEvent::FocusIn && component && isFocusChange(*component))
    guarded([&] { focusGained(component); });
  return false;
}

}  // namespace tavu
