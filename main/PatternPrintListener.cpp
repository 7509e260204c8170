#include "main/PatternPrintListener.h"

#include "dialogs/Dlg_Parameters.h"
#include "main/AFrame.h"
#include "params/ParameterFloat.h"
#include "print/PrintCalibration.h"
#include "util/L.h"

namespace tavu {

Main::PatternPrintListener::PatternPrintListener(Main& owner, QString titleKey,
                                                 std::array<ParameterFloat*, 4> rectangle, bool initialSetUp)
    : main(owner), titleKey(std::move(titleKey)), rectangle(rectangle), initialSetUp(initialSetUp) {}

Main::PatternPrintListener::~PatternPrintListener() = default;

void Main::PatternPrintListener::actionPerformed() {
  begin();
  if (!dialog)
    dialog = new Dlg_Parameters(main.frame, std::vector<Parameter*>(rectangle.begin(), rectangle.end()),
                                L::get(L::TITLE, titleKey));
  finish(dialog->edit());
}

void Main::PatternPrintListener::begin() {
  main.setSelectionMode();
  snapshot = ParameterSnapshot({rectangle.begin(), rectangle.end()});
}

void Main::PatternPrintListener::finish(bool confirmed) {
  if (!confirmed) {
    snapshot.restore();
    return;
  }
  const QRectF rect(rectangle[0]->getFloatValue(), rectangle[1]->getFloatValue(), rectangle[2]->getFloatValue(),
                    rectangle[3]->getFloatValue());
  if (!(rect.width() > 0 && rect.height() > 0)) {
    snapshot.restore();
    main.sayAndDisplay(L::get(L::MESSAGE, QStringLiteral("The pattern has no size.")));
    return;
  }
  if (!printer) printer = std::make_shared<PrintCalibration>(main.getPrintDialog());
  printer->setData(rect, initialSetUp);
  main.startPrint([printer = printer] { printer->print(); });
}

}  // namespace tavu
