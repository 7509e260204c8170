/*
 * Shows one row per description, a label beside a speaking text field, and lets the user edit the
 * texts modally. The constructor builds the rows and fills them from the elements' child text;
 * edit() blocks until OK or a cancel, and getText() then reads the fields. The elements themselves
 * are only read here, so storing the answers is up to the caller.
 */
#include "main/Dlg_FillForm.h"

#include <QGridLayout>
#include <QLabel>

#include "canvas/KestoUtils.h"
#include "dialogs/DialogButtons.h"
#include "speechui/STextField.h"
#include "util/L.h"
#include "util/WindowUtils.h"

namespace tavu {

namespace {

constexpr int MARGIN = 3;

}  // namespace

Dlg_FillForm::Dlg_FillForm(QWidget* owner, const QList<DomElement>& elements, const QStringList& description)
    : SDialog(owner), elements(elements), description(description) {
  setWindowTitle(L::get(L::TITLE, QStringLiteral("Fill Form")));
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(MARGIN, MARGIN, MARGIN, MARGIN);
  layout->setSpacing(MARGIN);
  auto* attributesPanelHolder = new QWidget;
  auto* holderLayout = new QGridLayout(attributesPanelHolder);
  holderLayout->setContentsMargins(0, 0, 0, 0);
  try {
    holderLayout->addWidget(createAttributesPanel(), 0, 0);
  } catch (const std::exception& failure) {
    WindowUtils::limitedDump(failure);
  }
  layout->addWidget(attributesPanelHolder, 0, 0);
  layout->setRowStretch(0, 1);
  layout->addWidget(makeCancelOkRow(*this, [this] { reject(); }, [this] {
                      result = true;
                      done(Accepted);
                    }),
                    1, 0);
  packAndCentre();
}

QWidget* Dlg_FillForm::createAttributesPanel() {
  auto* attributesPanel = new QWidget;
  auto* grid = new QGridLayout(attributesPanel);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setColumnStretch(1, 1);
  // The labels set the number of rows; where elements is shorter, value(k) gives a
  // default-constructed element instead of reading past the end.
  for (int k = 0; k < description.size(); ++k) {
    const QString& label = description[k];
    grid->addWidget(new QLabel(label), k, 0, Qt::AlignLeft);
    auto* field = new STextField(fieldText(elements.value(k)), Literal{label});
    grid->addWidget(field, k, 1);
    tfValues.push_back(field);
  }
  return attributesPanel;
}

QString Dlg_FillForm::fieldText(const DomElement& element) {
  QString text;
  for (DomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
    const QString piece = KestoUtils::getText(child);
    // Each piece kept brings its own space and the last one is trimmed away: "12", "" and "34"
    // give "12 34".
    if (!KestoUtils::isEmptyString(piece)) text += piece + u' ';
  }
  return text.trimmed();
}

bool Dlg_FillForm::edit() {
  setModal(true);
  if (!tfValues.empty()) tfValues.front()->setFocus();
  exec();
  return result;
}

std::optional<QString> Dlg_FillForm::getText(int i) const {
  // No value means no such row, which differs from a field left empty.
  if (i < 0 || i >= int(tfValues.size())) return std::nullopt;
  return tfValues[size_t(i)]->text();
}

// result starts as true, so this is what makes edit() return false.
void Dlg_FillForm::reject() {
  result = false;
  done(Rejected);
}

}  // namespace tavu
