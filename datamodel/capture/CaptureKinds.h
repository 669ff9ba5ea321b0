#pragma once

// The five kinds of capture objects (parameter, curve, surface, string,
// custom property), short names for their interfaces, and the interface
// identifier texts under which a dynamic object answers for each of them.

#include "core/events/ValueChangedEventProvider.h"
#include "datamodel/capture/CaptureValue.h"
#include "dsp/descriptions/CurveInfo.h"
#include "dsp/descriptions/CustomPropertyInfo.h"
#include "dsp/descriptions/ParamInfo.h"
#include "dsp/descriptions/StringInfo.h"
#include "dsp/descriptions/SurfaceInfo.h"
#include "math/functions/FunctionInterfaces.h"

namespace Pollux {
namespace DataModel {

using IConstCaptureParam = TIConstCaptureObject<double, Objects::IConstParamInfo>;
using ICaptureParam = TICaptureObject<double, Objects::IConstParamInfo>;
using IConstCaptureCurve = TIConstCaptureObject<const Math::IFunction&, Objects::IConstCurveInfo>;
using ICaptureCurve = TICaptureObject<const Math::IFunction&, Objects::IConstCurveInfo>;
using IConstCaptureSurface = TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
using ICaptureSurface = TICaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
using IConstCaptureString = TIConstCaptureObject<const char*, Objects::IConstStringInfo>;
using ICaptureString = TICaptureObject<const char*, Objects::IConstStringInfo>;
using IConstCaptureProperty =
    TIConstCaptureObject<const Objects::IDynamicPropertyValue&, Objects::IConstCustomPropertyInfo>;
using ICaptureProperty = TICaptureObject<const Objects::IDynamicPropertyValue&, Objects::IConstCustomPropertyInfo>;

// TInterfaceId<I>::Get() is the identifier text of interface I. Interfaces
// without a specialisation have no identifier (using one does not compile).
template <class I>
struct TInterfaceId;

#define POLLUX_INTERFACE_ID(Interface, text)  \
  template <>                                 \
  struct TInterfaceId<Interface> {            \
    static const char* Get() { return text; } \
  }

POLLUX_INTERFACE_ID(Core::IValueChangedEventProvider, "{DC3A7CEB-F679-4717-9E05-43AA308C0208}");
POLLUX_INTERFACE_ID(ICaptureParam, "{0EDF723E-2CF6-4a83-A57A-8BEA35A7C866}");
POLLUX_INTERFACE_ID(IConstCaptureParam, "{99671D9A-E4F3-4fd8-BCCD-6F28E23A6B3F}");
POLLUX_INTERFACE_ID(ICaptureCurve, "{AED469E0-03FF-49c1-B1C6-EE8EFB1A691B}");
POLLUX_INTERFACE_ID(IConstCaptureCurve, "{AAFF14E1-90D5-4e7b-96A5-FB6FE8A42F04}");
POLLUX_INTERFACE_ID(ICaptureSurface, "{98B642F9-935C-4f63-94FD-66A23E6E11B2}");
POLLUX_INTERFACE_ID(IConstCaptureSurface, "{72BCFC64-1048-4321-BA13-3A56808BD2F3}");
POLLUX_INTERFACE_ID(ICaptureString, "{1D41C51D-D802-4836-BFC9-14D33EDE6974}");
POLLUX_INTERFACE_ID(IConstCaptureString, "{30196F3F-B5D5-4571-930A-83D3F0E32D16}");
POLLUX_INTERFACE_ID(ICaptureProperty, "{D6F430BF-27F2-4412-95D9-BFCACAB3FDDD}");
POLLUX_INTERFACE_ID(IConstCaptureProperty, "{3DBC9638-F75F-40c4-866D-74377031ECC8}");

template <class I>
const char* InterfaceIdOf() {
  return TInterfaceId<I>::Get();
}

}  // namespace DataModel
}  // namespace Pollux
