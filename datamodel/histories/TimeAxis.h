#pragma once

#include "dsp/descriptions/ParamInfo.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

// The time axis of a history: "time" in "s", from -seconds to 0, default 0.
inline CParamInfo MakeTimeAxis(double seconds) {
  return CParamInfo(2, -seconds, 0.0, 0.0, "time", "s", nullptr, nullptr, nullptr);
}

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
