#include "native/zlt_speech_srv/ServerSettings.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <charconv>

#include "platform/Folders.h"
#include "util/WholeFile.h"

namespace tavu::speech_server {

namespace {

// Like the INI readers of old: an optional sign and the digits that follow;
// 0 when there are none.
int32_t leadingNumber(QByteArrayView value) {
  const char* begin = value.data();
  const char* end = begin + value.size();
  if (begin != end && *begin == '+') ++begin;
  int32_t number = 0;
  return std::from_chars(begin, end, number).ec == std::errc() ? number : 0;
}

}  // namespace

std::string VoiceSettings::defaultPath() {
  const std::string folder = platform::configFolder();
  return folder.empty() ? std::string() : folder + "/zlt_speech_srv.ini";
}

VoiceSettings VoiceSettings::read(const std::string& path) {
  VoiceSettings settings;
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return settings;
  struct Key {
    QByteArrayView name;
    int32_t* value;
    bool seen = false;
  };
  Key keys[] = {{"pitch", &settings.pitch}, {"speed", &settings.speed}, {"index", &settings.index}};
  bool inVoice = false;
  for (const QByteArray& rawLine : file.readAll().split('\n')) {
    const QByteArray line = rawLine.trimmed();
    if (line.startsWith('[')) {
      const qsizetype close = line.indexOf(']');
      inVoice = close > 0 && line.mid(1, close - 1).trimmed().toLower() == "voice";
      continue;
    }
    const qsizetype equals = line.indexOf('=');
    if (!inVoice || equals <= 0) continue;
    const QByteArray key = line.left(equals).trimmed().toLower();
    const int32_t value = leadingNumber(line.mid(equals + 1).trimmed());
    // The first entry of a key counts.
    for (Key& known : keys) {
      if (key != known.name || known.seen) continue;
      *known.value = value;
      known.seen = true;
    }
  }
  return settings;
}

bool VoiceSettings::write(const std::string& path, std::string* error) const {
  const QByteArray text = "[voice]\npitch=" + QByteArray::number(pitch) + "\nspeed=" + QByteArray::number(speed) +
                          "\nindex=" + QByteArray::number(index) + "\n";
  QString reason;
  if (path.empty()) {
    reason = QStringLiteral("no config folder");
  } else if (writeWholeFile(QString::fromStdString(path), text, &reason)) {
    return true;
  }
  if (error) *error = reason.toStdString();
  return false;
}

}  // namespace tavu::speech_server
