#pragma once

#include <QLoggingCategory>
#include <QSet>
#include <QUrl>

namespace tavu::svg {

Q_DECLARE_LOGGING_CATEGORY(lcSvg)

// What a build left out of a document, told through the tavu.svg logging
// category once per kind of problem, so that an author learns why an
// element is not drawn (or cannot be touched) without a flood.
class BuildReport {
public:
  enum class Problem { UnsupportedElement, BadReference, Cut };

  explicit BuildReport(const QUrl& document) : document_(document) {}

  void leftOut(Problem problem, const QString& what);

private:
  QUrl document_;
  QSet<Problem> told_;
};

}  // namespace tavu::svg
