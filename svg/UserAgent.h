#pragma once

#include "svg/ResourceSecurity.h"

#include <QCursor>
#include "svg/Dom.h"
#include <QString>
#include <QUrl>
#include <exception>

namespace tavu::svg {

// What a document asks of its surroundings. Every answer here is the
// layer's default; a program overrides what it wants to answer itself.
// Called from the loading and building threads as well as the GUI thread.
class UserAgent {
public:
  virtual ~UserAgent();

  virtual QString getMedia() const { return QStringLiteral("screen"); }
  virtual QString getDefaultFontFamily() const { return QStringLiteral("sans-serif"); }
  // Millimetres per pixel.
  virtual float getPixelUnitToMillimeter() const { return 25.4f / 96.0f; }
  virtual float getPixelToMM() const { return getPixelUnitToMillimeter(); }
  // The size of "medium" text, in pixels.
  virtual float getMediumFontSize() const;
  virtual float getLighterFontWeight(float weight) const;
  virtual float getBolderFontWeight(float weight) const;
  // Languages for systemLanguage, as a comma-separated list ("en").
  virtual QString getLanguages() const;
  virtual QString getUserStyleSheetURI() const { return {}; }
  virtual QString getAlternateStyleSheet() const { return {}; }
  virtual bool isXMLParserValidating() const { return false; }
  virtual QString getXMLParserClassName() const { return QStringLiteral("DomDocument"); }
  virtual bool supportExtension(const QString&) const { return false; }
  virtual void handleElement(const DomElement&, const QString&) {}
  virtual void openLink(const QString&, bool) {}
  virtual void displayMessage(const QString&) {}
  virtual void displayError(const QString&) {}
  virtual void displayError(const std::exception& error);
  virtual void showAlert(const QString&) {}
  virtual QString showPrompt(const QString&) { return {}; }
  virtual QString showPrompt(const QString&, const QString& defaultValue) { return defaultValue; }
  virtual bool showConfirm(const QString&) { return false; }
  virtual void setSVGCursor(const QCursor&) {}

  virtual ResourceSecurity getScriptSecurity(const QString& type, const QUrl& scriptUrl,
                                             const QUrl& documentUrl) const;
  virtual ResourceSecurity getExternalResourceSecurity(const QUrl& resourceUrl,
                                                       const QUrl& documentUrl) const;
  // Throw SecurityError when the policy refuses.
  virtual void checkLoadScript(const QString& type, const QUrl& scriptUrl, const QUrl& documentUrl) const;
  virtual void checkLoadExternalResource(const QUrl& resourceUrl, const QUrl& documentUrl) const;

protected:
  // The weight rounded to a hundred, as CSS names them; throws
  // std::invalid_argument "Bad Font Weight: " outside 100 to 900.
  static int weightClass(float weight);
};

}  // namespace tavu::svg
