// A control editor that moves a knob along a groove: vertical when its frame
// is narrower than it is tall, horizontal otherwise. The knob takes 75 % of
// the frame's other dimension; what is left of the frame's length is the
// travel over which the value runs (up or right is more, unless reversed).
#pragma once

#include "host/views/editors/ControlEditor.h"

#include <cstdint>

class CSliderControlEditor : public CControlEditor {
 public:
  // Dragging with this modifier moves the knob GetFineFactor times slower.
  static constexpr uint16_t kFineModifier = 0x0100;

  CSliderControlEditor() = default;

  // A click on the knob drags it: the value follows the pointer until the
  // button goes up. Elsewhere the default tracking runs and the value stays.
  void TrackMouse(EventRecord* event, bool noTracking) override;
  // Makes the knob, a disabled plate with ridges across the travel, as a
  // sub-view; then the base.
  void OpenTree() override;
  // The slider's grey face, unless the slider is hidden.
  void EraseBackground(const Rect* rect) override;
  // The face and a 2-pixel groove along the travel, dark at the top and
  // left, light at the bottom and right.
  void DrawSelf(const Rect* rect) override;
  // Then its own list: empty, or the constant "reverse" alone.
  void ReadDescription(ViewDescriptionParser& parser) override;
  // Moves the knob to the value now; InvalidateValue moves it for a later
  // redraw.
  void ValueChanged() override;
  void InvalidateValue() override;
  // The knob's centre.
  void GetValuePoint(Point* point) override;

  // Where the knob stands for the value.
  virtual void GetKnobRect(Rect* rect);
  virtual int32_t GetFineFactor() { return 6; }
  virtual void IgnoreValue(int32_t) {}

  bool IsVertical() const { return frame_.right - frame_.left < frame_.bottom - frame_.top; }
  bool IsReversed() const { return reversed_; }
  void SetReversed(bool reversed) { reversed_ = reversed; }
  // Null until opened.
  CCustomView* GetKnob() const { return knob_; }

 private:
  // The pixels the knob travels over; remembers the knob's size.
  int32_t MeasureTravel();

  CCustomView* knob_ = nullptr;  // a sub-view: the tree owns it
  bool reversed_ = false;
  int16_t knobHeight_ = 0;  // along a vertical slider
  int16_t knobWidth_ = 0;   // along a horizontal one
};
