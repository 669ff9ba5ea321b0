/*
 * Gives capture curves and surfaces their default functions. The base class clones the fallback
 * only when the function passed in is null, so GetValue has an object to return.
 */
#include "datamodel/capture/CaptureFunction.h"

#include "math/functions/FunctionsLibrary.h"
#include "math/functions/LibraryFunction.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

CConstCaptureCurve::CConstCaptureCurve(const Math::IFunction* function, bool owned)
    : TConstCaptureClonedObject(function, owned, Math::TFunction<&Math::FunctionsLibrary::Identity>::GetInstance()) {}

// The average maps 0.2 and 0.6 to 0.4.
CConstCaptureSurface::CConstCaptureSurface(const Math::IBinaryFunction* function, bool owned)
    : TConstCaptureClonedObject(function, owned,
                                Math::TBinaryFunction<&Math::FunctionsLibrary::Average>::GetInstance()) {}

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
