#include "svg/FontCache.h"

#include "svg/GlyphSubstitution.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>

namespace tavu::svg {

namespace {

constexpr qsizetype MAX_ENTRIES = 20000;

QMutex mutex;

qint16 tableValue(const QByteArray& table, int offset) {
  if (table.size() < offset + 2) return 0;
  return qint16((uchar(table[offset]) << 8) | uchar(table[offset + 1]));
}

}  // namespace

QList<int> FontCache::faceWidths(const QString& family) {
  static QHash<QString, QList<int>> known;
  {
    QMutexLocker lock(&mutex);
    const auto found = known.constFind(family);
    if (found != known.constEnd()) return *found;
  }
  constexpr int WIDTH_CLASS_AT = 6;  // in the OS/2 table
  QList<int> widths;
  for (const QString& style : QFontDatabase::styles(family)) {
    const QByteArray os2 = QRawFont::fromFont(QFontDatabase::font(family, style, 12)).fontTable("OS/2");
    const int widthClass = tableValue(os2, WIDTH_CLASS_AT);
    const int width = widthClass >= 1 && widthClass <= 9 ? WIDTH_SCALE[widthClass - 1] : 100;
    if (!widths.contains(width)) widths.append(width);
  }
  std::sort(widths.begin(), widths.end());
  QMutexLocker lock(&mutex);
  if (known.size() >= MAX_ENTRIES) known.clear();
  known.insert(family, widths);
  return widths;
}

QString FontCache::keyOf(const QRawFont& font) {
  return font.familyName() + u'|' + font.styleName() + u'|' + QString::number(font.weight()) + u'|' +
         QString::number(int(font.style())) + u'|' + QString::number(font.pixelSize()) + u'#';
}

QPainterPath FontCache::glyphPath(const QRawFont& font, const QString& fontKey, quint32 glyph) {
  static QHash<QString, QPainterPath> paths;
  const QString key = fontKey + QString::number(glyph);
  {
    QMutexLocker lock(&mutex);
    const auto found = paths.constFind(key);
    if (found != paths.constEnd()) return *found;
  }
  const QPainterPath path = font.pathForGlyph(glyph);
  QMutexLocker lock(&mutex);
  if (paths.size() >= MAX_ENTRIES) paths.clear();
  paths.insert(key, path);
  return path;
}

QHash<quint32, quint32> FontCache::substitutions(const QRawFont& font, const QByteArray& featureTag) {
  static QHash<QString, QHash<quint32, quint32>> known;
  const QString key = keyOf(font) + QString::fromLatin1(featureTag);
  {
    QMutexLocker lock(&mutex);
    const auto found = known.constFind(key);
    if (found != known.constEnd()) return *found;
  }
  const QHash<quint32, quint32> substitutions = singleSubstitutions(font.fontTable("GSUB"), featureTag);
  QMutexLocker lock(&mutex);
  if (known.size() >= MAX_ENTRIES) known.clear();
  known.insert(key, substitutions);
  return substitutions;
}

FontCache::Facts FontCache::facts(const QFont& font) {
  static QHash<QString, Facts> known;
  const QString key = font.key();
  {
    QMutexLocker lock(&mutex);
    const auto found = known.constFind(key);
    if (found != known.constEnd()) return *found;
  }
  const QFontMetricsF metrics(font);
  Facts facts{metrics.ascent(), metrics.descent(), metrics.xHeight(), metrics.underlinePos(),
              -metrics.strikeOutPos(), metrics.lineWidth(), metrics.ascent() / 3, metrics.ascent() / 5};
  const QRawFont raw = QRawFont::fromFont(font);
  if (raw.isValid() && raw.unitsPerEm() > 0) {
    facts.ascent = raw.ascent();
    facts.descent = raw.descent();
    facts.xHeight = raw.xHeight();
    // Decoration lines from the font's own tables where it has them.
    const double unit = raw.pixelSize() / raw.unitsPerEm();
    const QByteArray post = raw.fontTable("post");
    if (post.size() >= 12 && tableValue(post, 10) > 0) {
      facts.underline = -tableValue(post, 8) * unit;
      facts.lineThickness = tableValue(post, 10) * unit;
    }
    const QByteArray os2 = raw.fontTable("OS/2");
    if (os2.size() >= 30 && tableValue(os2, 28) != 0) facts.lineThrough = -tableValue(os2, 28) * unit;
    if (os2.size() >= 26 && tableValue(os2, 24) != 0) facts.superscript = tableValue(os2, 24) * unit;
    if (os2.size() >= 18 && tableValue(os2, 16) != 0) facts.subscript = tableValue(os2, 16) * unit;
  }
  QMutexLocker lock(&mutex);
  if (known.size() >= MAX_ENTRIES) known.clear();
  known.insert(key, facts);
  return facts;
}

FontCache::Facts FontCache::factsAtSize(const QFont& font, double size) {
  // Looked up at one size, as the text layout shapes, and scaled.
  constexpr int REFERENCE = 256;
  QFont sized = font;
  sized.setPixelSize(REFERENCE);
  Facts f = facts(sized);
  const double k = size / REFERENCE;
  for (double* v : {&f.ascent, &f.descent, &f.xHeight, &f.underline, &f.lineThrough, &f.lineThickness,
                    &f.superscript, &f.subscript})
    *v *= k;
  return f;
}

}  // namespace tavu::svg
