#pragma once

#include <QCursor>
#include "svg/Dom.h"
#include <QHash>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "canvas/StatusDisplay.h"

class QAction;
class QActionGroup;
class QLineEdit;
class QMenu;
class QMenuBar;
class QToolBar;
class QToolButton;
class QWidget;

namespace tavu {

class AInteractor;
class APrint;
class BarcodeData;
class BarcodeManager;
class Dlg_ChildrenViewer;
class Dlg_Preferences;
class KestoCanvas;
class KestoDocument;
class KestoUserAgent;
class MultiPagesDocument;
class PrintCalibration;
class PrintDialog;
class PrintWorkers;
class SMenu;
class WindowOutputStream;

namespace platform {
class NativeLibrary;
}

// The main program's one main-window object: it starts the program, owns
// the frame, the canvas, the document, the barcode library, the status bar
// and the debug output window, loads the drawings and ends the program.
// Dialogs, listeners and printing reach them through it. GUI thread only,
// except sayAndDisplay.
class Main : public QObject, public StatusDisplay {
 public:
  class AFrame;
  class DebugWindowListener;
  class MainDocumentListener;
  class MainWindowAdapter;
  class MyDropTarget;
  class SelectionModeListener;
  class StatusBarField;
  struct MenuItemSpec;
  struct MenuSpec;

  // A native library of the program that cannot be loaded: the program
  // cannot run.
  class LibraryNotLoaded : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  static inline const QString APP_TITLE = QStringLiteral("TAVU Viewer");
  static inline const QString LOG_FILE_NAME = QStringLiteral("NorvaneTavuViewer.log");
  static inline const QString DEFAULT_LIBRARY_NAME = QStringLiteral("default.tavu");
  static inline const QString LOCALE_PATH = QStringLiteral("lib/locale");
  static inline const QString LIBRARY_PATH = QStringLiteral("lib");
  static inline const QString SETTINGS_FILE_NAME = QStringLiteral("TAVU_settings.txt");
  static inline const QString PRODUCT_FOLDER = QStringLiteral("TAVU");
  static inline const QString NEW_FILE = QStringLiteral("new_file");
  static inline const QString EXT_HTM = QStringLiteral(".htm");
  static inline const QString EXT_HTML = QStringLiteral(".html");
  // Positions in the cursors.
  static constexpr int cursorStandart = 0, cursorZoomRectangle = 5, cursorSelectText = 6, cursorSelectElements = 7,
                       cursorFind = 8;
  static constexpr int SCREEN_LEFT_BORDER = 70, SCREEN_TOP_BORDER = 70, SCREEN_RIGHT_BORDER = 70,
                       SCREEN_BOTTOM_BORDER = 70;
  // The smallest accepted size of a rectangle given with the pointer.
  static constexpr int RECTANGLE_TOLERANCE = 15;

  // Runs the whole start-up: the program's folders and libraries, the
  // catalogue, the settings, speech, the frame shown, the first file
  // loaded. programHome is the installation folder (its lib folder holds
  // the native libraries). Throws LibraryNotLoaded after telling the user.
  Main(const QStringList& arguments, const QString& programHome);
  ~Main() override;
  Main(const Main&) = delete;
  Main& operator=(const Main&) = delete;

  // The one Main; none before its construction has begun.
  static Main* getApplication() { return application; }
  // The parent of the folder that holds the running program.
  static QString installationFolder();

  const QString& getUserHome() const { return userHome; }
  const QString& getProgramHome() const { return programHome; }
  static AFrame* getMainFrame() { return application ? application->frame : nullptr; }
  AFrame* _getFrame() const { return frame; }
  KestoDocument& getDocument() const { return *svgDocument; }
  KestoCanvas& getCanvas() const { return *svgCanvas; }
  BarcodeManager& getBarcodeManager() const { return *barcodeManager; }
  QLineEdit& getStatusBar() const { return *statusBar; }
  QMenuBar& getMenuBar() const { return *menuBar; }
  // None until the toolbar is first shown.
  QToolBar* getToolBar() const { return toolBar; }
  // The menu item of that caption key; none when there is no such item.
  QAction* getMenuItem(const QString& key) const { return menuItems.value(key); }
  const QCursor& getCursor(int index) const { return cursors.at(size_t(index)); }
  // The menus of the menu bar in their order.
  static const std::vector<MenuSpec>& getMenuTable();
  const MultiPagesDocument* getMultiPagesDocument() const { return multiPagesDocument.get(); }
  const std::optional<QRectF>& getLastViewPort() const { return lastViewPort; }
  const std::optional<QRectF>& getLastPrintPort() const { return lastPrintPort; }

  // The frame's bounds in normal state: the stored ones, kept on a screen
  // of the given size.
  static QRect getApplicationRectangle(const QSize& screen);
  QRect getApplicationRectangle() const;
  // A default touch-pad calibration for a screen of the given size, unless
  // one is stored.
  static void initCalibrationRect(const QSize& screen);

  // Speaks the text and shows it whole in the status bar, muted or not.
  // Any thread: the status bar changes on the GUI thread, in order.
  void sayAndDisplay(const QString& text);
  void showStatus(const QString& text) override;
  void updateTitle();
  // Opens a local page with the desktop's handler; a missing one is
  // reported in a message box.
  void showHTMLDoc(const QString& path);

  // Pointer modes.
  void setInteractor(AInteractor* interactor);
  void resetInteractors();
  void setSelectionMode();

  // Exploration: Find Element, the elements list and form fields.
  class FindElementListener;
  class ChildrenViewerSelectionListener;
  FindElementListener& getFindElementListener();
  // None before the first Elements List command.
  Dlg_ChildrenViewer* getChildrenViewer() const;
  // The id of a text element that is a form field: this, then the id of
  // the text element that labels it.
  static inline const QString ZLTFORM_PREFIX = QStringLiteral("zltform_");
  // The "UI_DESCRIPTION" key of a field without a label.
  static inline const QString DEFAULT_DESC = QStringLiteral("form field");
  static bool isFormField(const DomElement& element);
  // The first element of the nodes whose attribute is exactly value.
  static DomElement getElementWithAttribute(const DomNodeList& nodes, const QString& name, const QString& value);
  // Asks for the field's text; after OK the field holds exactly that text
  // and the drawing is built anew.
  void fillFormField(const DomElement& field);
  // The first text child takes the text; the other children that carry
  // text go.
  static void writeFormField(DomElement field, const QString& text);

 private:
  void findElementCommand();
  void showChildrenDialog();
  // Made on first use; a child of this object.
  FindElementListener* findElementListener = nullptr;
  // The frame owns it.
  QPointer<Dlg_ChildrenViewer> dlg_childrenViewer;

 public:

  // Loading (the loads finish later, on the canvas's own threads).
  // A drawing or, by its extension, a page index whose first page is
  // shown; a relative path is taken in the user folder.
  void loadFile(const QString& path);
  // The document of a barcode record, shown with the record's ports.
  void loadFile(const BarcodeData& record);
  void loadSVGFile(const QString& path);
  // An empty document of width x height inches.
  void makeNewFile(double width, double height);
  bool canDiscardChanges() const;
  // The recent-files entry of a file: its canonical path with "/"
  // separators, relative to the user folder when it lies inside.
  QString getRecentFileEntry(const QString& path) const;
  // The entry becomes the newest one; the list keeps at most
  // RecentFilesLength entries. The entries it pushed out.
  static QStringList addRecentFile(const QString& entry);
  static void removeRecentFile(const QString& entry);

  // Applies the settings that are not read at each use.
  void initFromPreferences();
  // Writes the settings, says goodbye, closes speech and ends the event
  // loop with status 0 about two seconds later.
  void closeApplication();

  // The barcode library commands, open from index and the about box.
  // A share in the current library: a print keeps the library it registers
  // its pages in while the commands replace the current one.
  std::shared_ptr<BarcodeManager> shareBarcodeManager() const { return barcodeManager; }
  // Opens the library file unless it is the current one and puts it first
  // in RecentBarcodeFiles; a file that is there but cannot be read is
  // reported and changes nothing.
  void openBarcodeLibraryFile(const QString& path);
  // The entry of RecentBarcodeFiles (relative ones in the user folder)
  // moves to the front; its library is loaded unless it is the current one.
  void openRecentBarcodeLibrary(const QString& entry);
  // Writes the library under path, which becomes its file and the first
  // entry of RecentBarcodeFiles. Asks before replacing another file; a
  // failure is spoken and shown. False when nothing was written.
  bool saveBarcodeLibraryAs(const QString& path);

 private:
  void onAbout();
  void onOpenFromIndex();
  void onOpenBarcodeLibrary();
  void onRecentBarcodeLibrary();
  void onSaveBarcodeLibraryAs();
  // Makes the library at path current unless it is; false when it cannot
  // be read.
  bool useBarcodeLibrary(const QString& path);
  bool isCurrentLibrary(const QString& path) const;
  // Every entry of the library goes, then the last one while more than
  // trimAbove remain; then the library's entry is put first.
  void putRecentLibraryFirst(const QString& path, std::optional<int> trimAbove);
  QString libraryStartFolder() const;

 private:
  void init();
  void redirectOutput();
  void loadNativeLibraries();
  static void loadLibrary(platform::NativeLibrary& library, const QString& path);
  void passToolkitInterfacePath() const;
  void initLocale();
  static void initScreenPort(const QSize& screen);
  void readSettings();
  KestoCanvas* makeSVGCanvas();
  void openBarcodeLibrary();
  void initSpeech();
  void loadBrailleFont() const;
  void buildFrame();
  AFrame* createFrame(bool undecorated);
  QWidget* makeStatusBar();
  void makeMenuBar();
  SMenu* makeMenu(const MenuSpec& menuSpec);
  void addMenuItem(QAction* item, const QKeySequence& accelerator, void (Main::*command)(), QMenu* menu);
  void makeRecentFilesMenu(QMenu* menu);
  QToolBar* createToolBar();
  QToolButton* makeButton(const QString& text, const QString& picturePath);
  static QIcon getIcon(const QString& picturePath);
  void initCursors();
  // Commands.
  void selectionModeCommand();
  void onPreferences();
  void onSpeech();
  void onSpeechSettings();
  void showSpeechOverview();
  void showFrame();
  void printArguments(const QString& head, const QString& before, const QString& after) const;
  void updateLookAndFeel();
  QString resolveInUserFolder(const QString& path) const;
  static QSize screenSize();

  static Main* application;
  static QIcon TAVUIcon;
  static inline const QString currentLookAndFeel = QStringLiteral("Fusion");

  QStringList arguments;
  QString programHome;
  QString libraryPath;
  QString userHome;
  QString settingsPath;
  // False when a settings file that was not read is still in the way.
  bool settingsWritable = true;

  std::unique_ptr<WindowOutputStream> winStream;
  std::unique_ptr<DebugWindowListener> debugWindowListener;
  std::unique_ptr<SelectionModeListener> selectionModeListener;
  std::unique_ptr<MainDocumentListener> documentListener;
  std::unique_ptr<MyDropTarget> dropTargetListener;
  std::shared_ptr<KestoUserAgent> userAgent;
  std::unique_ptr<KestoDocument> svgDocument;
  std::shared_ptr<BarcodeManager> barcodeManager;
  std::unique_ptr<MultiPagesDocument> multiPagesDocument;
  std::unique_ptr<StatusBarField> statusBarField;

  // Widgets: the frame owns the content panel, which owns the rest.
  AFrame* frame = nullptr;
  QWidget* contentPanel = nullptr;
  KestoCanvas* svgCanvas = nullptr;
  QWidget* allStatusBar = nullptr;
  QLineEdit* statusBar = nullptr;
  QMenuBar* menuBar = nullptr;
  QToolBar* toolBar = nullptr;
  SMenu* recentFilesMenu = nullptr;
  QAction *miNextPage = nullptr, *miPrevPage = nullptr, *miGoToPage = nullptr;
  QAction* debugWindowMenuItem = nullptr;
  QAction *miFrameRestore = nullptr, *miFrameMinimize = nullptr, *miFrameMaximize = nullptr;
  QActionGroup* frameButtonGroup = nullptr;
  // The items by caption key.
  QHash<QString, QAction*> menuItems;
  std::array<QCursor, cursorFind + 1> cursors;
  // Made on first use, kept for the run; it goes with its frame.
  QPointer<Dlg_Preferences> preferencesDialog;

  AInteractor* currentInteractor = nullptr;
  std::optional<QRectF> lastViewPort, lastPrintPort;

  // Printing and the touch pad (MainPrintCommands.cpp).
 public:
  class OnPageSetup;
  class PatternPrintListener;

  // The dialog that every print shows first; tests print to files with it.
  // The printers made before are dropped.
  void setPrintDialog(std::shared_ptr<PrintDialog> dialog);
  // The platform's print dialog unless another one was set.
  std::shared_ptr<PrintDialog> getPrintDialog();
  // Runs a print job on a worker of its own; a failure is spoken.
  void startPrint(std::function<void()> job);
  // Waits until the running prints and the set-up tool have ended.
  void waitForPrints();
  // The calibrations from the corners touched on the screen: of the
  // calibration pattern, or of the print port of the printed drawing.
  // Corners closer than RECTANGLE_TOLERANCE change nothing.
  void calibrateFromPattern(const std::array<QPoint, 2>& corners);
  void calibrateFromImage(const std::array<QPoint, 2>& corners);
  // The touch-pad maker's set-up tool of the installation.
  QString getTAVUTouchpadSetupPath() const;
  // Opens the document and view of a barcode read from a sheet, or says
  // that the library has none.
  void openBarcode(const std::vector<int>& code);
  OnPageSetup& getPageSetup();
  PatternPrintListener& getCalibrationPatternPrint();
  PatternPrintListener& getSetupPatternPrint();

 private:
  void print();
  void pageSetup();
  void printCalibrationPattern();
  void printSetupPattern();
  void calibrateTouchPad();
  void calibrateFromCurrentImage();
  void performInitialTouchpadSetup();
  void openFromBarcode();
  bool areCornersApart(const std::array<QPoint, 2>& corners);
  QRect canvasOnScreen() const;
  std::shared_ptr<PrintDialog> printDialog;
  // Made on first use and kept, with the printer chosen in its dialog.
  std::shared_ptr<APrint> printer;
  std::unique_ptr<OnPageSetup> pageSetupCommand;
  std::unique_ptr<PatternPrintListener> calibrationPatternCommand, setupPatternCommand;
  std::unique_ptr<PrintWorkers> printWorkers;

  // View, selection and page commands.
  class AccessibleZoomRect;
  class OnSelectListener;
  class RegularZoomRect;
  void zoomIn();
  void zoomOut();
  void panLeft();
  void panRight();
  void panUp();
  void panDown();
  // Selection mode, the message spoken and the trace printed (when there
  // is one), then the view port the step makes of the current one.
  void stepView(const char* messageKey, const char* trace, QRectF (*step)(const QRectF&));
  void fitToWindow();
  void fitSelectedToWindow();
  // The accessible or the regular form, by the AccessibilityMode setting.
  void zoomRectangle();
  // The view fits the drawing's area under a rectangle of canvas pixels.
  void zoomToRectangle(const QRect& rect);
  // The zoom rectangle of the last start of its command.
  std::unique_ptr<AInteractor> zoomRectangleInteractor;
  void sayDescription();
  void selectText();
  void selectElements();
  std::unique_ptr<OnSelectListener> selectTextListener, selectElementsListener;
  void nextPage();
  void previousPage();
  void goToPage();
  // Shows the page of the index in the page index in use.
  void showPage(int index);
  // Each page command enabled only where it can act.
  void initPagesMenu();

  // Opening files, the window states, the exit, and the help, show and
  // window commands.
 public:
  // The extensions of the drawings and page indexes that File > Open lists.
  static inline const QStringList SVG_FILTER = {QStringLiteral(".svg"), QStringLiteral(".svgz"), EXT_HTM, EXT_HTML};

  // File > Open...: a drawing or page index chosen in the file dialog.
  void openFile();
  // A load that failed leaves the recent list as it was before it: its
  // entry goes, what its insertion pushed out comes back.
  void takeBackRecentFile(const QString& entry);
  // True once the exit has begun.
  bool isClosing() const { return closing; }

 private:
  void reload();
  // The one frame in the state: maximised is full screen without title bar
  // or border, normal has both and the stored bounds.
  void prepareFrame(bool maximized);
  // The bounds of the frame in normal state go to the settings.
  void saveLocation();
  void initWindowMenu();
  void restoreWindow();
  void minimizeWindow();
  void maximizeWindow();
  void help();
  void touchPadHelp();
  void onlineHelp();
  void showToolBar();
  void showDebugWindow();

  // Where the open dialog starts.
  QString lastFolder;
  // What the current load's recent entry pushed out of the list.
  QStringList recentPushedOut;
  // Set while the frame changes its state: the changes it makes itself are
  // not the user's.
  bool preparingFrame = false;
  // The state to come back to from minimised.
  Qt::WindowStates restoredWindowState = Qt::WindowNoState;
  bool closing = false;
};

}  // namespace tavu
