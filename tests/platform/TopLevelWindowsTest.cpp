#include "platform/TopLevelWindows.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QByteArray>
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "tests/support/EnvironmentSetting.h"
#include "tests/support/HandMadeWindows.h"

namespace tavu::platform {
namespace {

// Names of this process alone: the tests run side by side on one display.
std::string unique(const char* name) { return name + std::to_string(getpid()); }

QByteArray wmClass(const char* instance, const std::string& className) {
  return QByteArray(instance) + '\0' + className.c_str() + '\0';
}

QByteArray text(const std::string& text) { return QByteArray::fromStdString(text); }

// Three top-level windows made by hand: two of one class, and one inside a
// frame, as a window manager puts it, with a UTF-8 title beside its legacy
// one.
class TopLevelWindowsTest : public testing::Test {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    ASSERT_TRUE(made.connected());
    first = made.create(made.root());
    made.setText(first, XCB_ATOM_WM_CLASS, wmClass("lookup-first", classA));
    made.setText(first, XCB_ATOM_WM_NAME, text(one));
    second = made.create(made.root());
    made.setText(second, XCB_ATOM_WM_CLASS, wmClass("lookup-second", classA));
    made.setText(second, XCB_ATOM_WM_NAME, text(two));
    frame = made.create(made.root());
    framed = made.create(frame);
    made.setText(framed, XCB_ATOM_WM_CLASS, wmClass("lookup-framed", classB));
    made.setText(framed, made.atom("_NET_WM_NAME"), text(utf8Title), made.atom("UTF8_STRING"));
    made.setText(framed, XCB_ATOM_WM_NAME, text(legacyTitle));
    made.sync();
  }
  void TearDown() override {
    if (!first) return;
    for (const xcb_window_t window : {first, second, frame}) made.destroy(window);
    made.sync();
  }

  const std::string classA = unique("TavuLookupA");
  const std::string classB = unique("TavuLookupB");
  const std::string classBLower = unique("tavulookupb");
  const std::string classNone = unique("TavuLookupNone");
  const std::string one = unique("Lookup one ");
  const std::string two = unique("Lookup two ");
  const std::string utf8Title = unique("Zeichnung \xc3\xa4 ");
  const std::string legacyTitle = unique("Zeichnung a ");
  test::HandMadeWindows made;
  xcb_window_t first = 0;
  xcb_window_t second = 0;
  xcb_window_t frame = 0;
  xcb_window_t framed = 0;
};

TEST_F(TopLevelWindowsTest, FindsAWindowByItsClassAndTitle) {
  struct Case {
    const char* name;
    std::optional<std::string_view> className;
    std::optional<std::string_view> title;
    xcb_window_t expected;  // 0: none
  };
  const Case cases[] = {
      {"by class", classB, std::nullopt, framed},
      {"by title", std::nullopt, two, second},
      {"by class and title", classA, two, second},
      {"by the UTF-8 title", std::nullopt, utf8Title, framed},
      {"the legacy title behind a UTF-8 one", std::nullopt, legacyTitle, 0},
      {"class and title of different windows", classB, one, 0},
      {"the instance name as class", "lookup-first", std::nullopt, 0},
      {"a class in other letter case", classBLower, std::nullopt, 0},
      {"a class nobody has", classNone, std::nullopt, 0},
      {"an empty title", std::nullopt, "", 0},
      {"neither given", std::nullopt, std::nullopt, 0},
  };
  TopLevelWindows windows;
  ASSERT_TRUE(windows.connected());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(windows.find(c.className, c.title), c.expected);
  }
}

TEST_F(TopLevelWindowsTest, ListsClientsAndNotTheFramesAroundThem) {
  const std::vector<xcb_window_t> all = TopLevelWindows().all();
  for (const xcb_window_t window : {first, second, framed})
    EXPECT_NE(std::find(all.begin(), all.end(), window), all.end());
  EXPECT_EQ(std::find(all.begin(), all.end(), frame), all.end());
}

TEST(TopLevelWindows, WithoutADisplayFindsNothing) {
  const test::EnvironmentSetting display("DISPLAY", ":65000");
  TopLevelWindows windows;
  EXPECT_FALSE(windows.connected());
  EXPECT_TRUE(windows.all().empty());
  EXPECT_EQ(windows.find("TavuLookupA", std::nullopt), 0u);
}

}  // namespace
}  // namespace tavu::platform
