#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "params/Parameter.h"

namespace tavu {

// The stored values of some parameters, put back on request: a dialog whose
// editors write each change at once is undone by it.
class ParameterSnapshot {
 public:
  explicit ParameterSnapshot(const std::vector<Parameter*>& params = {}) {
    for (Parameter* param : params) values.emplace_back(param, param->getStoredValue());
  }
  void restore() const {
    for (const auto& [param, value] : values) param->setStoredValue(value);
  }

 private:
  std::vector<std::pair<Parameter*, QString>> values;
};

}  // namespace tavu
