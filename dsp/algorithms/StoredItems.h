// Reading the plain items of the algorithm library's function objects. A
// complete stream that lacks an item resets the field to its default; an
// incremental stream (only the changed items) leaves it as it is.
#pragma once

#include "core/serialization/DataStream.h"

namespace Pollux {
namespace Audio {
namespace DSP {
namespace Algorithm {

// True when the item was read or the stream is incremental.
inline bool ReadDoubleItem(Serialization::IReadDataStream& stream, const char* name, double& field, double fallback) {
  if (stream.ReadDouble(name, field)) return true;
  if (stream.IsIncremental()) return true;
  field = fallback;
  return false;
}

inline bool ReadBoolItem(Serialization::IReadDataStream& stream, const char* name, bool& field, bool fallback) {
  if (stream.ReadBool(name, field)) return true;
  if (stream.IsIncremental()) return true;
  field = fallback;
  return false;
}

}  // namespace Algorithm
}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
