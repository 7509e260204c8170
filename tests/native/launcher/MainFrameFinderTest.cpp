/*
 * Builds windows by hand on a live X server and checks which of them the finder takes for the main
 * frame of a process. The table test creates, labels and maps one window for each case, syncs,
 * asks the finder, then destroys the window so that the next case starts without it. The last test
 * needs no server and checks that an unconnected finder simply finds nothing.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QByteArray>
#include <optional>

#include "native/launcher/MainFrameFinder.h"
#include "tests/support/HandMadeWindows.h"

namespace tavu::launcher {
namespace {

// WM_CLASS holds two terminated strings, instance then class. The terminators are added as
// characters, because a "\0" literal would append nothing.
const QByteArray FRAME_CLASS = QByteArray("TavuViewerMain") + '\0' + MainFrameFinder::MAIN_FRAME_CLASS + '\0';

QByteArray hostName() {
  // The zeroed buffer and the size less one keep the name terminated even if it is cut short.
  char name[256] = {};
  gethostname(name, sizeof name - 1);
  return name;
}

class MainFrameFinderTest : public testing::Test {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    ASSERT_TRUE(windows.connected());
    netWmPid = windows.atom("_NET_WM_PID");
  }

  test::HandMadeWindows windows;
  xcb_atom_t netWmPid = 0;
};

TEST_F(MainFrameFinderTest, AcceptsOnlyAViewableFrameOfTheProgramOnThisMachine) {
  struct Case {
    const char* name;
    QByteArray wmClass;
    // With nullopt the window gets no _NET_WM_PID at all, which differs from a wrong one.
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
  // Fails a finder that compares only the beginning of the class name.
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
    // Without a frame this is the root window itself, which must be neither mapped nor destroyed
    // below.
    const xcb_window_t frame = c.inFrame ? windows.create(windows.root()) : windows.root();
    const xcb_window_t client = windows.create(frame);
    windows.setText(client, XCB_ATOM_WM_CLASS, c.wmClass);
    windows.setText(client, XCB_ATOM_WM_CLIENT_MACHINE, c.machine);
    if (c.pid) windows.setCardinal(client, netWmPid, *c.pid);
    if (c.mapped) windows.map(client);
    if (c.inMappedFrame) windows.map(frame);
    // The server must have handled the requests before the finder looks.
    windows.sync();
    EXPECT_EQ(finder.hasViewableWindowOf(getpid()), c.accepted);
    // Destroying the frame destroys the client inside it as well.
    windows.destroy(c.inFrame ? frame : client);
    windows.sync();
  }
}

TEST(MainFrameFinder, WithoutADisplayFindsNothing) {
  const QByteArray saved = qgetenv("DISPLAY");
  qputenv("DISPLAY", ":65000");
  MainFrameFinder finder;
  // The variable matters only while the finder is constructed, so it is restored before the
  // checks.
  qputenv("DISPLAY", saved);
  EXPECT_FALSE(finder.connected());
  EXPECT_FALSE(finder.hasViewableWindowOf(getpid()));
}

}  // namespace
}  // namespace tavu::launcher
