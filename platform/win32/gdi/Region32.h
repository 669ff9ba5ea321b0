// A pixman 32-bit region as a C++ value: banded rectangles, as GDI keeps
// them. Every region operation of the stand-in is pixman's.
#pragma once

#include <windows.h>

#include <pixman.h>

#include <cstdint>
#include <vector>

namespace Win32Gdi {

// A 64-bit coordinate brought into the 32-bit range.
inline int32_t Clamp32(int64_t value) {
  return value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}

class Region32 {
 public:
  Region32() { pixman_region32_init(&m_region); }
  // The box (x1, y1)-(x2, y2), right and bottom excluded; empty unless
  // x1 < x2 and y1 < y2.
  Region32(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (x1 < x2 && y1 < y2) {
      const pixman_box32_t box = {x1, y1, x2, y2};
      pixman_region32_init_with_extents(&m_region, &box);
    } else {
      pixman_region32_init(&m_region);
    }
  }
  // The union of boxes.
  Region32(const pixman_box32_t* boxes, int count) { pixman_region32_init_rects(&m_region, boxes, count); }
  Region32(const Region32& other) {
    pixman_region32_init(&m_region);
    pixman_region32_copy(&m_region, &other.m_region);
  }
  Region32& operator=(const Region32& other) {
    if (this != &other) pixman_region32_copy(&m_region, &other.m_region);
    return *this;
  }
  ~Region32() { pixman_region32_fini(&m_region); }

  pixman_region32_t* Get() { return &m_region; }
  const pixman_region32_t* Get() const { return &m_region; }

  bool IsEmpty() const { return !pixman_region32_not_empty(&m_region); }
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int Type() const {
    const int count = pixman_region32_n_rects(&m_region);
    return count == 0 ? NULLREGION : count == 1 ? SIMPLEREGION : COMPLEXREGION;
  }
  bool Contains(int64_t x, int64_t y) const {
    if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) return false;
    return pixman_region32_contains_point(&m_region, static_cast<int>(x), static_cast<int>(y), nullptr);
  }
  // The bounding box; (0, 0, 0, 0) for an empty region.
  RECT Bounds() const {
    if (IsEmpty()) return RECT{0, 0, 0, 0};
    const pixman_box32_t& e = m_region.extents;
    return RECT{e.x1, e.y1, e.x2, e.y2};
  }
  const pixman_box32_t* Rectangles(int& count) const { return pixman_region32_rectangles(&m_region, &count); }

  void Intersect(const Region32& other) { pixman_region32_intersect(&m_region, &m_region, &other.m_region); }
  void Union(const Region32& other) { pixman_region32_union(&m_region, &m_region, &other.m_region); }
  void Subtract(const Region32& other) { pixman_region32_subtract(&m_region, &m_region, &other.m_region); }
  void Clear() { pixman_region32_clear(&m_region); }
  // Moves the region; what would leave the 32-bit range is cut off.
  void Translate(int64_t dx, int64_t dy) {
    if ((dx == 0 && dy == 0) || IsEmpty()) return;
    const pixman_box32_t& e = m_region.extents;
    if (e.x1 + dx >= INT32_MIN && e.x2 + dx <= INT32_MAX && e.y1 + dy >= INT32_MIN && e.y2 + dy <= INT32_MAX) {
      pixman_region32_translate(&m_region, static_cast<int>(dx), static_cast<int>(dy));
      return;
    }
    int count = 0;
    const pixman_box32_t* boxes = Rectangles(count);
    std::vector<pixman_box32_t> moved;
    for (int i = 0; i < count; ++i) {
      const pixman_box32_t box = {Clamp32(boxes[i].x1 + dx), Clamp32(boxes[i].y1 + dy), Clamp32(boxes[i].x2 + dx),
                                  Clamp32(boxes[i].y2 + dy)};
      if (box.x1 < box.x2 && box.y1 < box.y2) moved.push_back(box);
    }
    pixman_region32_fini(&m_region);
    pixman_region32_init_rects(&m_region, moved.data(), static_cast<int>(moved.size()));
  }

 private:
  pixman_region32_t m_region;
};

}  // namespace Win32Gdi
