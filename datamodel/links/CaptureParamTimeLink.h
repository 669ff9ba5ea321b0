#pragma once

// The parameter time link: the target glides linearly in time from its
// value at the start of the glide to the source's value, held to the
// target's range. A glide ends early when a tick finds the target already at
// the end value.

#include "datamodel/capture/CaptureKinds.h"
#include "datamodel/links/CaptureObjectTimeLink.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

class CCaptureParamTimeLink : public TCaptureObjectTimeLink<IConstCaptureParam, ICaptureParam> {
 public:
  // Ticks come from timerProvider (not owned; it must outlive the link).
  explicit CCaptureParamTimeLink(System::ITimerProvider* timerProvider, IConstCaptureParam* source = nullptr,
                                 ICaptureParam* target = nullptr)
      : TCaptureObjectTimeLink(timerProvider, source, target) {}

 protected:
  bool PrepareGlide() override;
  bool ApplyGlide(double fraction) override;

 private:
  double m_glideStart = 0.0;
  double m_glideEnd = 0.0;
};

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
