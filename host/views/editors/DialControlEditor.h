// A control editor that turns a needle on a round face. The lowest value
// points 144 degrees anticlockwise from the top and the highest 144 degrees
// clockwise; a cyclical dial goes all the way round (180 degrees each way).
// Dragging sets the value from the pointer's angle around the dial's centre.
#pragma once

#include "host/views/editors/ControlEditor.h"

#include <cstdint>

class CDialControlEditor : public CControlEditor {
 public:
  CDialControlEditor() = default;

  // While the button is held, each new pointer position sets the value of
  // its angle.
  void TrackMouse(EventRecord* event, bool noTracking) override;
  // The needle moves with the dial.
  void OffsetBy(int16_t dh, int16_t dv) override;
  // The needle's colour: the highlight's colour while the control is
  // highlighted and the dial hilited, else by the plate's colour set.
  void GetForeColor(RGBColor* colour) override;
  // The grey face framed 2 pixels wide, and the stored needle.
  void DrawSelf(const Rect* rect) override;
  // Then its own list: any of the constants "reverse" and "cyclical".
  void ReadDescription(ViewDescriptionParser& parser) override;
  // Draws the needle of the value now, when it moved.
  void ValueChanged() override;
  // Keeps the needle of the value and asks for a redraw, when it moved.
  void InvalidateValue() override;
  // The tip of the needle of the value.
  void GetValuePoint(Point* point) override;

  virtual void EraseNeedle(Point inner, Point tip);
  virtual void DrawNeedle(Point inner, Point tip);

  // The needle of a value: from a quarter of the radius out to the rim of
  // the face (the frame inset by 8).
  void ComputeNeedle(int32_t value, Point* inner, Point* tip);
  // The value of the pointer's angle; the current value when the angle
  // falls in the step (1/65536 of a turn) the current value is in.
  int32_t ComputeValueFromPoint(Point point, int32_t current);

  // The needle drawn last.
  void GetNeedle(Point* inner, Point* tip) const;
  bool IsCyclical() const { return cyclical_; }
  void SetCyclical(bool cyclical) { cyclical_ = cyclical; }
  bool IsReversed() const { return reversed_; }
  void SetReversed(bool reversed) { reversed_ = reversed; }
  bool IsAngular() const { return angular_; }
  int16_t GetCoarseFactor() const { return coarseFactor_; }
  int16_t GetFineFactor() const { return fineFactor_; }

 private:
  bool cyclical_ = false;
  bool reversed_ = false;
  bool angular_ = true;  // the value follows the pointer's angle
  Point inner_{0, 0};
  Point tip_{0, 0};
  int16_t coarseFactor_ = 4;
  int16_t fineFactor_ = 1;
};
