#pragma once

#include <QString>

#include "params/ParameterField.h"

namespace tavu {

// A named, labelled, typed value with a text form, as dialogs and the
// settings file hold it.
class Parameter {
 public:
  virtual ~Parameter() = default;

  // Sets the value from its text form.
  virtual void setValue(const QString& text) = 0;
  // The value's text form.
  virtual QString getValue() const = 0;
  // getValue() without its leading and trailing double quotes.
  virtual QString getStrippedValue() const = 0;
  // The text the settings file stores: getValue(), but floats in plain
  // decimals and texts escaped so that they read back identical.
  virtual QString getStoredValue() const = 0;
  // Takes back what getStoredValue() wrote, as the settings file's reader
  // hands it over (quotes and escapes already removed).
  virtual void setStoredValue(const QString& text) = 0;

  virtual void setModified() = 0;
  virtual bool isModified() const = 0;
  virtual void clearModified() = 0;

  // The key.
  virtual QString getName() const = 0;
  // The localised label.
  virtual QString getDescription() const = 0;
  // The editor made so far, or none.
  virtual ParameterField* getEditor() = 0;
  // The editor, made on the first call and kept; none for a kind without
  // one. GUI thread only.
  virtual ParameterField* createEditor() = 0;
};

}  // namespace tavu
