#include "tests/setup/AccessibleWidgets.h"

#include <atspi/atspi.h>

#include <functional>
#include <memory>

namespace tavu::test {

namespace {

constexpr int MAX_DEPTH = 10;

struct Unref {
  void operator()(void* object) const { g_object_unref(object); }
};
using Accessible = std::unique_ptr<AtspiAccessible, Unref>;

QString takeText(gchar* text) {
  const QString result = QString::fromUtf8(text ? text : "");
  g_free(text);
  return result;
}

QString nameOf(AtspiAccessible* accessible) { return takeText(atspi_accessible_get_name(accessible, nullptr)); }

// Visits accessible and everything below it, depth first, until visit
// answers true; true when it did.
bool walk(AtspiAccessible* accessible, int depth, const std::function<bool(AtspiAccessible*)>& visit) {
  if (visit(accessible)) return true;
  if (depth >= MAX_DEPTH) return false;
  const gint children = atspi_accessible_get_child_count(accessible, nullptr);
  for (gint i = 0; i < children; ++i)
    if (Accessible child{atspi_accessible_get_child_at_index(accessible, i, nullptr)};
        child && walk(child.get(), depth + 1, visit))
      return true;
  return false;
}

// Calls visit on every window titled windowTitle of the program.
void forWindows(int processId, const QString& windowTitle, const std::function<void(AtspiAccessible*)>& visit) {
  Accessible desktop{atspi_get_desktop(0)};
  if (!desktop) return;
  const gint applications = atspi_accessible_get_child_count(desktop.get(), nullptr);
  for (gint i = 0; i < applications; ++i) {
    Accessible application{atspi_accessible_get_child_at_index(desktop.get(), i, nullptr)};
    if (!application || int(atspi_accessible_get_process_id(application.get(), nullptr)) != processId) continue;
    atspi_accessible_set_cache_mask(application.get(), ATSPI_CACHE_NONE);
    atspi_accessible_clear_cache(application.get());
    const gint windows = atspi_accessible_get_child_count(application.get(), nullptr);
    for (gint w = 0; w < windows; ++w)
      if (Accessible window{atspi_accessible_get_child_at_index(application.get(), w, nullptr)};
          window && nameOf(window.get()) == windowTitle)
        visit(window.get());
  }
}

}  // namespace

// Asking for the desktop starts the accessibility bus when none runs yet;
// a program started afterwards registers its windows there.
AccessibleWidgets::AccessibleWidgets() {
  atspi_init();
  if (Accessible desktop{atspi_get_desktop(0)}) atspi_accessible_get_child_count(desktop.get(), nullptr);
}

AccessibleWidget AccessibleWidgets::find(int processId, const QString& windowTitle, const QString& name) {
  AccessibleWidget widget;
  forWindows(processId, windowTitle, [&](AtspiAccessible* window) {
    walk(window, 0, [&](AtspiAccessible* accessible) {
      if (accessible == window || nameOf(accessible) != name) return false;
      widget.found = true;
      if (AtspiStateSet* states = atspi_accessible_get_state_set(accessible)) {
        widget.enabled = atspi_state_set_contains(states, ATSPI_STATE_ENABLED) &&
                         atspi_state_set_contains(states, ATSPI_STATE_SENSITIVE);
        widget.checked = atspi_state_set_contains(states, ATSPI_STATE_CHECKED);
        g_object_unref(states);
      }
      if (AtspiComponent* component = atspi_accessible_get_component_iface(accessible)) {
        if (AtspiRect* area = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr)) {
          widget.screenArea = QRect(area->x, area->y, area->width, area->height);
          g_free(area);
        }
        g_object_unref(component);
      }
      return true;
    });
  });
  return widget;
}

QStringList AccessibleWidgets::textsOf(int processId, const QString& windowTitle) {
  QStringList texts;
  forWindows(processId, windowTitle, [&](AtspiAccessible* window) {
    walk(window, 0, [&](AtspiAccessible* accessible) {
      if (atspi_accessible_get_role(accessible, nullptr) != ATSPI_ROLE_TEXT) return false;
      if (AtspiText* text = atspi_accessible_get_text_iface(accessible)) {
        const gint count = atspi_text_get_character_count(text, nullptr);
        texts.append(takeText(atspi_text_get_text(text, 0, count, nullptr)));
        g_object_unref(text);
      }
      return false;
    });
  });
  return texts;
}

}  // namespace tavu::test
