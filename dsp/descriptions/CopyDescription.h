// Copies a description into another of its concrete class, completely:
// assignment copies every description but a surface's default value, which
// a surface keeps on assignment; the copy here takes that too.
#pragma once

#include "dsp/descriptions/SurfaceInfo.h"

namespace Pollux {
namespace Audio {
namespace DSP {

template <class C, class I>
void CopyDescription(C& target, const I& source) {
  target = source;
}

inline void CopyDescription(DataModel::Objects::CSurfaceInfo& target,
                            const DataModel::Objects::IConstSurfaceInfo& source) {
  target = source;
  target.SetDefaultValue(source.GetDefaultValue());
}

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
