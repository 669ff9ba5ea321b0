// The window tree and the z-order: each window is listed, topmost first,
// among its parent's children or, for a top-level window, in the desktop's
// list; GetWindow walks those lists and SetParent moves a window between them.
#include "platform/win32/user/Painting.h"

#include <algorithm>

namespace Win32StandIn {
namespace {

bool IsTopmost(HWND handle) {
  Window* window = FindWindowLocked(handle);
  return window && (window->exStyle & WS_EX_TOPMOST) != 0;
}

// Where the band of window starts and ends in its list (window not in it).
std::vector<HWND>::iterator BandStartLocked(std::vector<HWND>& list, const Window& window) {
  if (window.parent || (window.exStyle & WS_EX_TOPMOST)) return list.begin();
  return std::find_if(list.begin(), list.end(), [](HWND each) { return !IsTopmost(each); });
}

std::vector<HWND>::iterator BandEndLocked(std::vector<HWND>& list, const Window& window) {
  if (window.parent || !(window.exStyle & WS_EX_TOPMOST)) return list.end();
  return std::find_if(list.begin(), list.end(), [](HWND each) { return !IsTopmost(each); });
}

}  // namespace

std::vector<HWND>& SiblingsLocked(const Window& window) {
  if (Window* parent = FindWindowLocked(window.parent)) return parent->children;
  return User().topLevel;
}

void InsertAtTopLocked(Window& window) {
  std::vector<HWND>& list = SiblingsLocked(window);
  list.insert(BandStartLocked(list, window), window.handle);
}

void UnlinkLocked(const Window& window) {
  std::vector<HWND>& list = SiblingsLocked(window);
  list.erase(std::remove(list.begin(), list.end(), window.handle), list.end());
}

void OrphanChildrenLocked(Window& window) {
  for (HWND child : window.children) {
    if (Window* orphan = FindWindowLocked(child)) {
      orphan->parent = nullptr;
      User().topLevel.push_back(child);
    }
  }
  window.children.clear();
}

bool IsSelfOrDescendantLocked(HWND ancestor, HWND window) {
  for (Window* step = FindWindowLocked(window); step; step = FindWindowLocked(step->parent)) {
    if (step->handle == ancestor) return true;
  }
  return false;
}

Window* RootLocked(Window* window) {
  while (window && window->parent) {
    Window* parent = FindWindowLocked(window->parent);
    if (!parent) break;
    window = parent;
  }
  return window;
}

bool RestackLocked(Window& window, HWND after) {
  std::vector<HWND>& list = SiblingsLocked(window);
  if (after == window.handle) return true;
  if (after != HWND_TOP && after != HWND_TOPMOST &&
      std::find(list.begin(), list.end(), after) == list.end()) {
    SetLastError(FindWindowLocked(after) ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  UnlinkLocked(window);
  if (after == HWND_TOPMOST && !window.parent) window.exStyle |= WS_EX_TOPMOST;
  auto start = BandStartLocked(list, window);
  auto place = start;
  if (after != HWND_TOP && after != HWND_TOPMOST) {
    place = std::next(std::find(list.begin(), list.end(), after));
    const auto end = BandEndLocked(list, window);
    if (place < start) place = start;
    if (place > end) place = end;
  }
  list.insert(place, window.handle);
  return true;
}

}  // namespace Win32StandIn

using namespace Win32StandIn;

HWND WINAPI GetWindow(HWND window, UINT command) {
  UserLock lock(User().mutex);
  Window* found = FindWindowOrFailLocked(window);
  if (!found) return nullptr;
  if (command == GW_CHILD) return found->children.empty() ? nullptr : found->children.front();
  if (command == GW_OWNER) return found->owner;
  const std::vector<HWND>& list = SiblingsLocked(*found);
  const auto self = std::find(list.begin(), list.end(), window);
  switch (command) {
    case GW_HWNDFIRST:
      return list.front();
    case GW_HWNDLAST:
      return list.back();
    case GW_HWNDNEXT:
      return std::next(self) == list.end() ? nullptr : *std::next(self);
    case GW_HWNDPREV:
      return self == list.begin() ? nullptr : *std::prev(self);
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

HWND WINAPI SetParent(HWND window, HWND newParent) {
  UserLock lock(User().mutex);
  Window* found = FindWindowLocked(window);
  if (!found || (newParent && !FindWindowLocked(newParent))) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // A window cannot go below itself.
  if (newParent && IsSelfOrDescendantLocked(window, newParent)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const HWND previous = found->parent;
  if (previous == newParent) return previous;
  const Uncovering uncovering(*found);
  UnlinkLocked(*found);
  found->parent = newParent;
  InsertAtTopLocked(*found);
  uncovering.InvalidateUncoveredLocked();
  return previous;
}
