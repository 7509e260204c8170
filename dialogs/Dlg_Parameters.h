#pragma once

#include <vector>

#include "dialogs/ParameterRows.h"
#include "dialogs/SDialog.h"
#include "util/ValueChangedListener.h"

class QPushButton;

namespace tavu {

class Parameter;

// The generic parameter dialog: a row per parameter with its label and
// editor, in column pairs of at most 25 rows, then Cancel and OK. The
// editors write most changes at once; OK commits every editor's text once
// more, Cancel undoes nothing.
class Dlg_Parameters : public SDialog, public ValueChangedListener {
 public:
  static constexpr int MAX_ROWS = 25;

  // Always modal, whatever modal says.
  Dlg_Parameters(QWidget* frame, std::vector<Parameter*> params, const QString& title, bool modal = true);

  // Shows the dialog with the parameters' current values; true after OK.
  bool edit();
  // The listener is told of every change, with the dialog as the value.
  bool edit(ValueChangedListener* listener);
  bool edit(const QString& title, ValueChangedListener* listener);

  void valueChanged(const QVariant& source) override;
  void onOK();
  void onCancel();
  void initControls();
  bool getResult() const { return result; }

  // Column pairs and rows per pair for a number of parameters.
  static int pairsFor(int count) { return (count - 1) / MAX_ROWS + 1; }
  static int rowsFor(int count) { return (count + pairsFor(count) - 1) / pairsFor(count); }

 protected:
  // Escape and the close box.
  void reject() override { onCancel(); }
  void showEvent(QShowEvent* event) override;

 private:
  void commonInit();
  QWidget* makeParametersPanel();
  QWidget* makeButtonsPanel();
  void centerDialog();

  ParameterRows rows;
  QPushButton* okButton = nullptr;
  ValueChangedListener* listener = nullptr;
  bool result = false;
};

}  // namespace tavu
