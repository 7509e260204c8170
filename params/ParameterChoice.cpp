#include "params/ParameterChoice.h"

#include <stdexcept>

#include "params/ParameterChoiceEditor.h"
#include "util/StandardStreams.h"

namespace tavu {

ParameterChoice::ParameterChoice(const QString& name, const QString& desc, const QString& text,
                                 const QStringList& items)
    : ParameterBasic(name, desc, false), svalue(text), items(items) {
  setValue(text);
}

ParameterChoice::ParameterChoice(const QString& name, const QString& desc, int32_t index, const QStringList& items)
    : ParameterBasic(name, desc, false), value(index), items(items) {
  if (index < 0 || index >= items.size())
    throw std::out_of_range("ParameterChoice " + name.toStdString() + ": no item " + std::to_string(index));
  svalue = items.at(index);
}

QString ParameterChoice::chosen() const { return items.isEmpty() ? svalue : items.at(value); }

QString ParameterChoice::getValue() const {
  std::lock_guard lock(mutex);
  return quoted(chosen());
}

QString ParameterChoice::getStoredValue() const {
  std::lock_guard lock(mutex);
  return quotedForFile(chosen());
}

QString ParameterChoice::toString() const {
  std::lock_guard lock(mutex);
  return chosen();
}

int32_t ParameterChoice::getSelectedIndex() const {
  std::lock_guard lock(mutex);
  return value;
}

QStringList ParameterChoice::getItems() const {
  std::lock_guard lock(mutex);
  return items;
}

void ParameterChoice::setValue(const QString& text) {
  const QString stripped = stripQuotas(text);
  bool found = false;
  {
    std::lock_guard lock(mutex);
    value = 0;
    for (qsizetype i = 0; i < items.size() && !found; ++i) {
      if (items.at(i).compare(stripped, Qt::CaseInsensitive) == 0) {
        value = static_cast<int32_t>(i);
        found = true;
      }
    }
    svalue = stripped;
  }
  if (!found) out().println(QStringLiteral(" value not found "));
}

void ParameterChoice::setItems(const QStringList& newItems) {
  out().println("ParameterChoice.setItems(" + QString::number(newItems.size()) + ")");
  QString kept;
  {
    std::lock_guard lock(mutex);
    items = newItems;
    kept = svalue;
  }
  setValue(kept);
  if (ParameterField* shown = existingEditor()) static_cast<ParameterChoiceEditor*>(shown)->updateEditor();
}

ParameterField* ParameterChoice::makeEditor() { return new ParameterChoiceEditor(*this); }

}  // namespace tavu
