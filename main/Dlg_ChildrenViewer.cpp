#include "main/Dlg_ChildrenViewer.h"

#include <QGridLayout>
#include <QScreen>

#include "canvas/KestoCanvas.h"
#include "canvas/TraceText.h"
#include "dialogs/DialogButtons.h"
#include "main/ChildrenViewer.h"
#include "speech/Speech.h"
#include "util/L.h"
#include "util/StandardStreams.h"
#include "util/ValueChangedListener.h"

namespace tavu {

namespace {

constexpr int MARGIN = 3;
// Above the bottom of the screen, clear of a task bar.
constexpr int BOTTOM_GAP = 30;

}  // namespace

Dlg_ChildrenViewer::Dlg_ChildrenViewer(std::unique_ptr<ValueChangedListener> listener, KestoCanvas& canvas,
                                       QWidget* frame)
    : SDialog(frame), selectionListener(std::move(listener)), svgCanvas(canvas) {
  setWindowTitle(L::get(L::TITLE, QStringLiteral("List of Graphics Elements")));
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(MARGIN, MARGIN, MARGIN, MARGIN);
  layout->setSpacing(MARGIN);
  childrenViewer = new ChildrenViewer(*selectionListener);
  layout->addWidget(childrenViewer, 0, 0);
  layout->setRowStretch(0, 1);
  layout->addWidget(makeButtonRow(*this, {{QStringLiteral("Refresh"), u'R', QStringLiteral("refresh list"), [this] { refresh(); }},
                                          {QStringLiteral("Close"), u'O', QStringLiteral("Close List Viewer"),
                                           [this] {
                                             hide();
                                             result = true;
                                           }}}),
                    1, 0);
  place();
}

Dlg_ChildrenViewer::~Dlg_ChildrenViewer() = default;

// Flush with the right edge, half the screen high, its bottom 30 pixels
// above the screen's.
void Dlg_ChildrenViewer::place() {
  adjustSize();
  const QScreen* screen = this->screen();
  if (!screen) return;
  const QRect area = screen->geometry();
  const int width = this->width(), height = area.height() / 2;
  setGeometry(area.x() + area.width() - width, area.y() + area.height() - height - BOTTOM_GAP, width, height);
}

DomNode Dlg_ChildrenViewer::startNode() const {
  const DomElement selected = svgCanvas.getSelectedElement();
  return selected.isNull() ? DomNode(svgCanvas.getRootElement()) : DomNode(selected);
}

bool Dlg_ChildrenViewer::edit(bool modal) {
  setModal(modal);
  Speech::sayAndDisplay(L::get(L::UI_DESCRIPTION, QStringLiteral("List of Graphics elements.")));
  const DomNode n = startNode();
  out().println("selected node: " + traceText(n));
  childrenViewer->setData(n);
  show();
  raise();
  activateWindow();
  childrenViewer->requestFocus();
  return result;
}

void Dlg_ChildrenViewer::refresh() { childrenViewer->setData(startNode()); }

}  // namespace tavu
