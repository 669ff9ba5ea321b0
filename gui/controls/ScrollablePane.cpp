/*
 * Turns scroll-bar messages, wheel notches and keys into positions of the native scroll bars and
 * shifts the pane's window by the distance moved. The bars hold the current position and no copy
 * of it is kept, so a move reads the bar, computes the wanted position in 64 bits and hands it to
 * ScrollTo, which does the shifting. Ranges take another path: the content's size event and
 * WM_SIZE both lead to SetRanges. The chosen bars and the content size are remembered without a
 * window, so that Create can apply them.
 */
#include "gui/controls/ScrollablePane.h"

#include "gui/services/SystemColors.h"

#include <algorithm>
#include <climits>

namespace Pollux {
namespace GUI {
namespace Widgets {

namespace {

constexpr int kWindowBackground = 1;  // GetSystemColor's COLOR_WINDOW

// Scroll arithmetic is done in 64 bits and brought back into int, so that
// large steps or repeat counts saturate; the bar then clamps the position.
int Saturate(long long value) {
  // A position of 3,000,000,000, for example, comes back as 2,147,483,647.
  return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value)));
}

SCROLLINFO ReadBar(HWND window, int bar, bool& read) {
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  // The flag tells a failed call, which leaves no usable values, from a bar that really stands at
  // 0.
  read = GetScrollInfo(window, bar, &info) != FALSE;
  return info;
}

}  // namespace

// The base class's targets are fetched with qualified calls: a plain GetMouseTarget() would return
// the pane's own target here and make it its own default. The same holds for the keyboard target.
CScrollablePane::CScrollablePane()
    : m_background(Graphics::CRGBColor(0, 0, 0), true),
      m_contentSizeCommand(this, &CScrollablePane::UpdateScrollRange),
      m_paneMouseTarget(*this, CWidget::GetMouseTarget()),
      m_paneKeyboardTarget(*this, CWidget::GetKeyboardTarget()) {
  m_background.SetColor(GetSystemColor(kWindowBackground));
}

// Takes the size listener off the content while the command is still alive. A content that is not
// owned outlives the pane and would otherwise keep a listener of a destroyed object.
CScrollablePane::~CScrollablePane() { SetContentWidget(nullptr, false); }

bool CScrollablePane::Create(IWidget* parent) {
  const bool created = CWidget::Create(parent ? parent->GetHandle() : nullptr, true, false, 0);
  if (m_window && m_bars) {
    // Before the window existed, SetBar could only note the choice in m_bars; here it becomes
    // window style.
    SetWindowLongA(m_window, GWL_STYLE, GetWindowLongA(m_window, GWL_STYLE) | static_cast<LONG>(m_bars));
    SetRanges(GetClientSize());
  }
  return created;
}

void CScrollablePane::HandleNativeEvent(INativeEvent& event) {
  switch (event.GetMessage()) {
    case WM_SIZE: {
      CWidget::HandleNativeEvent(event);
      const LPARAM size = event.GetLParam();
      // The message carries the new client size, width in the low word and height in the high
      // word.
      SetRanges(Core::C2DSize(LOWORD(size), HIWORD(size)));
      event.SetResult(0);
      return;
    }
    case WM_HSCROLL:
      OnScrollRequest(SB_HORZ, LOWORD(event.GetWParam()));
      event.SetResult(0);
      return;
    case WM_VSCROLL:
      OnScrollRequest(SB_VERT, LOWORD(event.GetWParam()));
      event.SetResult(0);
      return;
    default:
      CWidget::HandleNativeEvent(event);
  }
}

void CScrollablePane::SetHScrollBar(bool bar) { SetBar(WS_HSCROLL, bar); }

void CScrollablePane::SetVScrollBar(bool bar) { SetBar(WS_VSCROLL, bar); }

bool CScrollablePane::HasHScrollBar() const { return HasBar(WS_HSCROLL); }

bool CScrollablePane::HasVScrollBar() const { return HasBar(WS_VSCROLL); }

void CScrollablePane::SetContentWidget(IWidget* content, bool owned) {
  // The listener comes off before Set, because Set destroys an owned previous content.
  if (IWidget* previous = m_content.Get()) previous->GetSizeChangedEvent().RemoveListener(m_contentSizeCommand);
  m_content.Set(content, owned);
  if (content) {
    content->GetSizeChangedEvent().AddListener(m_contentSizeCommand);
    content->SetParent(this);
    content->SetPosition(Core::C2DPoint(0, 0));
  }
  UpdateScrollRange();
}

void CScrollablePane::UpdateScrollRange() {
  const Core::C2DSize size = m_content.Get() ? m_content->GetSize() : Core::C2DSize(0, 0);
  if (size == m_contentSize) return;
  // Stored even without a window, so that a later SetRanges finds the size.
  m_contentSize = size;
  if (m_window) SetRanges(GetClientSize());
}

void CScrollablePane::ScrollHorizontally(int lines) {
  // Widened before the multiplication: 100,000 lines of 50,000 pixels make 5,000,000,000, more
  // than an int holds.
  if (lines != 0) ScrollBy(SB_HORZ, static_cast<long long>(lines) * m_hLineStep);
}

void CScrollablePane::ScrollVertically(int lines) {
  if (lines != 0) ScrollBy(SB_VERT, static_cast<long long>(lines) * m_vLineStep);
}

void CScrollablePane::ScrollVerticallyByPage(bool down) {
  if (!m_window) return;
  bool read = false;
  const SCROLLINFO info = ReadBar(m_window, SB_VERT, read);
  if (!read) return;
  // nPage is unsigned; as a signed 64-bit value it can be negated for a page up.
  const long long page = info.nPage;
  ScrollTo(SB_VERT, static_cast<long long>(info.nPos) + (down ? page : -page));
}

void CScrollablePane::SetRanges(const Core::C2DSize& clientSize) {
  if (!m_window) return;
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  // The position is left out of the mask, so the system keeps it as far as the new range allows.
  info.fMask = SIF_RANGE | SIF_PAGE;
  info.nMin = 0;
  info.nMax = m_contentSize.height;
  info.nPage = static_cast<UINT>(std::max(clientSize.height, 0));
  SetScrollInfo(m_window, SB_VERT, &info, TRUE);
  info.nMax = m_contentSize.width;
  info.nPage = static_cast<UINT>(std::max(clientSize.width, 0));
  SetScrollInfo(m_window, SB_HORZ, &info, TRUE);
}

void CScrollablePane::SetBar(DWORD style, bool set) {
  m_bars = set ? (m_bars | style) : (m_bars & ~style);
  if (!m_window) return;
  const LONG before = GetWindowLongA(m_window, GWL_STYLE);
  const LONG after = set ? (before | static_cast<LONG>(style)) : (before & ~static_cast<LONG>(style));
  if (after == before) return;
  SetWindowLongA(m_window, GWL_STYLE, after);
  SetRanges(GetClientSize());  // the bar took or gave back part of the client area
}

bool CScrollablePane::HasBar(DWORD style) const {
  if (!m_window) return (m_bars & style) != 0;
  return (static_cast<DWORD>(GetWindowLongA(m_window, GWL_STYLE)) & style) != 0;
}

// The position is read back after setting, because the system limits it to nMax - (nPage - 1).
// With a range of 0 to 500, a page of 200 and the bar at 250, a request for 400 ends at 301; moved
// is then 250 - 301 = -51 and the content goes up 51 pixels. A request that leaves the position
// unchanged scrolls nothing.
void CScrollablePane::ScrollTo(int bar, long long position) {
  if (!m_window) return;
  bool read = false;
  const SCROLLINFO before = ReadBar(m_window, bar, read);
  if (!read) return;
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_POS;
  info.nPos = Saturate(position);
  SetScrollInfo(m_window, bar, &info, TRUE);
  if (!GetScrollInfo(m_window, bar, &info) || info.nPos == before.nPos) return;
  const int moved = Saturate(static_cast<long long>(before.nPos) - info.nPos);
  // Without a rectangle the whole client area scrolls and the child windows move along, the
  // content's among them.
  ScrollWindow(m_window, bar == SB_HORZ ? moved : 0, bar == SB_VERT ? moved : 0, nullptr, nullptr);
  // Paints the uncovered strip at once, so the picture keeps up with a dragged thumb.
  UpdateWindow(m_window);
}

void CScrollablePane::ScrollBy(int bar, long long pixels) {
  if (!m_window) return;
  bool read = false;
  const SCROLLINFO info = ReadBar(m_window, bar, read);
  if (read) ScrollTo(bar, static_cast<long long>(info.nPos) + pixels);
}

void CScrollablePane::OnScrollRequest(int bar, int request) {
  bool read = false;
  const SCROLLINFO info = ReadBar(m_window, bar, read);
  if (!read) return;
  const long long step = bar == SB_HORZ ? m_hLineStep : m_vLineStep;
  const long long page = info.nPage;
  long long position = info.nPos;
  // The left and right requests have the same values as the up and down ones, so these cases serve
  // both bars.
  switch (request) {
    case SB_LINEUP:
      position -= step;
      break;
    case SB_LINEDOWN:
      position += step;
      break;
    case SB_PAGEUP:
      position -= page;
      break;
    case SB_PAGEDOWN:
      position += page;
      break;
    case SB_THUMBTRACK:
      // nTrackPos has 32 bits, while the message itself carries only 16 bits of the thumb's
      // position.
      position = info.nTrackPos;
      break;
    case SB_TOP:
      if (bar == SB_VERT) position = info.nMin;
      break;
    case SB_BOTTOM:
      // The limit described at ScrollTo turns nMax into the last page's position.
      if (bar == SB_VERT) position = info.nMax;
      break;
    default:
      break;  // SB_THUMBPOSITION and SB_ENDSCROLL come after the live drag
  }
  ScrollTo(bar, position);
}

bool CScrollablePane::CPaneMouseTarget::OnMouseWheel(const IMouseWheelEvent& event) {
  if (!m_pane.HasVScrollBar()) return CMouseTarget::OnMouseWheel(event);
  // Wheel steps count up away from the user and lines count down the content, hence the sign: 2
  // steps with a line step of 20 move the position by -40.
  m_pane.ScrollVertically(-event.GetWheelSteps());
  return true;
}

void CScrollablePane::CPaneKeyboardTarget::OnKeyDown(const IKeyEvent& event) {
  const int repeat = event.GetRepeatCount();
  switch (event.GetKeyCode()) {
    case kKeyUp:
      m_pane.ScrollVertically(-repeat);
      break;
    case kKeyDown:
      m_pane.ScrollVertically(repeat);
      break;
    case kKeyLeft:
      m_pane.ScrollHorizontally(-repeat);
      break;
    case kKeyRight:
      m_pane.ScrollHorizontally(repeat);
      break;
    case kKeyPageUp:
      m_pane.ScrollVerticallyByPage(false);
      break;
    case kKeyPageDown:
      m_pane.ScrollVerticallyByPage(true);
      break;
    default:
      CKeyboardTarget::OnKeyDown(event);
  }
}

// A key is claimed according to the bar of its own axis: with only a vertical bar, Left and Right
// are answered with false.
bool CScrollablePane::CPaneKeyboardTarget::WantsKey(const IKeyEvent& event) {
  switch (event.GetKeyCode()) {
    case kKeyLeft:
    case kKeyRight:
      return m_pane.HasHScrollBar();
    case kKeyUp:
    case kKeyDown:
    case kKeyPageUp:
    case kKeyPageDown:
      return m_pane.HasVScrollBar();
    default:
      return CKeyboardTarget::WantsKey(event);
  }
}

}  // namespace Widgets
}  // namespace GUI
}  // namespace Pollux
