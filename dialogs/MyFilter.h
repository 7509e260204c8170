#pragma once

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include "dialogs/Dlg_File.h"

namespace tavu {

// The extension filter of Qt's own file chooser: folders always pass, files
// by the end of their lower-cased names. The extensions are written in lower
// case with their dot (".svg").
class Dlg_File::MyFilter {
 public:
  // No extensions: every file passes.
  explicit MyFilter(const QStringList& extensions);

  bool accept(const QFileInfo& file) const;
  // Whether the lower-cased name ends with one of the extensions; true for
  // none.
  static bool hasExtension(const QString& name, const QStringList& extensions);
  // " *.svg *.svgz": each extension after a blank and a star.
  QString getDescription() const;

 private:
  QStringList filters;
};

}  // namespace tavu
