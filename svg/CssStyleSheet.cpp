#include "svg/CssStyleSheet.h"

#include <QRegularExpression>
#include <algorithm>

namespace tavu::svg {

namespace {

QString withoutComments(QStringView text) {
  QString result;
  result.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'/' && i + 1 < text.size() && text[i + 1] == u'*') {
      const qsizetype end = text.indexOf(u"*/", i + 2);
      if (end < 0) break;
      i = end + 1;
      continue;
    }
    result.append(text[i]);
  }
  return result;
}

QDomElement previousElement(const QDomElement& element) { return element.previousSiblingElement(); }

}  // namespace

QList<CssDeclaration> parseCssDeclarations(QStringView text) {
  QList<CssDeclaration> result;
  const QString clean = withoutComments(text);
  for (const QString& part : clean.split(u';', Qt::SkipEmptyParts)) {
    const qsizetype colon = part.indexOf(u':');
    if (colon <= 0) continue;
    CssDeclaration declaration;
    declaration.name = part.left(colon).trimmed().toLower();
    declaration.value = part.mid(colon + 1).trimmed();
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
  qsizetype pos = 0;
  while (pos < text.size()) {
    const qsizetype open = text.indexOf(u'{', pos);
    if (open < 0) break;
    qsizetype close = text.indexOf(u'}', open);
    if (close < 0) close = text.size();
    // Statements such as @import end at ';' before the rule's selectors.
    QString prelude = text.mid(pos, open - pos).trimmed();
    const qsizetype semicolon = prelude.lastIndexOf(u';');
    if (semicolon >= 0) prelude = prelude.mid(semicolon + 1).trimmed();
    // An at-rule's block is skipped as a whole, nested blocks included.
    if (prelude.startsWith(u'@')) {
      int depth = 0;
      qsizetype i = open;
      for (; i < text.size(); ++i) {
        if (text[i] == u'{') ++depth;
        else if (text[i] == u'}' && --depth == 0) break;
      }
      pos = i + 1;
      continue;
    }
    const QString selectors = prelude;
    const auto declarations = parseCssDeclarations(QStringView(text).mid(open + 1, close - open - 1));
    for (const QString& one : selectors.split(u',', Qt::SkipEmptyParts)) {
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
      const qsizetype close = text.indexOf(u']', i);
      if (close < 0) return false;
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

bool CssStyleSheet::matches(const Compound& compound, const QDomElement& element) {
  if (!compound.type.isEmpty() && compound.type != u"*" && compound.type != element.localName() &&
      compound.type != element.tagName())
    return false;
  if (!compound.id.isEmpty() && element.attribute(QStringLiteral("id")) != compound.id) return false;
  if (!compound.classes.isEmpty()) {
    const QStringList own =
        element.attribute(QStringLiteral("class")).split(QRegularExpression(QStringLiteral("\\s+")),
                                                         Qt::SkipEmptyParts);
    for (const QString& c : compound.classes)
      if (!own.contains(c)) return false;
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

bool CssStyleSheet::matchesFrom(const Selector& selector, qsizetype index, const QDomElement& element) {
  const Compound& compound = selector.compounds[index];
  if (!matches(compound, element)) return false;
  if (index == 0) return true;
  switch (compound.combinator.unicode()) {
    case '>': {
      const QDomElement parent = element.parentNode().toElement();
      return !parent.isNull() && matchesFrom(selector, index - 1, parent);
    }
    case '+': {
      const QDomElement previous = previousElement(element);
      return !previous.isNull() && matchesFrom(selector, index - 1, previous);
    }
    case '~':
      for (QDomElement e = previousElement(element); !e.isNull(); e = previousElement(e))
        if (matchesFrom(selector, index - 1, e)) return true;
      return false;
    default:
      for (QDomElement e = element.parentNode().toElement(); !e.isNull();
           e = e.parentNode().toElement())
        if (matchesFrom(selector, index - 1, e)) return true;
      return false;
  }
}

QList<CssStyleSheet::Match> CssStyleSheet::matching(const QDomElement& element) const {
  QList<Match> result;
  for (const Rule& rule : rules_)
    if (matchesFrom(rule.selector, rule.selector.compounds.size() - 1, element))
      result.append({&rule.declarations, rule.selector.specificity, rule.order});
  std::stable_sort(result.begin(), result.end(), [](const Match& a, const Match& b) {
    return a.specificity != b.specificity ? a.specificity < b.specificity : a.order < b.order;
  });
  return result;
}

}  // namespace tavu::svg
