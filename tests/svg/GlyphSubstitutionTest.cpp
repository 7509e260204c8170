#include "svg/GlyphSubstitution.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace tavu::svg::test {
namespace {

// Big-endian table bytes, with offsets written once what they point at is
// placed.
class TableBytes {
public:
  qsizetype size() const { return bytes_.size(); }
  void u16(int value) { bytes_.append(char(value >> 8)).append(char(value & 0xFF)); }
  void u32(quint32 value) {
    u16(int(value >> 16));
    u16(int(value & 0xFFFF));
  }
  void tag(const char* name) { bytes_.append(name, 4); }
  void u16s(std::initializer_list<int> values) {
    for (int value : values) u16(value);
  }
  // Reserves a 16-bit offset, answering where it stands.
  qsizetype reserve() {
    u16(0);
    return size() - 2;
  }
  // Points the offset at `at`, reckoned from `from`, to here.
  void pointAt(qsizetype at, qsizetype from) {
    const qsizetype offset = size() - from;
    bytes_[at] = char(offset >> 8);
    bytes_[at + 1] = char(offset & 0xFF);
  }
  const QByteArray& bytes() const { return bytes_; }

private:
  QByteArray bytes_;
};

// A GSUB table: smcp by lookups 0 (single, format 1 on a glyph list) and
// 2 (an extension of a single, format 1); liga by lookup 1 (single, format
// 2 on a glyph range).
QByteArray substitutionTable() {
  TableBytes t;
  t.u16s({1, 0, 0});  // version, no script list
  const qsizetype featureListAt = t.reserve(), lookupListAt = t.reserve();
  t.pointAt(featureListAt, 0);
  const qsizetype featureList = t.size();
  t.u16(2);
  t.tag("smcp");
  const qsizetype smcpAt = t.reserve();
  t.tag("liga");
  const qsizetype ligaAt = t.reserve();
  t.pointAt(smcpAt, featureList);
  t.u16s({0, 2, 0, 2});
  t.pointAt(ligaAt, featureList);
  t.u16s({0, 1, 1});
  t.pointAt(lookupListAt, 0);
  const qsizetype lookupList = t.size();
  t.u16(3);
  const qsizetype lookupAt[] = {t.reserve(), t.reserve(), t.reserve()};
  // Lookup 0: glyphs 5 and 7 move by 100.
  t.pointAt(lookupAt[0], lookupList);
  qsizetype lookup = t.size();
  t.u16s({1, 0, 1});
  qsizetype subtableAt = t.reserve();
  t.pointAt(subtableAt, lookup);
  qsizetype subtable = t.size();
  t.u16(1);
  qsizetype coverageAt = t.reserve();
  t.u16(100);
  t.pointAt(coverageAt, subtable);
  t.u16s({1, 2, 5, 7});
  // Lookup 1: glyphs 20 to 22 become 30, 31 and 32.
  t.pointAt(lookupAt[1], lookupList);
  lookup = t.size();
  t.u16s({1, 0, 1});
  subtableAt = t.reserve();
  t.pointAt(subtableAt, lookup);
  subtable = t.size();
  t.u16(2);
  coverageAt = t.reserve();
  t.u16s({3, 30, 31, 32});
  t.pointAt(coverageAt, subtable);
  t.u16s({2, 1, 20, 22, 0});
  // Lookup 2: an extension whose single substitution puts 41 for 40, and
  // would put 6 for 5, which lookup 0 took first.
  t.pointAt(lookupAt[2], lookupList);
  lookup = t.size();
  t.u16s({7, 0, 1});
  subtableAt = t.reserve();
  t.pointAt(subtableAt, lookup);
  t.u16s({1, 1});
  t.u32(8);
  subtable = t.size();
  t.u16(1);
  coverageAt = t.reserve();
  t.u16(1);
  t.pointAt(coverageAt, subtable);
  t.u16s({1, 2, 5, 40});
  return t.bytes();
}

TEST(GlyphSubstitutionTest, AFeatureSubstitutesTheGlyphsOfItsLookups) {
  const QByteArray table = substitutionTable();
  const struct {
    const char* feature;
    QHash<quint32, quint32> expected;
  } cases[] = {
      {"smcp", {{5, 105}, {7, 107}, {40, 41}}},
      {"liga", {{20, 30}, {21, 31}, {22, 32}}},
      {"vert", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(singleSubstitutions(table, c.feature), c.expected) << c.feature;
}

TEST(GlyphSubstitutionTest, ATableCutShortSubstitutesNoGlyphItCannotRead) {
  const QByteArray table = substitutionTable();
  EXPECT_TRUE(singleSubstitutions(QByteArray(), "smcp").isEmpty());
  for (qsizetype size = 0; size < table.size(); ++size) {
    const QHash<quint32, quint32> substitutions = singleSubstitutions(table.left(size), "smcp");
    for (auto it = substitutions.cbegin(); it != substitutions.cend(); ++it)
      EXPECT_EQ(it.value(), it.key() == 40 ? 41u : it.key() + 100) << "cut at " << size;
  }
}

}  // namespace
}  // namespace tavu::svg::test
