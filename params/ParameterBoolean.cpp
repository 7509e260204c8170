#include "params/ParameterBoolean.h"

#include "params/ParameterBooleanEditor.h"

namespace tavu {

ParameterBoolean::ParameterBoolean(const QString& name, const QString& desc, bool value)
    : ParameterBasic(name, desc, false), value(value) {}

ParameterBoolean::ParameterBoolean(const QString& name, bool value) : ParameterBoolean(name, QString(), value) {}

QString ParameterBoolean::getValue() const { return value ? QStringLiteral("on") : QStringLiteral("off"); }

void ParameterBoolean::setValue(const QString& text) {
  value = text.compare(QLatin1String("on"), Qt::CaseInsensitive) == 0;
}

ParameterField* ParameterBoolean::makeEditor() { return new ParameterBooleanEditor(*this); }

}  // namespace tavu
