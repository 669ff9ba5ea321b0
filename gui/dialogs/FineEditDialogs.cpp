#include "gui/dialogs/FineEditDialogs.h"

#include "datamodel/controls/ParamControl.h"
#include "gui/layout/LayoutOptions.h"
#include "gui/layout/WidgetLayoutCell.h"
#include "gui/services/NativeWindow.h"
#include "gui/skinwidgets/native/ParamTextEditBox.h"
#include "gui/skinwidgets/native/StringEditBox.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

namespace {

constexpr int kHorizontalLayout = 0;
constexpr int kVerticalLayout = 1;

}  // namespace

CGUISysFineEditDialogBase::CGUISysFineEditDialogBase(GUI::Widgets::CTextEditBoxBase* editBox, Core::ICapture& edited)
    : m_eventsTarget(*this, CWindow::GetEventsTarget()),
      m_editBox(editBox),
      m_focusLostCommand(this, &CGUISysFineEditDialogBase::OnWindowFocusChanged),
      m_closeCommand(this, &CGUISysFineEditDialogBase::CloseWindow),
      m_edited(&edited) {
  // The dialog frames the gesture: Return only writes the text.
  m_editBox->SetReturnEndsGesture(false);
}

CGUISysFineEditDialogBase::~CGUISysFineEditDialogBase() {
  // While the edit box still stands: its focus goes (writing its text), then
  // the window, which ends the gesture.
  Destroy();
  RemoveCommands();
}

bool CGUISysFineEditDialogBase::Create(HWND owner) { return CreateToolWindow(owner); }

void CGUISysFineEditDialogBase::Destroy() {
  if (!m_window || m_destroying) return;
  // The edit box losing the focus on the way would ask for it again.
  m_destroying = true;
  CWindow::Destroy();
  m_destroying = false;
}

bool CGUISysFineEditDialogBase::OnCreate(const GUI::IWindowCreateEvent& event) {
  // Opened inside another gesture (a key during a drag), the dialog edits
  // within it and leaves it to its holder.
  if (!m_captured) m_captured = Core::CaptureUnlessHeld(*m_edited);
  SetCloseOnEscape(true);
  if (!m_eventsTarget.PassOnCreate(event)) return false;
  // A window made again does not register the commands twice.
  RemoveCommands();
  SetTitle(GetValueName());
  if (!BuildContent()) return false;
  m_editBox->SetFocus(true);
  // The box has the focus now: its next focus change is the loss.
  m_editBox->GetFocusChangedEvent().AddListener(m_closeCommand);
  GetFocusChangedEvent().AddListener(m_focusLostCommand);
  m_editBox->GetCommitEvent().AddListener(m_closeCommand);
  return true;
}

bool CGUISysFineEditDialogBase::BuildContent() {
  GUI::IWidget* content = GetContentWidget();
  if (!content) return false;
  GUI::CWidgetLayoutCell outer(*content, 0, 0, 2, kHorizontalLayout);
  outer.SetFitWidthToContent(true);
  outer.SetFitHeightToContent(true);
  m_editBox->CreateInWidget(content);
  m_editBox->SelectAll();
  GUI::CWidgetLayoutCell inner(*m_editBox, 0, 0, 0, kVerticalLayout);
  inner.ComputeSize();
  outer.AddCell(&inner, Layout::CLayoutOptions(), false);
  outer.Relayout();
  // Laid out once: the cells go now, the inner one first.
  outer.RemoveContentCell(&inner);
  return true;
}

void CGUISysFineEditDialogBase::OnDestroy(const GUI::IEvent& event) {
  m_eventsTarget.PassOnDestroy(event);
  if (!m_captured) return;
  m_captured = false;
  m_edited->Release();
}

void CGUISysFineEditDialogBase::OnWindowFocusChanged() {
  if (!m_window || m_destroying) return;
  // Not inside the focus notification, and only once the focus has moved:
  // after the current message.
  GetThreadInvoker().InvokeAsync(
      new Core::TCommand<CGUISysFineEditDialogBase>(this, &CGUISysFineEditDialogBase::CloseUnlessFocused), true);
}

void CGUISysFineEditDialogBase::CloseUnlessFocused() {
  const HWND focus = ::GetFocus();
  if (focus && GUI::NativeWindow::GetTopLevelWindow(focus) == m_window) return;
  CloseWindow();
}

void CGUISysFineEditDialogBase::CloseWindow() { Destroy(); }

void CGUISysFineEditDialogBase::TakeOut() {
  // Its own ways out stay quiet: the hiding below is its closing.
  RemoveCommands();
  // At once, as a window that goes loses the focus: the edit box writes its
  // text and ends its gesture. A window already going has lost it.
  if (m_window && !m_destroying) ShowWindow(m_window, SW_HIDE);
  // A box losing the focus further up the stack, its text still being
  // written, ends its gesture here, while what it edits stands.
  m_editBox->EndGesture();
  if (m_captured) {
    m_captured = false;
    m_edited->Release();
  }
  m_edited = nullptr;
  LetGoOfEdited();
}

void CGUISysFineEditDialogBase::RemoveCommands() {
  m_editBox->GetFocusChangedEvent().RemoveListener(m_closeCommand);
  GetFocusChangedEvent().RemoveListener(m_focusLostCommand);
  m_editBox->GetCommitEvent().RemoveListener(m_closeCommand);
}

// ---------------------------------------------------------------- parameter

CGUISysParamFineEditDialog::CGUISysParamFineEditDialog(Controls::IParamControl& control)
    : CGUISysFineEditDialogBase(new CGUISysParamTextEditBox(control.GetControlledParam()), control),
      m_paramEditBox(static_cast<CGUISysParamTextEditBox*>(&GetEditBox())),
      m_rebindCommand(this, &CGUISysParamFineEditDialog::RebindEditBox),
      m_control(&control) {
  m_control->GetConnectedEvent().AddListener(m_rebindCommand);
}

CGUISysParamFineEditDialog::~CGUISysParamFineEditDialog() {
  if (m_control) m_control->GetConnectedEvent().RemoveListener(m_rebindCommand);
}

void CGUISysParamFineEditDialog::LetGoOfEdited() {
  m_control->GetConnectedEvent().RemoveListener(m_rebindCommand);
  m_control = nullptr;
  m_paramEditBox->GetTextControl().Connect(&GetHeld());
}

Core::CCharString CGUISysParamFineEditDialog::GetValueName() const {
  return Core::CCharString(m_control->GetControlledParam().GetInfo().GetName());
}

void CGUISysParamFineEditDialog::RebindEditBox() {
  m_paramEditBox->GetTextControl().Connect(&m_control->GetControlledParam());
}

// ------------------------------------------------------------------- string

CGUISysStringFineEditDialog::CGUISysStringFineEditDialog(ICaptureString& string)
    : CGUISysFineEditDialogBase(new CGUISysStringEditBox(string), string),
      m_stringEditBox(static_cast<CGUISysStringEditBox*>(&GetEditBox())),
      m_string(&string) {}

CGUISysStringFineEditDialog::~CGUISysStringFineEditDialog() = default;

void CGUISysStringFineEditDialog::LetGoOfEdited() { m_stringEditBox->GetStringControl().Connect(&GetHeld()); }

Core::CCharString CGUISysStringFineEditDialog::GetValueName() const {
  return Core::CCharString(m_string->GetInfo().GetName());
}

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
