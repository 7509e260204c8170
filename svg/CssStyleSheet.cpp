#include "svg/CssStyleSheet.h"

#include <QRegularExpression>
#include <algorithm>

namespace tavu::svg {

namespace {

bool isCssSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

// The end of a quoted string that starts at i, its escapes included.
qsizetype afterString(QStringView text, qsizetype i) {
  const QChar quote = text[i];
  for (++i; i < text.size(); ++i) {
    if (text[i] == u'\\') ++i;
    else if (text[i] == quote) return i + 1;
  }
  return text.size();
}

// Where the token at i ends when it is a string, a url(...) or an escape,
// whose characters are never separators; else i itself.
qsizetype afterOpaque(QStringView text, qsizetype i) {
  const QChar c = text[i];
  if (c == u'"' || c == u'\'') return afterString(text, i);
  if (c == u'\\') return std::min(i + 2, text.size());
  if (!text.mid(i).startsWith(u"url(", Qt::CaseInsensitive)) return i;
  qsizetype j = i + 4;
  while (j < text.size() && isCssSpace(text[j])) ++j;
  if (j < text.size() && (text[j] == u'"' || text[j] == u'\'')) j = afterString(text, j);
  const qsizetype close = text.indexOf(u')', j);
  return close < 0 ? text.size() : close + 1;
}

// The first of the characters in stops at or after from, outside strings,
// url(...) and escapes; the end of text when none.
qsizetype findOutside(QStringView text, qsizetype from, QStringView stops) {
  for (qsizetype i = from; i < text.size();) {
    if (stops.contains(text[i])) return i;
    const qsizetype after = afterOpaque(text, i);
    i = after > i ? after : i + 1;
  }
  return text.size();
}

QList<QStringView> splitOutside(QStringView text, QChar separator) {
  QList<QStringView> parts;
  for (qsizetype start = 0; start <= text.size();) {
    const qsizetype end = findOutside(text, start, QStringView(&separator, 1));
    parts.append(text.mid(start, end - start));
    start = end + 1;
  }
  return parts;
}

QString withoutComments(QStringView text) {
  QString result;
  result.reserve(text.size());
  for (qsizetype i = 0; i < text.size();) {
    if (text[i] == u'/' && i + 1 < text.size() && text[i + 1] == u'*') {
      const qsizetype end = text.indexOf(u"*/", i + 2);
      if (end < 0) break;
      i = end + 2;
      continue;
    }
    const qsizetype after = std::max(afterOpaque(text, i), i + 1);
    result.append(text.mid(i, after - i));
    i = after;
  }
  return result;
}

// Whether a class attribute lists the name among its words.
bool hasClass(QStringView classes, QStringView name) {
  for (qsizetype i = 0; i < classes.size();) {
    while (i < classes.size() && isCssSpace(classes[i])) ++i;
    const qsizetype start = i;
    while (i < classes.size() && !isCssSpace(classes[i])) ++i;
    if (i > start && classes.mid(start, i - start) == name) return true;
  }
  return false;
}

DomElement previousElement(const DomElement& element) { return element.previousSiblingElement(); }

// The element a combinator leads to from element, looking leftwards.
DomElement nextCandidate(const DomElement& element, QChar combinator) {
  return combinator == u'+' || combinator == u'~' ? previousElement(element) : element.parentNode().toElement();
}

}  // namespace

QList<CssDeclaration> parseCssDeclarations(QStringView text) {
  QList<CssDeclaration> result;
  const QString clean = withoutComments(text);
  for (const QStringView part : splitOutside(clean, u';')) {
    const qsizetype colon = part.indexOf(u':');
    if (colon <= 0) continue;
    CssDeclaration declaration;
    declaration.name = part.left(colon).trimmed().toString().toLower();
    declaration.value = part.mid(colon + 1).trimmed().toString();
    static const QRegularExpression important(QStringLiteral("!\\s*important\\s*$"),
                                              QRegularExpression::CaseInsensitiveOption);
    const auto match = important.match(declaration.value);
    if (match.hasMatch()) {
      declaration.important = true;
      declaration.value = declaration.value.left(match.capturedStart()).trimmed();
    }
    if (declaration.name.isEmpty() || declaration.value.isEmpty()) continue;
    result.append(declaration);
  }
  return result;
}

void CssStyleSheet::add(QStringView css) {
  const QString text = withoutComments(css);
  for (qsizetype pos = 0; pos < text.size();) {
    const qsizetype open = findOutside(text, pos, u"{");
    if (open == text.size()) break;
    // Statements such as @import end at ';' before the rule's selectors.
    QStringView prelude = QStringView(text).mid(pos, open - pos);
    for (qsizetype semicolon = findOutside(prelude, 0, u";"); semicolon < prelude.size();
         semicolon = findOutside(prelude, 0, u";"))
      prelude = prelude.mid(semicolon + 1);
    prelude = prelude.trimmed();
    // An at-rule's block is skipped as a whole, nested blocks included.
    if (prelude.startsWith(u'@')) {
      int depth = 0;
      qsizetype i = open;
      for (; i < text.size(); i = findOutside(text, i + 1, u"{}")) {
        if (text[i] == u'{') ++depth;
        else if (--depth == 0) break;
      }
      pos = i + 1;
      continue;
    }
    const qsizetype close = findOutside(text, open + 1, u"}");
    const auto declarations = parseCssDeclarations(QStringView(text).mid(open + 1, close - open - 1));
    for (const QStringView one : splitOutside(prelude, u',')) {
      Rule rule;
      if (!parseSelector(one.trimmed(), rule.selector)) continue;
      rule.declarations = declarations;
      rule.order = int(rules_.size());
      rules_.append(rule);
    }
    pos = close + 1;
  }
}

bool CssStyleSheet::parseSelector(QStringView text, Selector& selector) {
  if (text.isEmpty()) return false;
  int ids = 0, classes = 0, types = 0;
  Compound current;
  QChar pendingCombinator = u' ';
  bool haveCompound = false;
  auto finish = [&] {
    if (!haveCompound) return;
    current.combinator = pendingCombinator;
    selector.compounds.append(current);
    current = Compound();
    haveCompound = false;
    pendingCombinator = u' ';
  };
  auto readName = [&](qsizetype& i) {
    const qsizetype start = i;
    while (i < text.size() && (text[i].isLetterOrNumber() || text[i] == u'-' || text[i] == u'_'))
      ++i;
    return text.mid(start, i - start).toString();
  };
  for (qsizetype i = 0; i < text.size();) {
    const QChar c = text[i];
    if (c.isSpace()) {
      finish();
      ++i;
      continue;
    }
    if (c == u'>' || c == u'+' || c == u'~') {
      finish();
      pendingCombinator = c;
      ++i;
      continue;
    }
    haveCompound = true;
    if (c == u'*') {
      current.type = QStringLiteral("*");
      ++i;
    } else if (c == u'#') {
      ++i;
      current.id = readName(i);
      ++ids;
    } else if (c == u'.') {
      ++i;
      current.classes.append(readName(i));
      ++classes;
    } else if (c == u'[') {
      const qsizetype close = findOutside(text, i, u"]");
      if (close == text.size()) return false;
      const QString body = text.mid(i + 1, close - i - 1).toString();
      static const QRegularExpression test(
          QStringLiteral(R"re(^\s*([\w:-]+)\s*(?:([~^$*|]?=)\s*(?:"([^"]*)"|'([^']*)'|([^\s\]]+)))?\s*$)re"));
      const auto m = test.match(body);
      if (!m.hasMatch()) return false;
      AttributeTest attribute{m.captured(1), QChar(), m.captured(3) + m.captured(4) + m.captured(5)};
      const QString op = m.captured(2);
      if (!op.isEmpty()) attribute.op = op.size() == 1 ? QChar(u'=') : op[0];
      current.attributes.append(attribute);
      ++classes;
      i = close + 1;
    } else if (c == u':') {
      ++i;
      const QString pseudo = readName(i);
      if (pseudo != u"first-child") return false;  // other pseudo-classes never match here
      current.firstChild = true;
      ++classes;
    } else if (c.isLetter() || c == u'_') {
      current.type = readName(i);
      ++types;
    } else {
      return false;
    }
  }
  finish();
  if (selector.compounds.isEmpty()) return false;
  selector.specificity = ids * 10000 + classes * 100 + types;
  return true;
}

bool CssStyleSheet::matches(const Compound& compound, const DomElement& element) {
  if (!compound.type.isEmpty() && compound.type != u"*" && compound.type != element.localName() &&
      compound.type != element.tagName())
    return false;
  if (!compound.id.isEmpty() && element.attribute(QStringLiteral("id")) != compound.id) return false;
  if (!compound.classes.isEmpty()) {
    const QString own = element.attribute(QStringLiteral("class"));
    for (const QString& name : compound.classes)
      if (!hasClass(own, name)) return false;
  }
  for (const AttributeTest& test : compound.attributes) {
    if (!element.hasAttribute(test.name)) return false;
    const QString value = element.attribute(test.name);
    switch (test.op.unicode()) {
      case 0: break;
      case '=': if (value != test.value) return false; break;
      case '~': if (!value.split(u' ', Qt::SkipEmptyParts).contains(test.value)) return false; break;
      case '^': if (!value.startsWith(test.value)) return false; break;
      case '$': if (!value.endsWith(test.value)) return false; break;
      case '*': if (!value.contains(test.value)) return false; break;
      case '|': if (value != test.value && !value.startsWith(test.value + u'-')) return false; break;
    }
  }
  if (compound.firstChild && !previousElement(element).isNull()) return false;
  return true;
}

// Right to left, from the compound at index on element. A failure says
// how far back the search may resume: when a compound finds no element at
// all, none further away can do better, so each ancestor and sibling is
// tried once per compound at most instead of once per path to it.
CssStyleSheet::Outcome CssStyleSheet::matchFrom(const Selector& selector, qsizetype index,
                                                const DomElement& element) {
  const Compound& compound = selector.compounds[index];
  if (!matches(compound, element)) return Outcome::RetryLaterSibling;
  if (index == 0) return Outcome::Matched;
  const QChar combinator = compound.combinator;
  const bool sibling = combinator == u'+' || combinator == u'~';
  for (DomElement next = nextCandidate(element, combinator); !next.isNull();
       next = nextCandidate(next, combinator)) {
    const Outcome outcome = matchFrom(selector, index - 1, next);
    if (outcome == Outcome::Matched || outcome == Outcome::Never || combinator == u'+') return outcome;
    if (combinator == u'>') return Outcome::RetryDescendant;
    if (outcome == Outcome::RetryDescendant && combinator == u'~') return outcome;
  }
  return sibling ? Outcome::RetryDescendant : Outcome::Never;
}

QList<CssStyleSheet::Match> CssStyleSheet::matching(const DomElement& element) const {
  QList<Match> result;
  for (const Rule& rule : rules_)
    if (matchFrom(rule.selector, rule.selector.compounds.size() - 1, element) == Outcome::Matched)
      result.append({&rule.declarations, rule.selector.specificity, rule.order});
  std::stable_sort(result.begin(), result.end(), [](const Match& a, const Match& b) {
    return a.specificity != b.specificity ? a.specificity < b.specificity : a.order < b.order;
  });
  return result;
}

}  // namespace tavu::svg
