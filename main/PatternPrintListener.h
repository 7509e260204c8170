#pragma once

#include <array>
#include <QPointer>
#include <memory>

#include "main/Main.h"
#include "params/ParameterSnapshot.h"

namespace tavu {

class Dlg_Parameters;
class ParameterFloat;

// TouchPad > Print Calibration Pattern and Print Initial TAVU TouchPad
// SetUp Pattern: the pattern's rectangle in a parameter dialog, then the
// pattern printed on a worker. Cancel puts the rectangle back.
class Main::PatternPrintListener {
 public:
  // The rectangle's x, y, width and height in inches.
  PatternPrintListener(Main& owner, QString titleKey, std::array<ParameterFloat*, 4> rectangle, bool initialSetUp);
  ~PatternPrintListener();

  void actionPerformed();
  // The steps around the dialog: a snapshot, then, confirmed, the print,
  // or the snapshot back.
  void begin();
  void finish(bool confirmed);

 private:
  Main& main;
  QString titleKey;
  std::array<ParameterFloat*, 4> rectangle;
  bool initialSetUp;
  // Made on first use and kept, with the printer chosen in its dialog.
  std::shared_ptr<PrintCalibration> printer;
  // The frame owns it and deletes it with itself.
  QPointer<Dlg_Parameters> dialog;
  ParameterSnapshot snapshot;
};

}  // namespace tavu
