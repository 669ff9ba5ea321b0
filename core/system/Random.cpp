/*
 * Scales 15-bit draws from the C runtime generator to a float, double or integer range. The
 * helpers share that generator's state, so a draw by one changes what the others return next.
 */
#include "core/system/Random.h"

#include <cstdlib>
#include <ctime>

namespace Pollux {
namespace CoreUtilities {

int RandomDraw15() { return std::rand() & 0x7FFF; }

void SeedRandomGenerator() {
  std::srand(static_cast<unsigned>(std::clock()));
  std::srand(static_cast<unsigned>(RandomDraw15()));
  const int skip = RandomDraw15() % 10;
  for (int i = 0; i < skip; ++i) RandomDraw15();
}

void SeedRandom() { SeedRandomGenerator(); }

float RandomFloat(float a, float b) { return a + static_cast<float>(RandomDraw15()) * (1.0f / 32767.0f) * (b - a); }

double RandomDouble(double a, double b) { return a + RandomDraw15() * (1.0 / 32767.0) * (b - a); }

int RandomInt(int a, int b) {
  if (a == b) return a;
  if (b < a) return RandomInt(b, a);
  // The subtraction is done in long long because the distance between two ints can exceed the int
  // range.
  const long long span = static_cast<long long>(b) - a;
  return static_cast<int>(a + RandomDraw15() % span);
}

}  // namespace CoreUtilities
}  // namespace Pollux
