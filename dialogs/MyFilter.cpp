/*
 * Decides by the end of its name whether a file is offered, with folders let through before any
 * name is looked at. The constructor logs the extensions it is given.
 */
#include "dialogs/MyFilter.h"

#include <algorithm>

#include "util/StandardStreams.h"

namespace tavu {

Dlg_File::MyFilter::MyFilter(const QStringList& extensions) : filters(extensions) {
  out().println(QStringLiteral("MyFilter: "));
  for (const QString& extension : filters) out().println("filter: " + extension);
}

bool Dlg_File::MyFilter::accept(const QFileInfo& file) const {
  return file.isDir() || hasExtension(file.fileName(), filters);
}

bool Dlg_File::MyFilter::hasExtension(const QString& name, const QStringList& extensions) {
  if (extensions.isEmpty()) return true;
  // Only the name is lowered: "Map.SVG" becomes "map.svg" and matches ".svg", but an extension
  // written ".SVG" would match nothing.
  const QString lower = name.toLower();
  return std::any_of(extensions.begin(), extensions.end(),
                     [&](const QString& extension) { return lower.endsWith(extension); });
}

QString Dlg_File::MyFilter::getDescription() const {
  QString description;
  for (const QString& extension : filters) description += " *" + extension;
  return description;
}

}  // namespace tavu
