#pragma once

#include <QStringList>

#include "dialogs/SDialog.h"

namespace tavu {

class SList;

// The chooser of Find Element: a speaking list of the titled elements of
// the drawing, with Cancel and OK.
class Dlg_FindElement : public SDialog {
 public:
  Dlg_FindElement(const QStringList& slist, const QString& title, QWidget* owner);

  // Shows the dialog modally; false after Cancel.
  bool edit();
  // The entry chosen with OK; -1 without one.
  int getSelectedIndex() const { return selectedIndex; }
  SList& getList() const { return *list; }

 protected:
  // The close box only hides the dialog: no entry is chosen.
  void reject() override;

 private:
  void onOK();
  void onCancel();

  SList* list = nullptr;
  int selectedIndex = -1;
  bool result = true;
};

}  // namespace tavu
