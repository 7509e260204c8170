#include "setup/DesktopEntries.h"

namespace tavu::setup {

namespace {

const QString SUBMENU = QStringLiteral("norvane-norvane");

// A value of type string or localestring.
QString escapedValue(QString value) {
  value.replace(u'\\', QStringLiteral("\\\\"));
  value.replace(u'\n', QStringLiteral("\\n"));
  value.replace(u'\t', QStringLiteral("\\t"));
  value.replace(u'\r', QStringLiteral("\\r"));
  return value;
}

// A program path as one quoted argument of Exec: the characters that stay
// special inside the quotes are escaped, then the value as a string, and
// a percent sign doubled so that it is no field code.
QString execArgument(QString path) {
  QString quoted;
  for (const QChar c : path) {
    if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
    quoted += c;
  }
  return escapedValue(u'"' + quoted + u'"').replace(u'%', QStringLiteral("%%"));
}

}  // namespace

QString viewerDesktopId() { return QStringLiteral("norvane-tavuviewer.desktop"); }

QStringList viewerMimeTypes() { return {QStringLiteral("image/svg+xml"), QStringLiteral("image/svg+xml-compressed")}; }

Shortcut viewerShortcut(const QString& viewerDir) {
  return {viewerDesktopId(),
          QStringLiteral("TAVU Viewer"),
          QStringLiteral("Norvane TAVU Viewer"),
          viewerDir + QStringLiteral("/TavuViewer"),
          viewerDir,
          QStringLiteral("Graphics;Viewer;"),
          viewerMimeTypes().join(u';') + u';'};
}

Shortcut calibrationShortcut(const QString& viewerDir) {
  return {QStringLiteral("norvane-touchpadcalibration.desktop"),
          QStringLiteral("TouchPad Calibration"),
          QStringLiteral("Touchpad Calibration Program"),
          viewerDir + QStringLiteral("/microtouch/MtCalibHid"),
          viewerDir + QStringLiteral("/microtouch"),
          QStringLiteral("Settings;HardwareSettings;"),
          {}};
}

QString desktopEntryText(const Shortcut& shortcut) {
  QString text = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\n");
  text += "Name=" + escapedValue(shortcut.name) + "\n";
  text += "Comment=" + escapedValue(shortcut.description) + "\n";
  text += "Exec=" + execArgument(shortcut.target) + (shortcut.mimeTypes.isEmpty() ? "" : " %f") + "\n";
  text += "Path=" + escapedValue(shortcut.workingFolder) + "\n";
  text += QStringLiteral("Terminal=false\n");
  text += "Categories=" + shortcut.categories + "\n";
  if (!shortcut.mimeTypes.isEmpty()) text += "MimeType=" + shortcut.mimeTypes + "\n";
  return text;
}

QString submenuDirectoryFileName() { return SUBMENU + QStringLiteral(".directory"); }

QString submenuDirectoryText() {
  return QStringLiteral("[Desktop Entry]\nType=Directory\nVersion=1.0\nName=Norvane\n");
}

QString mergedMenuFileName() { return SUBMENU + QStringLiteral(".menu"); }

QString mergedMenuText(const QStringList& desktopIds) {
  QString text = QStringLiteral(
      "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
      "    \"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">\n"
      "<Menu>\n"
      "    <Name>Applications</Name>\n"
      "<Menu>\n");
  text += "    <Name>" + SUBMENU + "</Name>\n";
  text += "    <Directory>" + submenuDirectoryFileName() + "</Directory>\n";
  text += QStringLiteral("    <Include>\n");
  for (const QString& id : desktopIds) text += "        <Filename>" + id + "</Filename>\n";
  text += QStringLiteral("    </Include>\n</Menu>\n</Menu>\n");
  return text;
}

}  // namespace tavu::setup
