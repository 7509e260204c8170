/*
 * Guides the user by spoken directions to a titled element of the drawing. actionPerformed()
 * collects the titled elements and runs the chooser; startSearch() checks that the choice is
 * drawn, then makes this object the current interactor and the canvas's event filter. Each press
 * then reaches mousePressed() through eventFilter(), and either reports a hit and starts the pause
 * timer or speaks a direction. When the timer runs out, selection mode is set again.
 */
#include "main/FindElementListener.h"

#include <QMouseEvent>

#include "canvas/KestoCanvas.h"
#include "canvas/KestoUtils.h"
#include "canvas/TraceText.h"
#include "main/AFrame.h"
#include "main/Dlg_FindElement.h"
#include "params/Preferences.h"
#include "svg/CompositeNode.h"
#include "util/L.h"
#include "util/StandardStreams.h"

namespace tavu {

namespace {

// A touch on a shape inside a titled group finds the group too.
bool isOrIsBelow(const svg::GraphicsNode* node, const svg::GraphicsNode* target) {
  // Climbs from the touched node to the root, counting the node itself; a null node is below
  // nothing.
  for (; node; node = node->parent())
    if (node == target) return true;
  return false;
}

QString message(const char* key) { return L::get(L::MESSAGE, QString::fromLatin1(key)); }

}  // namespace

Main::FindElementListener::FindElementListener(Main& owner) : owner(owner) {
  pause.setSingleShot(true);
  pause.setInterval(FOUND_PAUSE_MS);
  connect(&pause, &QTimer::timeout, this, [this] { this->owner.setSelectionMode(); });
}

void Main::FindElementListener::actionPerformed() {
  owner.resetInteractors();
  QList<DomElement> elements;
  KestoCanvas::getElementsWithTitle(owner.svgCanvas->getRootElement(), elements);
  QStringList entries;
  // Every element gets an entry, an empty one if it has no title, so that an index in the list is
  // also an index in elements.
  for (const DomElement& element : elements) entries.append(KestoUtils::getElementTitle(element).value_or(QString()));
  if (entries.isEmpty()) entries.append(L::get(L::UI_DESCRIPTION, QStringLiteral("[empty list]")));
  Dlg_FindElement dialog(entries, L::get(L::TITLE, QStringLiteral("Select Element To Find")), owner.frame);
  if (!dialog.edit()) return;
  const int index = dialog.getSelectedIndex();
  // Catches -1 from a dialog closed without a choice, and also the placeholder: with no elements
  // its index 0 is not below the size 0.
  if (index < 0 || index >= elements.size()) {
    owner.sayAndDisplay(message("no element selected!"));
    return;
  }
  startSearch(elements[index], entries[index]);
}

void Main::FindElementListener::startSearch(const DomElement& element, const QString& title) {
  elementToFind = element;
  titleToFind = title;
  svg::GraphicsNode* node = findableNode();
  // Not drawn (in defs, display none, ...): there is nothing to touch.
  if (!node) {
    owner.sayAndDisplay(message("This element is not drawn."));
    return;
  }
  owner.sayAndDisplay(message("Finding Element:") + u' ' + titleToFind + QStringLiteral(". ") +
                      message("Press space to finish."));
  owner.svgCanvas->setSelectedNode(node);
  owner.setInteractor(this);
  startInteraction();
}

svg::GraphicsNode* Main::FindElementListener::findableNode() const {
  svg::GraphicsNode* node = owner.svgCanvas->getGraphicsNode(elementToFind);
  return KestoCanvas::getNodeBounds(node) ? node : nullptr;
}

QPoint Main::FindElementListener::center(const svg::GraphicsNode& node) const {
  // The bounds are dereferenced unchecked, so the node must come from findableNode(), which
  // returns only nodes that have bounds.
  const QRectF rectangle = owner.svgCanvas->getScreenRect(*KestoCanvas::getNodeBounds(&node));
  out().println("bounding rect: " + traceText(rectangle));
  return {int(rectangle.x() + rectangle.width() / 2), int(rectangle.y() + rectangle.height() / 2)};
}

void Main::FindElementListener::startInteraction() {
  owner.svgCanvas->installEventFilter(this);
  owner.svgCanvas->setCursor(owner.getCursor(cursorFind));
}

void Main::FindElementListener::endInteraction() {
  // If the search ends during the pause, a timer left running would later force selection mode on
  // whatever the user has started since.
  pause.stop();
  owner.svgCanvas->removeEventFilter(this);
  out().println(QStringLiteral("Find Element Finished"));
  owner.svgCanvas->setCursor(owner.getCursor(cursorStandart));
}

bool Main::FindElementListener::eventFilter(QObject* watched, QEvent* event) {
  if (watched != owner.svgCanvas) return false;
  // The second of two quick touches comes as a double click.
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
    mousePressed(static_cast<QMouseEvent*>(event)->position());
  // Presses are only observed: returning false lets the canvas handle them as well.
  return false;
}

// Each touch asks the tree and the view as they are now: the view may have
// moved, and another page may have replaced the element's tree.
void Main::FindElementListener::mousePressed(const QPointF& point) {
  // Touches during the pause are ignored, so no direction is spoken over the "found:" message and
  // the timer is not restarted.
  if (isPausing()) return;
  const svg::GraphicsNode* target = findableNode();
  if (!target) {
    out().println("the element to find is not in the tree shown: " + titleToFind);
    owner.setSelectionMode();
    return;
  }
  for (const svg::GraphicsNode* node : owner.svgCanvas->getNodesAt(point, Preferences::PointerSize.getIntValue())) {
    if (!isOrIsBelow(node, target)) continue;
    owner.sayAndDisplay(message("found:") + u' ' + titleToFind);
    pause.start();
    return;
  }
  const QPoint middle = center(*target);
  const int px = int(point.x()), py = int(point.y());
  out().println(QString::number(middle.x()) + u',' + QString::number(middle.y()) + "-> " + QString::number(px) +
                ", " + QString::number(py));
  owner.sayAndDisplay(message(directionWord(px - middle.x(), py - middle.y())));
}

const char* Main::FindElementListener::directionWord(int dx, int dy) {
  // The two diagonals through the centre cut the plane into four wedges. A touch 30 right of and
  // 10 below the centre has dx 30 and dy 10: 30 > 10 and 30 > -10 give "left". With dx 5 and dy 40
  // the answer is "up". On a diagonal one side wins: 20 and 20 also give "up".
  if (dx > dy) return dx > -dy ? "left" : "down";
  return dx > -dy ? "up" : "right";
}

}  // namespace tavu
