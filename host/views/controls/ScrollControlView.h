// A control-value view whose value is the scroll position of an item-list
// view along one axis: its steps are the pages of the content, its minimum
// the content's start and its maximum the content's end in the window. The
// item-list view binds it in its attach pass and releases it in its detach
// pass.
#pragma once

#include "host/views/controls/ControlView.h"

#include <cstdint>

class CItemListView;

class CScrollControlView : public CControlView {
 public:
  enum Axis : int16_t { kHorizontal = 1, kVertical = 2 };

  CScrollControlView() = default;
  // Its target forgets it.
  ~CScrollControlView() override;

  // Binds the view to the target's scroll position along the axis and takes
  // the page count and the value from where the content is now (nothing
  // scrolls); null unbinds. Content that starts past the window's edge (a
  // negative offset) is CDAEError -7400.
  void SetScrollTarget(CItemListView* target, int16_t axis);
  CItemListView* GetScrollTarget() const { return target_; }
  int16_t GetAxis() const { return axis_; }

  // The page count: the content extent over the window extent, rounded up;
  // 1 when the content fits.
  int32_t GetNumSteps() override;
  // Scrolls the target to the offset the value stands for, then stores it.
  void SetValue(int32_t value) override;

 private:
  struct Geometry {
    int32_t window;   // the target's extent along the axis
    int32_t content;  // its content's extent
    int32_t offset;   // how far the content is scrolled, 0 or more
    bool Fits() const { return content <= window || window <= 0; }
  };
  Geometry Measure();

  CItemListView* target_ = nullptr;
  int16_t axis_ = kHorizontal;
  int32_t pageCount_ = 0;
};
