#include "tests/setup/AccessibleWidgets.h"

#include "tests/support/AtspiObjects.h"

namespace tavu::test {

namespace {

// Calls visit on every window titled windowTitle of the program.
void forWindows(int processId, const QString& windowTitle, const std::function<void(AtspiAccessible*)>& visit) {
  forApplicationsOf(processId, [&](AtspiAccessible* application) {
    atspi_accessible_set_cache_mask(application, ATSPI_CACHE_NONE);
    atspi_accessible_clear_cache(application);
    const gint windows = atspi_accessible_get_child_count(application, nullptr);
    for (gint w = 0; w < windows; ++w)
      if (Accessible window{atspi_accessible_get_child_at_index(application, w, nullptr)};
          window && nameOf(window.get()) == windowTitle)
        visit(window.get());
  });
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
    walk(window, [&](AtspiAccessible* accessible) {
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
    walk(window, [&](AtspiAccessible* accessible) {
      if (const std::optional<QString> text = fieldText(accessible)) texts.append(*text);
      return false;
    });
  });
  return texts;
}

}  // namespace tavu::test
