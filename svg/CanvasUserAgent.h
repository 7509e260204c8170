#pragma once

#include "svg/UserAgent.h"

#include <QPointer>
#include <memory>

namespace tavu::svg {

class SVGCanvas;

// The canvas's own user agent: it answers the document's questions by
// asking the user agent given to the canvas, and sets the canvas's cursor.
class CanvasUserAgent : public UserAgent {
public:
  CanvasUserAgent(SVGCanvas* canvas, std::shared_ptr<UserAgent> given);

  SVGCanvas* canvas() const { return canvas_; }
  const std::shared_ptr<UserAgent>& given() const { return given_; }

  QString getMedia() const override { return given_->getMedia(); }
  QString getDefaultFontFamily() const override { return given_->getDefaultFontFamily(); }
  float getPixelUnitToMillimeter() const override { return given_->getPixelUnitToMillimeter(); }
  float getPixelToMM() const override { return given_->getPixelToMM(); }
  float getMediumFontSize() const override { return given_->getMediumFontSize(); }
  float getLighterFontWeight(float weight) const override { return given_->getLighterFontWeight(weight); }
  float getBolderFontWeight(float weight) const override { return given_->getBolderFontWeight(weight); }
  QString getLanguages() const override { return given_->getLanguages(); }
  QString getUserStyleSheetURI() const override { return given_->getUserStyleSheetURI(); }
  QString getAlternateStyleSheet() const override { return given_->getAlternateStyleSheet(); }
  bool isXMLParserValidating() const override { return given_->isXMLParserValidating(); }
  QString getXMLParserClassName() const override { return given_->getXMLParserClassName(); }
  bool supportExtension(const QString& uri) const override { return given_->supportExtension(uri); }
  void handleElement(const DomElement& element, const QString& data) override {
    given_->handleElement(element, data);
  }
  void openLink(const QString& uri, bool newWindow) override { given_->openLink(uri, newWindow); }
  void displayMessage(const QString& message) override { given_->displayMessage(message); }
  void displayError(const QString& message) override { given_->displayError(message); }
  void displayError(const std::exception& error) override { given_->displayError(error); }
  void showAlert(const QString& message) override { given_->showAlert(message); }
  QString showPrompt(const QString& message) override { return given_->showPrompt(message); }
  QString showPrompt(const QString& message, const QString& defaultValue) override {
    return given_->showPrompt(message, defaultValue);
  }
  bool showConfirm(const QString& message) override { return given_->showConfirm(message); }
  // Sets the canvas's cursor (on the GUI thread).
  void setSVGCursor(const QCursor& cursor) override;
  ResourceSecurity getScriptSecurity(const QString& type, const QUrl& scriptUrl,
                                     const QUrl& documentUrl) const override {
    return given_->getScriptSecurity(type, scriptUrl, documentUrl);
  }
  ResourceSecurity getExternalResourceSecurity(const QUrl& resourceUrl, const QUrl& documentUrl) const override {
    return given_->getExternalResourceSecurity(resourceUrl, documentUrl);
  }
  void checkLoadScript(const QString& type, const QUrl& scriptUrl, const QUrl& documentUrl) const override {
    given_->checkLoadScript(type, scriptUrl, documentUrl);
  }
  void checkLoadExternalResource(const QUrl& resourceUrl, const QUrl& documentUrl) const override {
    given_->checkLoadExternalResource(resourceUrl, documentUrl);
  }

private:
  SVGCanvas* canvas_;
  std::shared_ptr<UserAgent> given_;
};

}  // namespace tavu::svg
