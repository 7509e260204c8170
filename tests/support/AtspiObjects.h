#pragma once

#include <atspi/atspi.h>

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace tavu::test {

// Reading a program as a screen reader does, through AT-SPI.
struct Unref {
  void operator()(void* object) const { g_object_unref(object); }
};
using Accessible = std::unique_ptr<AtspiAccessible, Unref>;

// The text, which is freed here; empty for none.
QString takeText(gchar* text);
QString nameOf(AtspiAccessible* accessible);
// The text of a text field; none for any other object.
std::optional<QString> fieldText(AtspiAccessible* accessible);

// Visits accessible and everything below it, depth first and deep enough
// for a frame, its panels and their fields, until visit answers true; true
// when it did.
bool walk(AtspiAccessible* accessible, const std::function<bool(AtspiAccessible*)>& visit);
// Calls visit on each application of the desktop that is the process.
void forApplicationsOf(int processId, const std::function<void(AtspiAccessible*)>& visit);

}  // namespace tavu::test
