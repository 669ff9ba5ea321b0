/*
 * Runs a system tooltip control for one served widget. Creation makes the control window,
 * registers the host window as its tool and then subscribes to the widget's input, so a failed
 * creation subscribes to nothing. From then on served input arrives in OnServedInput, which relays
 * moves and switches the control off and on, while changes of the text value go to the tool.
 * LetGoOfServedWidget undoes the subscription and is reached from the widget's deletion, the
 * control's destruction, a new Serve and the destructor.
 */
#include "gui/tooltips/Tooltip.h"

#include "core/system/ActivationContext.h"
#include "graphics/text/DefaultFont.h"
#include "gui/interfaces/LightWidget.h"

#include <commctrl.h>

namespace Pollux {
namespace GUI {
namespace Widgets {

namespace {

// TTS_ALWAYSTIP | TTS_NOPREFIX, and the balloon style with it.
constexpr DWORD kPlainStyle = TTS_ALWAYSTIP | TTS_NOPREFIX;
constexpr DWORD kBalloonStyle = kPlainStyle | TTS_BALLOON;
// Wide enough never to cut a line, narrow enough to make the control wrap
// lines at all.
constexpr LPARAM kMaxTipWidth = 4096;
// The delay field of TTM_SETDELAYTIME is a signed 16-bit number, -1 asking
// for the default.
constexpr int kLongestDelay = 32767;

// Red goes into the lowest byte: red 255, green 128, blue 0 gives 0x000080FF.
COLORREF ToColorRef(const Graphics::CRGBColor& color) { return RGB(color.red, color.green, color.blue); }

// The control finds a tool by hwnd and uId together, so adding the tool and updating its text must
// both build their record here. TTF_IDISHWND says that uId is a window handle, which makes the
// whole window the tool. A null text becomes an empty one.
TTTOOLINFOA ToolRecord(HWND toolWindow, const char* text) {
  TTTOOLINFOA info{};
  info.cbSize = sizeof(info);
  info.uFlags = TTF_IDISHWND | TTF_TRANSPARENT;
  info.hwnd = toolWindow;
  info.uId = reinterpret_cast<UINT_PTR>(toolWindow);
  info.hinst = nullptr;
  info.lpszText = const_cast<char*>(text ? text : "");
  return info;
}

}  // namespace

CTooltipBase::CTooltipBase(const Core::TIConstValue<const char*>& text, int balloon)
    : m_relayListener(this, &CTooltipBase::OnServedInput),
      m_mouseOverListener(this, &CTooltipBase::OnServedMouseOverChanged),
      m_deletedListener(this, &CTooltipBase::LetGoOfServedWidget),
      m_text(&text),
      m_balloon(balloon),
      m_textListener(this, &CTooltipBase::OnTextChanged),
      m_eventsTarget(*this, *CWidget::GetEventsTarget()) {
  m_font.Set(Graphics::GetDefaultFont(), nullptr, false);
  // Listening starts before there is a control. A change in that time is not lost, because
  // CreateControl reads the current value.
  m_text->GetValueChangedEvent().AppendListener(m_textListener);
}

CTooltipBase::~CTooltipBase() {
  // Both removals must come before the command members are destroyed, or the widget and the text
  // value would keep pointers to them.
  LetGoOfServedWidget();
  m_text->GetValueChangedEvent().RemoveListener(m_textListener);
}

bool CTooltipBase::Create(IWidget* tool) {
  // A null tool returns before CreateControl and so leaves an existing tooltip as it is.
  if (!tool || !CreateControl(*tool)) return false;
  Serve(*tool, nullptr);
  return true;
}

bool CTooltipBase::CreateInLightWidget(ILightWidget& lightWidget) {
  // Goes before the host is looked up, so a light widget without a host still costs the tooltip
  // its old control.
  Destroy();
  IWidget* host = lightWidget.GetHostWidget();
  if (!host || !CreateControl(*host)) return false;
  Serve(lightWidget, &lightWidget);
  return true;
}

bool CTooltipBase::CreateControl(IWidget& tool) {
  // The control shows and hides its tip window itself: it is made hidden.
  Destroy();
  SetVisible(false);
  // The window class must be registered before the control is created by its name.
  System::CallInActivationContext([] { InitCommonControls(); });
  // Only 1 selects the balloon; any other value gives the plain style.
  CWidget::CreateControl(0, TOOLTIPS_CLASSA, nullptr, m_balloon == 1 ? kBalloonStyle : kPlainStyle,
                         tool.GetHandle());
  if (!m_window) return false;
  // At creation only a font chosen with SetFont is sent.
  if (m_fontSet) SendMessageA(m_window, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetHeld()->GetHandle()), 0);
  m_toolWindow = tool.GetHandle();
  // The placeholder stands only until UpdateTipText below replaces it with the current value. That
  // call needs m_window and m_toolWindow, so both are set by then.
  TTTOOLINFOA info = ToolRecord(m_toolWindow, "No text");
  SendMessageA(m_window, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
  UpdateTipText(m_text->GetValue());
  SendMessageA(m_window, TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
  return true;
}

void CTooltipBase::Serve(IWidgetBase& widget, ILightWidget* lightWidget) {
  // The listener commands serve one widget at a time, so the previous one is released first.
  LetGoOfServedWidget();
  m_served = &widget;
  m_servedLight = lightWidget;
  widget.GetEventProvider().AppendListener(m_relayListener);
  if (lightWidget) lightWidget->GetMouseOverChangedEvent().AppendListener(m_mouseOverListener);
  // A widget without this interface leaves m_servedDeleted null; it is then let go of only by the
  // other callers of LetGoOfServedWidget.
  if (auto* source = dynamic_cast<IDeletedEventSource*>(&widget)) {
    m_servedDeleted = &source->GetDeletedEvent();
    m_servedDeleted->AppendListener(m_deletedListener);
  }
  widget.SetMouseSensitive(true);
}

void CTooltipBase::LetGoOfServedWidget() {
  // Several paths may come here for the same widget, for example its deletion and later the
  // destructor; the second finds null and does nothing.
  if (!m_served) return;
  // Also while the widget is being destroyed: its events are still there.
  m_served->GetEventProvider().RemoveListener(m_relayListener);
  if (m_servedLight) m_servedLight->GetMouseOverChangedEvent().RemoveListener(m_mouseOverListener);
  if (m_servedDeleted) m_servedDeleted->RemoveListener(m_deletedListener);
  m_servedDeleted = nullptr;
  m_servedLight = nullptr;
  m_served = nullptr;
}

void CTooltipBase::UpdateTipText(const char* text) {
  if (!m_window) return;
  TTTOOLINFOA info = ToolRecord(m_toolWindow, text);
  SendMessageA(m_window, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
}

void CTooltipBase::OnTextChanged() { UpdateTipText(m_text->GetValue()); }

void CTooltipBase::Activate(bool active) {
  if (m_window) SendMessageA(m_window, TTM_ACTIVATE, active ? TRUE : FALSE, 0);
}

// The tool is registered without TTF_SUBCLASS, so the control learns of mouse moves only from
// these messages. The message names the tool window, also when a light widget is served, since
// that is the window the control knows.
void CTooltipBase::RelayMove() {
  if (!m_window) return;
  MSG relayed{};
  relayed.hwnd = m_toolWindow;
  relayed.message = WM_MOUSEMOVE;
  relayed.time = static_cast<DWORD>(GetTickCount());
  GetCursorPos(&relayed.pt);
  SendMessageA(m_window, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

void CTooltipBase::OnServedInput(const IEvent& event) {
  switch (event.GetNativeEvent().GetMessage()) {
    case WM_MOUSEMOVE:
      RelayMove();
      return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (m_showOnClick) {
        Activate(true);
        RelayMove();
        // The relayed move alone would wait for the initial delay again.
        if (m_window) SendMessageA(m_window, TTM_POPUP, 0, 0);
      } else {
        // Hidden while the button is down.
        Activate(false);
      }
      return;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      Activate(true);
      return;
    case WM_MOUSELEAVE:
      // Hides the tip and arms the control again.
      Activate(false);
      Activate(true);
      return;
    default:
      return;
  }
}

void CTooltipBase::OnServedMouseOverChanged() {
  // Moving onto another light widget of the same host is no leave of the
  // host's window.
  if (m_servedLight && !m_servedLight->IsMouseOver()) {
    Activate(false);
    Activate(true);
  }
}

void CTooltipBase::SetFont(const Graphics::IFont& font) {
  // Without a window the font is just held, and m_fontSet makes CreateControl send it later.
  m_font.Set(font, m_window, false);
  m_fontSet = true;
}

Graphics::IFont* CTooltipBase::GetFont() { return m_font.Get(m_window); }

void CTooltipBase::SetBackgroundColor(const Graphics::CRGBColor& color) {
  if (m_window) SendMessageA(m_window, TTM_SETTIPBKCOLOR, ToColorRef(color), 0);
}

void CTooltipBase::SetTextColor(const Graphics::CRGBColor& color) {
  if (m_window) SendMessageA(m_window, TTM_SETTIPTEXTCOLOR, ToColorRef(color), 0);
}

void CTooltipBase::SendDelay(WPARAM which, int milliseconds) {
  if (!m_window) return;
  // The field is read as a signed 16-bit number, so 40000 passed on unlimited would arrive as
  // -25536. Here 40000 becomes 32767, -5 becomes -1 and 500 stays 500.
  const int limited = milliseconds < 0 ? -1 : milliseconds > kLongestDelay ? kLongestDelay : milliseconds;
  SendMessageA(m_window, TTM_SETDELAYTIME, which, MAKELPARAM(static_cast<WORD>(limited), 0));
}

// The control keeps these two delays apart, so both are sent; the showing time is left alone.
void CTooltipBase::SetDelay(int milliseconds) {
  SendDelay(TTDT_INITIAL, milliseconds);
  SendDelay(TTDT_RESHOW, milliseconds);
}

// The same limit applies, so 60000 ms shows the tip for 32767 ms, about 33 seconds.
void CTooltipBase::SetShowTime(int milliseconds) { SendDelay(TTDT_AUTOPOP, milliseconds); }

}  // namespace Widgets
}  // namespace GUI
}  // namespace Pollux
