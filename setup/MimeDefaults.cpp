#include "setup/MimeDefaults.h"

namespace tavu::setup {

namespace {

const QString DEFAULTS = QStringLiteral("[Default Applications]");

bool isSectionHeader(const QString& line) { return line.trimmed().startsWith(u'['); }

// The type a line of the defaults section sets ("" for none).
QString typeOf(const QString& line) {
  const qsizetype equals = line.indexOf(u'=');
  return equals < 0 ? QString() : line.left(equals).trimmed();
}

}  // namespace

QString withDefaultHandler(const QString& mimeappsText, const QStringList& types, const QString& desktopId) {
  QStringList lines = mimeappsText.split(u'\n');
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  qsizetype section = lines.indexOf(DEFAULTS);
  if (section < 0) {
    if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines.append(QString());
    lines.append(DEFAULTS);
    section = lines.size() - 1;
  }
  QStringList missing = types;
  qsizetype end = section + 1;
  for (; end < lines.size() && !isSectionHeader(lines[end]); ++end) {
    const QString type = typeOf(lines[end]);
    if (types.contains(type)) {
      lines[end] = type + u'=' + desktopId;
      missing.removeAll(type);
    }
  }
  // After the section's last entry, before the blank lines that part it
  // from the next section.
  while (end > section + 1 && lines[end - 1].trimmed().isEmpty()) --end;
  for (const QString& type : missing) lines.insert(end++, type + u'=' + desktopId);
  return lines.join(u'\n') + u'\n';
}

}  // namespace tavu::setup
