#include "tests/setup/DesktopFileValidation.h"

#include <QProcess>

namespace tavu::test {

QString desktopFileErrors(const QString& path) {
  QProcess validate;
  validate.setProcessChannelMode(QProcess::MergedChannels);
  validate.start(QStringLiteral("desktop-file-validate"), {path});
  if (!validate.waitForFinished(60000)) return QStringLiteral("desktop-file-validate did not run");
  const QString output = QString::fromUtf8(validate.readAll());
  if (validate.exitCode() == 0 && !output.contains(QStringLiteral("error"))) return {};
  return output + " (status " + QString::number(validate.exitCode()) + ")";
}

}  // namespace tavu::test
