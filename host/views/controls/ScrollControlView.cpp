#include "host/views/controls/ScrollControlView.h"

#include "host/library/controls/ControlValueMapping.h"
#include "host/library/errors/DAEError.h"
#include "host/views/dialogs/ItemListView.h"

// The value stands for the offset o of the content in 0 .. R, R the content
// extent less the window extent: o maps to IntToControlValue(o, 0, R) and
// back with ControlValueToInt, which gives the minimum at 0 and brings every
// offset back to itself.

CScrollControlView::~CScrollControlView() {
  if (target_ != nullptr) target_->ForgetScrollControl(this);
}

CScrollControlView::Geometry CScrollControlView::Measure() {
  Rect window{0, 0, 0, 0}, content{0, 0, 0, 0};
  target_->GetFrame(&window);
  target_->GetContentBounds(&content);
  Geometry geometry;
  if (axis_ == kVertical) {
    geometry = {window.bottom - window.top, content.bottom - content.top, window.top - content.top};
  } else {
    geometry = {window.right - window.left, content.right - content.left, window.left - content.left};
  }
  if (geometry.offset < 0) throw CDAEError(DAEErrorCode::kCheckFailed);
  return geometry;
}

void CScrollControlView::SetScrollTarget(CItemListView* target, int16_t axis) {
  if (target_ != nullptr) target_->ForgetScrollControl(this);
  target_ = target;
  axis_ = axis;
  if (target_ == nullptr) return;
  target_->SetScrollControl(axis, this);
  const Geometry geometry = Measure();
  if (geometry.Fits()) {
    pageCount_ = 1;
    value_ = INT32_MIN;
    return;
  }
  pageCount_ = (geometry.content + geometry.window - 1) / geometry.window;
  value_ = IntToControlValue(geometry.offset, 0, geometry.content - geometry.window);
}

int32_t CScrollControlView::GetNumSteps() { return pageCount_; }

void CScrollControlView::SetValue(int32_t value) {
  if (target_ != nullptr) {
    const Geometry geometry = Measure();
    if (!geometry.Fits()) {
      const int32_t position = ControlValueToInt(value, 0, geometry.content - geometry.window);
      const auto by = static_cast<int16_t>(geometry.offset - position);
      if (axis_ == kVertical) {
        target_->ScrollBy(0, by);
      } else {
        target_->ScrollBy(by, 0);
      }
    }
  }
  value_ = value;
}
