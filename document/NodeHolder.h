#pragma once

#include "canvas/KestoUtils.h"

#include "svg/Dom.h"
#include <QString>
#include <optional>

namespace tavu {

// One entry of the speaking list of an element's children: a DOM node with
// the text that the list shows and speaks.
class NodeHolder {
 public:
  static constexpr int ELEMENT = 0;
  static constexpr int TEXT = 4;

  NodeHolder(const DomNode& node, const KestoUtils::TitleAndDescription& titleAndDescription);

  // The spoken name of an element kind; unknown kinds keep their tag name.
  static QString getFriendlyNodeName(const QString& tagName);
  // The first child's text without the outer characters up to U+0020 when
  // it is a text node; otherwise empty.
  static QString getElementText(const DomNode& element);

  const std::optional<QString>& getName() const { return name; }
  const DomNode& getNode() const { return node; }
  const DomElement& getTitle() const { return title; }
  const DomElement& getDesc() const { return desc; }
  int getType() const { return type; }
  bool isDisplayable() const { return isDisplayable_; }
  // The name; empty for a node of another kind.
  QString toString() const { return name.value_or(QString()); }

 private:
  std::optional<QString> name;
  DomNode node;
  DomElement title;
  DomElement desc;
  int type = ELEMENT;
  bool isDisplayable_ = false;
};

}  // namespace tavu
