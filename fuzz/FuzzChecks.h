// Helpers shared by the fuzz targets: a failed check aborts, so libFuzzer
// records the input; numbers compare as equal when both are NaN.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace FuzzSupport {

inline void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

inline bool SameNumber(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

}  // namespace FuzzSupport
