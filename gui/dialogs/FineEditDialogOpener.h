#pragma once

// How a widget opens a fine-edit dialog (FineEditDialogs.h): the knob and
// the scratch pad on a double click or a key, the joystick, the parameter
// text control, the TEXT_FIELD string widget on a click. Every opener keeps
// the dialog it opened in a holder of its own, passes it here with the new
// dialog's maker, and lets the holder go with itself:
//
//   GUI::CFineEditDialogHolder m_dialog;  // a member of the opener
//   ...
//   Core::C2DPoint point = event.GetPosition();
//   GUI::ConvertWidgetPointToScreen(widget, point);  // a light widget
//   GUI::OpenFineEditDialog(m_dialog, widget.GetOwnerWindowHandle(), point,
//                           [this]() -> CGUISysFineEditDialogBase* {
//                             return new CGUISysParamFineEditDialog(m_control);
//                           });
//
// Only one dialog per opener exists at a time: a second opening replaces
// the first. Destroying the holder destroys an open dialog, which ends its
// edit gesture once. GUI thread only.
//
// A dialog let go while a dispatch runs (core/threads/DispatchScope.h) may
// still have code of its own running further up the stack: its edit box
// wrote the value, or let go of the gesture, whose listener deleted the
// widget that holds it. It is taken out at once (TakeOut: it closes as its
// window going would close it, hidden, and keeps nothing of the widget or
// of what it edited), and it and its windows are destroyed when the
// outermost dispatch of the thread ends, as collection items removed during
// a dispatch are. Outside every dispatch it goes at once.

#include "core/geometry/Geometry2D.h"
#include "gui/windows/Window.h"

#include <functional>
#include <memory>

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {
class CGUISysFineEditDialogBase;
}  // namespace GUIWidgets
}  // namespace DataModel

namespace GUI {

// The dialog an opener opened last (null before the first opening); its
// native window may be gone long before the object.
class CFineEditDialogHolder {
 public:
  using CDialog = DataModel::GUIWidgets::CGUISysFineEditDialogBase;

  CFineEditDialogHolder();
  // Lets the dialog go.
  ~CFineEditDialogHolder();
  CFineEditDialogHolder(const CFineEditDialogHolder&) = delete;
  CFineEditDialogHolder& operator=(const CFineEditDialogHolder&) = delete;

  CWindow* Get() const;
  // Holds the new dialog (owned; null holds none), then lets the one held
  // before go: at once outside every dispatch, else taken out and
  // destroyed when the outermost dispatch ends.
  void Reset(CDialog* dialog = nullptr);

 private:
  std::unique_ptr<CDialog> m_dialog;
};

// Opens a new dialog for a widget whose owner window is given:
//   1. the dialog held goes, its window with it (or is taken out, as
//      Reset says);
//   2. makeDialog builds the new one, which the holder keeps;
//   3. it is hidden, then its window created owned by the owner window;
//   4. moved with its top-left corner to the screen point;
//   5. brought to the front and shown (the showing runs on the window's
//      thread, after the current message).
// Without an owner window nothing happens (the held dialog stays) and the
// answer is null; otherwise the new dialog, also when its window could not
// be made.
CWindow* OpenFineEditDialog(CFineEditDialogHolder& holder, HWND owner, const Core::C2DPoint& screenPoint,
                            const std::function<CFineEditDialogHolder::CDialog*()>& makeDialog);

}  // namespace GUI
}  // namespace Pollux
