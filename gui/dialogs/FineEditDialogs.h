#pragma once

// The fine-edit dialogs: a small tool window holding one native edit box in
// which the user types an exact value, a parameter's (the knob, the pads,
// the parameter text control open it) or a string's (the TEXT_FIELD widget
// opens it). Openers use OpenFineEditDialog (FineEditDialogOpener.h).
//
// The dialog is titled with the value's name and sized so that its client
// area is exactly the edit box (75 x 23, at the client origin), whose whole
// text is selected and which has the focus. It holds one edit gesture on the
// edited object (Capture) from the creation of its window to its
// destruction (Release): the edit box's own gesture runs inside it, so the
// value sees one capture and one release however the editing ends. Opened
// while another gesture holds the object (a key during a drag), it edits
// inside that gesture and releases nothing. The window goes
//   - on Return (the edit box writes its text, then the window goes at once),
//   - on Escape,
//   - when the edit box loses the focus (it writes its text first), which
//     covers a click anywhere outside the dialog,
//   - when the window itself loses the focus, after the current message.
// The object outlives its window; the opener destroys it with the next
// opening or with itself, destroying the window first if it still exists.
// An opener that goes while code of the dialog may still run (a listener of
// what the edit box wrote deleted the widget) takes the dialog out instead
// and has it destroyed later (TakeOut, FineEditDialogOpener.h).
//
// The parameter dialog's edit box follows the parameter control: when the
// control connects to another parameter, the box edits that one.
//
// The edited control or string is not owned and must outlive the dialog.
// GUI thread only.

#include "core/events/Command.h"
#include "core/objects/Holder.h"
#include "core/text/CharString.h"
#include "datamodel/capture/CaptureKinds.h"
#include "datamodel/capture/CaptureParam.h"
#include "datamodel/capture/CaptureString.h"
#include "gui/interfaces/ForwardingTargets.h"
#include "gui/windows/Window.h"

#include <memory>

namespace Pollux {
namespace GUI {
namespace Widgets {
class CTextEditBoxBase;
}  // namespace Widgets
}  // namespace GUI

namespace DataModel {
namespace Controls {
class IParamControl;
}  // namespace Controls

namespace GUIWidgets {

class CGUISysParamTextEditBox;
class CGUISysStringEditBox;

// What both dialogs share: the window, its edit box and the closing paths.
class CGUISysFineEditDialogBase : public GUI::CWindow {
 public:
  // The window goes first (ending the gesture), then every listener, then
  // the edit box.
  ~CGUISysFineEditDialogBase() override;

  // A tool window owned by the given window; false when the window could not
  // be made (its content built).
  bool Create(HWND owner) override;
  // Destroys the window once: a request while it goes does nothing.
  void Destroy() override;
  GUI::IWidgetEventsTarget& GetEventsTarget() override { return m_eventsTarget; }

  GUI::Widgets::CTextEditBoxBase& GetEditBox() { return *m_editBox; }

  // For a dialog put aside until it can be destroyed, its opener gone: it
  // closes as its window going would close it (the edit box writes its text,
  // both gestures end) while what it edits still stands, but its window is
  // only hidden; then it lets go of the edited object, and its edit box is
  // left on a value of the dialog's own, so that the dialog refers to
  // nothing outside itself and can be destroyed whatever has gone
  // meanwhile. Never opened again after it.
  void TakeOut();

 protected:
  // Takes the edit box (not yet created); the edited object is captured from
  // the window's creation to its destruction.
  CGUISysFineEditDialogBase(GUI::Widgets::CTextEditBoxBase* editBox, Core::ICapture& edited);
  // The name of the edited value: the window's title.
  virtual Core::CCharString GetValueName() const = 0;
  // TakeOut's last step: the edit box goes onto the dialog's own value and
  // the dialog stops listening to the edited object.
  virtual void LetGoOfEdited() = 0;

 private:
  // The window's create and destroy events reach the dialog, everything
  // else the window's default handling.
  class CEventsTarget : public GUI::CWidgetEventsTarget {
   public:
    CEventsTarget(CGUISysFineEditDialogBase& dialog, GUI::IWidgetEventsTarget& defaultTarget)
        : GUI::CWidgetEventsTarget(&defaultTarget), m_dialog(&dialog) {}
    bool OnCreate(const GUI::IWindowCreateEvent& event) override { return m_dialog->OnCreate(event); }
    void OnDestroy(const GUI::IEvent& event) override { m_dialog->OnDestroy(event); }
    // The window's default handling of the two.
    bool PassOnCreate(const GUI::IWindowCreateEvent& event) { return CWidgetEventsTarget::OnCreate(event); }
    void PassOnDestroy(const GUI::IEvent& event) { CWidgetEventsTarget::OnDestroy(event); }

   private:
    CGUISysFineEditDialogBase* m_dialog;
  };

  bool OnCreate(const GUI::IWindowCreateEvent& event);
  void OnDestroy(const GUI::IEvent& event);
  // The window's focus changed: a look at where the focus went is posted.
  void OnWindowFocusChanged();
  // The window goes unless the focus is inside it.
  void CloseUnlessFocused();
  // The edit box lost the focus or committed: the window goes at once.
  void CloseWindow();
  void RemoveCommands();
  // Builds the content: the edit box at the client origin, the window
  // around it. False without content widget.
  bool BuildContent();

  CEventsTarget m_eventsTarget;
  std::unique_ptr<GUI::Widgets::CTextEditBoxBase> m_editBox;
  Core::TCommand<CGUISysFineEditDialogBase> m_focusLostCommand;
  Core::TCommand<CGUISysFineEditDialogBase> m_closeCommand;
  Core::ICapture* m_edited;
  // Between OnCreate's Capture and OnDestroy's Release, when OnCreate began
  // the gesture.
  bool m_captured = false;
  bool m_destroying = false;
};

// Edits the parameter of a parameter control. The parameter the box is left
// on once taken out is held first: built before the box and destroyed after.
class CGUISysParamFineEditDialog : public Core::THolder<Objects::CCaptureParam>, public CGUISysFineEditDialogBase {
 public:
  explicit CGUISysParamFineEditDialog(Controls::IParamControl& control);
  ~CGUISysParamFineEditDialog() override;

  CGUISysParamTextEditBox& GetParamEditBox() { return *m_paramEditBox; }

 protected:
  Core::CCharString GetValueName() const override;
  void LetGoOfEdited() override;

 private:
  // The control connected to another parameter: the box edits it too.
  void RebindEditBox();

  CGUISysParamTextEditBox* m_paramEditBox;
  Core::TCommand<CGUISysParamFineEditDialog> m_rebindCommand;
  // Null once taken out.
  Controls::IParamControl* m_control;
};

// Edits a string; the box writes every change at once. The string the box is
// left on once taken out is held first, as the parameter dialog's.
class CGUISysStringFineEditDialog : public Core::THolder<Objects::CCaptureString>, public CGUISysFineEditDialogBase {
 public:
  explicit CGUISysStringFineEditDialog(ICaptureString& string);
  ~CGUISysStringFineEditDialog() override;

  CGUISysStringEditBox& GetStringEditBox() { return *m_stringEditBox; }

 protected:
  Core::CCharString GetValueName() const override;
  void LetGoOfEdited() override;

 private:
  CGUISysStringEditBox* m_stringEditBox;
  ICaptureString* m_string;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
