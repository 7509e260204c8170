#pragma once

#include "svg/UserAgent.h"

#include <QObject>

namespace tavu {

class StatusDisplay;

// The program's answers to what a drawing asks of its surroundings. Links
// are never followed and scripts and external resources must come from
// the document's own origin; alerts, prompts and confirmations never
// block. Called from the toolkit's loading and building threads as well as
// the GUI thread: every answer is a constant or a trace line, and messages
// reach the status bar by a queued call.
class KestoUserAgent : public svg::UserAgent {
 public:
  // Made and dropped on the GUI thread; the application outlives it.
  explicit KestoUserAgent(StatusDisplay& application);

  QString getMedia() const override;
  QString getDefaultFontFamily() const override;
  float getLighterFontWeight(float weight) const override;
  float getBolderFontWeight(float weight) const override;
  QString getUserStyleSheetURI() const override;
  QString getAlternateStyleSheet() const override;
  bool isXMLParserValidating() const override;
  QString getXMLParserClassName() const override;
  bool supportExtension(const QString& uri) const override;
  void openLink(const QString& uri, bool newWindow) override;
  void displayMessage(const QString& message) override;
  void displayError(const QString& message) override;
  void displayError(const std::exception& error) override;
  void showAlert(const QString& message) override;
  QString showPrompt(const QString& message) override;
  QString showPrompt(const QString& message, const QString& defaultValue) override;
  bool showConfirm(const QString& message) override;
  svg::ResourceSecurity getScriptSecurity(const QString& type, const QUrl& scriptUrl,
                                          const QUrl& documentUrl) const override;

 private:
  StatusDisplay& application_;
  // Lives on the GUI thread; queued messages die with it.
  QObject guiThread_;
};

}  // namespace tavu
