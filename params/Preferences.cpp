#include "params/Preferences.h"

#include <QMutex>

namespace tavu {

// Defaults shown in single precision are the floats of those decimals.
ParameterInt Preferences::FrameScreenX("FrameScreenX", 0);
ParameterInt Preferences::FrameScreenY("FrameScreenY", 0);
ParameterInt Preferences::FrameWidth("FrameWidth", 10000);
ParameterInt Preferences::FrameHeight("FrameHeight", 10000);
ParameterBoolean Preferences::FrameMaximized("FrameMaximized", true);
ParameterInt Preferences::RecentFilesLength("RecentFilesLength", 20, 0, 50);
ParameterStringArray Preferences::RecentFiles("RecentFiles", "");
ParameterStringArray Preferences::RecentBarcodeFiles("RecentBarcodeFiles", "default.tavu");
ParameterFloat Preferences::PrintPortX("PrintPortX", "Left Margin", 0.75);
ParameterFloat Preferences::PrintPortY("PrintPortY", "Top Margin", 0.5);
ParameterFloat Preferences::PrintPortWidth("PrintPortWidth", "Print Width", 10);
ParameterFloat Preferences::PrintPortHeight("PrintPortHeight", "Print Height", 7.75);
ParameterFloat Preferences::PrintPageWidth("PrintPageWidth", "Page Width", 8.5);
ParameterFloat Preferences::PrintPageHeight("PrintPageHeight", "Page Height", 11);
ParameterBoolean Preferences::PrintLandscape("PrintLandscape", "Landscape", true);
ParameterInt Preferences::PrinterPixelSize("PrinterPixelSize", 1);
ParameterBoolean Preferences::PrintFrame("PrintFrame", "Print Frame", true);
ParameterInt Preferences::ScreenPortX("ScreenPortX", 150);
ParameterInt Preferences::ScreenPortY("ScreenPortY", 150);
ParameterInt Preferences::ScreenPortWidth("ScreenPortWidth", 800);
ParameterInt Preferences::ScreenPortHeight("ScreenPortHeight", 600);
ParameterInt Preferences::BarcodeSize("BarcodeCount", 3, 0, 10);
ParameterFloat Preferences::BarcodeX("BarcodeX", 0.75);
ParameterFloat Preferences::BarcodeY("BarcodeY", 0.1);
ParameterFloat Preferences::BarcodeWidth("BarcodeWidth", 10);
ParameterFloat Preferences::BarcodeHeight("BarcodeHeight", 0.35);
ParameterFloat Preferences::ZoomStep("ZoomStep", "Zoom Step", 1.2f, 1.001f, 2);
ParameterFloat Preferences::PanStep("PanStep", "Pan Step", 0.2f, 0.001f, 1);
ParameterBoolean Preferences::AccessibilityMode("AccessibilityMode", "Accessibility Mode", true);
ParameterBoolean Preferences::StartWithSpeech("StartWithSpeech", "Start With Speech", true);
ParameterBoolean Preferences::PrinterTextAsPattern("PrinterTextAsPattern", "Printer Text As Pattern", false);
ParameterInt Preferences::PointerSize("PointerSize", "Pointer Size", 10, 1, 100);
ParameterBoolean Preferences::ShowDebugWindow("ShowDebugWindow", "Show Debug Window", false);
ParameterBoolean Preferences::PrintToLogFile("PrintToLogFile", "Print To Log File", false);
ParameterInt Preferences::SpeechSpeed("SpeechSpeed", "Speech Speed", 200);
ParameterInt Preferences::SpeechPitch("SpeechPitch", "Speech Pitch", 150);
ParameterChoice Preferences::SpeechVoice("SpeechVoice", "Speech Voice", "Mary", {"Mary"});
ParameterChoice Preferences::UILanguage("UILanguage", "User Interface Language", "en_US", {"en_US"});
ParameterString Preferences::BrailleFileName("BrailleFileName", "lib/qzfonts/Qz6brus.qz");
ParameterFloat Preferences::NewDocumentHeight("NewDocumentHeight", 8);
ParameterFloat Preferences::NewDocumentWidth("NewDocumentWidth", 10);
ParameterChoice Preferences::FileDialogMode("FileDialogMode", "File Dialog Mode", "Windows", {"Windows", "Qt", "TAVU"});
ParameterBoolean Preferences::ShowToolBar("ShowToolBar", "Show ToolBar", false);
ParameterChoice Preferences::ScreenPortMode("ScreenPortMode", "Screen Mode", "Fixed", {"Fixed", "Fit to Window"});
ParameterFloat Preferences::CalibrationScreenX("CalibrationScreenXRelative", "Calibration Screen X", 0);
ParameterFloat Preferences::CalibrationScreenY("CalibrationScreenYRelative", "Calibration Screen Y", 0);
ParameterFloat Preferences::CalibrationScreenWidth("CalibrationScreenWidthRelative", "Calibration Screen Width", 0);
ParameterFloat Preferences::CalibrationScreenHeight("CalibrationScreenHeightRelative", "Calibration Screen Height", 0);
ParameterFloat Preferences::CalibrationPrintX("CalibrationPrintX", "Calibration Left Margin", 2);
ParameterFloat Preferences::CalibrationPrintY("CalibrationPrintY", "Calibration Top Margin", 2);
ParameterFloat Preferences::CalibrationPrintWidth("CalibrationPrintWidth", "Calibration Width", 7);
ParameterFloat Preferences::CalibrationPrintHeight("CalibrationPrintHeight", "Calibration Height", 5);
ParameterFloat Preferences::TouchpadPrintX("TouchpadPrintX", "Touch Pad Pattern Left Margin", 1.5);
ParameterFloat Preferences::TouchpadPrintY("TouchpadPrintY", "Touch Pad Pattern Top Margin", 0.75);
ParameterFloat Preferences::TouchpadPrintWidth("TouchpadPrintWidth", "Touch Pad Pattern Width", 9);
ParameterFloat Preferences::TouchpadPrintHeight("TouchpadPrintHeight", "Touch Pad Pattern Height", 7.5);
ParameterFloat Preferences::AnchorMarkSize("AnchorMarkSize", "Anchor Mark Size", 0.3, 0, 2);
ParameterFloat Preferences::AnchorMarkOffset("AnchorMarkOffset", "Anchor Mark Offset", 0.3, 0, 2);
ParameterInt Preferences::StatusbarFontSize("StatusBarFontSize", "Status Bar Font Size", 12, 5, 500);
ParameterBoolean Preferences::SpeekPrintDialog("SpeakPrintDialog", "Speak Print Dialog", false);
ParameterBoolean Preferences::TwoInOneMode("TwoInOneMode", "2 in 1", false);
ParameterInt Preferences::ExportResolution("ExportResolution", "Resolution of Exported Images (dpi)", 200);
ParameterString Preferences::LastOpenFolder("LastOpenFolder", "Last Open Folder", "");

ParameterString Preferences::StatusbarFontName("StatusBarFontName", "Status Bar Font Name", "Tahoma");
// A stand-in: the installation sets the address of its online help pages.
ParameterString Preferences::OnlineHelpURL("OnlineHelpURL", "Online Help URL", "https://www.example.org/tavu/help/");
ParameterFloat Preferences::RoundingPrecision("RoundingPrecision", 0.1f);

const std::vector<Parameter*> Preferences::settings = {
    &FrameScreenX,
    &FrameScreenY,
    &FrameWidth,
    &FrameHeight,
    &FrameMaximized,
    &RecentFilesLength,
    &RecentFiles,
    &RecentBarcodeFiles,
    &PrintPortX,
    &PrintPortY,
    &PrintPortWidth,
    &PrintPortHeight,
    &PrintPageWidth,
    &PrintPageHeight,
    &PrintLandscape,
    &PrinterPixelSize,
    &PrintFrame,
    &ScreenPortX,
    &ScreenPortY,
    &ScreenPortWidth,
    &ScreenPortHeight,
    &BarcodeSize,
    &BarcodeX,
    &BarcodeY,
    &BarcodeWidth,
    &BarcodeHeight,
    &ZoomStep,
    &PanStep,
    &AccessibilityMode,
    &StartWithSpeech,
    &PrinterTextAsPattern,
    &PointerSize,
    &ShowDebugWindow,
    &PrintToLogFile,
    &SpeechSpeed,
    &SpeechPitch,
    &SpeechVoice,
    &UILanguage,
    &BrailleFileName,
    &NewDocumentHeight,
    &NewDocumentWidth,
    &FileDialogMode,
    &ShowToolBar,
    &ScreenPortMode,
    &CalibrationScreenX,
    &CalibrationScreenY,
    &CalibrationScreenWidth,
    &CalibrationScreenHeight,
    &CalibrationPrintX,
    &CalibrationPrintY,
    &CalibrationPrintWidth,
    &CalibrationPrintHeight,
    &TouchpadPrintX,
    &TouchpadPrintY,
    &TouchpadPrintWidth,
    &TouchpadPrintHeight,
    &AnchorMarkSize,
    &AnchorMarkOffset,
    &StatusbarFontSize,
    &SpeekPrintDialog,
    &TwoInOneMode,
    &ExportResolution,
    &LastOpenFolder,
};

const std::vector<Parameter*> Preferences::preferecesSettings = {
    &UILanguage,     &PointerSize,       &ZoomStep,          &PanStep,          &PrintToLogFile,   &FileDialogMode,
    &ScreenPortMode, &StatusbarFontSize, &AccessibilityMode, &SpeekPrintDialog, &ExportResolution,
};

namespace {

QMutex qzFontMutex;
std::shared_ptr<const QZFont> currentQZFont;

}  // namespace

const QFont& Preferences::currentUIFont() {
  static const QFont font = uiFont(QStringLiteral("Tahoma"), 11);
  return font;
}

QFont Preferences::uiFont(const QString& family, int pointSize) {
  QFont font(family, pointSize);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

std::shared_ptr<const QZFont> Preferences::getCurrentQZFont() {
  QMutexLocker lock(&qzFontMutex);
  return currentQZFont;
}

void Preferences::setCurrentQZFont(std::shared_ptr<const QZFont> font) {
  QMutexLocker lock(&qzFontMutex);
  currentQZFont = std::move(font);
}

}  // namespace tavu
