#include "canvas/KestoUserAgent.h"

#include <algorithm>

#include "canvas/StatusDisplay.h"
#include "util/StandardStreams.h"

#include <QMetaObject>

namespace tavu {

namespace {

QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

}  // namespace

KestoUserAgent::KestoUserAgent(StatusDisplay& application) : application_(application) {}

QString KestoUserAgent::getMedia() const {
  out().println(QStringLiteral("getMedia()"));
  return QStringLiteral("screen");
}

QString KestoUserAgent::getDefaultFontFamily() const {
  out().println(QStringLiteral("getDefaultFontFamily()"));
  return QStringLiteral("Arial");
}

// The weights one step lighter and bolder, by the rounded weight.
float KestoUserAgent::getLighterFontWeight(float weight) const {
  const int n = weightClass(weight);
  return n <= 200 ? 100 : n <= 500 ? n - 100 : 400;
}

float KestoUserAgent::getBolderFontWeight(float weight) const {
  const int n = weightClass(weight);
  return n <= 500 ? 600 : std::min(n + 100, 900);
}

QString KestoUserAgent::getUserStyleSheetURI() const {
  out().println(QStringLiteral("getUserStyleSheetURI()"));
  return QString();
}

QString KestoUserAgent::getAlternateStyleSheet() const {
  out().println(QStringLiteral("getAlternateStyleSheet()"));
  return QString();
}

bool KestoUserAgent::isXMLParserValidating() const {
  out().println(QStringLiteral("isXMLParserValidating()"));
  return false;
}

QString KestoUserAgent::getXMLParserClassName() const {
  out().println(QStringLiteral("getXMLParserClassName()"));
  return UserAgent::getXMLParserClassName();
}

bool KestoUserAgent::supportExtension(const QString& uri) const {
  out().println("supportExtension(" + uri + ") ");
  return false;
}

void KestoUserAgent::openLink(const QString& uri, bool newWindow) {
  // Links in a drawing are never followed.
  out().println("openLink(): " + uri + ", " + boolText(newWindow));
}

void KestoUserAgent::displayMessage(const QString& message) {
  QMetaObject::invokeMethod(&guiThread_, [this, message] { application_.showStatus(message); });
}

void KestoUserAgent::displayError(const QString& message) { err().println("error: " + message); }

void KestoUserAgent::displayError(const std::exception& error) {
  err().println(QStringLiteral("exception: "));
  printException(error);
}

void KestoUserAgent::showAlert(const QString& message) { err().println("Alert! " + message); }

QString KestoUserAgent::showPrompt(const QString& message) {
  out().println("showPrompt(" + message + ")");
  return QString();
}

QString KestoUserAgent::showPrompt(const QString& message, const QString& defaultValue) {
  out().println("showPrompt(" + message + "," + defaultValue + ")");
  return defaultValue;
}

bool KestoUserAgent::showConfirm(const QString& message) {
  out().println("showConfirm(" + message + ")");
  return true;
}

svg::ResourceSecurity KestoUserAgent::getScriptSecurity(const QString& type, const QUrl& scriptUrl,
                                                        const QUrl& documentUrl) const {
  out().println("getScriptSecurity(" + type + "," + scriptUrl.toString() + "," + documentUrl.toString() + ")");
  return svg::ResourceSecurity(svg::ResourceSecurity::Rule::SameOrigin, scriptUrl, documentUrl);
}

}  // namespace tavu
