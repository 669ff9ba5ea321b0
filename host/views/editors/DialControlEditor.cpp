/*
 * Turns a control's value into a needle on an oval face, and a pointer position back into a value.
 * ComputeNeedle and ComputeValueFromPoint are the two directions, and both apply the cyclical and
 * reversed flags. The needle's end points are kept in inner_ and tip_: ValueChanged and
 * InvalidateValue refresh them from the value, and DrawSelf draws them as stored. TrackMouse only
 * sets values and does no drawing of its own.
 */
#include "host/views/editors/DialControlEditor.h"

#include "host/library/errors/DAEError.h"
#include "host/views/controls/ControlView.h"
#include "host/views/descriptions/ViewDescriptionParser.h"
#include "host/views/tree/HostCall.h"

#include <cmath>

namespace {

constexpr RGBColor kFace = {0xAAAA, 0xAAAA, 0xAAAA};
constexpr double kPi = 3.14159265358979323846;
// A non-cyclical dial sweeps 0.8 of a half turn each way (144 degrees).
constexpr double kSweep = 0.8;
constexpr int16_t kFaceInset = 4;
// Larger than kFaceInset plus the 2-pixel pen of the face's outline, so that erasing the needle
// does not cut into the outline.
constexpr int16_t kNeedleInset = 8;

bool Same(Point a, Point b) { return a.h == b.h && a.v == b.v; }

Rect Inset(const Rect& rect, int16_t by) {
  return {static_cast<int16_t>(rect.top + by), static_cast<int16_t>(rect.left + by),
          static_cast<int16_t>(rect.bottom - by), static_cast<int16_t>(rect.right - by)};
}

void DrawLine(Point from, Point to) {
  HostCall(DigiExt::PenNormal);
  HostCall(DigiExt::PenSize, int16_t{1}, int16_t{1});
  HostCall(DigiExt::MoveTo, from.h, from.v);
  HostCall(DigiExt::LineTo, to.h, to.v);
}

}  // namespace

void CDialControlEditor::ComputeNeedle(int32_t value, Point* inner, Point* tip) {
  // Value 0 gives angle 0, which the quarter turn below makes straight up: in a 100 by 100 frame
  // at the origin the radii are 42, the centre is (50, 50) and the tip lands at h 50, v 8.
  double angle = value / 2147483647.0 * kPi;
  if (!cyclical_) angle *= kSweep;
  if (reversed_) angle = -angle;
  angle -= kPi / 2;  // 0 straight up
  const Rect face = Inset(frame_, kNeedleInset);
  const int rx = (face.right - face.left) / 2, ry = (face.bottom - face.top) / 2;
  const int cx = face.left + rx, cy = face.top + ry;
  const double cosine = std::cos(angle), sine = std::sin(angle);
  if (tip != nullptr) {
    tip->h = static_cast<int16_t>(cx + rx * cosine);
    tip->v = static_cast<int16_t>(cy + ry * sine);
  }
  if (inner != nullptr) {
    inner->h = static_cast<int16_t>(cx + 0.25 * rx * cosine);
    inner->v = static_cast<int16_t>(cy + 0.25 * ry * sine);
  }
}

int32_t CDialControlEditor::ComputeValueFromPoint(Point point, int32_t current) {
  int16_t degrees = 0;
  HostCall(DigiExt::PointToAngle, &frame_, point, &degrees);
  // Angles past the half turn become negative, so the top is 0 and the left side is below it: 270
  // becomes -90.
  int32_t angle = degrees > 180 ? degrees - 360 : degrees;
  if (reversed_) angle = -angle;
  if (!cyclical_) angle = angle * 10 / 8;  // the 144-degree sweep fills the range
  if (angle < -180) angle = -180;
  if (angle > 180) angle = 180;
  // A half turn would give 32768, one more than a signed 16-bit step holds, so it is pinned to
  // 0x7FFF. On a plain dial 72 degrees is scaled to 90 and gives step 16384.
  const int32_t step = angle == 180 ? 0x7FFF : angle * 65536 / 360;
  // The pointer cannot express the low 16 bits, so a value already in this step is kept rather
  // than losing them.
  if (step == current >> 16) return current;
  // The low half of a positive step is filled in proportion, so that the top step 0x7FFF reaches
  // 0x7FFFFFFE; step 16384 gives 0x40008000. Zero and negative steps keep a low half of 0, so
  // -32768 is exactly the lowest value.
  const int64_t value = static_cast<int64_t>(step) * 65536 + (step > 0 ? (2 * step) & 0xFFFF : 0);
  return static_cast<int32_t>(value);
}

void CDialControlEditor::GetNeedle(Point* inner, Point* tip) const {
  if (inner != nullptr) *inner = inner_;
  if (tip != nullptr) *tip = tip_;
}

void CDialControlEditor::OffsetBy(int16_t dh, int16_t dv) {
  CControlEditor::OffsetBy(dh, dv);
  // The stored points share the frame's coordinates. Left behind, they would make ValueChanged
  // erase in the wrong place and see a move where there was none.
  for (Point* point : {&inner_, &tip_}) {
    point->h = static_cast<int16_t>(point->h + dh);
    point->v = static_cast<int16_t>(point->v + dv);
  }
}

void CDialControlEditor::GetForeColor(RGBColor* colour) {
  if (colour == nullptr) return;
  if (IsHighlighted() && IsHilited()) {
    int16_t code = 0, second = 0;
    char name[kMaxCountedStringLength + 1] = "";
    GetHighlightInfo(&code, &second, name);
    const int16_t set = GetHighlightColorSet(code);
    // A negative set means the code has no colours of its own, and the base's colour is used.
    if (set >= 0) {
      *colour = GetPlateColor(set, kInnerDark);
    } else {
      CControlEditor::GetForeColor(colour);
    }
    return;
  }
  switch (GetPlateColorSet()) {
    case 1:
      *colour = {0, 0x6666, 0xFFFF};
      break;
    case 4:
      *colour = {0, 0, 0xAAAA};
      break;
    default:
      CControlEditor::GetForeColor(colour);
      break;
  }
}

void CDialControlEditor::DrawSelf(const Rect* rect) {
  CPlugInView::EraseBackground(rect);
  const Rect face = Inset(frame_, kFaceInset);
  HostCall(DigiExt::RGBBackColor, &kFace);
  ApplyBackPattern();
  HostCall(DigiExt::EraseOval, &face);
  RestoreBackPattern();
  HostCall(DigiExt::PenNormal);
  HostCall(DigiExt::PenSize, int16_t{2}, int16_t{2});
  RGBColor fore{0, 0, 0};
  GetForeColor(&fore);
  HostCall(DigiExt::RGBForeColor, &fore);
  HostCall(DigiExt::FrameOval, &face);
  DrawNeedle(inner_, tip_);
}

void CDialControlEditor::ReadDescription(ViewDescriptionParser& parser) {
  CControlEditor::ReadDescription(parser);
  parser.BeginList();
  while (!parser.AtListEnd()) {
    // The constants may come in any order and may repeat; one that is not known here throws.
    switch (parser.NextConstant()) {
      case kDescribedReverse:
        reversed_ = true;
        break;
      case kDescribedCyclical:
        cyclical_ = true;
        break;
      default:
        throw CDAEError(DAEErrorCode::kCheckFailed);
    }
  }
}

void CDialControlEditor::ValueChanged() {
  Point inner, tip;
  ComputeNeedle(GetValue(), &inner, &tip);
  // Nearby values can fall on the same pixels; then nothing is redrawn.
  if (Same(inner, inner_) && Same(tip, tip_)) return;
  const Point oldInner = inner_, oldTip = tip_;
  inner_ = inner;
  tip_ = tip;
  // Without a port the new needle is still stored, ready for the next DrawSelf.
  if (port_ == nullptr) return;
  ViewDrawingScope drawing(*this, nullptr);
  // The old needle goes first: the two lines may cross, and erasing last would leave holes in the
  // new one.
  EraseNeedle(oldInner, oldTip);
  DrawNeedle(inner, tip);
}

void CDialControlEditor::InvalidateValue() {
  Point inner, tip;
  ComputeNeedle(GetValue(), &inner, &tip);
  if (Same(inner, inner_) && Same(tip, tip_)) return;
  // Kept, so that the redraw asked for shows this value.
  inner_ = inner;
  tip_ = tip;
  InvalidateFrame();
}

void CDialControlEditor::GetValuePoint(Point* point) { ComputeNeedle(GetValue(), nullptr, point); }

void CDialControlEditor::EraseNeedle(Point inner, Point tip) {
  RGBColor fore{0, 0, 0}, back{0, 0, 0};
  HostCall(DigiExt::GetForeColor, &fore);
  HostCall(DigiExt::GetBackColor, &back);
  HostCall(DigiExt::RGBBackColor, &kFace);
  // The erase redraws the same line with the same pen in the face's colour, so it needs exactly
  // the end points that were drawn.
  HostCall(DigiExt::RGBForeColor, &kFace);
  DrawLine(inner, tip);
  HostCall(DigiExt::RGBForeColor, &fore);
  HostCall(DigiExt::RGBBackColor, &back);
}

void CDialControlEditor::DrawNeedle(Point inner, Point tip) {
  RGBColor saved{0, 0, 0};
  HostCall(DigiExt::GetForeColor, &saved);
  RGBColor fore{0, 0, 0};
  GetForeColor(&fore);
  HostCall(DigiExt::RGBForeColor, &fore);
  DrawLine(inner, tip);
  HostCall(DigiExt::RGBForeColor, &saved);
}

void CDialControlEditor::TrackMouse(EventRecord* event, bool noTracking) {
  Point last = event != nullptr ? event->where : Point{0, 0};
  // A point beside the click, so that the first pass always computes a value.
  if (!noTracking) last.h = static_cast<int16_t>(last.h - 1);
  int32_t lastValue = GetValue();
  SetHilite(true);
  while (HostCall(DigiExt::StillDown)) {
    Point pointer{0, 0};
    if (!ReadTrackedPointer(&pointer, noTracking)) break;
    // Runs on each pass, also while the pointer rests, before the test that skips an unmoved
    // pointer.
    if (CControlView* control = GetControlView()) control->Idle(nullptr);
    if (HostCall(DigiExt::EqualPoints, pointer, last)) continue;
    // The last value is passed in, so moves within one step return it unchanged.
    const int32_t value = ComputeValueFromPoint(pointer, lastValue);
    last = pointer;
    lastValue = value;
    SetValue(value);
  }
  SetHilite(false);
}
