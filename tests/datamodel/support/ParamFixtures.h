// Capture parameters with a given range and value, for tests of objects
// that connect parameters.
#pragma once

#include <memory>

#include "datamodel/capture/CaptureParam.h"

namespace Pollux {
namespace Testing {

inline std::unique_ptr<DataModel::Objects::CCaptureParam> MakeParam(double min, double max, double value) {
  std::unique_ptr<DataModel::Objects::CCaptureParam> param(new DataModel::Objects::CCaptureParam);
  param->GetParamInfo().SetMin(min);
  param->GetParamInfo().SetMax(max);
  param->SetValue(value);
  return param;
}

}  // namespace Testing
}  // namespace Pollux
