#include "svg/GlyphSubstitution.h"

#include <QSet>
#include <QtEndian>
#include <optional>

namespace tavu::svg {

namespace {

// Reads the big-endian numbers of a font table, each read checked against
// its end.
class TableReader {
public:
  explicit TableReader(const QByteArray& table) : table_(table) {}
  std::optional<quint16> u16(qint64 at) const {
    if (at < 0 || at + 2 > table_.size()) return std::nullopt;
    return qFromBigEndian<quint16>(table_.constData() + at);
  }
  std::optional<quint32> u32(qint64 at) const {
    if (at < 0 || at + 4 > table_.size()) return std::nullopt;
    return qFromBigEndian<quint32>(table_.constData() + at);
  }
  QByteArray tag(qint64 at) const { return at >= 0 && at + 4 <= table_.size() ? table_.mid(at, 4) : QByteArray(); }

private:
  const QByteArray& table_;
};

constexpr quint16 SINGLE = 1, EXTENSION = 7;
constexpr qsizetype MAX_GLYPHS = 65536;  // a face has no more

// The glyphs a coverage table lists, in their coverage order.
QList<quint32> coveredGlyphs(const TableReader& gsub, qint64 coverage) {
  QList<quint32> glyphs;
  const auto format = gsub.u16(coverage), count = gsub.u16(coverage + 2);
  if (!format || !count) return glyphs;
  for (int i = 0; i < *count; ++i) {
    if (*format == 1) {
      const auto glyph = gsub.u16(coverage + 4 + 2 * i);
      if (!glyph) break;
      glyphs.append(*glyph);
    } else if (*format == 2) {
      const qint64 range = coverage + 4 + 6 * i;
      const auto first = gsub.u16(range), last = gsub.u16(range + 2);
      if (!first || !last) break;
      for (quint32 glyph = *first; glyph <= *last && glyphs.size() < MAX_GLYPHS; ++glyph) glyphs.append(glyph);
    }
  }
  return glyphs;
}

void addSingle(const TableReader& gsub, qint64 subtable, QHash<quint32, quint32>& into) {
  const auto format = gsub.u16(subtable), coverage = gsub.u16(subtable + 2);
  if (!format || !coverage) return;
  const QList<quint32> glyphs = coveredGlyphs(gsub, subtable + *coverage);
  for (qsizetype i = 0; i < glyphs.size(); ++i) {
    if (into.contains(glyphs[i])) continue;  // an earlier lookup took it
    if (*format == 1) {
      const auto delta = gsub.u16(subtable + 4);
      if (delta) into.insert(glyphs[i], quint16(glyphs[i] + *delta));
    } else if (*format == 2) {
      const auto count = gsub.u16(subtable + 4), glyph = gsub.u16(subtable + 6 + 2 * i);
      if (count && i < *count && glyph) into.insert(glyphs[i], *glyph);
    }
  }
}

void addLookup(const TableReader& gsub, qint64 lookup, QHash<quint32, quint32>& into) {
  const auto type = gsub.u16(lookup), count = gsub.u16(lookup + 4);
  if (!type || !count) return;
  for (int i = 0; i < *count; ++i) {
    const auto offset = gsub.u16(lookup + 6 + 2 * i);
    if (!offset) return;
    const qint64 subtable = lookup + *offset;
    if (*type == SINGLE) {
      addSingle(gsub, subtable, into);
    } else if (*type == EXTENSION && gsub.u16(subtable + 2) == SINGLE) {
      if (const auto extension = gsub.u32(subtable + 4)) addSingle(gsub, subtable + *extension, into);
    }
  }
}

}  // namespace

QHash<quint32, quint32> singleSubstitutions(const QByteArray& table, const QByteArray& featureTag) {
  QHash<quint32, quint32> substitutions;
  const TableReader gsub(table);
  const auto featureList = gsub.u16(6), lookupList = gsub.u16(8);
  if (!featureList || !lookupList) return substitutions;
  const auto features = gsub.u16(*featureList), lookups = gsub.u16(*lookupList);
  if (!features || !lookups) return substitutions;
  // The feature's lookups, each once, in the order the table has them.
  QSet<quint16> indexes;
  for (int f = 0; f < *features; ++f) {
    const qint64 record = *featureList + 2 + 6 * f;
    if (gsub.tag(record) != featureTag) continue;
    const auto offset = gsub.u16(record + 4);
    if (!offset) break;
    const qint64 feature = *featureList + *offset;
    const auto count = gsub.u16(feature + 2);
    for (int k = 0; count && k < *count; ++k)
      if (const auto index = gsub.u16(feature + 4 + 2 * k); index && *index < *lookups) indexes.insert(*index);
  }
  for (quint16 index = 0; index < *lookups; ++index) {
    if (!indexes.contains(index)) continue;
    if (const auto offset = gsub.u16(*lookupList + 2 + 2 * index)) addLookup(gsub, *lookupList + *offset, substitutions);
  }
  return substitutions;
}

}  // namespace tavu::svg
