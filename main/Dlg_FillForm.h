#pragma once

#include "svg/Dom.h"
#include <QList>
#include <QStringList>
#include <optional>
#include <vector>

#include "dialogs/SDialog.h"

namespace tavu {

class STextField;

// The dialog that fills in form fields of a drawing: one row per field,
// its label and a speaking text field with the field's text.
class Dlg_FillForm : public SDialog {
 public:
  // The labels are shown and spoken as they stand, one per element.
  Dlg_FillForm(QWidget* owner, const QList<DomElement>& elements, const QStringList& description);

  // Shows the dialog modally; true after OK.
  bool edit();
  // The text of row i; none for a row that does not exist.
  std::optional<QString> getText(int i) const;
  STextField& getField(int i) const { return *tfValues.at(size_t(i)); }
  // The text that a field's row starts with: the text of its children,
  // without the blank ones and the outer white space.
  static QString fieldText(const DomElement& element);

 protected:
  // Escape and the close box cancel.
  void reject() override;

 private:
  QWidget* createAttributesPanel();

  QList<DomElement> elements;
  QStringList description;
  std::vector<STextField*> tfValues;
  bool result = true;
};

}  // namespace tavu
