#include "main/OnPageSetup.h"

#include "canvas/KestoCanvas.h"
#include "canvas/TraceText.h"
#include "dialogs/Dlg_Parameters.h"
#include "main/AFrame.h"
#include "params/Preferences.h"
#include "util/L.h"
#include "util/StandardStreams.h"

namespace tavu {

namespace {

// The page as laid: its width and height in the orientation.
QSizeF laidPage(bool landscape) {
  const double width = Preferences::PrintPageWidth.getFloatValue(), height = Preferences::PrintPageHeight.getFloatValue();
  return landscape ? QSizeF(height, width) : QSizeF(width, height);
}

}  // namespace

Main::OnPageSetup::OnPageSetup(Main& owner) : main(owner) {}

Main::OnPageSetup::~OnPageSetup() = default;

std::vector<Parameter*> Main::OnPageSetup::parameters() {
  return {&Preferences::PrintPageWidth, &Preferences::PrintPageHeight, &Preferences::PrintLandscape,
          &Preferences::PrintPortX,     &RightMargin,                  &Preferences::PrintPortY,
          &BottomMargin,                &Preferences::PrintFrame,      &Preferences::TwoInOneMode,
          &Preferences::PrinterTextAsPattern};
}

void Main::OnPageSetup::actionPerformed() {
  begin();
  if (!dialog)
    dialog = new Dlg_Parameters(main.frame, parameters(), L::get(L::TITLE, QStringLiteral("Print Page Settings")));
  finish(dialog->edit(this));
}

void Main::OnPageSetup::begin() {
  main.setSelectionMode();
  landscape = Preferences::PrintLandscape.getBoolValue();
  const QSizeF page = laidPage(landscape);
  RightMargin.setValue(page.width() - (Preferences::PrintPortWidth.getFloatValue() + Preferences::PrintPortX.getFloatValue()));
  BottomMargin.setValue(page.height() -
                        (Preferences::PrintPortHeight.getFloatValue() + Preferences::PrintPortY.getFloatValue()));
  std::vector<Parameter*> touched = parameters();
  touched.push_back(&Preferences::PrintPortWidth);
  touched.push_back(&Preferences::PrintPortHeight);
  snapshot = ParameterSnapshot(touched);
}

void Main::OnPageSetup::finish(bool confirmed) {
  if (!confirmed) {
    snapshot.restore();
    return;
  }
  const QSizeF page = laidPage(Preferences::PrintLandscape.getBoolValue());
  const double width = page.width() - (RightMargin.getFloatValue() + Preferences::PrintPortX.getFloatValue());
  const double height = page.height() - (BottomMargin.getFloatValue() + Preferences::PrintPortY.getFloatValue());
  if (!(width > 0 && height > 0)) {
    snapshot.restore();
    main.sayAndDisplay(L::get(L::MESSAGE, QStringLiteral("The margins leave no print area.")));
    return;
  }
  Preferences::PrintPortWidth.setValue(width);
  Preferences::PrintPortHeight.setValue(height);
  const QRectF pp(Preferences::PrintPortX.getFloatValue(), Preferences::PrintPortY.getFloatValue(),
                  Preferences::PrintPortWidth.getFloatValue(), Preferences::PrintPortHeight.getFloatValue());
  QRectF vp = main.svgCanvas->getViewPort();
  out().println("current viewport: " + traceText(vp));
  // Stretched to the print area's aspect, never shrunk, its corner kept.
  const double u = vp.width() / vp.height(), a = pp.width() / pp.height();
  out().println("aspect: " + QString::number(u / a));
  if (u > a)
    vp.setHeight(vp.height() * u / a);
  else
    vp.setWidth(vp.width() * a / u);
  out().println("new viewport: " + traceText(vp));
  main.svgCanvas->setPrintTransform(vp, pp);
  main.svgCanvas->initTransform();
}

// The print area keeps its place on the sheet.
void Main::OnPageSetup::valueChanged(const QVariant&) {
  const bool now = Preferences::PrintLandscape.getBoolValue();
  if (now == landscape) return;
  out().println("Preferences.PrintLandscape.value " + QString(now ? "true" : "false"));
  const double left = Preferences::PrintPortX.getFloatValue(), top = Preferences::PrintPortY.getFloatValue();
  const double right = RightMargin.getFloatValue(), bottom = BottomMargin.getFloatValue();
  const auto set = [&](double newLeft, double newTop, double newRight, double newBottom) {
    Preferences::PrintPortX.setValue(newLeft);
    Preferences::PrintPortY.setValue(newTop);
    RightMargin.setValue(newRight);
    BottomMargin.setValue(newBottom);
  };
  if (now)
    set(top, right, bottom, left);
  else
    set(bottom, left, top, right);
  landscape = now;
  if (dialog) dialog->initControls();
}

}  // namespace tavu
