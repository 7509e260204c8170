#pragma once

#include <QPointer>

#include "main/Main.h"
#include "params/ParameterFloat.h"
#include "params/ParameterSnapshot.h"
#include "util/ValueChangedListener.h"

namespace tavu {

class Dlg_Parameters;

// File > Page Setup: the paper, the margins of the print area and the print
// options in a parameter dialog; the view port is then stretched to the
// print area's aspect. Cancel puts back every value the dialog touched.
class Main::OnPageSetup : public ValueChangedListener {
 public:
  explicit OnPageSetup(Main& owner);
  ~OnPageSetup() override;

  void actionPerformed();
  // The steps around the dialog: the margins of the current print port and
  // a snapshot; then, confirmed, the new print port, or the snapshot back.
  void begin();
  void finish(bool confirmed);
  // Turns the margins with the page when the orientation changes.
  void valueChanged(const QVariant& source) override;

  ParameterFloat RightMargin{QStringLiteral("Right Margin"), QStringLiteral("Right Margin"), 0.25};
  ParameterFloat BottomMargin{QStringLiteral("Bottom Margin"), QStringLiteral("Bottom Margin"), 0.25};

 private:
  std::vector<Parameter*> parameters();

  // The frame owns it and deletes it with itself.
  QPointer<Dlg_Parameters> dialog;
  Main& main;
  bool landscape = true;
  ParameterSnapshot snapshot;
};

}  // namespace tavu
