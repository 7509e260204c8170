#include <gtest/gtest.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QByteArray>
#include <cstdlib>
#include <optional>

#include "native/launcher/MainFrameFinder.h"

namespace tavu::launcher {
namespace {

const QByteArray FRAME_CLASS = QByteArray("TavuViewerMain") + '\0' + MainFrameFinder::MAIN_FRAME_CLASS + '\0';

QByteArray hostName() {
  char name[256] = {};
  gethostname(name, sizeof name - 1);
  return name;
}

// Top-level windows made by hand on the test's own connection.
class MainFrameFinderTest : public testing::Test {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    connection = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(connection), 0);
    root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const char name[] = "_NET_WM_PID";
    auto* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    netWmPid = reply->atom;
    std::free(reply);
  }
  void TearDown() override {
    if (connection) xcb_disconnect(connection);
  }

  xcb_window_t window(xcb_window_t parent) {
    const xcb_window_t id = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, id, parent, 10, 10, 200, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    return id;
  }
  void setText(xcb_window_t id, xcb_atom_t property, const QByteArray& text) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, property, XCB_ATOM_STRING, 8,
                        static_cast<uint32_t>(text.size()), text.constData());
  }
  void setPid(xcb_window_t id, uint32_t pid) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, netWmPid, XCB_ATOM_CARDINAL, 32, 1, &pid);
  }
  // Waits until the server has handled every request so far.
  void sync() { std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr)); }

  xcb_connection_t* connection = nullptr;
  xcb_window_t root = 0;
  xcb_atom_t netWmPid = 0;
};

TEST_F(MainFrameFinderTest, AcceptsOnlyAViewableFrameOfTheProgramOnThisMachine) {
  struct Case {
    const char* name;
    QByteArray wmClass;
    std::optional<uint32_t> pid;
    QByteArray machine;
    bool mapped;
    bool inFrame;  // reparented into a frame, as a window manager does
    bool inMappedFrame;
    bool accepted;
  };
  const auto self = static_cast<uint32_t>(getpid());
  const auto other = static_cast<uint32_t>(getppid());
  const QByteArray host = hostName();
  const QByteArray classAsInstance = QByteArray(MainFrameFinder::MAIN_FRAME_CLASS) + '\0' + "Other" + '\0';
  const QByteArray longerClass = QByteArray("x") + '\0' + MainFrameFinder::MAIN_FRAME_CLASS + "2" + '\0';
  const Case cases[] = {
      {"the main frame", FRAME_CLASS, self, host, true, false, false, true},
      {"inside a window manager's frame", FRAME_CLASS, self, host, true, true, true, true},
      {"inside an unmapped frame", FRAME_CLASS, self, host, true, true, false, false},
      {"not mapped", FRAME_CLASS, self, host, false, false, false, false},
      {"another program", FRAME_CLASS, other, host, true, false, false, false},
      {"no process id", FRAME_CLASS, std::nullopt, host, true, false, false, false},
      {"another machine", FRAME_CLASS, self, "elsewhere", true, false, false, false},
      {"the class as instance name only", classAsInstance, self, host, true, false, false, false},
      {"a longer class", longerClass, self, host, true, false, false, false},
  };
  MainFrameFinder finder;
  ASSERT_TRUE(finder.connected());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const xcb_window_t frame = c.inFrame ? window(root) : root;
    const xcb_window_t client = window(frame);
    setText(client, XCB_ATOM_WM_CLASS, c.wmClass);
    setText(client, XCB_ATOM_WM_CLIENT_MACHINE, c.machine);
    if (c.pid) setPid(client, *c.pid);
    if (c.mapped) xcb_map_window(connection, client);
    if (c.inMappedFrame) xcb_map_window(connection, frame);
    sync();
    EXPECT_EQ(finder.hasViewableWindowOf(getpid()), c.accepted);
    xcb_destroy_window(connection, c.inFrame ? frame : client);
    sync();
  }
}

TEST(MainFrameFinder, WithoutADisplayFindsNothing) {
  const QByteArray saved = qgetenv("DISPLAY");
  qputenv("DISPLAY", ":65000");
  MainFrameFinder finder;
  qputenv("DISPLAY", saved);
  EXPECT_FALSE(finder.connected());
  EXPECT_FALSE(finder.hasViewableWindowOf(getpid()));
}

}  // namespace
}  // namespace tavu::launcher
