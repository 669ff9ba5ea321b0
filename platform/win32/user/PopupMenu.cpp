// TrackPopupMenu: the menu tree is recorded as it would show, and the choice
// comes from the modal-answer script.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform/win32/ModalCalls.h"
#include "platform/win32/user/Menus.h"

namespace {

using Win32StandIn::FindMenuLocked;
using Win32StandIn::Menu;
using Win32StandIn::MenuItem;

constexpr UINT kNotOffered = 0x0080 | 0x0100;  // TPM_NONOTIFY, TPM_RETURNCMD

bool Unavailable(const MenuItem& item) { return (item.state & (MF_GRAYED | MF_DISABLED)) != 0; }

// The tree as shown, one item a line, two spaces of indent per level:
// "---" for a separator, "[x] " before a checked item, " >" after a sub-menu
// entry, " [grey]" or " [disabled]" after an unavailable one.
void DescribeLocked(const Menu& menu, int level, std::string& text) {
  for (const MenuItem& item : menu.items) {
    text.append(static_cast<size_t>(level) * 2, ' ');
    if ((item.type & MFT_SEPARATOR) != 0) {
      text += "---\n";
      continue;
    }
    if ((item.state & MFS_CHECKED) != 0) text += "[x] ";
    text += item.text;
    if (item.subMenu != nullptr) text += " >";
    if ((item.state & MF_GRAYED) != 0) {
      text += " [grey]";
    } else if ((item.state & MF_DISABLED) != 0) {
      text += " [disabled]";
    }
    text += '\n';
    if (item.subMenu != nullptr) {
      const Menu* sub = FindMenuLocked(item.subMenu);
      if (sub != nullptr) DescribeLocked(*sub, level + 1, text);
    }
  }
}

struct Choice {
  HMENU holder = nullptr;
  UINT position = 0;
  UINT id = 0;
};

// Follows a path of positions ("2/1") from root: every step but the last an
// available sub-menu entry, the last an available item that is neither a
// separator nor a sub-menu entry.
bool ResolveLocked(HMENU root, const std::string& path, Choice& choice) {
  HMENU current = root;
  size_t start = 0;
  while (true) {
    const size_t slash = path.find('/', start);
    const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part.empty() || part.size() > 9 || part.find_first_not_of("0123456789") != std::string::npos) return false;
    const unsigned long position = std::strtoul(part.c_str(), nullptr, 10);
    const Menu* menu = FindMenuLocked(current);
    if (menu == nullptr || position >= menu->items.size()) return false;
    const MenuItem& item = menu->items[position];
    if ((item.type & MFT_SEPARATOR) != 0 || Unavailable(item)) return false;
    if (slash == std::string::npos) {
      if (item.subMenu != nullptr) return false;
      choice.holder = current;
      choice.position = static_cast<UINT>(position);
      choice.id = item.id;
      return true;
    }
    if (item.subMenu == nullptr) return false;
    current = item.subMenu;
    start = slash + 1;
  }
}

}  // namespace

BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int /*reserved*/, HWND owner, const RECT* /*rect*/) {
  if ((flags & kNotOffered) != 0) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  if (owner == nullptr || !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Win32TestDriver::ModalCall call;
  call.kind = Win32TestDriver::ModalKind::PopupMenu;
  call.owner = reinterpret_cast<uintptr_t>(owner);
  call.flags = flags;
  call.x = x;
  call.y = y;
  bool notifyByPosition = false;
  {
    std::lock_guard<std::mutex> lock(Win32StandIn::MenuMutex());
    const Menu* shown = FindMenuLocked(menu);
    if (shown == nullptr) return FALSE;
    notifyByPosition = (shown->style & MNS_NOTIFYBYPOS) != 0;
    DescribeLocked(*shown, 0, call.text);
  }
  // The choice is posted to the owner's queue, which must be the caller's.
  if (GetWindowThreadProcessId(owner, nullptr) != GetCurrentThreadId()) {
    Win32StandIn::RecordRefusedModalCall(call);
    SetLastError(ERROR_CANCELLED);
    return FALSE;
  }
  Choice choice;
  Win32TestDriver::ModalAnswer answer;
  const bool answered = Win32StandIn::AnswerModalCall(
      call,
      [&](const Win32TestDriver::ModalAnswer& candidate) {
        if (candidate.code == -1) return true;
        if (candidate.code != 0) return false;
        std::lock_guard<std::mutex> lock(Win32StandIn::MenuMutex());
        return ResolveLocked(menu, candidate.text, choice);
      },
      answer);
  if (!answered) {
    SetLastError(ERROR_CANCELLED);
    return FALSE;
  }
  if (answer.code == -1) return TRUE;
  if (notifyByPosition) {
    PostMessageA(owner, WM_MENUCOMMAND, choice.position, reinterpret_cast<LPARAM>(choice.holder));
  } else {
    PostMessageA(owner, WM_COMMAND, choice.id & 0xFFFF, 0);
  }
  return TRUE;
}
