/*
 * Supplies the empty property value as fallback; a temporary is enough because the base class
 * keeps only a clone.
 */
#include "datamodel/capture/CaptureProperty.h"

#include "dsp/filters/EmptyDynamicPropertyValue.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

CConstCaptureProperty::CConstCaptureProperty(const IDynamicPropertyValue* value, bool owned)
    : TConstCaptureClonedObject(value, owned, CEmptyDynamicPropertyValue()) {}

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
