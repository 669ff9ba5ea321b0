/*
 * Turns mouse and key events into changes of three controls' positions, framed by captures. A drag
 * computes x and y from an anchor taken at the press; the wheel and the character keys edit within
 * gestures of their own, while arrow and page keys hold a capture until a key-up or the loss of
 * focus. The handlers remember which captures they began, and release only those. Since a call to
 * a control may destroy the handler, members are used again only after the watch has been asked,
 * and the event goes on to the delegate last.
 */
#include "gui/skinwidgets/pads/ScratchPadControls.h"

#include "gui/dialogs/FineEditDialogs.h"
#include "gui/lightwidgets/LightWidget.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

namespace {

using Controls::IParamControl;
using Core::CaptureUnlessHeld;

// The move of one step along an axis with detents: one detent, or 0 when
// the detents across the view span no step. Negative without detents.
double DetentStep(const IParamControl& control) {
  const double count = control.GetVisiblePositionsCount();
  // Five visible positions have four gaps, so a step is 0.25. A result of 0 still counts as having
  // detents: callers test for >= 0 and then do not fall back to the pixel range.
  if (count > 1.0) return 1.0 / (count - 1.0);
  if (count > 0.0) return 0.0;
  return -1.0;
}

void MoveBy(IParamControl& control, double delta) {
  // A zero step writes nothing, so the control gets no needless SetPosition.
  if (delta != 0.0) control.SetPosition(control.GetPosition() + delta);
}

// Every call out (the controls' values, captures and fine modes, the
// dialog) may destroy the widget, and the handlers with it: the steps after
// one watch the widget and end at once when it has gone, the controls' own
// destruction ending the gestures they held.

// Sets the default of each control inside a gesture of its own (unless one
// holds it); false when the widget has gone.
bool ResetEach(const GUI::CLightWidgetWatch& self, IParamControl* const (&controls)[3]) {
  for (IParamControl* control : controls) {
    if (!GUI::EditInOwnGesture(self, *control, [control] { control->ResetToDefault(); })) return false;
  }
  return true;
}

// The fine-edit dialog of z, owned by the widget's window, with its top-left
// corner at the screen point; it replaces the one held.
void OpenZDialog(GUI::CFineEditDialogHolder& holder, const GUI::ILightWidget& widget, IParamControl& z,
                 const Core::C2DPoint& screenPoint) {
  GUI::OpenFineEditDialog(holder, widget.GetOwnerWindowHandle(), screenPoint,
                          [&z]() -> CGUISysFineEditDialogBase* { return new CGUISysParamFineEditDialog(z); });
}

}  // namespace

// ---------------------------------------------------------------- mouse

CScratchPadMouseControl::CScratchPadMouseControl(GUI::IMouseTarget* delegate, GUI::ILightWidget& widget,
                                                 IParamControl& x, IParamControl& y, IParamControl& z)
    : CMouseTarget(delegate), m_widget(&widget), m_x(&x), m_y(&y), m_z(&z) {}

CScratchPadMouseControl::~CScratchPadMouseControl() {
  // A pad destroyed mid-gesture ends it.
  if (m_dragging) ReleaseDragCaptures();
  // Right-button captures do not depend on m_dragging, so they are released in any case; the flags
  // tell which are held.
  ReleaseRightCaptures();
}

void CScratchPadMouseControl::OnLeftButtonDown(const GUI::IMouseEvent& event) {
  const GUI::CLightWidgetWatch self(m_widget);
  if (event.IsKeyDown(static_cast<GUI::EModifierKey>(m_resetModifierKey))) {
    // The three captured, reset, then released.
    IParamControl* controls[] = {m_x, m_y, m_z};
    // Local flags are enough here, because these captures end within this same call and no later
    // event has to release them.
    bool began[3];
    for (int i = 0; i < 3; ++i) {
      began[i] = CaptureUnlessHeld(*controls[i]);
      if (self.Gone()) return;
    }
    // Resetting starts only once the three captures are done, so the changes lie inside gestures
    // that overlap.
    for (IParamControl* control : controls) {
      control->ResetToDefault();
      if (self.Gone()) return;
    }
    for (int i = 0; i < 3; ++i) {
      // A control that was already held keeps its capture, which belongs to whoever began it.
      if (began[i]) controls[i]->Release();
      if (self.Gone()) return;
    }
  } else {
    const bool fine = event.IsKeyDown(GUI::kModifierShift);
    m_dragging = true;
    // Later drags add the whole distance from this anchor rather than small increments, so errors
    // do not build up.
    m_xAnchorPosition = m_x->GetPosition();
    m_yAnchorPosition = m_y->GetPosition();
    // The last point starts here too, because the first drag may find a changed fine mode and take
    // it as the new anchor.
    m_anchorPoint = m_lastPoint = event.GetPosition();
    m_x->SetFineMode(fine);
    if (self.Gone()) return;
    m_y->SetFineMode(fine);
    if (self.Gone()) return;
    const bool xBegan = CaptureUnlessHeld(*m_x);
    if (self.Gone()) return;
    // The flag is a member, so it may be written only after the check that the widget still lives.
    if (xBegan) m_dragCapture[0] = true;
    const bool yBegan = CaptureUnlessHeld(*m_y);
    if (self.Gone()) return;
    if (yBegan) m_dragCapture[1] = true;
  }
  CMouseTarget::OnLeftButtonDown(event);
}

void CScratchPadMouseControl::OnLeftButtonUp(const GUI::IMouseEvent& event) {
  const GUI::CLightWidgetWatch self(m_widget);
  if (m_dragging) {
    // Cleared before the releases, so that a destructor run by one of them does not try to end the
    // drag again. After a reset click there is no drag, and this part is skipped.
    m_dragging = false;
    if (!ReleaseDragCaptures()) return;
  }
  const bool fine = event.IsKeyDown(GUI::kModifierShift);
  m_x->SetFineMode(fine);
  if (self.Gone()) return;
  m_y->SetFineMode(fine);
  if (self.Gone()) return;
  CMouseTarget::OnLeftButtonUp(event);
}

void CScratchPadMouseControl::OnLeftDoubleClick(const GUI::IMouseEvent& event) {
  if (m_zEditDialogEnabled) {
    const GUI::CLightWidgetWatch self(m_widget);
    Core::C2DPoint point = event.GetPosition();
    // The event's point is relative to the widget, while the dialog is placed in screen
    // coordinates.
    GUI::ConvertWidgetPointToScreen(*m_widget, point);
    OpenZDialog(m_fineEditDialog, *m_widget, *m_z, point);
    if (self.Gone()) return;
  }
  CMouseTarget::OnLeftDoubleClick(event);
}

// Unlike the reset by the left button, the captures made here last until the right button comes
// up, so their flags are members.
void CScratchPadMouseControl::OnRightButtonDown(const GUI::IMouseEvent& event) {
  const GUI::CLightWidgetWatch self(m_widget);
  IParamControl* controls[] = {m_x, m_y, m_z};
  for (int i = 0; i < 3; ++i) {
    const bool began = CaptureUnlessHeld(*controls[i]);
    if (self.Gone()) return;
    if (began) m_rightCapture[i] = true;
    controls[i]->ResetToDefault();
    if (self.Gone()) return;
  }
  CMouseTarget::OnRightButtonDown(event);
}

void CScratchPadMouseControl::OnRightButtonUp(const GUI::IMouseEvent& event) {
  if (!ReleaseRightCaptures()) return;
  CMouseTarget::OnRightButtonUp(event);
}

bool CScratchPadMouseControl::ReleaseDragCaptures() {
  const GUI::CLightWidgetWatch self(m_widget);
  const bool x = m_dragCapture[0];
  const bool y = m_dragCapture[1];
  // The flags are copied and cleared before the first Release: that call may destroy the handler,
  // whose destructor must not find captures to release a second time.
  m_dragCapture[0] = m_dragCapture[1] = false;
  if (x) m_x->Release();
  if (self.Gone()) return false;
  if (y) m_y->Release();
  return !self.Gone();
}

bool CScratchPadMouseControl::ReleaseRightCaptures() {
  const GUI::CLightWidgetWatch self(m_widget);
  IParamControl* controls[] = {m_x, m_y, m_z};
  for (int i = 0; i < 3; ++i) {
    if (!m_rightCapture[i]) continue;
    // Cleared first for the same reason as in the drag's release.
    m_rightCapture[i] = false;
    controls[i]->Release();
    if (self.Gone()) return false;
  }
  return true;
}

void CScratchPadMouseControl::OnMouseDrag(const GUI::IMouseEvent& event) {
  if (m_dragging) {
    const GUI::CLightWidgetWatch self(m_widget);
    const bool shift = event.IsKeyDown(GUI::kModifierShift);
    m_x->SetFineMode(shift);
    if (self.Gone()) return;
    m_y->SetFineMode(shift);
    if (self.Gone()) return;
    // The controls are asked rather than the key. One of them in fine mode is enough, as both axes
    // share one anchor point and must be anchored anew together.
    const bool fine = m_x->IsFineMode() || m_y->IsFineMode();
    // Without a new anchor the distance already covered would be rescaled and the value would
    // jump: 20 pixels at range 40 make 0.5, but only 0.05 at a fine ratio of 10.
    if (fine != m_lastFineMode) {
      // The axes go on from where they are, at the new speed.
      m_anchorPoint = m_lastPoint;
      m_xAnchorPosition = m_x->GetPosition();
      m_yAnchorPosition = m_y->GetPosition();
    }
    double xFactor = 1.0;
    double yFactor = 1.0;
    if (fine) {
      // A ratio of 0 or less leaves the factor at 1 and is never divided by.
      if (m_x->GetFineRatio() > 0) xFactor = 1.0 / m_x->GetFineRatio();
      if (m_y->GetFineRatio() > 0) yFactor = 1.0 / m_y->GetFineRatio();
    }
    const Core::C2DPoint point = event.GetPosition();
    const int xRange = m_ranges.GetX();
    const int yRange = m_ranges.GetY();
    if (xRange > 0) {
      // With range 40 and an anchor position of 0.3, a pointer 10 pixels to the right gives 0.3 +
      // 0.25 = 0.55. The cast comes before the subtraction, so the difference cannot overflow an
      // int.
      const double pixels = static_cast<double>(point.x) - m_anchorPoint.x;
      m_x->SetPosition(m_xAnchorPosition + pixels / xRange * xFactor);
      if (self.Gone()) return;
    }
    if (yRange > 0) {
      // The operands are swapped against x, so that an upward drag raises y.
      const double pixels = static_cast<double>(m_anchorPoint.y) - point.y;
      m_y->SetPosition(m_yAnchorPosition + pixels / yRange * yFactor);
      if (self.Gone()) return;
    }
    // Remembered after both axes are written; a switch of the fine mode in the next drag starts
    // from this point.
    m_lastPoint = point;
    m_lastFineMode = fine;
  }
  CMouseTarget::OnMouseMove(event);
}

bool CScratchPadMouseControl::OnMouseWheel(const GUI::IMouseWheelEvent& event) {
  const GUI::CLightWidgetWatch self(m_widget);
  // The edit works on locals instead of on this. The ranges still refer to a member, so inside the
  // edit they are read only after its first check of the watch.
  IParamControl* const z = m_z;
  const CPadPixelRanges& ranges = m_ranges;
  const bool fineKey = event.IsKeyDown(GUI::kModifierShift);
  const int steps = event.GetWheelSteps();
  const bool lives = GUI::EditInOwnGesture(self, *z, [&self, z, &ranges, fineKey, steps] {
    z->SetFineMode(fineKey);
    if (self.Gone()) return;
    double factor = 1.0;
    if (z->IsFineMode() && z->GetFineRatio() >= 1) factor = 1.0 / z->GetFineRatio();
    double delta = 0.0;
    const double detent = DetentStep(*z);
    // Detents take precedence over the pixel range and ignore the fine factor: two wheel steps
    // over five positions move 0.5. Without detents, two steps at range 40 move 0.05, or 0.005 at
    // a fine ratio of 10.
    if (detent >= 0.0) {
      delta = steps * detent;
    } else if (ranges.GetZ() > 0) {
      delta = static_cast<double>(steps) / ranges.GetZ() * factor;
    }
    MoveBy(*z, delta);
    if (self.Gone()) return;
    // The key's fine mode applies to this turn of the wheel and is switched off before the gesture
    // ends.
    z->SetFineMode(false);
  });
  if (!lives) return true;
  CMouseTarget::OnMouseWheel(event);
  return true;
}

// ---------------------------------------------------------------- keyboard

CScratchPadKeyboardControl::CScratchPadKeyboardControl(GUI::IKeyboardTarget* delegate, GUI::ILightWidget& widget,
                                                       IParamControl& x, IParamControl& y, IParamControl& z)
    : CKeyboardTarget(delegate), m_widget(&widget), m_controls{&x, &y, &z} {}

// Ends the gestures of keys still held down when the pad is destroyed.
CScratchPadKeyboardControl::~CScratchPadKeyboardControl() { ReleaseOwnCaptures(); }

double CScratchPadKeyboardControl::GetStep(const IParamControl& control, int pixelRange) {
  const double detent = DetentStep(control);
  if (detent >= 0.0) return detent;
  if (pixelRange <= 0) return 0.0;
  // Range 40 gives 0.025 a step, and 0.0025 in fine mode with a ratio of 10.
  double step = 1.0 / pixelRange;
  if (control.IsFineMode() && control.GetFineRatio() >= 1) step /= control.GetFineRatio();
  return step;
}

// The first step of a held key captures the control and sets the flag; repeats find it held and
// continue the same gesture, which ReleaseOwnCaptures ends. The result is false when the widget
// has gone, and the caller must then stop.
bool CScratchPadKeyboardControl::StepBy(EAxis axis, double delta) {
  IParamControl& control = *m_controls[axis];
  const GUI::CLightWidgetWatch self(m_widget);
  const bool began = CaptureUnlessHeld(control);
  if (self.Gone()) return false;
  if (began) m_ownCapture[axis] = true;
  MoveBy(control, delta);
  return !self.Gone();
}

bool CScratchPadKeyboardControl::StepBy(EAxis axis, int k, int pixelRange) {
  const IParamControl& control = *m_controls[axis];
  return StepBy(axis, GetStep(control, pixelRange) * k);
}

bool CScratchPadKeyboardControl::StepByPage(EAxis axis, int k, int pixelRange) {
  const IParamControl& control = *m_controls[axis];
  // A key step factor of 5, range 40 and a repeat count of 2 move 5 x 0.025 x 2 = 0.25.
  return StepBy(axis, control.GetKeyStepFactor() * GetStep(control, pixelRange) * k);
}

bool CScratchPadKeyboardControl::StepZ(int k) {
  IParamControl* control = m_controls[kAxisZ];
  // Computed beforehand, so the edit needs nothing from the handler, only the control and the
  // number.
  const double delta = GetStep(*control, m_ranges.GetZ()) * k;
  return GUI::EditInOwnGesture(GUI::CLightWidgetWatch(m_widget), *control, [control, delta] { MoveBy(*control, delta); });
}

bool CScratchPadKeyboardControl::ReleaseOwnCaptures() {
  const GUI::CLightWidgetWatch self(m_widget);
  for (int axis = 0; axis < kAxesCount; ++axis) {
    if (!m_ownCapture[axis]) continue;
    // Cleared before Release, which may run the destructor and come back into this method.
    m_ownCapture[axis] = false;
    m_controls[axis]->Release();
    if (self.Gone()) return false;
  }
  return true;
}

void CScratchPadKeyboardControl::OnKeyDown(const GUI::IKeyEvent& event) {
  const GUI::CLightWidgetWatch self(m_widget);
  const bool shift = event.IsKeyDown(GUI::kModifierShift);
  // Set before any step is computed, because GetStep asks the control for its fine mode.
  for (IParamControl* control : m_controls) {
    control->SetFineMode(shift);
    if (self.Gone()) return;
  }
  const int r = event.GetRepeatCount();
  // On a reversed z control "+" and "-" swap direction; x and y have no such swap here.
  const bool zReversed = m_controls[kAxisZ]->IsReverse();
  bool lives = true;
  switch (event.GetKeyCode()) {
    case GUI::kKeyUp:
      lives = StepBy(kAxisY, r, m_ranges.GetY());
      break;
    case GUI::kKeyDown:
      lives = StepBy(kAxisY, -r, m_ranges.GetY());
      break;
    case GUI::kKeyLeft:
      lives = StepBy(kAxisX, -r, m_ranges.GetX());
      break;
    case GUI::kKeyRight:
      lives = StepBy(kAxisX, r, m_ranges.GetX());
      break;
    case GUI::kKeyPageUp:
      lives = StepByPage(kAxisY, r, m_ranges.GetY());
      break;
    case GUI::kKeyPageDown:
      lives = StepByPage(kAxisY, -r, m_ranges.GetY());
      break;
    case GUI::kKeyCharacter:
      switch (event.GetCharacter()) {
        // A character has no key-up of its own (the key's release comes as
        // its virtual key, which the pad does not take), so a z step is a
        // gesture of its own.
        case '+':
          lives = StepZ(zReversed ? -r : r);
          break;
        case '-':
          lives = StepZ(zReversed ? r : -r);
          break;
        case 'd':
        case 'D':
          lives = ResetEach(self, m_controls);
          break;
        case 'e':
        case 'E':
          if (m_zEditDialogEnabled) {
            // A key has no pointer position, so the dialog's corner goes to the middle of the
            // widget: a 40 x 20 widget at (100, 50) gives (120, 60).
            const Core::C2DSize size = m_widget->GetSize();
            Core::C2DPoint point = GUI::GetWidgetScreenPosition(*m_widget);
            point.x += size.width / 2;
            point.y += size.height / 2;
            OpenZDialog(m_fineEditDialog, *m_widget, *m_controls[kAxisZ], point);
            lives = !self.Gone();
          }
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
  // The handler may be destroyed by now, so even its delegate must not be reached.
  if (!lives) return;
  CKeyboardTarget::OnKeyDown(event);
}

// The keys listed here match the cases of OnKeyDown; a key added there belongs here too, as
// OnKeyUp relies on this answer to end gestures. "e" is claimed even while the dialog is disabled.
bool CScratchPadKeyboardControl::WantsKey(const GUI::IKeyEvent& event) {
  switch (event.GetKeyCode()) {
    case GUI::kKeyUp:
    case GUI::kKeyDown:
    case GUI::kKeyLeft:
    case GUI::kKeyRight:
    case GUI::kKeyPageUp:
    case GUI::kKeyPageDown:
      return true;
    case GUI::kKeyCharacter:
      switch (event.GetCharacter()) {
        case '+':
        case '-':
        case 'd':
        case 'D':
        case 'e':
        case 'E':
          return true;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return CKeyboardTarget::WantsKey(event);
}

void CScratchPadKeyboardControl::OnKeyUp(const GUI::IKeyEvent& event) {
  // Letting go of Shift alone does not match the keys listed above, so a step gesture can go on
  // while the loop below changes its speed. A listed key coming up ends the captures of every
  // axis, even if another arrow is still down.
  if (WantsKey(event) && !ReleaseOwnCaptures()) return;
  const GUI::CLightWidgetWatch self(m_widget);
  const bool shift = event.IsKeyDown(GUI::kModifierShift);
  for (IParamControl* control : m_controls) {
    control->SetFineMode(shift);
    if (self.Gone()) return;
  }
  CKeyboardTarget::OnKeyUp(event);
}

void CScratchPadKeyboardControl::OnFocusOut(const GUI::IEvent& event) {
  // The key-up that would end a key step goes elsewhere now.
  if (!ReleaseOwnCaptures()) return;
  CKeyboardTarget::OnFocusOut(event);
}

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
