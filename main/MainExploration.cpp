// The exploration commands: Find Element, the elements list and the
// filling of form fields.
#include "main/ChildrenViewerSelectionListener.h"
#include "canvas/KestoCanvas.h"
#include "canvas/KestoUtils.h"
#include "main/AFrame.h"
#include "main/Dlg_ChildrenViewer.h"
#include "main/Dlg_FillForm.h"
#include "main/FindElementListener.h"
#include "main/Main.h"
#include "svg/SvgNames.h"
#include "util/L.h"
#include "util/StandardStreams.h"

namespace tavu {

Main::FindElementListener& Main::getFindElementListener() {
  if (!findElementListener) findElementListener = new FindElementListener(*this);
  return *findElementListener;
}

void Main::findElementCommand() { getFindElementListener().actionPerformed(); }

Dlg_ChildrenViewer* Main::getChildrenViewer() const { return dlg_childrenViewer; }

// The one elements list, kept once made.
void Main::showChildrenDialog() {
  if (!dlg_childrenViewer)
    dlg_childrenViewer =
        new Dlg_ChildrenViewer(std::make_unique<ChildrenViewerSelectionListener>(*svgCanvas), *svgCanvas, frame);
  dlg_childrenViewer->edit(false);
}

bool Main::isFormField(const DomElement& element) {
  const QString id = element.attribute(QStringLiteral("id"));
  return !id.isEmpty() && id.startsWith(ZLTFORM_PREFIX);
}

DomElement Main::getElementWithAttribute(const DomNodeList& nodes, const QString& name, const QString& value) {
  for (int i = 0; i < nodes.size(); ++i) {
    const DomElement element = nodes.item(i).toElement();
    if (!element.isNull() && element.hasAttribute(name) && element.attribute(name) == value) return element;
  }
  return DomElement();
}

// The label is the drawing's own text, never a catalogue key.
void Main::fillFormField(const DomElement& field) {
  const QString name = field.attribute(QStringLiteral("id")).mid(ZLTFORM_PREFIX.size());
  const DomElement labelElement = getElementWithAttribute(
      field.ownerDocument().elementsByTagNameNS(svg::SVG_NAMESPACE, QStringLiteral("text")), QStringLiteral("id"), name);
  const QString label = labelElement.isNull() ? L::get(L::UI_DESCRIPTION, DEFAULT_DESC)
                                              : KestoUtils::stripSpaces(KestoUtils::getText(labelElement));
  Dlg_FillForm dialog(frame, {field}, {label});
  if (!dialog.edit()) return;
  writeFormField(field, dialog.getText(0).value_or(QString()));
  // Through the canvas's one rebuild, which swaps the tree on this thread
  // and empties the selection.
  svgCanvas->rebuildGraphicsNode();
}

namespace {

// Title and desc are spoken, not drawn: they stay.
bool carriesText(const DomNode& child) {
  if (child.isCharacterData()) return !child.isComment();
  if (!child.isElement()) return false;
  const DomElement element = child.toElement();
  if (svg::isSvgElement(element, u"title") || svg::isSvgElement(element, u"desc")) return false;
  return !KestoUtils::isEmptyString(KestoUtils::getText(element));
}

}  // namespace

void Main::writeFormField(DomElement field, const QString& text) {
  DomNode first;
  for (DomNode child = field.firstChild(); !child.isNull();) {
    const DomNode next = child.nextSibling();
    if (first.isNull() && child.isText())
      first = child;
    else if (carriesText(child))
      field.removeChild(child);
    child = next;
  }
  if (first.isNull()) first = field.appendChild(field.ownerDocument().createTextNode(QString()));
  first.setNodeValue(text);
}

}  // namespace tavu
