/*
 * Instantiates the read-only and writable proxies of curves and surfaces, so their ordinary
 * members compile here even if unused; the read-only proxy's constructor template is instantiated
 * by its callers.
 */
#include "datamodel/proxies/ObjectMTProxy.h"

namespace Pollux {
namespace DataModel {

template class TConstObjectMTProxy<IConstCaptureCurve, Objects::IConstCurveInfo, Math::IFunction>;
template class TObjectMTProxy<ICaptureCurve, IConstCaptureCurve, Objects::IConstCurveInfo, Math::IFunction>;
template class TConstObjectMTProxy<IConstCaptureSurface, Objects::IConstSurfaceInfo, Math::IBinaryFunction>;
template class TObjectMTProxy<ICaptureSurface, IConstCaptureSurface, Objects::IConstSurfaceInfo, Math::IBinaryFunction>;

}  // namespace DataModel
}  // namespace Pollux
