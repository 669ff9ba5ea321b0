// Injected pointer input: hit testing, the messages of moves, presses,
// double clicks and the wheel, and hover and leave tracking.
#include "platform/win32/user/PointerInput.h"

#include "platform/win32/user/UserState.h"
#include "platform/win32/user/WindowFrame.h"

#include "testdriver/Clock.h"
#include "testdriver/Input.h"
#include "testdriver/User.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace Win32StandIn {
namespace {

using Win32TestDriver::MouseButton;

// The limit is inclusive: a second press 500 ms after the first still pairs with it, one at 501 ms
// does not.
constexpr uint64_t kDoubleClickTime = 500;  // ms
constexpr LONG kDoubleClickSpan = 4;        // px, either way
constexpr DWORD kDefaultHoverTime = 400;    // ms
constexpr LONG kHoverSpan = 4;              // px, either way

// A null window means that nothing takes the input. The code is the window's answer to
// WM_NCHITTEST, or HTCLIENT outright for a capture window.
struct Hit {
  HWND window = nullptr;
  LRESULT code = HTNOWHERE;
};

// One request of TrackMouseEvent, at most one entry for each window. The flags hold what is still
// owed (TME_HOVER, TME_LEAVE), and an entry whose flags reach zero is erased.
struct Tracking {
  HWND window = nullptr;
  DWORD flags = 0;
  DWORD hoverTime = kDefaultHoverTime;
  POINT anchor{0, 0};  // where the pointer came to rest, on the screen
  uint64_t since = 0;  // when, on the stand-in's clock
};

struct LastPress {
  bool valid = false;
  MouseButton button = MouseButton::Left;
  HWND window = nullptr;
  uint64_t time = 0;
  POINT point{0, 0};
};

// The mutex guards every other member. Messages are posted and windows looked up only after it is
// released, since those take the user lock.
struct PointerState {
  std::mutex mutex;
  POINT position{0, 0};
  unsigned buttons = 0;  // MK_ bits
  Hit over;              // what the last pointer input hit
  LastPress lastPress;
  std::vector<Tracking> tracking;
  int clockListener = -1;
};

PointerState& ThePointer() {
  // Allocated once and never deleted, so no destructor at exit can take the state away from a
  // thread still using it.
  static PointerState* state = new PointerState;
  return *state;
}

// What hit testing needs of a window, read under the lock.
struct Candidate {
  bool usable = false;  // exists, visible and enabled
  RECT outer{};         // on the screen
  RECT client{};        // on the screen
  std::vector<HWND> children;  // those under the point, topmost first
};

bool Contains(const RECT& rect, POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// Copies what the hit test needs, so that no lock is held while windows answer WM_NCHITTEST. A
// window that is gone, hidden or being destroyed yields empty rectangles, which contain no point.
// A disabled one yields real rectangles with usable false, which lets HitTest tell it from an
// absent one.
Candidate ReadCandidate(HWND handle, POINT point) {
  Candidate candidate;
  UserLock lock(User().mutex);
  Window* window = FindWindowLocked(handle);
  if (!window || window->destroying || !(window->style & WS_VISIBLE)) return candidate;
  const POINT outer = WindowOriginOnScreenLocked(*window);
  candidate.outer = RECT{outer.x, outer.y, ClampToLong(int64_t{outer.x} + window->rect.right - window->rect.left),
                         ClampToLong(int64_t{outer.y} + window->rect.bottom - window->rect.top)};
  const POINT client = ClientOriginOnScreenLocked(*window);
  const RECT area = ClientAreaLocked(*window);
  candidate.client = RECT{client.x, client.y, ClampToLong(int64_t{client.x} + area.right - area.left),
                          ClampToLong(int64_t{client.y} + area.bottom - area.top)};
  const LONG x = ClampToLong(int64_t{point.x} - client.x);
  const LONG y = ClampToLong(int64_t{point.y} - client.y);
  // A rectangle of one pixel in client coordinates, to ask the cursor for the children it meets.
  // With the client origin at (100, 50), the screen point (110, 60) gives {10, 10, 11, 11}.
  const RECT under{x, y, ClampToLong(int64_t{x} + 1), ClampToLong(int64_t{y} + 1)};
  for (SiblingCursor children(window->children, under); const Window* child = children.Next();)
    candidate.children.push_back(child->handle);
  candidate.usable = !(window->style & WS_DISABLED);
  return candidate;
}

bool IsVisibleAndContains(HWND handle, POINT point, Candidate& candidate) {
  candidate = ReadCandidate(handle, point);
  // The lock was given up after the candidate was read, so the window is looked up again: it may
  // have been destroyed or hidden in between.
  UserLock lock(User().mutex);
  Window* window = FindWindowLocked(handle);
  return window && (window->style & WS_VISIBLE) && Contains(candidate.outer, point);
}

// The deepest window at or below handle (visible, enabled, containing the
// point) that does not answer HTTRANSPARENT; none when all of them do.
Hit HitInside(HWND handle, const Candidate& candidate, POINT point) {
  // Children are tried only when the point is in the client area; a point on the frame goes
  // straight to the window's own WM_NCHITTEST.
  if (Contains(candidate.client, point)) {
    for (HWND child : candidate.children) {
      Candidate inner;
      // A disabled child is passed over, so a sibling beneath it or the parent can take the input.
      // A disabled top-level window, by contrast, ends the search in HitTest.
      if (!IsVisibleAndContains(child, point, inner) || !inner.usable) continue;
      const Hit hit = HitInside(child, inner, point);
      if (hit.window) return hit;
    }
  }
  // Sent without any lock held: SendMessageA takes the user lock itself, and the window's
  // procedure may call back into this code.
  const LRESULT code = SendMessageA(handle, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
  // The empty hit makes the caller go on: to the next child, then to the parent itself, or to the
  // next top-level window.
  if (code == HTTRANSPARENT) return Hit{};
  return Hit{handle, code};
}

Hit HitTest(POINT point) {
  std::vector<HWND> topLevel;
  {
    UserLock lock(User().mutex);
    topLevel = User().topLevel.Handles();
  }
  for (HWND handle : topLevel) {
    Candidate candidate;
    if (!IsVisibleAndContains(handle, point, candidate)) continue;
    if (!candidate.usable) return Hit{};  // a disabled top-level window takes no input
    const Hit hit = HitInside(handle, candidate, point);
    if (hit.window) return hit;
  }
  return Hit{};
}

HWND CaptureWindow() {
  UserLock lock(User().mutex);
  // A capture handle that no longer names a window counts as no capture, so input falls back to
  // hit testing.
  return FindWindowLocked(User().capture) ? User().capture : nullptr;
}

POINT ToClient(HWND window, POINT screen) {
  ScreenToClient(window, &screen);
  return screen;
}

unsigned KeyBits() {
  unsigned bits = 0;
  if (GetKeyState(VK_SHIFT) & 0x8000) bits |= MK_SHIFT;
  if (GetKeyState(VK_CONTROL) & 0x8000) bits |= MK_CONTROL;
  return bits;
}

// What belongs to each button: its MK_ bit, its virtual key, and its first
// client and non-client messages (down, up and double click follow).
struct ButtonCodes {
  unsigned bit;
  int virtualKey;
  UINT client;
  UINT nonClient;
};

// The base messages rely on the system's numbering, where up is down + 1 and double click is down
// + 2: WM_LBUTTONDOWN is 0x0201, WM_LBUTTONUP 0x0202, WM_LBUTTONDBLCLK 0x0203.
ButtonCodes CodesOf(MouseButton button) {
  switch (button) {
    case MouseButton::Left:
      return ButtonCodes{MK_LBUTTON, VK_LBUTTON, WM_LBUTTONDOWN, WM_NCLBUTTONDOWN};
    case MouseButton::Right:
      return ButtonCodes{MK_RBUTTON, VK_RBUTTON, WM_RBUTTONDOWN, WM_NCRBUTTONDOWN};
    default:
      return ButtonCodes{MK_MBUTTON, VK_MBUTTON, WM_MBUTTONDOWN, WM_NCMBUTTONDOWN};
  }
}

bool HasDoubleClicks(HWND handle) {
  UserLock lock(User().mutex);
  Window* window = FindWindowLocked(handle);
  return window && (window->windowClass->data.style & CS_DBLCLKS);
}

// Each axis is compared by itself, limits included: with a span of 4, (10, 10) and (14, 6) are
// near, (10, 10) and (15, 10) are not.
bool Near(POINT a, POINT b, LONG span) { return std::labs(long{a.x} - b.x) <= span && std::labs(long{a.y} - b.y) <= span; }

// Each coordinate keeps its low 16 bits only, so -5 travels as 0xFFFB and the receiver must read
// it back as a signed short.
LPARAM PointParam(POINT point) { return MAKELPARAM(point.x, point.y); }

// Posts WM_MOUSEHOVER for every tracking whose pointer has rested long enough.
void CheckHover() {
  PointerState& state = ThePointer();
  std::vector<std::pair<HWND, POINT>> due;
  unsigned buttons = 0;
  {
    std::lock_guard<std::mutex> guard(state.mutex);
    const uint64_t now = Win32TestDriver::NowMilliseconds();
    for (Tracking& tracking : state.tracking) {
      // A wait of 400 ms that began at 1000 is due from 1400 on, not at 1399.
      if (!(tracking.flags & TME_HOVER) || now - tracking.since < tracking.hoverTime) continue;
      due.emplace_back(tracking.window, state.position);
      // A hover is reported once for each request. The entry survives if it still waits for a
      // leave.
      tracking.flags &= ~static_cast<DWORD>(TME_HOVER);
    }
    state.tracking.erase(std::remove_if(state.tracking.begin(), state.tracking.end(),
                                        [](const Tracking& tracking) { return tracking.flags == 0; }),
                         state.tracking.end());
    buttons = state.buttons;
  }
  // Posted from the copied list once the mutex is free, because PostMessageA and ToClient go to
  // the window state.
  for (const auto& item : due) {
    PostMessageA(item.first, WM_MOUSEHOVER, buttons | KeyBits(), PointParam(ToClient(item.first, item.second)));
  }
}

// The pointer now stands at position over hit: ends the leave tracking of
// windows it is no longer over and restarts the hover wait when it moved
// too far.
void UpdateTracking(POINT position, const Hit& hit) {
  PointerState& state = ThePointer();
  std::vector<HWND> left;
  {
    std::lock_guard<std::mutex> guard(state.mutex);
    state.position = position;
    state.over = hit;
    const uint64_t now = Win32TestDriver::NowMilliseconds();
    for (Tracking& tracking : state.tracking) {
      // Moving onto the window's own frame counts as leaving, since only HTCLIENT is inside.
      // Clearing all the flags drops a pending hover together with the leave.
      if ((tracking.flags & TME_LEAVE) && (tracking.window != hit.window || hit.code != HTCLIENT)) {
        left.push_back(tracking.window);
        tracking.flags = 0;
        continue;
      }
      // Distance is measured from the anchor, not from the last position, so slow drift adds up:
      // from an anchor at x = 100, moves to 103 and 104 keep the wait running, and 105 restarts it
      // there.
      if (!Near(tracking.anchor, position, kHoverSpan)) {
        tracking.anchor = position;
        tracking.since = now;
      }
    }
    state.tracking.erase(std::remove_if(state.tracking.begin(), state.tracking.end(),
                                        [](const Tracking& tracking) { return tracking.flags == 0; }),
                         state.tracking.end());
  }
  Win32TestDriver::SetCursorPosition(position);
  for (HWND window : left) PostMessageA(window, WM_MOUSELEAVE, 0, 0);
  // Posts a hover whose wait has already run out and which this input did not restart.
  CheckHover();
}

// Chooses the target of pointer input at point: the capture window, else the
// window hit, and updates the tracking.
Hit Target(POINT point) {
  Hit hit;
  if (HWND capture = CaptureWindow()) {
    // The capture window gets the input as client input wherever the pointer is, without being
    // asked through WM_NCHITTEST.
    hit = Hit{capture, HTCLIENT};
  } else {
    hit = HitTest(point);
  }
  UpdateTracking(point, hit);
  return hit;
}

void PostPointerMessage(const Hit& hit, UINT clientMessage, UINT nonClientMessage, POINT screen, unsigned buttons) {
  // Client messages carry key and button bits with client coordinates; non-client ones carry the
  // hit code with screen coordinates. AnnounceMouseMessage later reads that hit code back from
  // wParam.
  if (hit.code == HTCLIENT) {
    PostMessageA(hit.window, clientMessage, buttons | KeyBits(), PointParam(ToClient(hit.window, screen)));
  } else {
    PostMessageA(hit.window, nonClientMessage, static_cast<WPARAM>(hit.code), PointParam(screen));
  }
}

void ActivateRootOf(HWND window) {
  HWND root = nullptr;
  {
    UserLock lock(User().mutex);
    Window* top = RootLocked(FindWindowLocked(window));
    if (!top) return;
    root = top->handle;
  }
  LRESULT ignored = 0;
  // Activation runs on the thread that owns the root, with the user lock released. When
  // RunOnOwningThread returns false, it is done here directly.
  if (!RunOnOwningThread(root, [root] { Activate(root, true); return LRESULT{0}; }, &ignored)) Activate(root, true);
}

void Button(MouseButton button, POINT screen, bool down) {
  PointerState& state = ThePointer();
  const ButtonCodes codes = CodesOf(button);
  const unsigned bit = codes.bit;
  // Comes before the button bits change, so a hover posted from here still reports the buttons
  // held before this press or release.
  const Hit hit = Target(screen);
  unsigned buttons = 0;
  bool doubleClick = false;
  {
    std::lock_guard<std::mutex> guard(state.mutex);
    if (down) {
      state.buttons |= bit;
    } else {
      state.buttons &= ~bit;
    }
    // Read after the change: a left press carries MK_LBUTTON, its release does not.
    buttons = state.buttons;
    if (down && hit.window) {
      const uint64_t now = Win32TestDriver::NowMilliseconds();
      const LastPress& last = state.lastPress;
      doubleClick = hit.code == HTCLIENT && last.valid && last.button == button && last.window == hit.window &&
                    now - last.time <= kDoubleClickTime && Near(last.point, screen, kDoubleClickSpan);
      // A double click clears the record, so a third press starts a new pair: presses at 0, 100
      // and 200 ms give down, double click, down. A press that hits no window leaves the record
      // alone.
      state.lastPress = doubleClick ? LastPress{} : LastPress{true, button, hit.window, now, screen};
    }
  }
  // Done before the return below, so the key state follows the button even when no window is hit.
  Win32TestDriver::SetKeyDown(codes.virtualKey, down);
  if (!hit.window) return;
  // Asked only now because it takes the user lock, which is kept out of the pointer mutex. Without
  // CS_DBLCLKS the second press is an ordinary down.
  if (doubleClick && !HasDoubleClicks(hit.window)) doubleClick = false;
  if (down) ActivateRootOf(hit.window);
  const UINT offset = down ? (doubleClick ? 2 : 0) : 1;
  PostPointerMessage(hit, codes.client + offset, codes.nonClient + offset, screen, buttons);
}

void OnClockAdvanced() { CheckHover(); }

}  // namespace

HWND KeyboardTarget() {
  UserLock lock(User().mutex);
  UserState& user = User();
  // Takes the queue's focus window, else its active window, skipping handles that no longer exist.
  // It is tried on the foreground window's queue, then the calling thread's, then every other.
  auto pick = [](const MessageQueue* queue) -> HWND {
    if (!queue) return nullptr;
    if (queue->focus && FindWindowLocked(queue->focus)) return queue->focus;
    if (queue->active && FindWindowLocked(queue->active)) return queue->active;
    return nullptr;
  };
  if (Window* foreground = FindWindowLocked(user.foreground)) {
    if (HWND target = pick(foreground->queue)) return target;
  }
  auto own = user.queues.find(GetCurrentThreadId());
  if (own != user.queues.end()) {
    if (HWND target = pick(own->second)) return target;
  }
  for (const auto& entry : user.queues) {
    if (HWND target = pick(entry.second)) return target;
  }
  return nullptr;
}

void AnnounceMouseMessage(const MSG& message) {
  LRESULT code = 0;
  // WM_MOUSEWHEEL lies just past WM_MBUTTONDBLCLK, so the wheel asks for no cursor.
  if (message.message >= WM_MOUSEMOVE && message.message <= WM_MBUTTONDBLCLK) {
    code = HTCLIENT;
  } else if (message.message >= WM_NCMOUSEMOVE && message.message <= WM_NCMBUTTONDBLCLK) {
    code = static_cast<LRESULT>(message.wParam);
  } else {
    return;
  }
  // The callers release the user lock first, as SendMessageA takes it. The window thus gets
  // WM_SETCURSOR before the mouse message is handed on or dispatched.
  SendMessageA(message.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(message.hwnd),
               MAKELPARAM(static_cast<WORD>(code), message.message));
}

}  // namespace Win32StandIn

using namespace Win32StandIn;

namespace Win32TestDriver {

void MovePointer(POINT screen) {
  const Hit hit = Target(screen);
  if (!hit.window) return;
  PostPointerMessage(hit, WM_MOUSEMOVE, WM_NCMOUSEMOVE, screen, HeldButtons());
}

void PressButton(MouseButton button, POINT screen) { Button(button, screen, true); }

void ReleaseButton(MouseButton button, POINT screen) { Button(button, screen, false); }

void ClickButton(MouseButton button, POINT screen) {
  // Press and release are hit-tested separately, so they can reach different windows if the press
  // changes what lies under the point.
  PressButton(button, screen);
  ReleaseButton(button, screen);
}

void TurnWheel(int delta, POINT screen) {
  // The hit test serves the tracking only and ignores capture; the wheel message itself goes to
  // the keyboard target.
  UpdateTracking(screen, HitTest(screen));
  HWND target = KeyboardTarget();
  if (!target) return;
  PostMessageA(target, WM_MOUSEWHEEL, MAKEWPARAM(HeldButtons() | KeyBits(), static_cast<short>(delta)),
               MAKELPARAM(screen.x, screen.y));
}

unsigned HeldButtons() {
  PointerState& state = ThePointer();
  std::lock_guard<std::mutex> guard(state.mutex);
  return state.buttons;
}

void ResetPointer() {
  PointerState& state = ThePointer();
  {
    // The position and the clock listener are kept, the latter so that it is not registered twice.
    // Trackings are dropped without posting WM_MOUSELEAVE.
    std::lock_guard<std::mutex> guard(state.mutex);
    state.buttons = 0;
    state.over = Hit{};
    state.lastPress = LastPress{};
    state.tracking.clear();
  }
  for (MouseButton button : {MouseButton::Left, MouseButton::Right, MouseButton::Middle}) {
    SetKeyDown(CodesOf(button).virtualKey, false);
  }
}

}  // namespace Win32TestDriver

BOOL WINAPI TrackMouseEvent(LPTRACKMOUSEEVENT track) {
  // Flags other than hover, leave and cancel, such as TME_QUERY and TME_NONCLIENT, are refused.
  if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT) ||
      (track->dwFlags & ~static_cast<DWORD>(TME_HOVER | TME_LEAVE | TME_CANCEL)) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!IsWindow(track->hwndTrack)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (GetWindowThreadProcessId(track->hwndTrack, nullptr) != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  PointerState& state = ThePointer();
  const DWORD flags = track->dwFlags & (TME_HOVER | TME_LEAVE);
  bool leaveNow = false;
  {
    std::lock_guard<std::mutex> guard(state.mutex);
    auto found = std::find_if(state.tracking.begin(), state.tracking.end(),
                              [&](const Tracking& tracking) { return tracking.window == track->hwndTrack; });
    // Cancels only the kinds named beside TME_CANCEL: with TME_HOVER, a pending leave stays.
    // Cancelling for an untracked window succeeds too.
    if (track->dwFlags & TME_CANCEL) {
      if (found != state.tracking.end()) {
        found->flags &= ~flags;
        if (found->flags == 0) state.tracking.erase(found);
      }
      return TRUE;
    }
    if (found == state.tracking.end()) found = state.tracking.insert(state.tracking.end(), Tracking{track->hwndTrack});
    Tracking& tracking = *found;
    // Judged by the last injected input, not by a fresh hit test.
    const bool over = state.over.window == track->hwndTrack && state.over.code == HTCLIENT;
    if ((flags & TME_LEAVE) && !over) {
      // The pointer is already outside, so the leave is posted at once instead of being recorded.
      leaveNow = true;
    } else {
      tracking.flags |= flags & TME_LEAVE;
    }
    if (flags & TME_HOVER) {
      tracking.flags |= TME_HOVER;
      tracking.hoverTime = track->dwHoverTime == HOVER_DEFAULT ? kDefaultHoverTime : track->dwHoverTime;
      // Asking again restarts the wait from the pointer's present position.
      tracking.anchor = state.position;
      tracking.since = Win32TestDriver::NowMilliseconds();
    }
    // Happens when only a leave was asked for and it is posted at once: the entry just added has
    // nothing to wait for.
    if (tracking.flags == 0) state.tracking.erase(found);
    // Registered on the first tracking request only; from then on, advancing the clock runs
    // CheckHover.
    if (state.clockListener < 0) state.clockListener = Win32TestDriver::AddClockListener(&OnClockAdvanced);
  }
  if (leaveNow) PostMessageA(track->hwndTrack, WM_MOUSELEAVE, 0, 0);
  return TRUE;
}
