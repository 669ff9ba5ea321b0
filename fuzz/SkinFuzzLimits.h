// The bounds of a skin fuzz target's input. The defaults take seconds under
// the sanitizers, so inputs that explode would all time out; lower bounds are
// reached the same way within a fraction of a second.
#pragma once

#include "skin/bounds/SkinBounds.h"

namespace FuzzSupport {

inline Pollux::AppEngine::SSkinLimits SkinFuzzLimits() {
  Pollux::AppEngine::SSkinLimits limits;
  limits.replaysPerRun = 5000;
  limits.replays = 50000;
  limits.elements = 4000;
  limits.collectionItems = 256;
  limits.rebuiltItems = 64;
  limits.substitutedTextBytes = 1 << 20;
  limits.replayedTextBytes = 4 << 20;
  limits.pictureBytes = 32 << 20;
  limits.views3D = 2;
  limits.nativeWindows = 64;
  limits.enumerationLabels = 4096;
  return limits;
}

}  // namespace FuzzSupport
