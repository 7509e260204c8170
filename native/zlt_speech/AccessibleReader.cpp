#include "native/zlt_speech/AccessibleReader.h"

#include <unistd.h>

#include <cstdio>
#include <memory>

#include "native/zlt_speech/AccessibleRoles.h"

namespace tavu::zlt_speech {

namespace {

// Deeper than any dialog; stops a walk up a broken tree.
constexpr int MAX_ANCESTORS = 64;

struct GObjectUnref {
  void operator()(void* object) const { g_object_unref(object); }
};
template <typename T>
using Owned = std::unique_ptr<T, GObjectUnref>;

// Frees the error of a call; true when there was one.
bool failed(GError* error) {
  if (!error) return false;
  g_error_free(error);
  return true;
}

// A text answered by a call, or none when it failed or gave no text.
std::optional<std::string> takeText(gchar* text, GError* error) {
  if (failed(error) || !text) {
    g_free(text);
    return std::nullopt;
  }
  std::string result(text);
  g_free(text);
  return result;
}

std::optional<std::string> nameOf(AtspiAccessible* object) {
  GError* error = nullptr;
  gchar* name = atspi_accessible_get_name(object, &error);
  return takeText(name, error);
}

std::optional<AtspiRole> roleOf(AtspiAccessible* object) {
  GError* error = nullptr;
  const AtspiRole role = atspi_accessible_get_role(object, &error);
  if (failed(error) || role == ATSPI_ROLE_INVALID) return std::nullopt;
  return role;
}

std::optional<std::string> editableTextOf(AtspiText* text) {
  GError* error = nullptr;
  const gint count = atspi_text_get_character_count(text, &error);
  if (failed(error)) return std::nullopt;
  gchar* contents = atspi_text_get_text(text, 0, count, &error);
  return takeText(contents, error);
}

std::optional<std::string> currentValueOf(AtspiValue* value) {
  GError* error = nullptr;
  const gdouble current = atspi_value_get_current_value(value, &error);
  if (failed(error)) return std::nullopt;
  char number[64];
  std::snprintf(number, sizeof number, "%g", current);
  return std::string(number);
}

}  // namespace

std::optional<AtspiRole> AccessibleReader::role() const { return roleOf(object_); }

std::optional<bool> AccessibleReader::hasState(AtspiStateType state) const {
  Owned<AtspiStateSet> states{atspi_accessible_get_state_set(object_)};
  if (!states) return std::nullopt;
  return atspi_state_set_contains(states.get(), state) != FALSE;
}

std::optional<bool> AccessibleReader::inThisProcess() const {
  GError* error = nullptr;
  const guint processId = atspi_accessible_get_process_id(object_, &error);
  if (failed(error)) return std::nullopt;
  return processId == static_cast<guint>(getpid());
}

// The text of a field that the user edits, else the number of a range.
std::optional<std::string> AccessibleReader::value() const {
  if (Owned<AtspiEditableText> editable{atspi_accessible_get_editable_text_iface(object_)}) {
    Owned<AtspiText> text{atspi_accessible_get_text_iface(object_)};
    if (text) return editableTextOf(text.get());
  }
  if (Owned<AtspiValue> range{atspi_accessible_get_value_iface(object_)}) return currentValueOf(range.get());
  return std::string();
}

std::optional<AccessibleFacts> AccessibleReader::facts() const {
  const std::optional<AtspiRole> atspiRole = role();
  const std::optional<std::string> name = nameOf(object_);
  const std::optional<std::string> currentValue = value();
  const std::optional<bool> checked = hasState(ATSPI_STATE_CHECKED);
  if (!atspiRole || !name || !currentValue || !checked) return std::nullopt;
  return AccessibleFacts{roleNumberOf(*atspiRole), *name, *currentValue, *checked};
}

// Walks up to the application; the last object below it is the top-level
// window.
std::optional<FilterInput> AccessibleReader::filterInput() const {
  FilterInput input;
  const std::optional<bool> inHost = inThisProcess();
  if (!inHost) return std::nullopt;
  input.inHostProcess = *inHost;
  Owned<AtspiAccessible> current{ATSPI_ACCESSIBLE(g_object_ref(object_))};
  Owned<AtspiAccessible> topLevel;
  for (int depth = 0; current && depth < MAX_ANCESTORS; ++depth) {
    const std::optional<AtspiRole> atspiRole = roleOf(current.get());
    if (!atspiRole) return std::nullopt;
    if (*atspiRole == ATSPI_ROLE_APPLICATION) break;
    if (isWindowRole(*atspiRole)) {
      const std::optional<std::string> name = nameOf(current.get());
      if (!name) return std::nullopt;
      input.windows.push_back({*atspiRole, *name});
    }
    GError* error = nullptr;
    Owned<AtspiAccessible> parent{atspi_accessible_get_parent(current.get(), &error)};
    if (failed(error)) return std::nullopt;
    topLevel = std::move(current);
    current = std::move(parent);
  }
  if (topLevel) {
    GError* error = nullptr;
    gchar* description = atspi_accessible_get_description(topLevel.get(), &error);
    const std::optional<std::string> text = takeText(description, error);
    if (!text) return std::nullopt;
    input.topLevelDescription = *text;
  }
  return input;
}

}  // namespace tavu::zlt_speech
