#pragma once

#include "core/events/Command.h"
#include "core/events/EventProvider.h"
#include "dsp/descriptions/ObjectInfo.h"
#include "dsp/descriptions/ParamInfo.h"
#include "math/functions/FunctionInterfaces.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

// The description of a curve y = f(x): one parameter description per axis
// and the value shown before the first real one.
class IConstCurveInfo : public virtual IConstObjectInfo {
 public:
  virtual const IConstParamInfo& GetXInfo() const = 0;
  virtual const IConstParamInfo& GetYInfo() const = 0;
  virtual const Math::IFunction& GetDefaultValue() const = 0;
};

// Name and description are owned texts that may be null. Without a default
// value set, the default is a constant function at the y axis's default,
// built on request and rebuilt after any axis change. A change of an axis
// notifies the curve's changed event.
class CCurveInfo : public virtual IConstCurveInfo {
 public:
  CCurveInfo(const char* name = nullptr, const char* description = nullptr);
  // The axes are copies; the default value a clone (none for null).
  CCurveInfo(const char* name, const char* description, const IConstParamInfo& x, const IConstParamInfo& y,
             const Math::IFunction* defaultValue);
  // The source's own default value is cloned when it has one.
  CCurveInfo(const CCurveInfo& source);
  // The source's default (built-in or not) becomes this curve's default value.
  explicit CCurveInfo(const IConstCurveInfo& source);
  CCurveInfo& operator=(const CCurveInfo& source);
  CCurveInfo& operator=(const IConstCurveInfo& source);
  ~CCurveInfo() override;

  const char* GetName() const override { return m_name; }
  const char* GetDescription() const override { return m_description; }
  Core::IEventProvider& GetChangedEventProvider() const override { return m_changed; }
  const IConstParamInfo& GetXInfo() const override { return m_x; }
  const IConstParamInfo& GetYInfo() const override { return m_y; }
  // The default value, or the built-in constant; the reference is valid until
  // the next axis change or SetDefaultValue.
  const Math::IFunction& GetDefaultValue() const override;

  // Each notifies, changed or not.
  void SetName(const char* name);
  void SetDescription(const char* description);
  // Holds a clone of the function from now on.
  void SetDefaultValue(const Math::IFunction& function);
  // Copied into the axis, which notifies through the curve.
  void SetXInfo(const IConstParamInfo& info) { m_x.CopyFrom(info); }
  void SetYInfo(const IConstParamInfo& info) { m_y.CopyFrom(info); }
  // The axes themselves, for the curve's owner to fill in place; their
  // changes notify through the curve.
  CParamInfo& GetWritableXInfo() { return m_x; }
  CParamInfo& GetWritableYInfo() { return m_y; }

  // Takes both axes, the texts and a clone of the source's default; notifies
  // once.
  void CopyFrom(const IConstCurveInfo& source);

 private:
  void Connect();
  void Disconnect();
  void OnAxisChanged();
  void ReplaceDefault(Math::IFunction* function);

  CParamInfo m_x;
  CParamInfo m_y;
  char* m_name;
  char* m_description;
  mutable Core::CEventProvider m_changed;
  Core::TCommand<CCurveInfo> m_axisChanged;
  Math::IFunction* m_default = nullptr;
  mutable Math::IFunction* m_builtInDefault = nullptr;
};

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
