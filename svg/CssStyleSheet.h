#pragma once

#include "svg/Dom.h"
#include <QList>
#include <QString>
#include <QStringView>

namespace tavu::svg {

struct CssDeclaration {
  QString name;
  QString value;
  bool important = false;
};

// Parses "name: value; ..." (a style attribute or a rule's body); a ';'
// inside a string or a url(...) is part of its value.
QList<CssDeclaration> parseCssDeclarations(QStringView text);

// The rules of the document's <style> sheets, with the type, class, id,
// universal and attribute selectors, :first-child, and the descendant,
// child and sibling combinators.
class CssStyleSheet {
public:
  struct Match {
    const QList<CssDeclaration>* declarations;
    int specificity;
    int order;
  };

  void add(QStringView css);
  // The rules that match the element, in cascade order (lowest first).
  QList<Match> matching(const DomElement& element) const;
  bool isEmpty() const { return rules_.isEmpty(); }

private:
  struct AttributeTest {
    QString name;
    QChar op;  // 0 exists, '=' equals, '~' word, '^' prefix, '$' suffix, '*' contains, '|' dash
    QString value;
  };
  struct Compound {
    QString type;  // empty or "*": any
    QString id;
    QStringList classes;
    QList<AttributeTest> attributes;
    bool firstChild = false;
    QChar combinator;  // how it relates to the compound on its left: ' ', '>', '+', '~'
  };
  struct Selector {
    QList<Compound> compounds;  // left to right
    int specificity = 0;
  };
  struct Rule {
    Selector selector;
    QList<CssDeclaration> declarations;
    int order = 0;
  };

  // How a selector's match from one compound on ended: matched, or not,
  // with where the search may go on — at another element for the nearest
  // sibling combinator, at another for the nearest descendant combinator,
  // or nowhere.
  enum class Outcome { Matched, RetryLaterSibling, RetryDescendant, Never };

  static bool parseSelector(QStringView text, Selector& selector);
  static bool matches(const Compound& compound, const DomElement& element);
  static Outcome matchFrom(const Selector& selector, qsizetype index, const DomElement& element);

  QList<Rule> rules_;
};

}  // namespace tavu::svg
