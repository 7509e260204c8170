#include "svg/UserAgent.h"

#include <QLocale>
#include <stdexcept>

namespace tavu::svg {

UserAgent::~UserAgent() = default;

float UserAgent::getMediumFontSize() const {
  // 9 points in pixels.
  return 228.6f / (getPixelUnitToMillimeter() * 72.0f);
}

int UserAgent::weightClass(float weight) {
  const int n = int((weight + 50) / 100) * 100;
  if (n < 100 || n > 900) throw std::invalid_argument("Bad Font Weight: " + std::to_string(weight));
  return n;
}

// CSS's relative weights.
float UserAgent::getLighterFontWeight(float weight) const {
  const int n = weightClass(weight);
  return n <= 500 ? 100 : n <= 700 ? 400 : 700;
}

float UserAgent::getBolderFontWeight(float weight) const {
  const int n = weightClass(weight);
  return n <= 300 ? 400 : n <= 500 ? 700 : 900;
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
