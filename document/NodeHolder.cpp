#include "document/NodeHolder.h"

#include "util/L.h"

namespace tavu {

namespace {

// Leading and trailing characters up to U+0020 removed.
QString trimmedControls(const QString& text) {
  qsizetype begin = 0, end = text.size();
  while (begin < end && text.at(begin).unicode() <= 0x20) ++begin;
  while (end > begin && text.at(end - 1).unicode() <= 0x20) --end;
  return text.mid(begin, end - begin);
}

}  // namespace

NodeHolder::NodeHolder(const DomNode& node, const KestoUtils::TitleAndDescription& titleAndDescription)
    : node(node), title(titleAndDescription.title), desc(titleAndDescription.desc) {
  if (node.isElement()) {
    const DomElement element = node.toElement();
    const QString friendly = getFriendlyNodeName(element.tagName());
    const QString text = getElementText(title.isNull() ? node : title);
    name = text.isEmpty() && title.isNull() ? friendly : friendly + QStringLiteral(". ") + text;
    // Every element has an id value, empty when the attribute is absent.
    *name += QStringLiteral(". ") + element.attribute(QStringLiteral("id"));
    type = ELEMENT;
    isDisplayable_ = true;
  } else if (node.isText()) {
    type = TEXT;
    const QString text = node.nodeValue();
    isDisplayable_ = !trimmedControls(text).isEmpty();
    name = isDisplayable_ ? L::get(L::UI_DESCRIPTION, QStringLiteral("text")) + QStringLiteral(": ") + text
                          : L::get(L::UI_DESCRIPTION, QStringLiteral("empty text"));
  }
}

QString NodeHolder::getFriendlyNodeName(const QString& tagName) {
  if (tagName == u"g") return L::get(L::SVG_DESCRIPTION, QStringLiteral("group"));
  if (tagName == u"path") return L::get(L::SVG_DESCRIPTION, QStringLiteral("shape"));
  if (tagName == u"rect") return L::get(L::SVG_DESCRIPTION, QStringLiteral("rectangle"));
  return tagName;
}

QString NodeHolder::getElementText(const DomNode& element) {
  const DomNode first = element.firstChild();
  return first.isText() ? trimmedControls(first.nodeValue()) : QString();
}

}  // namespace tavu
