#pragma once

// A read-only parameter whose value is a formula constant, asked at every
// read. Its description, its captured flag and its events are filled and
// raised by the object built on it; the adapter itself never notifies.

#include "core/events/EventProvider.h"
#include "core/objects/Ownership.h"
#include "datamodel/capture/CaptureKinds.h"
#include "math/functions/FunctionInterfaces.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

class CConstantToCaptureParamAdapter : public virtual IConstCaptureParam {
 public:
  // Takes constant with the given ownership; without one, an owned constant
  // of value 0. The description is the default one (real, range 0 to 0).
  explicit CConstantToCaptureParamAdapter(const Math::IConstant* constant = nullptr, bool owned = true);
  // Copies the description and clones the constant.
  CConstantToCaptureParamAdapter(const CConstantToCaptureParamAdapter& other);
  CConstantToCaptureParamAdapter& operator=(const CConstantToCaptureParamAdapter&) = delete;

  double GetValue() const override { return m_constant->GetValue(); }
  const IConstParamInfo& GetInfo() const override { return m_description; }
  IConstParamInfo& GetInfo() override { return m_description; }
  bool IsCaptured() const override { return m_captured; }
  Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChanged; }
  Core::IEventProvider& GetCapturedEvent() const override { return m_capturedEvent; }
  Core::IEventProvider& GetReleasedEvent() const override { return m_releasedEvent; }

 protected:
  CParamInfo m_description;
  Core::TOwnershipWithClone<const Math::IConstant> m_constant;
  bool m_captured = false;
  mutable Core::CEventProvider m_valueChanged;
  mutable Core::CEventProvider m_capturedEvent;
  mutable Core::CEventProvider m_releasedEvent;
  // Kept for the objects built on the adapter; never notified here.
  mutable Core::CEventProvider m_spareEvent;
};

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
