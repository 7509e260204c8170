#pragma once

#include <cstdint>
#include <optional>

#include "params/ValueChangedListeners.h"
#include "speechui/STextField.h"

namespace tavu {

// The number field of the numeric editors: pressing on one of its digits
// and dragging the pointer up or down changes the number by that digit's
// unit, one unit per dragSensitivity pixels (up raises it). It tells its
// listeners, with itself as the value, after each drag step and when it
// loses the focus.
class ScrollableTextField : public STextField {
 public:
  static constexpr int dragSensitivity = 5;
  // The limits of integer mode.
  static constexpr int64_t top = INT32_MAX, bottom = INT32_MIN;

  // The description is looked up in "UI_DESCRIPTION".
  ScrollableTextField(const QString& text, const QString& descriptionKey, bool integerMode,
                      QWidget* parent = nullptr);

  void addValueChangedListener(ValueChangedListener* listener) { valueListeners.add(listener); }
  void removeValueChangedListener(ValueChangedListener* listener) { valueListeners.remove(listener); }
  void valueChanged();

  // The change per drag unit set by the last press on a number.
  double getStep() const { return step; }
  // The character position under x: the first character whose right edge
  // lies beyond it, or the text's length past the end.
  int characterAt(int x) const;
  // The unit of the digit at position of a numeric text: a power of ten,
  // whole in integer mode; none when the text is not a finite number.
  static std::optional<double> stepAt(const QString& text, int position, bool integerMode);
  // v cut toward zero to a whole multiple of step, a power of ten; a value
  // a rounding error short of a multiple counts as that multiple.
  static double truncatedToStep(double v, double step);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void dragTo(int y);
  void show(double v);

  bool doInteger;
  double step = 0.1;
  double value_down = 0;
  int y_down = 0, y_old = 0;
  // A press on a number arms the drag; mouseDraggedFlag: the drag began.
  bool armed = false;
  bool mouseDraggedFlag = false;
  ValueChangedListeners valueListeners;
};

}  // namespace tavu
