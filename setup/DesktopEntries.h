#pragma once

#include <QString>
#include <QStringList>

namespace tavu::setup {

// A menu entry of the installation: a freedesktop desktop entry.
struct Shortcut {
  QString desktopId;  // file name, with the maker's prefix
  QString name;       // the menu text
  QString description;
  QString target;  // the program, a full path
  QString workingFolder;
  QString categories;  // "Main;Additional;"
  QString mimeTypes;   // "" or "type;type;"
};

// The two menu entries of an installation in viewerDir.
Shortcut viewerShortcut(const QString& viewerDir);
Shortcut calibrationShortcut(const QString& viewerDir);

// The desktop id of the viewer, the default handler of the SVG types.
QString viewerDesktopId();
// The SVG types that the viewer opens.
QStringList viewerMimeTypes();

// The text of the desktop entry.
QString desktopEntryText(const Shortcut& shortcut);

// The "Norvane" submenu, as xdg-desktop-menu writes one: the .directory
// file's name and text, and the merged menu file's name and text listing
// the entries.
QString submenuDirectoryFileName();
QString submenuDirectoryText();
QString mergedMenuFileName();
QString mergedMenuText(const QStringList& desktopIds);

}  // namespace tavu::setup
