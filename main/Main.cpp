// Start-up: the program's folders, libraries, catalogue, settings, canvas,
// document, barcode library and speech, then the frame.
#include "main/Main.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScreen>
#include <chrono>
#include <thread>

#include "barcode/BarcodeManager.h"
#include "braille/QZFont.h"
#include "braille/ZltBraille.h"
#include "canvas/KestoCanvas.h"
#include "canvas/KestoUserAgent.h"
#include "canvas/KestoUtils.h"
#include "document/KestoDocument.h"
#include "dialogs/Dlg_Message.h"
#include "document/MultiPagesDocument.h"
#include "main/AFrame.h"
#include "main/DebugWindowListener.h"
#include "main/MainDocumentListener.h"
#include "main/MyDropTarget.h"
#include "main/OnPageSetup.h"
#include "main/OnSelectListener.h"
#include "main/PatternPrintListener.h"
#include "main/PrintWorkers.h"
#include "main/SelectionModeListener.h"
#include "main/StatusBarField.h"
#include "params/Preferences.h"
#include "params/SettingsFile.h"
#include "platform/Folders.h"
#include "platform/LogFile.h"
#include "platform/NativeLibrary.h"
#include "print/APrint.h"
#include "print/KestoTextPainter.h"
#include "speech/Engine.h"
#include "speech/Speech.h"
#include "util/ImageUtils.h"
#include "util/L.h"
#include "util/StandardStreams.h"
#include "util/WindowOutputStream.h"

namespace tavu {

namespace {

// Together with SPEECH_POLLS this limits the wait for the speech engine to 100 times 100 ms, about
// ten seconds.
constexpr auto SPEECH_POLL_INTERVAL = std::chrono::milliseconds(100);
constexpr int SPEECH_POLLS = 100;
const QString ICON_PATH = QStringLiteral("/images/TavuViewer_icon.png");

QRectF printPortSetting() {
  return {Preferences::PrintPortX.getFloatValue(), Preferences::PrintPortY.getFloatValue(),
          Preferences::PrintPortWidth.getFloatValue(), Preferences::PrintPortHeight.getFloatValue()};
}

QRectF calibrationPrintRect() {
  return {Preferences::CalibrationPrintX.getFloatValue(), Preferences::CalibrationPrintY.getFloatValue(),
          Preferences::CalibrationPrintWidth.getFloatValue(), Preferences::CalibrationPrintHeight.getFloatValue()};
}

// The stored calibration in screen pixels.
QRectF calibrationScreenRect(const QSize& screen) {
  // The settings hold fractions of the screen, not pixels: 0.25 on a screen 1920 wide gives 480.
  return {Preferences::CalibrationScreenX.getFloatValue() * screen.width(),
          Preferences::CalibrationScreenY.getFloatValue() * screen.height(),
          Preferences::CalibrationScreenWidth.getFloatValue() * screen.width(),
          Preferences::CalibrationScreenHeight.getFloatValue() * screen.height()};
}

}  // namespace

Main* Main::application = nullptr;
QIcon Main::TAVUIcon;

Main::Main(const QStringList& arguments, const QString& programHome)
    : arguments(arguments),
      programHome(programHome),
      selectionModeListener(std::make_unique<SelectionModeListener>(*this)),
      documentListener(std::make_unique<MainDocumentListener>(*this)),
      dropTargetListener(std::make_unique<MyDropTarget>(*this)) {
  printArguments(QStringLiteral("Main ("), QStringLiteral("'"), QStringLiteral("' "));
  out().println(QStringLiteral(")"));
  // Set before init(), so that getApplication() already answers while the parts are being built.
  application = this;
  init();
  buildFrame();
  // Start-up speaks "Selection mode" as the command does.
  selectionModeListener->actionPerformed();
  // Needs both the frame from buildFrame() and the stored bounds, which init() has read from the
  // settings.
  frame->setGeometry(getApplicationRectangle());
  if (winStream->getFrame()) winStream->getFrame()->setWindowIcon(TAVUIcon);
  printArguments(QStringLiteral("arguments:"), QStringLiteral(":"), QStringLiteral(":"));
  initFromPreferences();
  showFrame();
  // Only the first argument is opened; without arguments an empty document of the size in the
  // settings is made.
  if (!arguments.isEmpty())
    loadFile(arguments.front());
  else
    makeNewFile(Preferences::NewDocumentWidth.getFloatValue(), Preferences::NewDocumentHeight.getFloatValue());
}

// The order matters. Running prints are waited for before anything is taken down. The Braille
// window is unregistered while its status bar field still exists, and the interactor is ended
// while the canvas it works on is alive, since the canvas goes with the frame or the content
// panel.
Main::~Main() {
  waitForPrints();
  Speech::setBrailleWindow(nullptr);
  if (currentInteractor) currentInteractor->endInteraction();
  // The frame owns the content panel, so deleting both would free the panel twice; the panel is
  // deleted directly only when there is no frame.
  if (frame)
    delete frame;
  else
    delete contentPanel;
  // The streams belong to winStream, a member destroyed after this body, so they are detached
  // first.
  redirectStandardStreams(nullptr, nullptr);
  application = nullptr;
}

QString Main::installationFolder() {
  // The executable's folder is itself treated as a path whose last part is dropped:
  // "/opt/tavu/bin" gives "/opt/tavu".
  return QFileInfo(QString::fromStdString(platform::executableFolder())).path();
}

void Main::printArguments(const QString& head, const QString& before, const QString& after) const {
  out().println(head);
  for (const QString& argument : arguments) out().println(before + argument + after);
}

// Most steps lean on earlier ones. Output is redirected first so that later lines reach the log.
// The paths come before the libraries, catalogue and settings that are found through them. The
// default screen port is set before the settings are read, but the default calibration after,
// because it applies only when none is stored. The canvas needs the content panel and the
// calibration; the document needs the canvas.
void Main::init() {
  out().println(QStringLiteral("init()"));
  redirectOutput();
  updateLookAndFeel();
  TAVUIcon = QIcon(QPixmap::fromImage(ImageUtils::loadImageFromResources(ICON_PATH)));
  out().println("path: " + QString::fromStdString(platform::executablePath()));
  out().println("programHome " + programHome);
  libraryPath = programHome + u'/' + LIBRARY_PATH;
  out().println("user.dir: " + QDir::currentPath());
  userHome = QString::fromStdString(platform::homeFolder()) + u'/' + PRODUCT_FOLDER;
  settingsPath = userHome + u'/' + SETTINGS_FILE_NAME;
  out().println("userHome: " + userHome);
  loadNativeLibraries();
  passToolkitInterfacePath();
  initLocale();
  initScreenPort(screenSize());
  contentPanel = new QWidget;
  allStatusBar = makeStatusBar();
  readSettings();
  initCalibrationRect(screenSize());
  userAgent = std::make_shared<KestoUserAgent>(*this);
  svgCanvas = makeSVGCanvas();
  svgDocument = std::make_unique<KestoDocument>(*svgCanvas);
  selectTextListener = std::make_unique<OnSelectListener>(*this, QStringLiteral("text"), cursorSelectText);
  selectElementsListener = std::make_unique<OnSelectListener>(*this, QStringLiteral("*"), cursorSelectElements);
  openBarcodeLibrary();
  statusBarField = std::make_unique<StatusBarField>(*statusBar);
  Speech::setBrailleWindow(statusBarField.get());
  initSpeech();
  loadBrailleFont();
  out().println(QStringLiteral("end init()"));
  out().println("user.dir: " + QDir::currentPath());
}

// Until the settings decide on PrintToLogFile, every line also goes to the
// debug log file.
void Main::redirectOutput() {
  // The settings file is not read yet, so this uses the value the setting has at start;
  // readSettings() applies the stored one later.
  winStream = std::make_unique<WindowOutputStream>(Preferences::ShowDebugWindow.getBoolValue());
  debugWindowListener = std::make_unique<DebugWindowListener>(*this, *winStream->getFrame());
  winStream->setLogFileName(QString::fromStdString(platform::logFilePath(LOG_FILE_NAME.toStdString())));
  SDialog::setLogFileName(LOG_FILE_NAME);
  redirectStandardStreams(winStream->getPrintStream(), winStream->getPrintStream());
}

void Main::loadNativeLibraries() {
  loadLibrary(zltBraille(), libraryPath + QStringLiteral("/libzlt_braille.so"));
  auto speech = std::make_shared<platform::NativeLibrary>();
  loadLibrary(*speech, libraryPath + QStringLiteral("/libzlt_speech.so"));
  // Has to happen before passToolkitInterfacePath() and initSpeech(), which both work through
  // Engine.
  Engine::setLibrary(speech);
  out().println(QStringLiteral("libraries loaded"));
}

// The catalogue is not read yet: the message is its key.
void Main::loadLibrary(platform::NativeLibrary& library, const QString& path) {
  std::string error;
  if (library.load(path.toStdString(), &error)) return;
  out().println(QString::fromStdString(error));
  const QString message = L::get(L::MESSAGE, QStringLiteral("unable to load:")) + path;
  Dlg_Message::show(nullptr, message);
  // Nothing on the way up through init() and the constructor catches this, so start-up stops at
  // the first library that fails.
  throw LibraryNotLoaded(message.toStdString());
}

// The speech library is told where the toolkit's window system interface
// lives; nothing depends on it.
void Main::passToolkitInterfacePath() const {
  const QString path =
      QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqxcb.so");
  // Unlike a library that fails to load, an exception here is printed and start-up goes on.
  try {
    if (QFileInfo::exists(path)) {
      out().println(path + " exits");
      Engine::setToolkitInterfacePath(path);
    } else {
      out().println(path + " doesn't exist");
    }
  } catch (const std::exception& failure) {
    printException(failure);
  }
}

void Main::initLocale() {
  L::init(programHome + u'/' + LOCALE_PATH);
  Preferences::UILanguage.setItems(L::getLanguagesList());
  out().println("default locale: " + QLocale().name());
  out().println("new default locale: " + QLocale().name());
}

// Set before the settings are read, so that a stored screen port wins.
void Main::initScreenPort(const QSize& screen) {
  // On a 1920 by 1080 screen the port starts at 70, 70 and measures 1780 by 940.
  Preferences::ScreenPortX.setValue(int64_t{SCREEN_LEFT_BORDER});
  Preferences::ScreenPortY.setValue(int64_t{SCREEN_TOP_BORDER});
  Preferences::ScreenPortWidth.setValue(int64_t{screen.width() - SCREEN_LEFT_BORDER - SCREEN_RIGHT_BORDER});
  Preferences::ScreenPortHeight.setValue(int64_t{screen.height() - SCREEN_TOP_BORDER - SCREEN_BOTTOM_BORDER});
}

void Main::readSettings() {
  settingsWritable = SettingsFile::readPreferences(settingsPath, Preferences::settings);
  // The language is itself a setting, so it can be chosen only once the file has been read.
  L::setLocale(Preferences::UILanguage.getStrippedValue());
  winStream->setVisible(Preferences::ShowDebugWindow.getBoolValue());
}

void Main::initCalibrationRect(const QSize& screen) {
  // A width of zero stands for no stored calibration; any other width leaves all four values
  // untouched.
  if (Preferences::CalibrationScreenWidth.getFloatValue() != 0) return;
  // A square page: both sides are the page width.
  const double side = Preferences::PrintPageWidth.getFloatValue();
  // The target area leaves 20 pixels at the left, top and right and 50 at the bottom: on a 1920 by
  // 1080 screen it is 1880 by 1010, starting at 20, 20.
  const QTransform pageToScreen = KestoUtils::getViewTransform(
      QRectF(0, 0, side, side), QRectF(20, 20, screen.width() - 40, screen.height() - 70), true);
  const QRectF onScreen = KestoUtils::getTransformedRect(calibrationPrintRect(), pageToScreen);
  // Stored as fractions of the screen, the inverse of what calibrationScreenRect() does when it
  // multiplies by the size again.
  Preferences::CalibrationScreenX.setValue(onScreen.x() / screen.width());
  Preferences::CalibrationScreenY.setValue(onScreen.y() / screen.height());
  Preferences::CalibrationScreenWidth.setValue(onScreen.width() / screen.width());
  Preferences::CalibrationScreenHeight.setValue(onScreen.height() / screen.height());
}

KestoCanvas* Main::makeSVGCanvas() {
  // The content panel is the parent and so deletes the canvas; the pointer returned here does not
  // own it.
  auto* canvas = new KestoCanvas(
      userAgent, [](KestoCanvas&) { return std::make_shared<KestoTextPainter>(); }, contentPanel);
  canvas->addListener(documentListener.get());
  canvas->setCalibrationTransform(calibrationPrintRect(), calibrationScreenRect(screenSize()));
  canvas->setPrintTransform(printPortSetting(), printPortSetting());
  return canvas;
}

void Main::openBarcodeLibrary() {
  // Makes sure that entry 0, read on the next line, exists.
  if (Preferences::RecentBarcodeFiles.getItemCount() == 0) Preferences::RecentBarcodeFiles.add(0, DEFAULT_LIBRARY_NAME);
  const QString path = resolveInUserFolder(Preferences::RecentBarcodeFiles.getValue(0));
  out().println(" barcodePath: " + path);
  barcodeManager = std::make_shared<BarcodeManager>(path, userHome);
}

QString Main::resolveInUserFolder(const QString& path) const {
  // A relative entry such as "default.tavu" is looked up in the user folder, not in the current
  // directory; an absolute path is returned unchanged.
  return QDir::isAbsolutePath(path) ? path : userHome + u'/' + path;
}

// Runs before the first event, so the main thread may wait here.
void Main::initSpeech() {
  out().println(QStringLiteral("Main.initSpeech()"));
  const std::shared_ptr<Engine> engine = Engine::getEngine();
  bool ready = false;
  // Sleeps before each question, so even a fast engine costs one interval; the loop ends as soon
  // as the engine is ready.
  for (int poll = 0; poll < SPEECH_POLLS && !ready; ++poll) {
    std::this_thread::sleep_for(SPEECH_POLL_INTERVAL);
    ready = engine->isReady();
  }
  // A missing engine is no error for the program: it runs on, but the voice list is not filled and
  // the welcome is left out.
  if (!ready) {
    out().println(QStringLiteral("can't initialize speech engine"));
    return;
  }
  const int count = engine->getVoiceCount();
  out().println("voice count: " + QString::number(count));
  if (count <= 0) return;
  QStringList voices;
  for (int i = 0; i < count; ++i) {
    voices.append(engine->getModeName(i));
    out().println("voice[" + QString::number(i) + "]: " + voices.back());
  }
  // The list is filled before getSelectedIndex() is asked, because the index passed to the engine
  // counts in this list.
  Preferences::SpeechVoice.setItems(voices);
  if (Preferences::StartWithSpeech.getBoolValue()) {
    // Voice, speed and pitch are set before speaking starts, so that the welcome below already
    // uses them.
    engine->initVoice(Preferences::SpeechVoice.getSelectedIndex());
    engine->setSpeed(Preferences::SpeechSpeed.getIntValue());
    engine->setPitch(Preferences::SpeechPitch.getIntValue());
    Speech::startSpeaking();
  }
  sayAndDisplay(L::get(L::MESSAGE, QStringLiteral("Welcome to TAVU.")));
}

void Main::loadBrailleFont() const {
  // If the font cannot be loaded, the exception is printed, the current font is not replaced, and
  // start-up goes on.
  try {
    std::shared_ptr<const QZFont> font =
        QZFont::getFont(programHome + u'/' + Preferences::BrailleFileName.getStringValue());
    Preferences::setCurrentQZFont(std::move(font));
  } catch (const std::exception& failure) {
    printException(failure);
  }
}

QSize Main::screenSize() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen a size of 1024 by 768 is assumed, so callers can divide by the width
  // and height.
  return screen ? screen->geometry().size() : QSize(1024, 768);
}

// Sums in 64 bits: stored positions and sizes may be anything an int holds.
QRect Main::getApplicationRectangle(const QSize& screen) {
  int64_t x = Preferences::FrameScreenX.getIntValue(), y = Preferences::FrameScreenY.getIntValue();
  int64_t w = Preferences::FrameWidth.getIntValue(), h = Preferences::FrameHeight.getIntValue();
  // The size is limited first, as the position is then worked out from it. On a 1920 wide screen,
  // x 1500 with width 800 ends at 2300, so x becomes 1120; a stored width of 2500 becomes 1920,
  // and an x of 100 then becomes 0.
  if (screen.width() < w) w = screen.width();
  if (screen.width() < x + w) x = screen.width() - w;
  // Room for the taskbar is taken off only when the stored height exceeds the screen; a height
  // that fits is kept as it is.
  if (screen.height() < h) h = screen.height() - Preferences::TASKBAR_HEIGHT;
  if (screen.height() < y + h) y = screen.height() - h;
  return QRect(int(x), int(y), int(w), int(h));
}

QRect Main::getApplicationRectangle() const { return getApplicationRectangle(screenSize()); }

}  // namespace tavu
