// A speech package's helper of the installation medium: checks that its
// Debian package (SPEECH_PACKAGE) is installed and installs it when run as
// root; otherwise says why it cannot and ends with status 1.
#include <unistd.h>

#include <QProcess>
#include <cstdio>

namespace {

const QString PACKAGE = QStringLiteral(SPEECH_PACKAGE);

bool isInstalled() {
  QProcess query;
  query.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  query.start(QStringLiteral("/usr/bin/dpkg-query"),
              {QStringLiteral("--show"), QStringLiteral("--showformat=${db:Status-Status}"), PACKAGE});
  return query.waitForFinished(-1) && query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
         query.readAllStandardOutput().trimmed() == "installed";
}

bool install() {
  QProcess aptGet;
  aptGet.setProcessChannelMode(QProcess::ForwardedChannels);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DEBIAN_FRONTEND"), QStringLiteral("noninteractive"));
  aptGet.setProcessEnvironment(environment);
  aptGet.start(QStringLiteral("/usr/bin/apt-get"), {QStringLiteral("install"), QStringLiteral("--yes"), PACKAGE});
  return aptGet.waitForFinished(-1) && aptGet.exitStatus() == QProcess::NormalExit && aptGet.exitCode() == 0 &&
         isInstalled();
}

}  // namespace

int main() {
  const QByteArray name = PACKAGE.toUtf8();
  if (isInstalled()) {
    std::printf("%s is installed.\n", name.constData());
    return 0;
  }
  if (geteuid() != 0) {
    std::printf(
        "%s is not installed, and only the system administrator can install it:\n"
        "  sudo apt-get install %s\n",
        name.constData(), name.constData());
    return 1;
  }
  if (install()) {
    std::printf("%s has been installed.\n", name.constData());
    return 0;
  }
  std::printf("%s could not be installed: apt-get failed.\n", name.constData());
  return 1;
}
