#include "svg/BuildReport.h"

namespace tavu::svg {

Q_LOGGING_CATEGORY(lcSvg, "tavu.svg")

void BuildReport::leftOut(Problem problem, const QString& what) {
  if (told_.contains(problem)) return;
  told_.insert(problem);
  qCWarning(lcSvg).noquote() << QStringLiteral("%1: %2 (left out; later problems of this kind are not reported)")
                                    .arg(document_.toDisplayString(QUrl::PreferLocalFile), what);
}

}  // namespace tavu::svg
