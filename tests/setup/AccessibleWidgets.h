#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

namespace tavu::test {

// A widget as a screen reader finds it.
struct AccessibleWidget {
  bool found = false;
  bool enabled = false;
  bool checked = false;
  QRect screenArea;
};

// Reads a program's windows through AT-SPI, uncached, as they are now.
class AccessibleWidgets {
 public:
  // Starts the accessibility bus when none runs yet.
  AccessibleWidgets();

  // The widget named name in the window titled windowTitle of the program
  // with the process id.
  AccessibleWidget find(int processId, const QString& windowTitle, const QString& name);
  // The texts of that window's text fields, in order.
  QStringList textsOf(int processId, const QString& windowTitle);
};

}  // namespace tavu::test
