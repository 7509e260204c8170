#include "params/ParameterChoiceEditor.h"

#include <QGridLayout>
#include <QSignalBlocker>

#include "params/ParameterChoice.h"
#include "speechui/Guarded.h"
#include "speechui/SChoice.h"
#include "util/StandardStreams.h"

namespace tavu {

ParameterChoiceEditor::ParameterChoiceEditor(ParameterChoice& parameter, QWidget* parent)
    : QWidget(parent), parameter(parameter), choice(new SChoice(this)) {
  choice->setDescription(parameter.getDescriptionKey());
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(choice, 0, 0);
  setFocusProxy(choice);
  fill();
  out().println("ParameterChoiceEditor() parameter.value=" + QString::number(parameter.getSelectedIndex()));
  out().println("                        selectedIndex: " + QString::number(choice->currentIndex()));
  out().println("                        selectedItem: " + choice->currentText());
  connect(choice, &QComboBox::currentIndexChanged, this,
          [this](int index) { guarded([&] { itemStateChanged(index); }); });
}

void ParameterChoiceEditor::setValue(const QString& text) {
  out().println("ParameterChoiceEditor.setValue(" + text + ")");
  const int index = choice->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (index >= 0) choice->setCurrentIndex(index);
}

QString ParameterChoiceEditor::getValue() const { return choice->currentText(); }

void ParameterChoiceEditor::updateEditor() {
  fill();
  out().println("ParameterChoiceEditor.updateEditor() parameter.value = " +
                QString::number(parameter.getSelectedIndex()));
}

void ParameterChoiceEditor::fill() {
  const QSignalBlocker quiet(choice);
  choice->clear();
  choice->addItems(parameter.getItems());
  choice->setCurrentIndex(parameter.getSelectedIndex());
}

void ParameterChoiceEditor::itemStateChanged(int index) {
  out().println("ParameterChoiceEditor.itemStateChanged(" + choice->itemText(index) + ")");
  if (index < 0) return;
  parameter.setValue(choice->itemText(index));
  valueListeners.inform(QVariant::fromValue<ParameterField*>(this));
}

}  // namespace tavu
