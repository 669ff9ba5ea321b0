/*
 * Computes the camera geometry of a 3-D view in free functions that share no state. RotationMatrix
 * and AnglesFromMatrix depend on one sign convention and element layout, so a change to either
 * needs the matching change in the other. TrackballVector and UnprojectAtDepth both start from
 * window points, but only the first turns y upwards.
 */
#include "gui/opengl/ViewMath.h"

#include "gui/opengl/GL.h"

#include <cmath>

namespace Pollux {
namespace GUI {
namespace OpenGL {

namespace {

// Below this length a vector counts as zero.
constexpr float kTinyLength = 4.37114e-5f;

constexpr double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

}  // namespace

void RotationMatrix(float x, float y, float z, float matrix[16]) {
  // Rx(a) Ry(b) Rz(c) with a = -x, b = -y, c = -z.
  const double sa = std::sin(-static_cast<double>(x)), ca = std::cos(-static_cast<double>(x));
  const double sb = std::sin(-static_cast<double>(y)), cb = std::cos(-static_cast<double>(y));
  const double sc = std::sin(-static_cast<double>(z)), cc = std::cos(-static_cast<double>(z));
  const double rows[3][3] = {
      {cb * cc, -cb * sc, sb},
      {ca * sc + sa * sb * cc, ca * cc - sa * sb * sc, -sa * cb},
      {sa * sc - ca * sb * cc, sa * cc + ca * sb * sc, ca * cb},
  };
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) {
      // The fourth row and column are those of the identity. Storage is by column, so rows[0][2]
      // lands in matrix[8], the element AnglesFromMatrix reads y from.
      const double value = row < 3 && column < 3 ? rows[row][column] : (row == column ? 1.0 : 0.0);
      matrix[column * 4 + row] = static_cast<float>(value);
    }
  }
}

void AnglesFromMatrix(const float matrix[16], float& x, float& y, float& z) {
  const double m8 = matrix[8];
  if (m8 == 1.0 || m8 == -1.0) {
    // cos(y) is 0: only the sum or difference of the x and z turns shows,
    // in the second column (m5 = cos x, m6 = -sin x when z is 0).
    y = static_cast<float>(-std::asin(m8));
    z = 0.0f;
    x = static_cast<float>(std::atan2(-static_cast<double>(matrix[6]), static_cast<double>(matrix[5])));
    return;
  }
  // asin keeps y within a quarter turn, so a larger y comes back as a different triple for the
  // same rotation.
  const double yAngle = -std::asin(m8);
  const double s = std::cos(yAngle) < 0 ? -1.0 : 1.0;
  y = static_cast<float>(yAngle);
  x = static_cast<float>(std::atan2(matrix[9] * s, matrix[10] * s));
  z = static_cast<float>(std::atan2(matrix[4] * s, matrix[0] * s));
}

CVector3F TrackballVector(const Core::C2DPoint& point, const Core::C2DPoint& centre, const Core::C2DSize& client) {
  CVector3F v;
  v.x = static_cast<float>(point.x - centre.x) * 2.0f / static_cast<float>(client.width - 1);
  v.y = static_cast<float>(point.y - centre.y) * -2.0f / static_cast<float>(client.height - 1);
  const float rest = 1.0f - v.x * v.x - v.y * v.y;
  // Outside the sphere z is 0, and the division by the length pulls the point onto its rim.
  v.z = rest > 0.0f ? std::sqrt(rest) : 0.0f;
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // Written negated so that NaN also ends here, as from 0 / 0 in a client one pixel wide.
  if (!(length > kTinyLength)) return CVector3F();
  v.x /= length;
  v.y /= length;
  v.z /= length;
  return v;
}

CPoint3D UnprojectAtDepth(const Core::C2DPoint& point, const int viewport[4], const double projection[16],
                          double depth) {
  CPoint3D result;
  result.z = depth;
  double nx, ny, nz, fx, fy, fz;
  if (!gluUnProject(point.x, point.y, 0.0, kIdentity, projection, viewport, &nx, &ny, &nz) ||
      !gluUnProject(point.x, point.y, 1.0, kIdentity, projection, viewport, &fx, &fy, &fz) || nz == fz)
    return result;
  // With near z -1, far z -101 and depth -11, t is 10 / 100 = 0.1. It is not clamped, so a depth
  // outside the planes extrapolates.
  const double t = (nz - depth) / (nz - fz);
  result.x = nx + (fx - nx) * t;
  result.y = ny + (fy - ny) * t;
  return result;
}

}  // namespace OpenGL
}  // namespace GUI
}  // namespace Pollux
