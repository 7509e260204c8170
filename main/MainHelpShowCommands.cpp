// The Help menu's pages and the Show menu's toolbar and debug output.
#include <QAction>
#include <QDesktopServices>
#include <QLayout>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QUrl>

#include "main/AFrame.h"
#include "main/Main.h"
#include "params/Preferences.h"
#include "util/L.h"
#include "util/StandardStreams.h"
#include "util/WindowOutputStream.h"

namespace tavu {

namespace {

// Each language has its folder of pages.
QString helpPage(const QString& programHome, const QString& book) {
  return programHome + "/doc/" + book + u'/' + L::getCurrentL()->getLocaleID() + "/index.html";
}

}  // namespace

void Main::help() { showHTMLDoc(helpPage(programHome, QStringLiteral("ViewerOnlineHelp"))); }

void Main::touchPadHelp() { showHTMLDoc(helpPage(programHome, QStringLiteral("TAVUTouchpadHelp"))); }

// The desktop's handler reports an address it cannot open.
void Main::onlineHelp() {
  const QString address = Preferences::OnlineHelpURL.getStrippedValue();
  if (!QDesktopServices::openUrl(QUrl(address))) err().println("no handler opened " + address);
}

// The item's check mark says what the user asked for.
void Main::showToolBar() {
  if (getMenuItem(QStringLiteral("ToolBar"))->isChecked()) {
    sayAndDisplay(L::get(L::MESSAGE, QStringLiteral("showing ToolBar")));
    Preferences::ShowToolBar.setValue(true);
    if (!toolBar) toolBar = createToolBar();
    frame->addToolBar(Qt::TopToolBarArea, toolBar);
    toolBar->show();
  } else {
    sayAndDisplay(L::get(L::MESSAGE, QStringLiteral("hiding ToolBar")));
    Preferences::ShowToolBar.setValue(false);
    if (toolBar) frame->removeToolBar(toolBar);
  }
  frame->layout()->activate();
}

// By the window's own visibility: its close box may have hidden it.
void Main::showDebugWindow() {
  const bool visible = winStream->getFrame() && winStream->getFrame()->isVisible();
  winStream->setVisible(!visible);
  Preferences::ShowDebugWindow.setValue(!visible);
  sayAndDisplay(L::get(L::MESSAGE, visible ? QStringLiteral("hiding debug window") : QStringLiteral("showing debug window")));
}

}  // namespace tavu
