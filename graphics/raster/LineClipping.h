// Cutting a segment to a box (Cohen-Sutherland). The box is inclusive:
// left..right, top..bottom, points on its edges inside.
#pragma once

namespace Pollux {
namespace Graphics {

// False when nothing of the segment lies in the box, also for a NaN or
// infinite coordinate or an empty box; otherwise the end points are moved
// onto the box. Products and quotients are taken in double, so coordinates
// far outside the box stay finite.
bool ClipLine(float& x0, float& y0, float& x1, float& y1, float left, float right, float top, float bottom);
// The same on integers, moved points truncated toward zero; products are
// taken wide enough for any 32-bit coordinates.
bool ClipLine(int& x0, int& y0, int& x1, int& y1, int left, int right, int top, int bottom);

}  // namespace Graphics
}  // namespace Pollux
