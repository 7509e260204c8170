#pragma once

#include <QFont>
#include <memory>
#include <vector>

#include "braille/QZFont.h"
#include "params/ParameterBoolean.h"
#include "params/ParameterChoice.h"
#include "params/ParameterFloat.h"
#include "params/ParameterInt.h"
#include "params/ParameterString.h"
#include "params/ParameterStringArray.h"

namespace tavu {

// Every setting of the program, each a parameter in a static field (named
// after its key unless said otherwise). Code reads a setting from its
// parameter whenever it needs it.
class Preferences {
 public:
  static ParameterInt FrameScreenX;
  static ParameterInt FrameScreenY;
  static ParameterInt FrameWidth;
  static ParameterInt FrameHeight;
  static ParameterBoolean FrameMaximized;
  static ParameterInt RecentFilesLength;
  static ParameterStringArray RecentFiles;
  static ParameterStringArray RecentBarcodeFiles;
  static ParameterFloat PrintPortX;
  static ParameterFloat PrintPortY;
  static ParameterFloat PrintPortWidth;
  static ParameterFloat PrintPortHeight;
  static ParameterFloat PrintPageWidth;
  static ParameterFloat PrintPageHeight;
  static ParameterBoolean PrintLandscape;
  static ParameterInt PrinterPixelSize;
  static ParameterBoolean PrintFrame;
  static ParameterInt ScreenPortX;
  static ParameterInt ScreenPortY;
  static ParameterInt ScreenPortWidth;
  static ParameterInt ScreenPortHeight;
  static ParameterInt BarcodeSize;  // key BarcodeCount
  static ParameterFloat BarcodeX;
  static ParameterFloat BarcodeY;
  static ParameterFloat BarcodeWidth;
  static ParameterFloat BarcodeHeight;
  static ParameterFloat ZoomStep;
  static ParameterFloat PanStep;
  static ParameterBoolean AccessibilityMode;
  static ParameterBoolean StartWithSpeech;
  static ParameterBoolean PrinterTextAsPattern;
  static ParameterInt PointerSize;
  static ParameterBoolean ShowDebugWindow;
  static ParameterBoolean PrintToLogFile;
  static ParameterInt SpeechSpeed;
  static ParameterInt SpeechPitch;
  // Its items become the voices found at start-up.
  static ParameterChoice SpeechVoice;
  static ParameterChoice UILanguage;
  static ParameterString BrailleFileName;
  static ParameterFloat NewDocumentHeight;
  static ParameterFloat NewDocumentWidth;
  // Items in the order of the file dialog modes: the platform's dialog,
  // the toolkit's chooser, the program's own speaking chooser.
  static ParameterChoice FileDialogMode;
  static ParameterBoolean ShowToolBar;
  static ParameterChoice ScreenPortMode;
  static ParameterFloat CalibrationScreenX;       // key CalibrationScreenXRelative
  static ParameterFloat CalibrationScreenY;       // key CalibrationScreenYRelative
  static ParameterFloat CalibrationScreenWidth;   // key CalibrationScreenWidthRelative
  static ParameterFloat CalibrationScreenHeight;  // key CalibrationScreenHeightRelative
  static ParameterFloat CalibrationPrintX;
  static ParameterFloat CalibrationPrintY;
  static ParameterFloat CalibrationPrintWidth;
  static ParameterFloat CalibrationPrintHeight;
  static ParameterFloat TouchpadPrintX;
  static ParameterFloat TouchpadPrintY;
  static ParameterFloat TouchpadPrintWidth;
  static ParameterFloat TouchpadPrintHeight;
  static ParameterFloat AnchorMarkSize;
  static ParameterFloat AnchorMarkOffset;
  static ParameterInt StatusbarFontSize;     // key StatusBarFontSize
  static ParameterBoolean SpeekPrintDialog;  // key SpeakPrintDialog
  static ParameterBoolean TwoInOneMode;
  static ParameterInt ExportResolution;
  static ParameterString LastOpenFolder;

  // Not stored: they keep their defaults unless code changes them.
  // "Tahoma" stands for the sans-serif font that uiFont() finds for it.
  static ParameterString StatusbarFontName;  // key StatusBarFontName
  static ParameterString OnlineHelpURL;
  static ParameterFloat RoundingPrecision;

  // The stored settings, in the order of the settings file.
  static const std::vector<Parameter*> settings;
  // The settings of the preferences dialog, in its order.
  static const std::vector<Parameter*> preferecesSettings;

  // Pixels taken off the screen height for a window taller than the screen.
  static constexpr int TASKBAR_HEIGHT = 30;

  // "Tahoma", plain, 11 points, as uiFont() makes it; the main frame and
  // the message box take their fonts from it.
  static const QFont& currentUIFont();
  // A font of the family, or an installed sans-serif font in its place when
  // the family is missing (as "Tahoma", the settings' default, is on Linux).
  static QFont uiFont(const QString& family, int pointSize);

  // The braille font loaded at start-up, or none.
  static std::shared_ptr<const QZFont> getCurrentQZFont();
  static void setCurrentQZFont(std::shared_ptr<const QZFont> font);
};

}  // namespace tavu
