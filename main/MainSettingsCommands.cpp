// The commands of the settings: preferences, speech on and off, the speech
// settings and the overview of the spoken texts.
#include <QAction>

#include "dialogs/Dlg_Preferences.h"
#include "dialogs/Dlg_SpeechOverview.h"
#include "dialogs/Dlg_SpeechSettings.h"
#include "main/AFrame.h"
#include "main/Main.h"
#include "params/Preferences.h"
#include "speech/Speech.h"
#include "util/L.h"
#include "util/StandardStreams.h"

namespace tavu {

namespace {

const QString LAUNCHER = QStringLiteral("TavuViewer");

}  // namespace

void Main::onPreferences() {
  setSelectionMode();
  if (!preferencesDialog)
    preferencesDialog = new Dlg_Preferences(Preferences::preferecesSettings,
                                            L::get(L::TITLE, QStringLiteral("Preferences Settings")), frame,
                                            settingsPath, programHome + u'/' + LAUNCHER);
  if (preferencesDialog->edit()) initFromPreferences();
}

// The setting follows, so that the next start begins as this one is left.
void Main::onSpeech() {
  const bool on = getMenuItem(QStringLiteral("Toggle Speech"))->isChecked();
  if (on)
    Speech::startSpeaking();
  else
    Speech::stopSpeaking();
  Preferences::StartWithSpeech.setValue(on);
}

void Main::onSpeechSettings() { Dlg_SpeechSettings(frame).edit(); }

void Main::showSpeechOverview() {
  QString text;
  const LimitedQueue<QString> history = Speech::getTextBuffer();
  for (int i = 0; i < history.size(); ++i) {
    const QString entry = history.elementAt(i).value_or(QString());
    out().println(entry);
    text += entry + u'\n';
  }
  Dlg_SpeechOverview(frame).edit(text);
}

}  // namespace tavu
