#include "params/ParameterBasic.h"

#include <QCoreApplication>
#include <vector>

#include "util/L.h"

namespace tavu {

namespace {

std::vector<QPointer<QWidget>>& allEditors() {
  static std::vector<QPointer<QWidget>> editors;
  return editors;
}

// Once per application object: its end deletes the editors.
void deleteEditorsWithTheApplication() {
  static const QCoreApplication* registeredWith = nullptr;
  if (registeredWith == QCoreApplication::instance()) return;
  registeredWith = QCoreApplication::instance();
  qAddPostRoutine(&ParameterBasic::deleteEditors);
}

}  // namespace

ParameterBasic::ParameterBasic(const QString& name, const QString& desc, bool modified)
    : name(name), desc(desc), modified(modified) {}

ParameterBasic::~ParameterBasic() { delete editorWidget.data(); }

QString ParameterBasic::getDescription() const { return L::get(L::UI_DESCRIPTION, getDescriptionKey()); }

ParameterField* ParameterBasic::createEditor() {
  if (ParameterField* made = existingEditor()) return made;
  editor = makeEditor();
  if (!editor) return nullptr;
  editorWidget = editor->getComponent();
  deleteEditorsWithTheApplication();
  allEditors().emplace_back(editorWidget);
  return editor;
}

void ParameterBasic::deleteEditors() {
  for (const QPointer<QWidget>& widget : std::exchange(allEditors(), {})) delete widget.data();
}

QString ParameterBasic::stripQuotas(const QString& text) {
  qsizetype begin = 0, end = text.size();
  while (begin < end && text.at(begin) == u'"') ++begin;
  while (end > begin && text.at(end - 1) == u'"') --end;
  return text.mid(begin, end - begin);
}

void ParameterBasic::updateEditor() {
  if (ParameterField* shown = existingEditor()) shown->setValue(getValue());
}

QString ParameterBasic::quoted(const QString& text) { return u'"' + text + u'"'; }

QString ParameterBasic::quotedForFile(const QString& text) {
  QString escaped;
  escaped.reserve(text.size() + 2);
  for (const QChar c : text) {
    const char16_t code = c.unicode();
    if (code == u'\\' || code == u'"') {
      escaped += u'\\';
      escaped += c;
    } else if (code == u'\n') {
      escaped += u"\\n";
    } else if (code == u'\r') {
      escaped += u"\\r";
    } else if (code == u'\t') {
      escaped += u"\\t";
    } else if (code < 32) {
      escaped += u'\\' + QString::number(code, 8).rightJustified(3, u'0');
    } else {
      escaped += c;
    }
  }
  return quoted(escaped);
}

}  // namespace tavu
