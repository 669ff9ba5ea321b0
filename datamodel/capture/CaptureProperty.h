#pragma once

// Capture custom properties: a capture object holding a custom property
// value. Setting a value stores a clone and always notifies.

#include "datamodel/capture/CaptureKinds.h"
#include "datamodel/capture/CaptureObjectBase.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

class CConstCaptureProperty
    : public TConstCaptureClonedObject<IDynamicPropertyValue, IConstCustomPropertyInfo, CCustomPropertyInfo> {
 public:
  // A null value stands for the empty value.
  explicit CConstCaptureProperty(const IDynamicPropertyValue* value = nullptr, bool owned = true);

  CCustomPropertyInfo& GetPropertyInfo() { return m_info; }
};

class CCaptureProperty : public CConstCaptureProperty, public virtual ICaptureProperty {
 public:
  CCaptureProperty() : CConstCaptureProperty(nullptr, true) {}

  void SetValue(const IDynamicPropertyValue& value) override { StoreClone(value); }
  void Capture() override { BeginCapture(); }
  void Release() override { EndCapture(); }
};

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
