/*
 * Keeps a native edit control and a capturable text source in step. A change of the source calls
 * Invalidate, which puts the source's text into the control if it differs; the control's text goes
 * back on Return, on loss of focus and, with live update, at each edit. Focus opens a gesture on
 * the source and its loss closes it, so the write-back falls inside the capture. ReadText fills
 * one shared buffer, so its result holds only until the next read.
 */
#include "gui/controls/TextEditBox.h"

#include "core/system/ActivationContext.h"
#include "gui/services/SystemColors.h"
#include "gui/services/WindowStyles.h"
#include "gui/widgets/Cursor.h"
#include "gui/widgets/WidgetBase.h"

#include <commctrl.h>

#include <cstring>
#include <memory>
#include <string>

namespace Pollux {
namespace GUI {
namespace Widgets {

// The source is kept by address and used again in the destructor, so it must outlive the box.
CTextEditBoxBase::CTextEditBoxBase(DataModel::TICaptureValue<const char*>& source)
    : m_source(&source),
      m_sourceListener(this, &CTextEditBoxBase::Invalidate),
      m_buffer(1, '\0'),
      m_textColor(GetSystemColor(0)),
      m_brushColor(GetSystemColor(1)),
      m_textBackgroundColor(GetSystemColor(2)) {
  m_source->GetValueChangedEvent().AddListener(m_sourceListener);
  std::unique_ptr<CCursor> cursor(CCursor::CreateSystemCursor(kCursorIBeam));
  SetCursor(cursor.get());
  SetSize(Core::C2DSize(75, 23));
}

CTextEditBoxBase::~CTextEditBoxBase() {
  m_source->GetValueChangedEvent().RemoveListener(m_sourceListener);
  DeleteBrush();
}

bool CTextEditBoxBase::Create(IWidget* parent) {
  System::CallInActivationContext([] { InitCommonControls(); });
  CreateControl(m_border ? WS_EX_CLIENTEDGE : 0, "Edit", nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                parent ? parent->GetHandle() : nullptr);
  if (!m_window) return false;
  SendMessageA(m_window, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetHandleForCreation()), FALSE);
  SetTabStop(true);
  SetText(m_source->GetValue());
  return m_window != nullptr;
}

void CTextEditBoxBase::RedrawIfCreated() {
  // The base version is called on purpose: this class's Invalidate would replace typed text not
  // yet written back with the source's.
  if (m_window) CWidget::Invalidate();
}

void CTextEditBoxBase::SetTextColor(const Graphics::CRGBColor& color) {
  if (color == m_textColor) return;
  m_textColor = color;
  RedrawIfCreated();
}

void CTextEditBoxBase::SetBackgroundColor(const Graphics::CRGBColor& color) {
  if (color == m_brushColor) return;
  m_brushColor = color;
  // The cached brush has the old colour; the next colour request makes a new one.
  DeleteBrush();
  RedrawIfCreated();
}

void CTextEditBoxBase::SetTextBackgroundColor(const Graphics::CRGBColor& color) {
  if (color == m_textBackgroundColor) return;
  m_textBackgroundColor = color;
  RedrawIfCreated();
}

void CTextEditBoxBase::SetFont(const Graphics::IFont& font) { m_font.Set(font, m_window, false); }

Graphics::IFont* CTextEditBoxBase::GetFont() { return m_font.Get(m_window); }

// The buffer is one byte longer than the text: a length of 5 gives 6 bytes, and the 5 characters
// copied put the terminator at index 5. It is reallocated only when the length changes. A length
// that is negative or does not fit counts as 0, and the last byte is zeroed in any case, so the
// result is always terminated.
const char* CTextEditBoxBase::ReadText() {
  if (!m_window) {
    m_buffer.assign(1, '\0');
    m_length = 0;
    return m_buffer.data();
  }
  const LRESULT length = SendMessageA(m_window, WM_GETTEXTLENGTH, 0, 0);
  const std::int32_t size = length > 0 && length < INT32_MAX ? static_cast<std::int32_t>(length) : 0;
  if (size != m_length) {
    m_buffer.assign(static_cast<size_t>(size) + 1, '\0');
    m_length = size;
  }
  const LRESULT copied = SendMessageA(m_window, WM_GETTEXT, m_buffer.size(), reinterpret_cast<LPARAM>(m_buffer.data()));
  m_buffer[copied >= 0 && static_cast<size_t>(copied) < m_buffer.size() ? static_cast<size_t>(copied) : 0] = '\0';
  m_buffer.back() = '\0';
  return m_buffer.data();
}

void CTextEditBoxBase::SetText(const char* text) {
  if (m_window) SendMessageA(m_window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

void CTextEditBoxBase::SelectAll() {
  if (!m_window) return;
  const char* text = m_source->GetValue();
  // The end of the selection comes from the source's text: "abc" selects 0 to 3, null selects
  // nothing.
  SendMessageA(m_window, EM_SETSEL, 0, static_cast<LPARAM>(text ? std::strlen(text) : 0));
}

void CTextEditBoxBase::SetPasswordCharacter(char character) {
  // Through unsigned char, a character above 127 is not sign-extended into a huge WPARAM. Zero
  // makes the control show the text itself.
  if (m_window) SendMessageA(m_window, EM_SETPASSWORDCHAR, static_cast<unsigned char>(character), 0);
}

void CTextEditBoxBase::SetEditable(bool editable) {
  if (m_window) SendMessageA(m_window, EM_SETREADONLY, editable ? FALSE : TRUE, 0);
}

void CTextEditBoxBase::SetUpperCase(bool upper) {
  if (m_window) SetStyleBits(m_window, ES_UPPERCASE, upper);
}

void CTextEditBoxBase::SetLowerCase(bool lower) {
  if (m_window) SetStyleBits(m_window, ES_LOWERCASE, lower);
}

void CTextEditBoxBase::Invalidate() {
  CWidget::Invalidate();
  // Setting the text can raise EN_UPDATE, whose live write-back may notify the source's listeners
  // and lead back here; the flag ends that round. Equal texts are left alone, since setting the
  // text again would move the caret while the user types.
  if (m_updating || !m_window) return;
  m_updating = true;
  const char* shown = ReadText();
  const char* text = m_source->GetValue();
  if (std::strcmp(shown, text ? text : "") != 0) SetText(text);
  m_updating = false;
}

void CTextEditBoxBase::WriteText() {
  // A copy: the source's listeners read the control into the same buffer.
  const std::string text = ReadText();
  m_source->SetValue(text.c_str());
}

void CTextEditBoxBase::BeginGesture() {
  // The flag pairs each Capture with one Release: EndGesture does nothing when no gesture is open,
  // so it can be called from several places.
  m_gestureOpen = true;
  m_source->Capture();
}

void CTextEditBoxBase::EndGesture() {
  if (!m_gestureOpen) return;
  m_gestureOpen = false;
  m_source->Release();
}

void CTextEditBoxBase::DeleteBrush() {
  if (m_brush) DeleteObject(m_brush);
  m_brush = nullptr;
}

// Answers with the brush for the control's background, after setting the text colours in the
// device context. The brush stays this object's, so the control must not be left with a deleted
// one while it paints. A request from another window gets 0.
void CTextEditBoxBase::AnswerColourRequest(INativeEvent& event) {
  if (reinterpret_cast<HWND>(event.GetLParam()) != m_window || !m_window) {
    event.SetResult(0);
    return;
  }
  if (HDC dc = reinterpret_cast<HDC>(event.GetWParam())) {
    ::SetTextColor(dc, ToColorRef(m_textColor));
    SetBkColor(dc, ToColorRef(m_textBackgroundColor));
  }
  if (!m_brush) m_brush = CreateSolidBrush(ToColorRef(m_brushColor));
  event.SetResult(reinterpret_cast<LRESULT>(m_brush));
}

void CTextEditBoxBase::HandleNativeEvent(INativeEvent& event) {
  switch (event.GetMessage()) {
    case WM_SETFOCUS:
      if (!m_focused) {
        m_focused = true;
        BeginGesture();
      }
      CWidget::HandleNativeEvent(event);
      event.SetResult(0);
      return;
    case WM_KILLFOCUS:
      // Once per focus: a listener of the loss that destroys the window
      // makes the system send the loss again.
      if (m_focused) {
        m_focused = false;
        // Written before the gesture ends, so the final text still belongs to it.
        WriteText();
        EndGesture();
      }
      CWidget::HandleNativeEvent(event);
      return;
    case WM_PAINT:
      CWidget::HandleNativeEvent(event);
      // Painting is done with the brush by now; it is made again at the next colour request.
      DeleteBrush();
      return;
    case WM_CHAR:
      if (event.GetWParam() == VK_RETURN) {
        WriteText();
        // Not again once its owner ended it.
        if (m_returnEndsGesture && m_gestureOpen) {
          // Closing and reopening splits the edits at Return: what is typed next belongs to a new
          // gesture although the focus stays.
          EndGesture();
          BeginGesture();
        }
        // A listener may destroy the window: nothing of it is touched after.
        m_commit.Notify();
        // Return and Tab are not passed on, because a single-line edit control answers them with a
        // beep.
        event.SetResult(0);
        return;
      }
      if (event.GetWParam() == VK_TAB) {
        event.SetResult(0);
        return;
      }
      break;
    case kReflectedMessageBase + WM_COMMAND:
      // The write-back that a WM_SETTEXT of the source's own text raises is
      // left out: a source that notifies unchanged texts would otherwise
      // report a second change.
      if (HIWORD(event.GetWParam()) == EN_UPDATE && m_liveUpdate) {
        const std::string shown = ReadText();
        const char* text = m_source->GetValue();
        if (shown != (text ? text : "")) m_source->SetValue(shown.c_str());
      }
      break;
    // An edit control that is read-only or disabled asks with WM_CTLCOLORSTATIC, so both messages
    // get the same colours.
    case kReflectedMessageBase + WM_CTLCOLOREDIT:
    case kReflectedMessageBase + WM_CTLCOLORSTATIC:
      AnswerColourRequest(event);
      return;
    default:
      break;
  }
  CWidget::HandleNativeEvent(event);
}

}  // namespace Widgets
}  // namespace GUI
}  // namespace Pollux
