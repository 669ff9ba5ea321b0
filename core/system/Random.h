// Small random-number helpers over the C runtime's generator, shared by the
// whole process. Draws use 15 bits of the generator (0 to 32767), whatever
// the C library's own range.
#pragma once

namespace Pollux {
namespace CoreUtilities {

// Seeds from the processor-time clock, re-seeds with the first draw, then
// draws r and discards r mod 10 further draws.
void SeedRandomGenerator();
void SeedRandom();

// The next 15-bit draw, 0 to 32767.
int RandomDraw15();
// a + draw / 32767 * (b - a): both ends reachable.
float RandomFloat(float a, float b);
double RandomDouble(double a, double b);
// a + draw mod (b - a), in [a, b); a when the ends are equal. Swapped ends
// give a value in [b, a).
int RandomInt(int a, int b);

}  // namespace CoreUtilities
}  // namespace Pollux
