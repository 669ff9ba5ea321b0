#pragma once

// The input handlers of the pads that edit three parameters at once, x, y
// and z (the scratch pad and the joystick):
//
// Mouse: a left drag moves x with the horizontal and y with the vertical
// movement (right and up raise them), a whole axis over its pixel range;
// Shift slows both to their fine ratio and may be pressed or released mid-drag
// without a jump. A left press with the reset key (Alt unless set otherwise)
// or a right click resets x, y and z. The wheel moves z, one detent a notch,
// or one pixel range's step without detents. A double click opens the
// fine-edit dialog of z.
//
// Keyboard: the arrows step x and y, Page Up and Page Down step y by the key
// step factor, "+" and "-" step z (its value rises with "+" also when z is
// shown reversed), "d" resets the three, "e" opens the fine-edit dialog of z
// at the widget's centre.
//
// Every change is framed by a capture of the control. A drag holds x and y
// from the press to the release; a right press holds the three until the
// right button goes up. An arrow or page key step holds the stepped control
// until a key the pad takes goes up (or the pad loses the focus). A "+" or
// "-" step, a reset, a wheel notch and a reset click are gestures of their
// own, each inside one capture of each control. No gesture ends a capture it
// did not begin: one that finds a control held (a key pressed during a drag,
// say) works inside the gesture holding it and leaves it to that gesture.
//
// A pixel range of 0 or less stops the drag along that axis and the steps
// that come from the range (its getter still reads what was set). An axis
// whose detents span no step (one position across the view) does not move.
//
// A listener of any step may destroy the widget, and the handlers with it:
// a handler then stops at once, and the controls' own destruction ends the
// gestures they held. The controls and the widget are not owned and must
// outlive the handlers; each handler owns the last dialog it opened. GUI
// thread only.

#include "core/geometry/Geometry2D.h"
#include "datamodel/controls/ParamControl.h"
#include "gui/interfaces/ForwardingTargets.h"
#include "gui/interfaces/LightWidget.h"
#include "gui/dialogs/FineEditDialogOpener.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

// The pixel ranges of one handler: pixels of travel (for z, wheel notches
// counted as pixels) that span a whole axis.
class CPadPixelRanges {
 public:
  void SetX(int range) { m_x = range; }
  void SetY(int range) { m_y = range; }
  void SetZ(int range) { m_z = range; }
  int GetX() const { return m_x; }
  int GetY() const { return m_y; }
  int GetZ() const { return m_z; }

 private:
  int m_x = 40;
  int m_y = 40;
  int m_z = 40;
};

class CScratchPadMouseControl : public GUI::CMouseTarget {
 public:
  CScratchPadMouseControl(GUI::IMouseTarget* delegate, GUI::ILightWidget& widget, Controls::IParamControl& x,
                          Controls::IParamControl& y, Controls::IParamControl& z);
  CScratchPadMouseControl(const CScratchPadMouseControl&) = delete;
  CScratchPadMouseControl& operator=(const CScratchPadMouseControl&) = delete;
  ~CScratchPadMouseControl() override;

  void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
  void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
  void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
  void OnRightButtonDown(const GUI::IMouseEvent& event) override;
  void OnRightButtonUp(const GUI::IMouseEvent& event) override;
  void OnMouseDrag(const GUI::IMouseEvent& event) override;
  bool OnMouseWheel(const GUI::IMouseWheelEvent& event) override;

  void SetXPixelRange(int range) { m_ranges.SetX(range); }
  void SetYPixelRange(int range) { m_ranges.SetY(range); }
  void SetZPixelRange(int range) { m_ranges.SetZ(range); }
  int GetXPixelRange() const { return m_ranges.GetX(); }
  int GetYPixelRange() const { return m_ranges.GetY(); }
  int GetZPixelRange() const { return m_ranges.GetZ(); }
  void SetZEditDialogEnabled(bool enabled) { m_zEditDialogEnabled = enabled; }
  bool IsZEditDialogEnabled() const { return m_zEditDialogEnabled; }
  // 0 Alt, 1 Shift, 2 Control; any other key is never down.
  void SetResetModifierKey(int key) { m_resetModifierKey = key; }
  int GetResetModifierKey() const { return m_resetModifierKey; }

  bool IsDragging() const { return m_dragging; }
  // The fine-edit dialog of z opened last; null before the first.
  GUI::CWindow* GetFineEditDialog() const { return m_fineEditDialog.Get(); }

 private:
  // Each answers false when a listener destroyed the widget meanwhile, and
  // this handler with it.
  bool ReleaseDragCaptures();
  bool ReleaseRightCaptures();

  GUI::ILightWidget* m_widget;
  Controls::IParamControl* m_x;
  Controls::IParamControl* m_y;
  Controls::IParamControl* m_z;
  bool m_dragging = false;
  bool m_lastFineMode = false;
  int m_resetModifierKey = GUI::kModifierAlt;
  Core::C2DPoint m_anchorPoint{0, 0};
  Core::C2DPoint m_lastPoint{0, 0};
  double m_xAnchorPosition = 0.0;
  double m_yAnchorPosition = 0.0;
  // Whether the drag captured x and y (and its release ends them).
  bool m_dragCapture[2] = {false, false};
  // Which of x, y and z the right press captured (and its release ends).
  bool m_rightCapture[3] = {false, false, false};
  CPadPixelRanges m_ranges;
  bool m_zEditDialogEnabled = true;
  GUI::CFineEditDialogHolder m_fineEditDialog;
};

class CScratchPadKeyboardControl : public GUI::CKeyboardTarget {
 public:
  CScratchPadKeyboardControl(GUI::IKeyboardTarget* delegate, GUI::ILightWidget& widget, Controls::IParamControl& x,
                             Controls::IParamControl& y, Controls::IParamControl& z);
  CScratchPadKeyboardControl(const CScratchPadKeyboardControl&) = delete;
  CScratchPadKeyboardControl& operator=(const CScratchPadKeyboardControl&) = delete;
  ~CScratchPadKeyboardControl() override;

  void OnKeyDown(const GUI::IKeyEvent& event) override;
  void OnKeyUp(const GUI::IKeyEvent& event) override;
  bool WantsKey(const GUI::IKeyEvent& event) override;
  void OnFocusOut(const GUI::IEvent& event) override;

  void SetXPixelRange(int range) { m_ranges.SetX(range); }
  void SetYPixelRange(int range) { m_ranges.SetY(range); }
  void SetZPixelRange(int range) { m_ranges.SetZ(range); }
  int GetXPixelRange() const { return m_ranges.GetX(); }
  int GetYPixelRange() const { return m_ranges.GetY(); }
  int GetZPixelRange() const { return m_ranges.GetZ(); }
  void SetZEditDialogEnabled(bool enabled) { m_zEditDialogEnabled = enabled; }
  bool IsZEditDialogEnabled() const { return m_zEditDialogEnabled; }

  // The fine-edit dialog of z opened last; null before the first.
  GUI::CWindow* GetFineEditDialog() const { return m_fineEditDialog.Get(); }

  // One key step of the control: one detent; without detents one pixel of
  // the range, a fine ratio's part of it in fine mode; 0 when neither gives a
  // step.
  static double GetStep(const Controls::IParamControl& control, int pixelRange);

 private:
  enum EAxis { kAxisX, kAxisY, kAxisZ, kAxesCount };

  // Captures the axis (unless a gesture holds it already), then moves it by
  // delta, k steps, or k pages of steps. Each answers false when a listener
  // destroyed the widget meanwhile, and this handler with it.
  bool StepBy(EAxis axis, double delta);
  bool StepBy(EAxis axis, int k, int pixelRange);
  bool StepByPage(EAxis axis, int k, int pixelRange);
  // Moves z by k steps inside a capture of its own (unless a gesture holds
  // it already).
  bool StepZ(int k);
  // Ends the captures the key steps began.
  bool ReleaseOwnCaptures();

  GUI::ILightWidget* m_widget;
  Controls::IParamControl* m_controls[kAxesCount];
  // Which controls' captures a key step began (and a key-up ends).
  bool m_ownCapture[kAxesCount] = {false, false, false};
  CPadPixelRanges m_ranges;
  bool m_zEditDialogEnabled = true;
  GUI::CFineEditDialogHolder m_fineEditDialog;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
