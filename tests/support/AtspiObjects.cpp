#include "tests/support/AtspiObjects.h"

namespace tavu::test {

namespace {

constexpr int MAX_DEPTH = 10;

bool walkFrom(AtspiAccessible* accessible, int depth, const std::function<bool(AtspiAccessible*)>& visit) {
  if (visit(accessible)) return true;
  if (depth >= MAX_DEPTH) return false;
  const gint children = atspi_accessible_get_child_count(accessible, nullptr);
  for (gint i = 0; i < children; ++i)
    if (Accessible child{atspi_accessible_get_child_at_index(accessible, i, nullptr)};
        child && walkFrom(child.get(), depth + 1, visit))
      return true;
  return false;
}

}  // namespace

QString takeText(gchar* text) {
  const QString result = QString::fromUtf8(text ? text : "");
  g_free(text);
  return result;
}

QString nameOf(AtspiAccessible* accessible) { return takeText(atspi_accessible_get_name(accessible, nullptr)); }

std::optional<QString> fieldText(AtspiAccessible* accessible) {
  if (atspi_accessible_get_role(accessible, nullptr) != ATSPI_ROLE_TEXT) return std::nullopt;
  AtspiText* text = atspi_accessible_get_text_iface(accessible);
  if (!text) return std::nullopt;
  const gint count = atspi_text_get_character_count(text, nullptr);
  QString result = takeText(atspi_text_get_text(text, 0, count, nullptr));
  g_object_unref(text);
  return result;
}

bool walk(AtspiAccessible* accessible, const std::function<bool(AtspiAccessible*)>& visit) {
  return walkFrom(accessible, 0, visit);
}

void forApplicationsOf(int processId, const std::function<void(AtspiAccessible*)>& visit) {
  Accessible desktop{atspi_get_desktop(0)};
  if (!desktop) return;
  const gint applications = atspi_accessible_get_child_count(desktop.get(), nullptr);
  for (gint i = 0; i < applications; ++i)
    if (Accessible application{atspi_accessible_get_child_at_index(desktop.get(), i, nullptr)};
        application && int(atspi_accessible_get_process_id(application.get(), nullptr)) == processId)
      visit(application.get());
}

}  // namespace tavu::test
