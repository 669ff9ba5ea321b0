// The geometry of the 3-D view's camera: the rotation of three angles as an
// OpenGL matrix and back, the trackball's vectors, and window points taken
// into the scene at a depth.
#pragma once

#include "core/geometry/Geometry2D.h"

namespace Pollux {
namespace GUI {
namespace OpenGL {

struct CVector3F {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

struct CPoint3D {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// The column-major matrix Rx(-x) Ry(-y) Rz(-z) of angles in radians (as
// glRotatef by -x degrees about x, then -y about y, then -z about z), its
// sines and cosines taken in double precision.
void RotationMatrix(float x, float y, float z, float matrix[16]);
// The angles of such a rotation (the upper 3 x 3 part of the matrix). When
// the y rotation is a quarter turn either way (matrix[8] exactly -1 or 1),
// x and z turn about the same axis: z is 0 and x takes the whole turn, so
// that the rotation made again from the angles is the matrix's.
void AnglesFromMatrix(const float matrix[16], float& x, float& y, float& z);

// The unit vector on the virtual sphere under a client point: the point
// relative to the centre, scaled so that the client area spans -1 to 1 (y
// up), lifted onto the unit sphere where it lies inside it; the zero vector
// for a point at the centre. Single precision. The client is at least 2
// pixels wide and high.
CVector3F TrackballVector(const Core::C2DPoint& point, const Core::C2DPoint& centre, const Core::C2DSize& client);

// The scene point (with an identity model view) under a window point at the
// scene depth: the point of the line from the near to the far plane under
// it whose z is depth. The window y is used as it is (top-down). (0, 0,
// depth) when that line runs at one depth or cannot be found.
CPoint3D UnprojectAtDepth(const Core::C2DPoint& point, const int viewport[4], const double projection[16],
                          double depth);

}  // namespace OpenGL
}  // namespace GUI
}  // namespace Pollux
