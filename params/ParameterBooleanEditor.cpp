#include "params/ParameterBooleanEditor.h"

#include "params/ParameterBoolean.h"
#include "speechui/Guarded.h"

namespace tavu {

ParameterBooleanEditor::ParameterBooleanEditor(ParameterBoolean& parameter, QWidget* parent)
    : SCheckBox(parameter.getBoolValue(), parameter.getDescriptionKey(), parent), parameter(parameter) {
  connect(this, &QCheckBox::toggled, this, [this](bool checked) { guarded([&] { stateChanged(checked); }); });
}

void ParameterBooleanEditor::setValue(const QString& text) {
  parameter.setValue(text);
  setChecked(parameter.getBoolValue());
}

QString ParameterBooleanEditor::getValue() const { return parameter.getValue(); }

void ParameterBooleanEditor::stateChanged(bool checked) {
  parameter.setValue(checked);
  valueListeners.inform(QVariant::fromValue<ParameterField*>(this));
}

}  // namespace tavu
