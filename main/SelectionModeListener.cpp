#include "main/SelectionModeListener.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTimer>

#include "canvas/KestoCanvas.h"
#include "canvas/TraceText.h"
#include "params/Preferences.h"
#include "speechui/Guarded.h"
#include "svg/CharacterIterator.h"
#include "svg/TextNode.h"
#include "util/L.h"
#include "util/StandardStreams.h"

namespace tavu {

namespace {

QString markText(const svg::TextMark& mark) {
  return traceText(mark.node) + u'[' + QString::number(mark.index) + (mark.beforeChar ? u'<' : u'>') + u']';
}

}  // namespace

void Main::SelectionModeListener::actionPerformed() {
  if (valueListener) {
    valueListener->valueChanged(QVariant());
    return;
  }
  owner.sayAndDisplay(L::get(L::MESSAGE, QStringLiteral("Selection mode")));
  owner.setSelectionMode();
}

void Main::SelectionModeListener::startInteraction() { owner.svgCanvas->installEventFilter(this); }

void Main::SelectionModeListener::endInteraction() { owner.svgCanvas->removeEventFilter(this); }

bool Main::SelectionModeListener::eventFilter(QObject* watched, QEvent* event) {
  if (watched != owner.svgCanvas) return false;
  // The second of two quick touches comes as a double click.
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
    mousePressed(*static_cast<QMouseEvent*>(event));
  if (event->type() == QEvent::MouseButtonRelease) mouseReleased();
  return false;
}

void Main::SelectionModeListener::mousePressed(const QMouseEvent& event) { processMouseClick(event); }

void Main::SelectionModeListener::mouseReleased() {
  if (startMark && endMark) QTimer::singleShot(TEXT_SELECTION_DELAY_MS, this, [this] { selectMarkedText(); });
}

void Main::SelectionModeListener::processMouseClick(const QMouseEvent& event) {
  KestoCanvas& canvas = *owner.svgCanvas;
  startMark.reset();
  endMark.reset();
  canvas.clearTextSelection();
  const QList<svg::GraphicsNode*> nodes = canvas.getNodesAt(event.position(), Preferences::PointerSize.getIntValue());
  out().println("nodes found: " + QString::number(nodes.size()));
  for (const svg::GraphicsNode* node : nodes) out().println("elem: " + traceText(canvas.getElement(node)));
  if (nodes.isEmpty()) return;
  svg::GraphicsNode* node = nodes.front();
  const DomElement element = canvas.getElement(node);
  // The form dialog opens once the press is handled, and changes no
  // selection.
  if (dynamic_cast<const svg::TextNode*>(node) && isFormField(element)) {
    QTimer::singleShot(0, &owner, [this, element] { guarded([&] { owner.fillFormField(element); }); });
    return;
  }
  if (const auto* text = dynamic_cast<const svg::TextNode*>(node))
    sayTextRun(*text);
  else
    owner.sayAndDisplay(canvas.getElementDescription(element).value_or(QString()));
  // Shift is asked first: Shift+Ctrl adds.
  if (event.modifiers() & Qt::ShiftModifier)
    canvas.addNodeToSelection(node);
  else if (event.modifiers() & Qt::ControlModifier)
    canvas.toggleNodeSelection(node);
  else
    canvas.setSelectedNode(node);
}

// The run's iterator counts among all the node's characters.
void Main::SelectionModeListener::sayTextRun(const svg::TextNode& node) {
  const ATextChunk* chunk = owner.svgCanvas->getSelectedTextChunk();
  if (!chunk) return;
  owner.sayAndDisplay(chunk->getSelectedText());
  const svg::CharacterIterator& characters = *chunk->getSelectedACI();
  const int begin = characters.beginIndex(), end = characters.endIndex();
  out().println("beginIndex: " + QString::number(begin) + ", endIndex: " + QString::number(end));
  startMark = node.getMarkerForChar(begin, true);
  endMark = node.getMarkerForChar(end - 1, false);
}

// The marks are read now: a press meanwhile has replaced them.
void Main::SelectionModeListener::selectMarkedText() {
  if (!startMark || !endMark) return;
  out().println(": " + markText(*startMark) + "<->" + markText(*endMark));
  owner.svgCanvas->select(*startMark, *endMark);
}

}  // namespace tavu
