// The texts spoken for elements and for the selection, and the links
// between elements and graphics nodes.
#include "canvas/KestoCanvas.h"

#include "canvas/KestoUtils.h"
#include "svg/BridgeContext.h"
#include "svg/CompositeNode.h"
#include "util/L.h"

namespace tavu {

namespace {

bool isTextElement(const DomElement& element) { return element.tagName() == u"text"; }

}  // namespace

std::optional<QString> KestoCanvas::getElementDescription(const DomElement& element) const {
  if (element.isNull()) return std::nullopt;
  if (isTextElement(element)) return KestoUtils::getText(element);
  const DomElement title = KestoUtils::getChildWithTag(element, QStringLiteral("title"));
  const QString titleText = KestoUtils::firstChildValue(title);
  if (!titleText.isEmpty()) return titleText;
  // Climb to the first ancestor with a title, below the root element.
  const DomNode parent = element.parentNode();
  if (!parent.isElement() || parent == element.ownerDocument().documentElement()) return QString();
  return getElementDescription(parent.toElement());
}

QString KestoCanvas::getFullDescription(const DomElement& element) const {
  if (isTextElement(element)) return L::get(L::MESSAGE, QStringLiteral("text:")) + u' ' + KestoUtils::getText(element);
  QString text;
  const DomElement title = KestoUtils::getChildWithTag(element, QStringLiteral("title"));
  if (!title.isNull())
    text += u' ' + L::get(L::MESSAGE, QStringLiteral("title")) + QStringLiteral(": ") +
            KestoUtils::firstChildValue(title);
  const DomElement desc = KestoUtils::getChildWithTag(element, QStringLiteral("desc"));
  if (!desc.isNull())
    text += u'.' + L::get(L::MESSAGE, QStringLiteral("description")) + QStringLiteral(": ") +
            KestoUtils::stripSpaces(KestoUtils::getText(desc));
  if (!text.isEmpty()) return text;
  const DomNode parent = element.parentNode();
  if (parent.isElement()) return getFullDescription(parent.toElement());
  return L::get(L::MESSAGE, QStringLiteral("no description"));
}

QString KestoCanvas::getDescription() const {
  if (selectedNodes.isEmpty()) return L::get(L::MESSAGE, QStringLiteral("nothing selected"));
  if (selectedNodes.size() == 1) return getFullDescription(getElement(selectedNodes.front()));
  QString text = L::get(L::MESSAGE, QStringLiteral("Selected nodes count:")) + u' ' +
                 QString::number(selectedNodes.size()) + QStringLiteral(". ");
  for (qsizetype i = 0; i < selectedNodes.size(); ++i)
    text += u' ' + L::get(L::MESSAGE, QStringLiteral("node")) + QString::number(i + 1) + QStringLiteral(": ") +
            getFullDescription(getElement(selectedNodes[i])) + u'.';
  return text;
}

void KestoCanvas::getElementsWithTitle(const DomElement& element, QList<DomElement>& list) {
  for (DomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
    if (!KestoUtils::getChildWithTag(child, QStringLiteral("title")).isNull()) list.append(child);
    getElementsWithTitle(child, list);
  }
}

DomElement KestoCanvas::getElement(const svg::GraphicsNode* node) const {
  const svg::BridgeContext* context = getBridgeContext();
  if (!context) return DomElement();
  for (; node; node = node->parent()) {
    const DomElement element = context->element(node);
    if (!element.isNull()) return element;
  }
  return DomElement();
}

svg::GraphicsNode* KestoCanvas::getGraphicsNode(const DomElement& element) const {
  const svg::BridgeContext* context = getBridgeContext();
  return context ? context->graphicsNode(element) : nullptr;
}

DomElement KestoCanvas::getRootElement() const {
  const auto& document = getSVGDocument();
  return document ? document->documentElement() : DomElement();
}

}  // namespace tavu
