#include "tests/main/AccessibleTexts.h"

#include <atspi/atspi.h>

#include <memory>

namespace tavu::test {

namespace {

// Deep enough for a frame, its panels and their fields.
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

void collectTextFields(AtspiAccessible* accessible, int depth, QStringList& texts) {
  if (atspi_accessible_get_role(accessible, nullptr) == ATSPI_ROLE_TEXT) {
    if (AtspiText* text = atspi_accessible_get_text_iface(accessible)) {
      const gint count = atspi_text_get_character_count(text, nullptr);
      texts.append(takeText(atspi_text_get_text(text, 0, count, nullptr)));
      g_object_unref(text);
    }
  }
  if (depth >= MAX_DEPTH) return;
  const gint children = atspi_accessible_get_child_count(accessible, nullptr);
  for (gint i = 0; i < children; ++i)
    if (Accessible child{atspi_accessible_get_child_at_index(accessible, i, nullptr)}) collectTextFields(child.get(), depth + 1, texts);
}

}  // namespace

AccessibleTexts::AccessibleTexts() { atspi_init(); }

QStringList AccessibleTexts::textFieldsOf(int processId) {
  QStringList texts;
  Accessible desktop{atspi_get_desktop(0)};
  if (!desktop) return texts;
  const gint applications = atspi_accessible_get_child_count(desktop.get(), nullptr);
  for (gint i = 0; i < applications; ++i) {
    Accessible application{atspi_accessible_get_child_at_index(desktop.get(), i, nullptr)};
    if (application && int(atspi_accessible_get_process_id(application.get(), nullptr)) == processId)
      collectTextFields(application.get(), 0, texts);
  }
  return texts;
}

}  // namespace tavu::test
