#include "params/ParameterStringEditor.h"

#include "params/ParameterString.h"

namespace tavu {

ParameterStringEditor::ParameterStringEditor(ParameterString& parameter, const QString& descriptionKey,
                                             QWidget* parent)
    : STextField(ParameterBasic::stripQuotas(parameter.getValue()), descriptionKey, parent) {}

}  // namespace tavu
