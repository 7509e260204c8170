#pragma once

#include "params/ParameterBasic.h"

namespace tavu {

// A text.
class ParameterString : public ParameterBasic {
 public:
  ParameterString(const QString& name, const QString& desc, const QString& value);
  ParameterString(const QString& name, const QString& value);

  // The text between double quotes, nothing escaped.
  QString getValue() const override;
  QString getStoredValue() const override;
  // The text without its leading and trailing double quotes.
  void setValue(const QString& text) override;
  // The text exactly as the settings file held it.
  void setStoredValue(const QString& text) override;
  QString getStringValue() const;

 protected:
  ParameterField* makeEditor() override;
  // The text between the quotes of getValue().
  virtual QString unquotedValue() const { return getStringValue(); }
  void setStringValue(const QString& text);

 private:
  QString value;
};

}  // namespace tavu
