#pragma once

#include "core/events/Command.h"
#include "core/events/EventProvider.h"
#include "dsp/descriptions/ObjectInfo.h"
#include "dsp/descriptions/ParamInfo.h"
#include "math/functions/FunctionInterfaces.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

// The description of a surface z = f(x, y): one parameter description per
// axis (z is the value axis) and the value shown before the first real one.
class IConstSurfaceInfo : public virtual IConstObjectInfo {
 public:
  virtual const IConstParamInfo& GetXInfo() const = 0;
  virtual const IConstParamInfo& GetYInfo() const = 0;
  virtual const IConstParamInfo& GetZInfo() const = 0;
  virtual const Math::IBinaryFunction& GetDefaultValue() const = 0;
};

// As the curve description, with three axes: without a default value set,
// the default is a constant at the z axis's default, rebuilt after any axis
// change. Copying from another description keeps this surface's own default
// value.
class CSurfaceInfo : public virtual IConstSurfaceInfo {
 public:
  CSurfaceInfo(const char* name = nullptr, const char* description = nullptr);
  CSurfaceInfo(const char* name, const char* description, const IConstParamInfo& x, const IConstParamInfo& y,
               const IConstParamInfo& z, const Math::IBinaryFunction* defaultValue);
  CSurfaceInfo(const CSurfaceInfo& source);
  // The source's default (built-in or not) becomes this surface's default.
  explicit CSurfaceInfo(const IConstSurfaceInfo& source);
  CSurfaceInfo& operator=(const CSurfaceInfo& source);
  CSurfaceInfo& operator=(const IConstSurfaceInfo& source);
  ~CSurfaceInfo() override;

  const char* GetName() const override { return m_name; }
  const char* GetDescription() const override { return m_description; }
  Core::IEventProvider& GetChangedEventProvider() const override { return m_changed; }
  const IConstParamInfo& GetXInfo() const override { return m_x; }
  const IConstParamInfo& GetYInfo() const override { return m_y; }
  const IConstParamInfo& GetZInfo() const override { return m_z; }
  const Math::IBinaryFunction& GetDefaultValue() const override;

  void SetName(const char* name);
  void SetDescription(const char* description);
  void SetDefaultValue(const Math::IBinaryFunction& function);
  void SetXInfo(const IConstParamInfo& info) { m_x.CopyFrom(info); }
  void SetYInfo(const IConstParamInfo& info) { m_y.CopyFrom(info); }
  void SetZInfo(const IConstParamInfo& info) { m_z.CopyFrom(info); }
  // The axes themselves, for the surface's owner to fill in place; their
  // changes notify through the surface.
  CParamInfo& GetWritableXInfo() { return m_x; }
  CParamInfo& GetWritableYInfo() { return m_y; }
  CParamInfo& GetWritableZInfo() { return m_z; }

  // Takes the three axes and the texts (not the default value); notifies
  // once.
  void CopyFrom(const IConstSurfaceInfo& source);

 private:
  void Connect();
  void Disconnect();
  void OnAxisChanged();
  void DropBuiltInDefault();

  CParamInfo m_x;
  CParamInfo m_y;
  CParamInfo m_z;
  char* m_name;
  char* m_description;
  mutable Core::CEventProvider m_changed;
  Core::TCommand<CSurfaceInfo> m_axisChanged;
  Math::IBinaryFunction* m_default = nullptr;
  mutable Math::IBinaryFunction* m_builtInDefault = nullptr;
};

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
