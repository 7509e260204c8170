#pragma once

#include <QStringList>

#include "params/ParameterString.h"

namespace tavu {

// A list of texts, written joined with commas. A comma or backslash inside
// an element is written after a backslash, so that every element reads
// back as it was.
class ParameterStringArray : public ParameterString {
 public:
  ParameterStringArray(const QString& name, const QString& desc, const QString& value);
  ParameterStringArray(const QString& name, const QString& value);

  // The elements of the unquoted text between unescaped commas; empty
  // pieces are dropped.
  void setValue(const QString& text) override;
  void setStoredValue(const QString& text) override;
  // Sets the modified flag and replaces the elements.
  void setValue(const QStringList& texts);
  // "none" without elements; else the element at i modulo the count
  // (-1 is the last).
  QString getValue(int i) const;
  using ParameterString::getValue;
  QStringList getValues() const;
  int getItemCount() const;
  void add(const QString& text);
  // Throws std::out_of_range unless 0 <= index <= the count.
  void add(int index, const QString& text);
  // Removes every element equal to text.
  void remove(const QString& text);

 protected:
  // None: no dialog edits a list.
  ParameterField* makeEditor() override { return nullptr; }
  QString unquotedValue() const override;

 private:
  void setElements(const QString& joined);

  QStringList array;
};

}  // namespace tavu
