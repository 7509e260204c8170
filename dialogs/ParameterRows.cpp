/*
 * Ties parameters to their editors through two parallel vectors, so that index i means the same
 * row in both. The constructor obtains the editors and registers the listener, and the destructor
 * undoes this. In between, showValues() copies from parameters to editors and commitAll() copies
 * back.
 */
#include "dialogs/ParameterRows.h"

#include <QLabel>
#include <QWidget>

#include "params/Parameter.h"
#include "params/ParameterBasic.h"
#include "util/StandardStreams.h"

namespace tavu {

ParameterRows::ParameterRows(std::vector<Parameter*> params, ValueChangedListener* listener)
    : param(std::move(params)), listener(listener) {
  for (Parameter* parameter : param) {
    ParameterField* field = parameter->createEditor();
    if (listener) field->addValueChangedListener(listener);
    fields.push_back(field);
  }
}

// The editors may have gone with the application already.
ParameterRows::~ParameterRows() {
  for (size_t i = 0; i < param.size(); ++i) {
    ParameterField* field = param[i]->getEditor();
    // The stored pointer is only compared, not followed, until the parameter confirms that it
    // still has this editor.
    if (field != fields[i]) continue;
    if (listener) field->removeValueChangedListener(listener);
    // Without a parent the widget escapes deletion along with the dialog's children. This works
    // for a rows member of a dialog, as members are destroyed before the QWidget base deletes its
    // children.
    field->getComponent()->setParent(nullptr);
  }
}

QLabel* ParameterRows::makeLabel(int i) const {
  auto* label = new QLabel(parameter(i).getDescription());
  // Otherwise QLabel would guess the format and could render a description that looks like markup
  // as rich text.
  label->setTextFormat(Qt::PlainText);
  return label;
}

QWidget* ParameterRows::placeEditor(int i, QWidget* container) const {
  QWidget* component = editor(i).getComponent();
  component->setParent(container);
  // Changing the parent hides a widget, so it must be shown again.
  component->show();
  return component;
}

void ParameterRows::orderFocus(const std::vector<QWidget*>& following) const {
  std::vector<QWidget*> chain;
  for (int i = 0; i < size(); ++i) chain.push_back(editor(i).getComponent());
  chain.insert(chain.end(), following.begin(), following.end());
  for (size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void ParameterRows::focusFirst() const {
  if (size() > 0) editor(0).getComponent()->setFocus(Qt::TabFocusReason);
}

void ParameterRows::showValues() const {
  for (int i = 0; i < size(); ++i) editor(i).setValue(ParameterBasic::stripQuotas(parameter(i).getValue()));
}

bool ParameterRows::commitAll() const {
  // All rows are checked before the first one is written; with a single pass, a bad third row
  // would leave the first two already changed.
  for (int i = 0; i < size(); ++i) {
    if (editor(i).holdsValidText()) continue;
    err().println(parameter(i).getName() + ": not a number: " + editor(i).getValue());
    editor(i).getComponent()->setFocus(Qt::OtherFocusReason);
    return false;
  }
  for (int i = 0; i < size(); ++i) parameter(i).setValue(editor(i).getValue());
  return true;
}

}  // namespace tavu
