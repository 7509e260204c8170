#pragma once

#include <QStringList>
#include <optional>

#include "dialogs/SDialog.h"

namespace tavu {

class SChoice;

// Asks for one of several items: a labelled speaking choice, which has the
// focus first and so is spoken as the dialog opens, and OK and Cancel.
class Dlg_Choice : public SDialog {
 public:
  // The title is a "TITLE" key, the label a "LABEL" key and the
  // description a "UI_DESCRIPTION" key; selected is the item chosen first.
  Dlg_Choice(QWidget* owner, const QString& titleKey, const QString& labelKey, const QString& descriptionKey,
             const QStringList& items, int selected);

  // Shows the dialog modally: the index chosen with OK; none on Cancel,
  // and none without a display (the question is logged).
  std::optional<int> ask();
  // The answer of the dialog once it has ended.
  std::optional<int> getChosen() const;
  SChoice& getChoice() const { return *choice; }

 private:
  QWidget* makeButtons();

  SChoice* choice = nullptr;
};

}  // namespace tavu
