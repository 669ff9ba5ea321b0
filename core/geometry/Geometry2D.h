// Pixel geometry: positions, offsets and sizes. Plain copyable values; x grows
// to the right, y downward.
#pragma once

namespace Pollux {
namespace Core {

class C2DVector;

class C2DPoint {
 public:
  C2DPoint(int x = 0, int y = 0) : x(x), y(y) {}

  bool operator==(const C2DPoint& other) const { return x == other.x && y == other.y; }
  bool operator!=(const C2DPoint& other) const { return !(*this == other); }
  inline C2DPoint& operator+=(const C2DVector& offset);

  int GetX() const { return x; }
  int GetY() const { return y; }
  void SetX(int value) { x = value; }
  void SetY(int value) { y = value; }

  int x;
  int y;
};

// A sub-pixel position, for anti-aliased drawing.
class C2DFloatPoint {
 public:
  C2DFloatPoint(float x = 0.0f, float y = 0.0f) : x(x), y(y) {}

  bool operator==(const C2DFloatPoint& other) const { return x == other.x && y == other.y; }

  float x;
  float y;
};

class C2DVector {
 public:
  C2DVector(int dx = 0, int dy = 0) : dx(dx), dy(dy) {}
  // The offset from one position to another.
  C2DVector(const C2DPoint& from, const C2DPoint& to) : dx(to.x - from.x), dy(to.y - from.y) {}

  bool operator==(const C2DVector& other) const { return dx == other.dx && dy == other.dy; }
  bool operator!=(const C2DVector& other) const { return !(*this == other); }
  void Negate() {
    dx = -dx;
    dy = -dy;
  }

  int GetX() const { return dx; }
  int GetY() const { return dy; }
  void SetX(int value) { dx = value; }
  void SetY(int value) { dy = value; }

  int dx;
  int dy;
};

inline C2DPoint& C2DPoint::operator+=(const C2DVector& offset) {
  x += offset.dx;
  y += offset.dy;
  return *this;
}

// An extent; negative values are representable and left to the owner.
class C2DSize {
 public:
  C2DSize(int width = 0, int height = 0) : width(width), height(height) {}

  bool operator==(const C2DSize& other) const { return width == other.width && height == other.height; }
  bool operator!=(const C2DSize& other) const { return !(*this == other); }

  int GetWidth() const { return width; }
  int GetHeight() const { return height; }
  void SetWidth(int value) { width = value; }
  void SetHeight(int value) { height = value; }

  int width;
  int height;
};

}  // namespace Core
}  // namespace Pollux
