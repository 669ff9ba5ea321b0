/*
 * Wraps a native combo box: item, selection and count calls become CB_ messages to the control, so
 * the control itself is the store and no second list of items is kept. The font is held on this
 * side as well, which lets it be set before the window exists. In the other direction,
 * notifications arrive as reflected WM_COMMAND messages and are turned into calls on the deriving
 * class's handler.
 */
#include "gui/controls/DropDownList.h"

#include "core/system/ActivationContext.h"
#include "gui/widgets/WidgetBase.h"

#include <commctrl.h>

namespace Pollux {
namespace GUI {
namespace Widgets {

bool CDropDownListWidgetBase::Create(IWidget* parent) {
  System::CallInActivationContext([] { InitCommonControls(); });
  const bool created = CreateControl(WS_EX_CLIENTEDGE, "ComboBox", "", WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST,
                                     parent ? parent->GetHandle() : nullptr);
  if (m_window) SendMessageA(m_window, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetHandleForCreation()), FALSE);
  return created;
}

void CDropDownListWidgetBase::ReserveItems(std::int32_t count, std::int32_t bytes) {
  // A negative argument is sent as 0; cast to WPARAM, a count of -1 would become the largest
  // unsigned value.
  Send(CB_INITSTORAGE, static_cast<WPARAM>(count > 0 ? count : 0), bytes > 0 ? bytes : 0);
}

void CDropDownListWidgetBase::AddItem(const char* text) {
  Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

void CDropDownListWidgetBase::InsertItem(std::int32_t index, const char* text) {
  // With index -1, CB_INSERTSTRING puts the text at the end of the list.
  Send(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text ? text : ""));
}

void CDropDownListWidgetBase::DeleteItem(std::int32_t index) { Send(CB_DELETESTRING, static_cast<WPARAM>(index), 0); }

void CDropDownListWidgetBase::RemoveAllItems() { Send(CB_RESETCONTENT, 0, 0); }

void CDropDownListWidgetBase::SetSelection(std::int32_t index) { Send(CB_SETCURSEL, static_cast<WPARAM>(index), 0); }

std::int32_t CDropDownListWidgetBase::GetSelection() const {
  return static_cast<std::int32_t>(Send(CB_GETCURSEL, 0, 0, CB_ERR));
}

std::int32_t CDropDownListWidgetBase::GetItemCount() const { return static_cast<std::int32_t>(Send(CB_GETCOUNT, 0, 0)); }

void CDropDownListWidgetBase::SetFont(const Graphics::IFont& font) { m_font.Set(font, m_window, true); }

Graphics::IFont* CDropDownListWidgetBase::GetFont() { return m_font.Get(m_window); }

Graphics::IFont* CDropDownListWidgetBase::GetFont() const { return m_font.Get(m_window); }

void CDropDownListWidgetBase::HandleNativeEvent(INativeEvent& event) {
  if (event.GetMessage() == kReflectedMessageBase + WM_COMMAND) {
    switch (HIWORD(event.GetWParam())) {
      case CBN_SELCHANGE:
        // The control already reports the new choice when CBN_SELCHANGE arrives, so it can be read
        // here.
        GetEventsHandler().OnSelectionChanged(GetSelection());
        break;
      case CBN_SELENDOK:
        GetEventsHandler().OnSelectionEndOk();
        break;
      case CBN_SELENDCANCEL:
        GetEventsHandler().OnSelectionEndCancel();
        break;
      default:
        break;
    }
  }
  // This runs after the handler's call too, so a handler must not destroy the widget.
  CWidget::HandleNativeEvent(event);
}

}  // namespace Widgets
}  // namespace GUI
}  // namespace Pollux
