#pragma once

#include "core/text/CharString.h"
#include "dsp/descriptions/ObjectInfo.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

// The description of a text value: name, description and default text.
class IConstStringInfo : public virtual IConstObjectInfo {
 public:
  virtual const char* GetDefaultValue() const = 0;
};

// Texts are framework strings: a null text reads as empty.
class CStringInfo : public CObjectInfo, public virtual IConstStringInfo {
 public:
  CStringInfo(const char* name = nullptr, const char* description = nullptr, const char* defaultValue = nullptr)
      : CObjectInfo(name, description), m_default(defaultValue) {}
  CStringInfo(const CStringInfo&) = default;
  explicit CStringInfo(const IConstStringInfo& source)
      : CObjectInfo(source.GetName(), source.GetDescription()), m_default(source.GetDefaultValue()) {}
  CStringInfo& operator=(const CStringInfo& source) {
    CopyFrom(static_cast<const IConstStringInfo&>(source));
    return *this;
  }
  CStringInfo& operator=(const IConstStringInfo& source) {
    CopyFrom(source);
    return *this;
  }

  const char* GetDefaultValue() const override { return m_default.GetCString(); }
  // Replaces the default text and notifies.
  void SetDefaultValue(const char* text) {
    m_default.SetText(text);
    NotifyChanged();
  }

  using CObjectInfo::CopyFrom;
  // Takes name, description and default text, then notifies once.
  virtual void CopyFrom(const IConstStringInfo& source) {
    if (&source != this) m_default.SetText(source.GetDefaultValue());
    CObjectInfo::CopyFrom(source);
  }

 private:
  Core::CCharString m_default;
};

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
