#include "params/ScrollableTextField.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <cmath>

#include "params/DecimalText.h"
#include "params/ParameterField.h"
#include "speechui/Guarded.h"

namespace tavu {

namespace {

// The blank Qt leaves between a line edit's frame and its text.
constexpr int TEXT_INDENT = 2;
// Far below a step of the field's decimals, far above a double's error.
constexpr double STEP_TOLERANCE = 1e-9;

}  // namespace

ScrollableTextField::ScrollableTextField(const QString& text, const QString& descriptionKey, bool integerMode,
                                         QWidget* parent)
    : STextField(text, descriptionKey, parent), doInteger(integerMode) {}

void ScrollableTextField::valueChanged() { valueListeners.inform(QVariant::fromValue<QObject*>(this)); }

int ScrollableTextField::characterAt(int x) const {
  QStyleOptionFrame option;
  initStyleOption(&option);
  int right = style()->subElementRect(QStyle::SE_LineEditContents, &option, this).left() + textMargins().left() +
              TEXT_INDENT;
  const QString shown = text();
  for (qsizetype i = 0; i < shown.size(); ++i) {
    right += fontMetrics().horizontalAdvance(shown.at(i));
    if (right > x) return int(i);
  }
  return int(shown.size());
}

std::optional<double> ScrollableTextField::stepAt(const QString& text, int position, bool integerMode) {
  const std::optional<double> number = decimal_text::toFiniteDouble(text);
  const qsizetype point = text.lastIndexOf(u'.');
  const std::optional<double> longer = decimal_text::toFiniteDouble(text + (point >= 0 ? "1" : ".1"));
  if (!number || !longer) return std::nullopt;
  const double unit = std::fabs(*longer - *number);
  if (unit == 0) return std::nullopt;
  const qsizetype digits = text.size() - position - (point >= position ? 1 : 0);
  const double step = std::pow(10.0, std::floor(std::log10(1.1 * unit * std::pow(10.0, double(digits)))));
  if (!std::isfinite(step) || step == 0) return std::nullopt;
  if (!integerMode) return step;
  return std::max(1.0, std::trunc(step));
}

// Divides by the inverse of a step below one, which is a whole number, so
// that 11 steps of 0.1 give 1.1 itself.
double ScrollableTextField::truncatedToStep(double v, double step) {
  const double units = v / step;
  const double nearest = std::round(units);
  const double whole = std::fabs(units - nearest) < STEP_TOLERANCE * std::max(1.0, std::fabs(nearest))
                           ? nearest
                           : std::trunc(units);
  return step < 1 ? whole / std::round(1 / step) : whole * step;
}

void ScrollableTextField::mousePressEvent(QMouseEvent* event) {
  STextField::mousePressEvent(event);
  if (event->button() != Qt::LeftButton) return;
  guarded([&] {
    armed = false;
    mouseDraggedFlag = false;
    const std::optional<double> number = decimal_text::toFiniteDouble(text());
    const std::optional<double> unit = stepAt(text(), characterAt(event->position().toPoint().x()), doInteger);
    if (!number || !unit) return;
    value_down = *number;
    step = *unit;
    y_down = y_old = event->position().toPoint().y();
    armed = true;
  });
}

void ScrollableTextField::mouseMoveEvent(QMouseEvent* event) {
  if (!armed || !(event->buttons() & Qt::LeftButton)) {
    STextField::mouseMoveEvent(event);
    return;
  }
  guarded([&] { dragTo(event->position().toPoint().y()); });
}

void ScrollableTextField::mouseReleaseEvent(QMouseEvent* event) {
  STextField::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  if (mouseDraggedFlag) setSelection(0, 0);
  armed = false;
  mouseDraggedFlag = false;
}

void ScrollableTextField::focusOutEvent(QFocusEvent* event) {
  STextField::focusOutEvent(event);
  guarded([this] { valueChanged(); });
}

void ScrollableTextField::dragTo(int y) {
  if (!mouseDraggedFlag && std::abs(y - y_down) < dragSensitivity) return;
  mouseDraggedFlag = true;
  if (std::abs(y - y_old) < dragSensitivity) return;
  const int units = (y - y_down) / dragSensitivity;
  show(truncatedToStep(value_down - step * units, step));
  y_old = y;
  valueChanged();
}

// Held within the limits before it becomes an integer.
void ScrollableTextField::show(double v) {
  if (doInteger)
    setText(QString::number(int64_t(std::clamp(v, double(bottom), double(top)))));
  else
    setText(decimal_text::doublePointText(v));
}

}  // namespace tavu
