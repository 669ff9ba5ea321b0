/*
 * Places a knob along a groove according to the control's value, and turns a drag of the knob into
 * new values. GetKnobRect is the one place where a value becomes a position; opening, value
 * changes and GetValuePoint go through it. It relies on MeasureTravel, which also stores the
 * knob's size in the member for the current direction. TrackMouse works the other way, from
 * pointer distance to value, and then has ValueChanged put the knob where the value says.
 */
#include "host/views/editors/SliderControlEditor.h"

#include "host/library/controls/ControlValueMapping.h"
#include "host/library/errors/DAEError.h"
#include "host/library/module/LibraryVersion.h"
#include "host/views/controls/ControlView.h"
#include "host/views/descriptions/ViewDescriptionParser.h"
#include "host/views/tree/HostCall.h"

#include <memory>

namespace {

constexpr RGBColor kFace = {0x8888, 0x8888, 0x8888};
constexpr RGBColor kGrooveDark = {0x3333, 0x3333, 0x3333};
constexpr RGBColor kGrooveLight = {0x9999, 0x9999, 0x9999};
// QuickDraw's classic colour number for black, taken by ForeColor in place of an RGBColor.
constexpr int32_t kBlackConstant = 33;
constexpr OSType kKnobId = MakeOSType('K', 'n', 'o', 'b');
// Hidden views sit this far to the right (CPlugInView::Hide).
constexpr int16_t kHiddenLeft = 8192;

bool Inside(Point point, const Rect& rect) { return HostCall(DigiExt::PtInRect, point, &rect) != 0; }

void PenTo(int h, int v) { HostCall(DigiExt::MoveTo, static_cast<int16_t>(h), static_cast<int16_t>(v)); }
void LineTo(int h, int v) { HostCall(DigiExt::LineTo, static_cast<int16_t>(h), static_cast<int16_t>(v)); }

}  // namespace

CSliderControlEditor* CreateSliderControlEditor() { return new CSliderControlEditor; }

int32_t CSliderControlEditor::MeasureTravel() {
  const int width = frame_.right - frame_.left, height = frame_.bottom - frame_.top;
  const bool vertical = IsVertical();
  // In a frame 20 wide and 100 tall the knob is 15 long and the travel is 85.
  const auto knob = static_cast<int16_t>(0.75 * (vertical ? width : height));
  (vertical ? knobHeight_ : knobWidth_) = knob;
  return (vertical ? height : width) - knob;
}

void CSliderControlEditor::GetKnobRect(Rect* rect) {
  if (rect == nullptr) return;
  // Must run before the knob's size is read below, since it sets that size from the current frame.
  const int32_t travel = MeasureTravel();
  const bool vertical = IsVertical();
  const int16_t knob = vertical ? knobHeight_ : knobWidth_;
  // The value as a signed 15-bit step, -16384 to 16383, rounded to nearest
  // where adding half a step cannot overflow.
  const int32_t value = GetValue();
  const int32_t step = value < 0x7FFF8000 ? (value + 0x8000) >> 17 : value >> 17;
  // The lowest step gives 0 and the highest, 16383, gives 0x7FFF / 0x7FFF, the whole travel. With
  // a travel of 85, value 0 gives 42, so in a frame from 0 to 100 a vertical knob spans 43 to 58.
  int32_t position = travel * (step + 0x4000) / 0x7FFF;
  if (reversed_) position = travel - position;
  if (vertical) {  // the lowest value at the bottom
    const auto bottom = static_cast<int16_t>(frame_.bottom - position);
    *rect = {static_cast<int16_t>(bottom - knob), frame_.left, bottom, frame_.right};
  } else {
    const auto left = static_cast<int16_t>(frame_.left + position);
    *rect = {frame_.top, left, frame_.bottom, static_cast<int16_t>(left + knob)};
  }
}

void CSliderControlEditor::OpenTree() {
  Rect rect;
  GetKnobRect(&rect);
  // Held here until AddSubView has returned, so that an exception on the way frees the knob and
  // leaves knob_ null.
  std::unique_ptr<CCustomView> knob(new CCustomView);
  knob->SetSize(rect);
  knob->SetEnabled(false);
  knob->SetDraggable(false);
  knob->SetId(kKnobId);
  knob->SetPlate(true, 0, IsVertical() ? kHorizontalRidges : kVerticalRidges);
  knob->Open();
  AddSubView(knob.get(), true);
  knob_ = knob.release();
  CControlEditor::OpenTree();
}

void CSliderControlEditor::EraseBackground(const Rect* rect) {
  if (frame_.left >= kHiddenLeft) return;
  RGBColor previous{0, 0, 0};
  HostCall(DigiExt::GetBackColor, &previous);
  HostCall(DigiExt::RGBBackColor, &kFace);
  ApplyBackPattern();
  HostCall(DigiExt::EraseRect, rect != nullptr ? rect : &frame_);
  RestoreBackPattern();
  HostCall(DigiExt::RGBBackColor, &previous);
}

void CSliderControlEditor::DrawSelf(const Rect* rect) {
  const bool vertical = IsVertical();
  int top, left, bottom, right;
  if (vertical) {
    // The groove is 2 pixels wide around the middle: a frame from 0 to 20 puts it in columns 9 and
    // 10.
    left = frame_.left + (frame_.right - frame_.left) / 2 - 1;
    right = left + 2;
    top = frame_.top + 2;
    bottom = frame_.bottom - 2;
  } else {
    top = frame_.top + (frame_.bottom - frame_.top) / 2 - 1;
    bottom = top + 2;
    left = frame_.left + 2;
    right = frame_.right - 2;
  }
  RGBColor savedFore{0, 0, 0};
  HostCall(DigiExt::GetForeColor, &savedFore);
  HostCall(DigiExt::PenNormal);
  HostCall(DigiExt::ForeColor, kBlackConstant);
  // The area is copied and grown by a pixel at both ends of the travel; the caller's rectangle
  // stays as it was.
  Rect erase = rect != nullptr ? *rect : frame_;
  if (vertical) {
    erase.top = static_cast<int16_t>(erase.top - 1);
    erase.bottom = static_cast<int16_t>(erase.bottom + 1);
  } else {
    erase.left = static_cast<int16_t>(erase.left - 1);
    erase.right = static_cast<int16_t>(erase.right + 1);
  }
  EraseBackground(&erase);
  HostCall(DigiExt::RGBForeColor, &kGrooveDark);
  // QuickDraw's pen hangs below and to the right of its point, so the last row and column are
  // drawn at bottom - 1 and right - 1.
  PenTo(left, bottom - 1);
  LineTo(left, top);
  LineTo(right - 1, top);
  HostCall(DigiExt::RGBForeColor, &kGrooveLight);
  PenTo(left + 1, bottom - 1);
  LineTo(right - 1, bottom - 1);
  LineTo(right - 1, top + 1);
  HostCall(DigiExt::RGBForeColor, &savedFore);
}

void CSliderControlEditor::ReadDescription(ViewDescriptionParser& parser) {
  CControlEditor::ReadDescription(parser);
  parser.BeginList();
  if (!parser.AtListEnd()) {
    // The list holds at most this one constant; another one throws.
    ThrowDAEErrorIfFalse(parser.NextConstant() == kDescribedReverse);
    reversed_ = true;
  }
  parser.EndList();
}

void CSliderControlEditor::ValueChanged() {
  if (knob_ == nullptr) return;
  Rect now, knob;
  GetKnobRect(&now);
  knob_->GetFrame(&knob);
  // Takes a distance, so the knob's present frame is subtracted; MoveTo in InvalidateValue takes
  // the position itself.
  knob_->MoveAndRedraw(static_cast<int16_t>(now.left - knob.left), static_cast<int16_t>(now.top - knob.top));
}

void CSliderControlEditor::InvalidateValue() {
  if (knob_ == nullptr) return;
  Rect now;
  GetKnobRect(&now);
  knob_->MoveTo(now.left, now.top);
}

void CSliderControlEditor::GetValuePoint(Point* point) {
  if (point == nullptr) return;
  Rect knob;
  // Worked out from the value and not from the knob view, so it also answers before the tree is
  // opened.
  GetKnobRect(&knob);
  point->v = static_cast<int16_t>((knob.top + knob.bottom) / 2);
  point->h = static_cast<int16_t>((knob.left + knob.right) / 2);
}

void CSliderControlEditor::TrackMouse(EventRecord* event, bool noTracking) {
  Rect knob;
  if (knob_ != nullptr) {
    knob_->GetFrame(&knob);
  } else {
    GetKnobRect(&knob);
  }
  if (event == nullptr || !Inside(event->where, knob)) {
    CControlEditor::TrackMouse(event, noTracking);
    return;
  }
  const Point start = event->where;
  const bool vertical = IsVertical();
  int32_t travel = MeasureTravel();
  // A longer travel makes each pixel count for less: 85 becomes 510, so 10 pixels move 10/510 of
  // the range and not 10/85. The modifier is read from the click alone, so pressing it during the
  // drag changes nothing.
  if ((event->modifiers & kFineModifier) != 0) travel *= GetFineFactor();
  const int32_t startPosition = ControlValueToInt(GetValue(), 0, travel);
  int32_t last = GetValue();
  if (knob_ != nullptr) knob_->SetHilite(true);
  while (HostCall(DigiExt::StillDown)) {
    Point pointer{0, 0};
    if (!ReadTrackedPointer(&pointer, noTracking)) break;
    // Measured from the click and not from the previous pass, so rounding does not build up and
    // the knob does not jump to the pointer.
    int32_t delta = vertical ? start.v - pointer.v : pointer.h - start.h;  // up or right is more
    if (reversed_) delta = -delta;
    const int32_t value = IntToControlValue(startPosition + delta, 0, travel);
    // SetValue is called only for a new value; passes without one give the control view its idle
    // time.
    if (value == last) {
      if (CControlView* control = GetControlView()) control->Idle(nullptr);
    } else {
      SetValue(value);
      last = value;
    }
    // Runs on each pass and reads the value back, so the knob shows the value the control has and
    // not the pointer's position.
    ValueChanged();
  }
  if (knob_ != nullptr) knob_->SetHilite(false);
}
