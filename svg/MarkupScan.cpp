#include "svg/MarkupScan.h"

#include "svg/Limits.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstring>
#include <optional>

namespace tavu::svg {

namespace {

// Any length past the bound is as bad as any other; sums of such lengths
// stay far from overflowing.
constexpr qint64 PAST_BOUND = limits::MAX_FILE_BYTES + 1;
constexpr int MAX_ENTITY_DEPTH = 64;  // entities inside entities; deeper counts as past the bound

// "&name;" or a character reference "&#...;" starting at an '&'.
struct Reference {
  QByteArrayView name;  // empty for a character reference
  const char* end;      // past the ';'
};

// None when the '&' starts no complete reference (the XML reader reports it).
std::optional<Reference> referenceAt(const char* p, const char* end) {
  const char* q = p + 1;
  while (q < end && !std::strchr(";&<>\"' \t\r\n", *q)) ++q;
  if (q == end || *q != ';' || q == p + 1) return std::nullopt;
  if (p[1] == '#') return Reference{{}, q + 1};
  return Reference{QByteArrayView(p + 1, q), q + 1};
}

bool isPredefined(QByteArrayView name) {
  return name == "lt" || name == "gt" || name == "amp" || name == "apos" || name == "quot";
}

// How far references to the internal entities of the DTD expand, counted in
// UTF-8 bytes (never fewer than the characters the DOM holds). The
// declarations are those the XML reader reads, parameter entities expanded;
// a name declared both as a parameter and a general entity counts its
// longest value.
class EntityLengths {
public:
  EntityLengths() = default;
  explicit EntityLengths(const QByteArray& document) {
    QXmlStreamReader reader(document);
    while (!reader.atEnd()) {
      const auto token = reader.readNext();
      if (token == QXmlStreamReader::StartElement) return;
      if (token != QXmlStreamReader::DTD) continue;
      for (const auto& entity : reader.entityDeclarations())  // external ones are refused while reading
        if (entity.systemId().isEmpty() && entity.publicId().isEmpty())
          values_[entity.name().toUtf8()].append(entity.value().toUtf8());
      return;
    }
  }

  // A predefined entity or a character reference is one character; an
  // undeclared name none (the XML reader refuses it).
  qint64 of(const Reference& reference, int depth = 0) {
    if (reference.name.isEmpty() || isPredefined(reference.name)) return 1;
    const QByteArray name = QByteArray::fromRawData(reference.name.data(), reference.name.size());
    const auto values = values_.constFind(name);
    if (values == values_.cend()) return 0;
    if (const auto known = lengths_.constFind(name); known != lengths_.cend()) return *known;
    if (depth > MAX_ENTITY_DEPTH || open_.contains(name)) return PAST_BOUND;  // too deep, or a cycle
    open_.insert(name);
    qint64 length = 0;
    for (const QByteArray& value : *values) length = std::max(length, expanded(value, depth));
    open_.remove(name);
    lengths_.insert(values.key(), length);
    return length;
  }

private:
  qint64 expanded(const QByteArray& value, int depth) {
    qint64 length = 0;
    const char* const end = value.constEnd();
    for (const char* p = value.constBegin(); p < end && length < PAST_BOUND;) {
      const auto reference = *p == '&' ? referenceAt(p, end) : std::nullopt;
      length += reference ? of(*reference, depth + 1) : 1;
      p = reference ? reference->end : p + 1;
    }
    return std::min(length, PAST_BOUND);
  }

  QHash<QByteArray, QList<QByteArray>> values_;
  QHash<QByteArray, qint64> lengths_;
  QSet<QByteArray> open_;  // being expanded: met again inside itself, it is a cycle
};

// Past the end of a comment, CDATA section or processing instruction
// starting at p (the end of the bytes when it is not closed), or null when
// none starts there.
const char* endOfSkipped(const char* p, const char* end) {
  static const struct {
    QByteArrayView open;
    QByteArrayView close;
  } skipped[] = {{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};
  const QByteArrayView rest(p, end);
  for (const auto& s : skipped) {
    if (!rest.startsWith(s.open)) continue;
    const qsizetype found = rest.indexOf(s.close, s.open.size());
    return found < 0 ? end : p + found + s.close.size();
  }
  return nullptr;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

const char* afterSpaces(const char* p, const char* end) {
  while (p < end && isSpace(*p)) ++p;
  return p;
}

struct ParameterEntity {
  QByteArray name;
  qint64 length;  // of its value, in bytes
};

// The internal parameter entity "<!ENTITY % name 'value'>" declared at p, if one is.
std::optional<ParameterEntity> parameterEntityAt(const char* p, const char* end) {
  static constexpr QByteArrayView opening = "<!ENTITY";
  if (!QByteArrayView(p, end).startsWith(opening)) return std::nullopt;
  p = afterSpaces(p + opening.size(), end);
  if (p == end || *p != '%') return std::nullopt;
  const char* const name = afterSpaces(p + 1, end);
  const char* nameEnd = name;
  while (nameEnd < end && !isSpace(*nameEnd)) ++nameEnd;
  const char* const open = afterSpaces(nameEnd, end);
  if (name == nameEnd || open == end || (*open != '"' && *open != '\'')) return std::nullopt;
  const char* const close = std::find(open + 1, end, *open);
  return ParameterEntity{QByteArray::fromRawData(name, nameEnd - name), close - open - 1};
}

struct Doctype {
  const char* end;                   // past its '>'
  qint64 parameterReferences = 0;  // what the references to parameter entities in it expand to
};

// The DOCTYPE starting at p, its internal subset included: '>' inside
// quoted literals, comments and processing instructions do not end it. The
// XML reader keeps what each reference to a parameter entity declares, so
// their expansion is bounded as that of references in the body.
Doctype scanDoctype(const char* p, const char* end) {
  QHash<QByteArray, qint64> parameterEntities;
  Doctype doctype{end};
  char quote = 0;
  bool inSubset = false;
  for (const char* q = p + 1; q < end; ++q) {
    if (quote) {
      if (*q == quote) quote = 0;
    } else if (const char* skipTo = *q == '<' ? endOfSkipped(q, end) : nullptr) {
      q = skipTo - 1;
    } else if (*q == '"' || *q == '\'') {
      quote = *q;
    } else if (*q == '[' || *q == ']') {
      inSubset = *q == '[';
    } else if (*q == '>' && !inSubset) {
      doctype.end = q + 1;
      break;
    } else if (const auto entity = parameterEntityAt(q, end)) {
      qint64& longest = parameterEntities[entity->name];
      longest = std::max(longest, entity->length);
    } else if (const auto reference = *q == '%' ? referenceAt(q, end) : std::nullopt) {
      const QByteArray name = QByteArray::fromRawData(reference->name.data(), reference->name.size());
      doctype.parameterReferences = std::min(doctype.parameterReferences + parameterEntities.value(name), PAST_BOUND);
      q = reference->end - 1;
    }
  }
  return doctype;
}

// One pass over the bytes: start tags are checked for the number of their
// attributes (the XML reader checks each one against all before it, so such
// a tag costs it minutes), and entity references in text and attribute
// values are summed (the reader expands a text whole before it hands it
// over). Comments, CDATA sections, processing instructions and the DOCTYPE
// are skipped whole: their '=' and '&' are neither. The references to
// parameter entities in the DOCTYPE count with the others, and only when
// they pass does the XML reader read the DOCTYPE's declarations.
class MarkupScan {
public:
  explicit MarkupScan(const QByteArray& bytes) : bytes_(bytes), begin_(bytes.constBegin()), end_(bytes.constEnd()) {}

  QString refusal() {
    for (const char* p = begin_; p < end_;) {
      if (*p == '\n') ++line_;
      if (*p == '&') {
        p = afterReference(p);
        if (expanded_ >= PAST_BOUND) return expandedTooFar();
      } else if (quote_) {
        quote_ = *p == quote_ ? 0 : quote_;
        ++p;
      } else if (attributes_ >= 0) {
        if (inTag(*p))
          return QStringLiteral("line %1: an element has more than %2 attributes").arg(line_).arg(limits::MAX_ATTRIBUTES);
        ++p;
      } else {
        p = *p == '<' ? atMarkup(p) : p + 1;
        if (expanded_ >= PAST_BOUND) return expandedTooFar();
      }
    }
    return {};
  }

private:
  static QString expandedTooFar() {
    return QStringLiteral("the document's entity references expand to more than %1 characters")
        .arg(limits::MAX_FILE_BYTES);
  }

  const char* afterReference(const char* p) {
    const auto reference = referenceAt(p, end_);
    if (!reference) return p + 1;
    expanded_ += entities_.of(*reference);
    return reference->end;
  }

  // True when c is an '=' past the attribute limit.
  bool inTag(char c) {
    if (c == '"' || c == '\'') quote_ = c;
    if (c == '>') attributes_ = -1;
    return c == '=' && ++attributes_ > limits::MAX_ATTRIBUTES;
  }

  const char* atMarkup(const char* p) {
    const char* skipTo = endOfSkipped(p, end_);
    if (!skipTo && QByteArrayView(p, end_).startsWith("<!DOCTYPE")) {
      const Doctype doctype = scanDoctype(p, end_);
      expanded_ += doctype.parameterReferences;
      if (expanded_ < PAST_BOUND) entities_ = EntityLengths(bytes_);
      skipTo = doctype.end;
    }
    if (!skipTo) {
      attributes_ = 0;  // a start tag (or an end tag, which has no '=')
      return p + 1;
    }
    line_ += int(std::count(p, skipTo, '\n'));
    return skipTo;
  }

  const QByteArray& bytes_;
  EntityLengths entities_;  // of the DOCTYPE, once it is read
  const char* const begin_;
  const char* const end_;
  int line_ = 1;
  int attributes_ = -1;  // of the open tag; -1 outside tags
  char quote_ = 0;       // of the open attribute value
  qint64 expanded_ = 0;  // by the references met so far
};

}  // namespace

QString refusalBeforeReading(const QByteArray& bytes) { return MarkupScan(bytes).refusal(); }

namespace {

// Copies content, replacing references outside tags to the internal
// entities whose values hold markup or further references; comments, CDATA
// sections, processing instructions and the DOCTYPE stay as they are.
class MarkupExpansion {
public:
  explicit MarkupExpansion(const QByteArray& document) {
    QXmlStreamReader reader(document);
    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) {
      if (reader.tokenType() != QXmlStreamReader::DTD) continue;
      for (const auto& entity : reader.entityDeclarations()) {
        const QByteArray name = entity.name().toUtf8();
        const bool internal = entity.systemId().isEmpty() && entity.publicId().isEmpty();
        const bool markup = entity.value().contains(u'<') || entity.value().contains(u'&');
        if (internal && markup && !values_.contains(name))  // the first declaration binds
          values_.insert(name, entity.value().toUtf8());
      }
      break;
    }
  }

  bool needed() const { return !values_.isEmpty(); }

  void append(const char* p, const char* end, QByteArray& out, int depth) {
    char quote = 0;
    bool inTag = false;
    while (p < end) {
      const char* from = p;
      if (inTag) {
        if (quote) quote = *p == quote ? 0 : quote;
        else if (*p == '"' || *p == '\'') quote = *p;
        else inTag = *p != '>';
        out.append(*p++);
        continue;
      }
      if (*p == '<') {
        const char* skipTo = endOfSkipped(p, end);
        if (!skipTo && QByteArrayView(p, end).startsWith("<!DOCTYPE")) skipTo = scanDoctype(p, end).end;
        if (skipTo) {
          out.append(from, skipTo - from);
          p = skipTo;
          continue;
        }
        inTag = true;
        out.append(*p++);
        continue;
      }
      const auto reference = *p == '&' ? referenceAt(p, end) : std::nullopt;
      const QByteArray name = reference ? QByteArray::fromRawData(reference->name.data(), reference->name.size())
                                        : QByteArray();
      const auto value = reference ? values_.constFind(name) : values_.constEnd();
      if (value == values_.constEnd() || depth >= MAX_ENTITY_DEPTH) {
        out.append(*p++);
        continue;
      }
      append(value->constBegin(), value->constEnd(), out, depth + 1);
      p = reference->end;
    }
  }

private:
  QHash<QByteArray, QByteArray> values_;
};

}  // namespace

QByteArray withMarkupEntitiesExpanded(const QByteArray& bytes) {
  MarkupExpansion expansion(bytes);
  if (!expansion.needed()) return bytes;
  QByteArray out;
  expansion.append(bytes.constBegin(), bytes.constEnd(), out, 0);
  return out;
}

}  // namespace tavu::svg
