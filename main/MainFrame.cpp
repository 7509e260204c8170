// The main frame with the canvas and the status bar, the status output,
// the pointer modes, the application of the settings and the exit.
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>
#include <QVBoxLayout>

#include "canvas/KestoCanvas.h"
#include "dialogs/Dlg_File.h"
#include "document/KestoDocument.h"
#include "main/AFrame.h"
#include "main/AInteractor.h"
#include "main/Main.h"
#include "main/MainWindowAdapter.h"
#include "main/MyDropTarget.h"
#include "main/NavigableMenuStyle.h"
#include "main/SelectionModeListener.h"
#include "main/StatusBarField.h"
#include "params/Preferences.h"
#include "params/SettingsFile.h"
#include "platform/LogFile.h"
#include "speech/Engine.h"
#include "speech/Speech.h"
#include "util/L.h"
#include "util/StandardStreams.h"
#include "util/WindowOutputStream.h"

namespace tavu {

namespace {

// The pauses of the exit: the goodbye is heard, then the engine closes.
constexpr int GOODBYE_MS = 1000, ENGINE_CLOSE_MS = 1000;
const QColor STATUS_BAR_BACKGROUND(255, 255, 210);

QFont statusBarFont() {
  return Preferences::uiFont(Preferences::StatusbarFontName.getStrippedValue(),
                             Preferences::StatusbarFontSize.getIntValue());
}

}  // namespace

// The canvas has the keys first: the commands' accelerators act on it.
void Main::buildFrame() {
  frame = createFrame(Preferences::FrameMaximized.getBoolValue());
  initCursors();
  makeMenuBar();
  frame->setMenuBar(menuBar);
  if (Preferences::ShowToolBar.getBoolValue()) {
    toolBar = createToolBar();
    frame->addToolBar(Qt::TopToolBarArea, toolBar);
  }
  auto* layout = new QVBoxLayout(contentPanel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(svgCanvas, 1);
  layout->addWidget(allStatusBar);
  frame->setCentralWidget(contentPanel);
  svgCanvas->setFocusPolicy(Qt::StrongFocus);
  svgCanvas->setFocus();
}

Main::AFrame* Main::createFrame(bool undecorated) {
  auto* newFrame = new AFrame(*this, undecorated);
  newFrame->installEventFilter(new MainWindowAdapter(*this, newFrame));
  newFrame->setAcceptDrops(true);
  newFrame->installEventFilter(dropTargetListener.get());
  newFrame->setWindowIcon(TAVUIcon);
  return newFrame;
}

QWidget* Main::makeStatusBar() {
  statusBar = new QLineEdit;
  statusBar->setReadOnly(true);
  // Read by assistive technology, never focused: it would take the keys
  // of the commands.
  statusBar->setFocusPolicy(Qt::NoFocus);
  statusBar->setFont(statusBarFont());
  QPalette palette = statusBar->palette();
  palette.setColor(QPalette::Base, STATUS_BAR_BACKGROUND);
  statusBar->setPalette(palette);
  auto* panel = new QWidget(contentPanel);
  auto* layout = new QHBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(statusBar);
  return panel;
}

void Main::showFrame() { prepareFrame(Preferences::FrameMaximized.getBoolValue()); }

void Main::updateLookAndFeel() {
  if (QStyle* style = QStyleFactory::create(currentLookAndFeel))
    QApplication::setStyle(new NavigableMenuStyle(style));
  else
    out().println("Failed loading L&F: no style " + currentLookAndFeel);
}

void Main::updateTitle() {
  const std::optional<QString> title = svgDocument->getDocumentTitle();
  frame->setWindowTitle(APP_TITLE + " [" + svgDocument->getFilePath().value_or(QString()) + "] " +
                        title.value_or(L::get(L::MESSAGE, QStringLiteral("no title"))));
}

// Spoken at once from any thread; the status bar changes on the GUI
// thread, in the order of the calls.
void Main::sayAndDisplay(const QString& text) {
  Speech::say(text);
  statusBarField->setText(text);
}

void Main::showStatus(const QString& text) { statusBar->setText(text); }

void Main::setInteractor(AInteractor* interactor) {
  resetInteractors();
  currentInteractor = interactor;
}

void Main::resetInteractors() {
  if (currentInteractor) {
    currentInteractor->endInteraction();
    currentInteractor = nullptr;
  }
  svgCanvas->setCursor(cursors[cursorStandart]);
}

void Main::setSelectionMode() {
  setInteractor(selectionModeListener.get());
  selectionModeListener->startInteraction();
}

void Main::initFromPreferences() {
  winStream->setLogFileName(Preferences::PrintToLogFile.getBoolValue()
                                ? QString::fromStdString(platform::logFilePath(LOG_FILE_NAME.toStdString()))
                                : QString());
  Dlg_File::setUIMode(Dlg_File::modeOfChoice(Preferences::FileDialogMode.getSelectedIndex()));
  svgCanvas->setScreenPortMode(Preferences::ScreenPortMode.getSelectedIndex() == 0 ? KestoCanvas::SCREENPORT_FIXED
                                                                                   : KestoCanvas::SCREENPORT_WINDOW);
  Engine::getEngine()->setSpeekPrintDialog(Preferences::SpeekPrintDialog.getBoolValue());
  const QFont font = statusBarFont();
  out().println("font: " + font.family() + " name: " + Preferences::StatusbarFontName.getStrippedValue());
  statusBar->setFont(font);
  initWindowMenu();
  contentPanel->layout()->activate();
}

// The delays are timers: the event loop goes on while the goodbye is
// spoken, and the frame takes no input meanwhile.
void Main::closeApplication() {
  if (closing) return;
  closing = true;
  frame->setEnabled(false);
  if (settingsWritable) SettingsFile::savePreferences(settingsPath, Preferences::settings);
  Engine::getEngine()->stopMSAA();
  sayAndDisplay(L::get(L::MESSAGE, QStringLiteral("Good bye!")));
  L::getCurrentL()->save();
  QTimer::singleShot(GOODBYE_MS, this, [this] {
    Engine::shutdown();
    QTimer::singleShot(ENGINE_CLOSE_MS, this, [] { QCoreApplication::exit(0); });
  });
}

}  // namespace tavu
