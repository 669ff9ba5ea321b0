// A writable parameter for the tests of controls: it clamps like a skin
// parameter, counts every Capture and Release call it gets (also repeated
// ones) and keeps the values written to it, counting those written while
// no gesture held it.
#pragma once

#include <vector>

#include "datamodel/capture/CaptureParam.h"

namespace Pollux {
namespace Testing {

class CCountingParam : public DataModel::Objects::CCaptureParam {
 public:
  CCountingParam(int type, double min, double max, double value, double defaultValue = 0.0) {
    GetParamInfo().SetType(type);
    GetParamInfo().SetMin(min);
    GetParamInfo().SetMax(max);
    GetParamInfo().SetDefault(defaultValue);
    CCaptureParam::SetValue(value);
  }

  void SetValue(double value) override {
    written.push_back(value);
    if (!IsCaptured()) ++writtenUncaptured;
    CCaptureParam::SetValue(value);
  }
  void Capture() override {
    ++captures;
    CCaptureParam::Capture();
  }
  void Release() override {
    ++releases;
    CCaptureParam::Release();
  }

  int captures = 0;
  int releases = 0;
  std::vector<double> written;
  int writtenUncaptured = 0;
};

}  // namespace Testing
}  // namespace Pollux
