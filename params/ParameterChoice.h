#pragma once

#include <QStringList>

#include "params/ParameterBasic.h"

namespace tavu {

// One of a list of items, chosen by its text ignoring case. The text as
// given is kept, so that new items can be chosen among by it again.
class ParameterChoice : public ParameterBasic {
 public:
  // Chooses the item by text (as setValue).
  ParameterChoice(const QString& name, const QString& desc, const QString& text, const QStringList& items);
  // Throws std::out_of_range unless index is one of the items.
  ParameterChoice(const QString& name, const QString& desc, int32_t index, const QStringList& items);

  // The chosen item between double quotes.
  QString getValue() const override;
  QString getStoredValue() const override;
  // The chosen item; the kept text while there are no items.
  QString toString() const;
  int32_t getSelectedIndex() const;
  QStringList getItems() const;
  // Chooses the first item equal to the unquoted text ignoring case, else
  // the first item (printing " value not found "); keeps the text.
  void setValue(const QString& text) override;
  // Replaces the items and chooses among them by the kept text; an editor
  // shows the new items.
  void setItems(const QStringList& newItems);
  // Makes the editor when there is none yet.
  ParameterField* getEditor() override { return createEditor(); }

 protected:
  ParameterField* makeEditor() override;

 private:
  QString chosen() const;  // with the mutex held

  int32_t value = 0;
  QString svalue;
  QStringList items;
};

}  // namespace tavu
