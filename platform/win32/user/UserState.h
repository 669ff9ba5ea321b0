// The window system's shared state: window classes, windows and the message
// queue of every thread that has used it. One mutex guards all of it; no
// window procedure, timer procedure or clock call runs while it is held.
#pragma once

#include <windows.h>

#include "platform/win32/gdi/Region32.h"
#include "platform/win32/user/SiblingList.h"
#include "testdriver/User.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Win32Gdi {
class Bitmap;
}  // namespace Win32Gdi

namespace Win32StandIn {

struct WindowClass {
  std::string name;
  WNDCLASSA data{};  // lpszClassName points at name
  ATOM atom = 0;
  int windows = 0;  // live windows of this class
};

struct MessageQueue;

// One scroll bar's information (Scrolling.cpp). A bar that was never set
// reads the default range 0 to 100.
struct ScrollBarState {
  bool set = false;
  int min = 0;
  int max = 100;
  UINT page = 0;
  int position = 0;
  // Where the thumb is being dragged; GetScrollInfo answers the position
  // while no drag is in progress.
  bool tracking = false;
  int trackPosition = 0;
};

struct Window;

// Orders the windows of one z-order list topmost first.
struct HigherInZOrder {
  bool operator()(const Window* a, const Window* b) const;
};

struct Window {
  HWND handle = nullptr;
  WindowClass* windowClass = nullptr;
  WNDPROC procedure = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  // The window's place in the tree: null for a top-level window, which is
  // listed in UserState::topLevel; otherwise listed in its parent's children.
  HWND parent = nullptr;
  HWND owner = nullptr;   // top-level windows created with a parent
  int ownedWindows = 0;   // windows whose owner this is
  SiblingList children;   // z-order, topmost first
  // Its place in the list it is in (SiblingList.h).
  SiblingList* list = nullptr;
  Window* above = nullptr;
  Window* below = nullptr;
  uint64_t order = 0;
  GridPlace gridPlace;
  LONG_PTR userData = 0;
  HINSTANCE instance = nullptr;
  HMENU menu = nullptr;
  // The outer rectangle: in the parent's client coordinates, on the screen
  // for a top-level window. The client area follows from the styles
  // (WindowFrame.h).
  RECT rect{};
  std::string text;
  std::vector<std::pair<std::string, HANDLE>> properties;  // names compare without case
  HWND lastActivePopup = nullptr;  // the owned window activated last (GetLastActivePopup)
  bool layered = false;            // SetLayeredWindowAttributes was called
  COLORREF layeredKey = 0;
  BYTE layeredAlpha = 255;
  DWORD layeredFlags = 0;
  ScrollBarState scrollBars[2];  // SB_HORZ, SB_VERT
  MessageQueue* queue = nullptr;
  bool destroying = false;
  // Painting (Painting.h): what needs painting, in client coordinates (the
  // frame lies outside the client rectangle), and whether an invalidation
  // asked for erasing it.
  Win32Gdi::Region32 update;
  bool eraseNeeded = false;
  // Where paints are pending (PendingPaints.cpp): the update region is not
  // empty, the windows below it whose update regions are not, and its
  // children with a paint pending in their trees, by z-order.
  bool paintPending = false;
  size_t pendingBelow = 0;
  std::set<Window*, HigherInZOrder> pendingChildren;
  // A top-level window's backing store, made when first painted into.
  std::shared_ptr<Win32Gdi::Bitmap> backingStore;
  HDC ownDC = nullptr;  // CS_OWNDC: the one DC of the window, made on first use
  // WGL (wgl/): the pixel format set on the window, 0 until one is, and the
  // sample count of that format.
  int pixelFormat = 0;
  int pixelFormatSamples = 0;
};

// A message sent from another thread, waiting for the owning thread to read
// its queue. The sender waits until done is set; a call handed over without
// waiting has no sender.
struct SentMessage {
  std::function<LRESULT()> call;
  MessageQueue* sender = nullptr;
  LRESULT result = 0;
  bool done = false;
};

struct WindowTimer {
  HWND window = nullptr;
  UINT_PTR id = 0;
  UINT interval = 0;
  uint64_t due = 0;  // on the stand-in's clock, in milliseconds
  TIMERPROC procedure = nullptr;
};

struct MessageQueue {
  DWORD threadId = 0;
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<SentMessage>> sent;
  std::vector<WindowTimer> timers;
  bool quitPosted = false;
  int quitCode = 0;
  HWND focus = nullptr;   // the thread's keyboard focus
  HWND active = nullptr;  // the thread's active top-level window
  std::condition_variable wake;  // new work for this thread, or its send completed
};

// A hook SetWinEventHook made.
struct WinEventHook {
  HWINEVENTHOOK handle = nullptr;
  DWORD eventMin = 0;
  DWORD eventMax = 0;
  WINEVENTPROC procedure = nullptr;
  DWORD thread = 0;  // 0: every thread
};

struct UserState {
  std::mutex mutex;
  std::vector<std::unique_ptr<WindowClass>> classes;
  std::unordered_map<uintptr_t, std::unique_ptr<Window>> windows;
  std::unordered_map<DWORD, MessageQueue*> queues;
  SiblingList topLevel;  // the desktop's children, topmost first
  // The top-level windows with a paint pending in their trees.
  std::set<Window*, HigherInZOrder> pendingTopLevel;
  HWND capture = nullptr;      // the one window that has the mouse capture
  HWND foreground = nullptr;   // the last window SetForegroundWindow named
  uintptr_t nextSerial = 1;
  ATOM nextAtom = 0xC000;  // where the search for a free class atom starts
  // Windows looked at while working out what windows show (Painting.h), for
  // the test driver.
  uint64_t shownRegionSteps = 0;
  // The windows the process may hold (testdriver/User.h).
  size_t windowQuota = Win32TestDriver::kDefaultWindowQuota;
  std::vector<WinEventHook> winEventHooks;
  uintptr_t nextWinEventHook = 1;
  // The hook procedures running now, each with its thread; UnhookWinEvent
  // waits for those of other threads, and how many of it wait is counted.
  std::vector<std::pair<HWINEVENTHOOK, DWORD>> winEventCalls;
  int winEventUnhookers = 0;
};

inline bool HigherInZOrder::operator()(const Window* a, const Window* b) const { return a->order < b->order; }

using UserLock = std::unique_lock<std::mutex>;

// Window handles are (serial << 4) | 0x2 with serials from 1 (Window.cpp):
// the desktop's takes serial 0, which no window has.
inline const HWND kDesktopWindow = reinterpret_cast<HWND>(uintptr_t{0x2});

// The one state of the process; it is never destroyed, so that windows and
// classes can still be released from static destructors.
UserState& User();

// The functions below expect the state's mutex to be held (lock).
Window* FindWindowLocked(HWND window);
// The same, setting ERROR_INVALID_WINDOW_HANDLE when there is no such window.
Window* FindWindowOrFailLocked(HWND window);
// The window, when it exists and belongs to the calling thread; otherwise
// null, with ERROR_INVALID_WINDOW_HANDLE or ERROR_ACCESS_DENIED set.
Window* FindOwnWindowLocked(HWND window);
// The queue of the calling thread, created on first use.
MessageQueue& CurrentQueueLocked();
// Runs the oldest message sent to queue by another thread, releasing the lock
// while the window procedure runs. False when none was waiting.
bool ServeOneSentLocked(UserLock& lock, MessageQueue& queue);
// Hands call to the thread of target and waits, serving sends addressed to
// the calling thread meanwhile, until that thread has run it.
LRESULT SendToQueueLocked(UserLock& lock, MessageQueue& target, std::function<LRESULT()> call);
// Hands call to the thread of target without waiting; it runs when that
// thread next reads its queue.
void HandToQueueLocked(MessageQueue& target, std::function<LRESULT()> call);
// Forgets the posted messages and timers of a window that is going away.
void PurgeWindowLocked(MessageQueue& queue, HWND window);

// Calls the window procedure of a window of the calling thread; 0 when the
// window no longer exists.
LRESULT CallProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Runs the in-context event hooks that want event on the calling thread
// (WinEvents.cpp); no lock held.
void RaiseWinEvent(DWORD event, HWND window);

// For calls that a window's own thread carries out. When window belongs to
// another thread, runs call there (waiting for it, or handing it over
// without waiting when wait is false) and answers true with its result in
// *result (and, when it waits, with the last error the call set there, if
// any); when window does not exist, answers true with 0 and
// ERROR_INVALID_WINDOW_HANDLE. False: window is the calling thread's.
bool RunOnOwningThread(HWND window, const std::function<LRESULT()>& call, LRESULT* result, bool wait = true);

// What WM_WINDOWPOSCHANGED tells of the window as it is now: its outer
// rectangle (the parent's client coordinates), the window just above it
// (HWND_TOP when none) and flags.
WINDOWPOS WindowPosLocked(const Window& window, UINT flags);

// The tree (WindowTree.cpp), under the lock.
// The z-order list the window is in: its parent's children or the top-level list.
SiblingList& SiblingsLocked(const Window& window);
// Puts a window that is in no list at the top of its siblings (a top-level
// window that is not WS_EX_TOPMOST below the topmost ones), or at the bottom.
void InsertAtTopLocked(Window& window);
void InsertAtBottomLocked(Window& window);
// Takes the window out of its z-order list.
void UnlinkLocked(Window& window);
// Files the window again among its siblings after its outer rectangle changed.
void RefileLocked(Window& window);
// Makes owner (a top-level window, or null) the window's owner, and forgets
// the window's owner; each keeps the owner's count of owned windows.
void SetOwnerLocked(Window& window, Window* owner);
void ForgetOwnerLocked(Window& window);
// Makes the children still listed under window top-level windows at the
// bottom of the z-order (children of a thread that outlives their parent's).
void OrphanChildrenLocked(Window& window);
// True when window is ancestor or lies below it in the tree.
bool IsSelfOrDescendantLocked(HWND ancestor, HWND window);
// The top-level window at the root of window's tree.
Window* RootLocked(Window* window);
// Moves window in its z-order list: to the top for HWND_TOP, to the top of
// the topmost band (setting WS_EX_TOPMOST) for HWND_TOPMOST, else just below
// the sibling after. A window stays in its band: topmost windows above the
// others. False, with the error set, when after is neither a sibling nor
// HWND_TOP or HWND_TOPMOST.
bool RestackLocked(Window& window, HWND after);

// Paints pending in the tree (PendingPaints.cpp), under the lock, so that
// the next window to paint is found without walking the windows that have
// none. After the window's update region changed:
void SyncPendingPaintLocked(Window& window);
// Before the window leaves its place in the tree, and after it took one.
void LeavePendingPaintsLocked(Window& window);
void JoinPendingPaintsLocked(Window& window);

// Focus, activation and capture (Focus.cpp); no lock held, calling thread.
// Takes the calling thread's focus and the capture from window and the
// windows below it (WM_KILLFOCUS, WM_CAPTURECHANGED).
void RemoveFocusFrom(HWND window);
void RemoveCaptureFrom(HWND window);
// When window is the calling thread's active window: activates its nearest
// owner that is enabled and not being destroyed, else leaves none active.
void PassActivationOn(HWND window);
// Makes a top-level window of the calling thread the active one; with
// giveFocus, the focus moves onto it unless it already lies inside it.
void Activate(HWND window, bool giveFocus);

}  // namespace Win32StandIn
