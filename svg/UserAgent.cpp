#include "svg/UserAgent.h"

#include <QLocale>
#include <stdexcept>

namespace tavu::svg {

UserAgent::~UserAgent() = default;

float UserAgent::getMediumFontSize() const {
  // 9 points in pixels.
  return 228.6f / (getPixelUnitToMillimeter() * 72.0f);
}

float UserAgent::getLighterFontWeight(float weight) const {
  const int n = int((weight + 50) / 100) * 100;
  switch (n) {
    case 100: case 200: return 100;
    case 300: return 200;
    case 400: return 300;
    case 500: case 600: case 700: case 800: case 900: return 400;
    default: throw std::invalid_argument("Bad Font Weight: " + std::to_string(weight));
  }
}

float UserAgent::getBolderFontWeight(float weight) const {
  const int n = int((weight + 50) / 100) * 100;
  switch (n) {
    case 100: case 200: case 300: case 400: case 500: return 600;
    case 600: return 700;
    case 700: return 800;
    case 800: case 900: return 900;
    default: throw std::invalid_argument("Bad Font Weight: " + std::to_string(weight));
  }
}

QString UserAgent::getLanguages() const {
  return QLocale::system().name().section(u'_', 0, 0);
}

void UserAgent::displayError(const std::exception& error) {
  displayError(QString::fromStdString(error.what()));
}

ResourceSecurity UserAgent::getScriptSecurity(const QString&, const QUrl& scriptUrl,
                                              const QUrl& documentUrl) const {
  // The layer runs no scripts at all.
  return ResourceSecurity(ResourceSecurity::Rule::NoLoad, scriptUrl, documentUrl);
}

ResourceSecurity UserAgent::getExternalResourceSecurity(const QUrl& resourceUrl,
                                                        const QUrl& documentUrl) const {
  return ResourceSecurity(ResourceSecurity::Rule::SameOrigin, resourceUrl, documentUrl);
}

void UserAgent::checkLoadScript(const QString& type, const QUrl& scriptUrl, const QUrl& documentUrl) const {
  getScriptSecurity(type, scriptUrl, documentUrl).checkLoad();
}

void UserAgent::checkLoadExternalResource(const QUrl& resourceUrl, const QUrl& documentUrl) const {
  getExternalResourceSecurity(resourceUrl, documentUrl).checkLoad();
}

}  // namespace tavu::svg
