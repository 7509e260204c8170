#pragma once

#include <vector>

class QLabel;
class QWidget;

namespace tavu {

class Parameter;
class ParameterField;
class ValueChangedListener;

// The parameters of a dialog with the editors it borrows from them. The
// listener is told of every change made through the editors until the
// rows go; then the editors are handed back to their parameters, which
// keep them for the next dialog.
class ParameterRows {
 public:
  // Makes the editors that do not exist yet.
  ParameterRows(std::vector<Parameter*> params, ValueChangedListener* listener);
  ~ParameterRows();
  ParameterRows(const ParameterRows&) = delete;
  ParameterRows& operator=(const ParameterRows&) = delete;

  int size() const { return int(param.size()); }
  Parameter& parameter(int i) const { return *param.at(i); }
  ParameterField& editor(int i) const { return *fields.at(i); }
  // A plain label with the parameter's description.
  QLabel* makeLabel(int i) const;
  // The editor's widget, made a visible child of container.
  QWidget* placeEditor(int i, QWidget* container) const;
  // Tab goes through the editors in row order, then through the widgets
  // that follow them.
  void orderFocus(const std::vector<QWidget*>& following) const;
  // The focus goes to the first row, if there is one.
  void focusFirst() const;
  // Every editor shows its parameter's value.
  void showValues() const;
  // Every parameter takes its editor's text, in row order. While a row
  // holds a text its parameter cannot take, nothing is committed: the
  // focus moves to that row and the answer is false.
  bool commitAll() const;

 private:
  std::vector<Parameter*> param;
  std::vector<ParameterField*> fields;
  ValueChangedListener* listener;
};

}  // namespace tavu
