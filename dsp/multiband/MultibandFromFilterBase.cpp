/*
 * Holds the empty lists that multiband filters share and works out which part of a property set a
 * band may read. A group's size serves as the slice's available count, so a short set gives
 * shorter or empty slices.
 */
#include "dsp/multiband/MultibandFromFilterBase.h"

namespace Pollux {
namespace Audio {
namespace DSP {

IFilter::IDirtyFlags& MultibandNoDirtyFlags() {
  // Empty, so nothing in it can be changed through the writable interface.
  static CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty> s_none;
  return s_none;
}

const ILegacyPresets& MultibandNoLegacyPresets() {
  static const CLegacyPresets s_none(0, nullptr);
  return s_none;
}

int MultibandGroupSize(const IConstFilterProperties& properties, int group) {
  int values = 0;
  switch (group) {
    case kParamsGroup:
      values = properties.GetParamsValues().GetCount();
      break;
    case kStringsGroup:
      values = properties.GetStringsValues().GetCount();
      break;
    case kCurvesGroup:
      values = properties.GetCurvesValues().GetCount();
      break;
    case kSurfacesGroup:
      values = properties.GetSurfacesValues().GetCount();
      break;
    case kCustomPropertiesGroup:
      values = properties.GetCustomPropertiesValues().GetCount();
      break;
    default:
      // Returns before GetChanges is called with a group not listed above.
      return 0;
  }
  const int flags = properties.GetChanges(group).GetCount();
  return values < flags ? values : flags;
}

// With offset 8 and count 5, 10 available give length 2; 6 available give -2, raised to 0, while
// first stays 8.
void MultibandSliceRange(int offset, int count, int available, int& first, int& length) {
  first = offset;
  length = available - offset < count ? available - offset : count;
  if (length < 0) length = 0;
}

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
