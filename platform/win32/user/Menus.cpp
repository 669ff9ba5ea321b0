/*
 * Keeps menus in one process-wide table keyed by handle value and implements the Win32 menu calls
 * on it. A call checks its arguments, takes the table's mutex, looks the menu up and works on it
 * in place; inserting, reading and changing items share that path through ItemCall, which runs a
 * lambda on the menu found. Helpers named Locked rely on the caller holding the mutex, which is
 * not recursive. Items refer to sub-menus by handle, so a link can outlive its menu, and links
 * that would close a cycle are refused because the recursive walks need a finite tree.
 */
#include "platform/win32/user/Menus.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <unordered_map>

namespace Win32StandIn {
namespace {

// The table owns each Menu. A pointer into it is good only while the mutex is held, since another
// thread may destroy the menu afterwards.
struct MenuTable {
  std::mutex mutex;
  std::unordered_map<uintptr_t, std::unique_ptr<Menu>> menus;
  uintptr_t nextSerial = 1;
};

// Never destroyed: menus may still be released from static destructors.
MenuTable& Table() {
  static MenuTable* table = new MenuTable;
  return *table;
}

// A mask bit outside this set makes an item call fail instead of being ignored.
constexpr UINT kItemMasks = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA | MIIM_STRING | MIIM_BITMAP | MIIM_FTYPE;

// The serial sits above the low four bits: the first menu is 0x1C, the second 0x2C.
HMENU NewMenu(bool popup) {
  MenuTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  // Serial numbers ending in hex C: never reused, never a GDI object or cursor.
  const uintptr_t value = (table.nextSerial++ << 4) | 0xC;
  auto menu = std::make_unique<Menu>();
  menu->popup = popup;
  table.menus.emplace(value, std::move(menu));
  return reinterpret_cast<HMENU>(value);
}

// True when inner is outer or lies somewhere below it.
bool ContainsLocked(HMENU outer, HMENU inner) {
  if (outer == inner) return true;
  const auto found = Table().menus.find(reinterpret_cast<uintptr_t>(outer));
  // Destroying a menu does not clear the items that point at it, so a dead handle can turn up here
  // and counts as an empty branch.
  if (found == Table().menus.end()) return false;
  for (const MenuItem& item : found->second->items) {
    if (item.subMenu != nullptr && ContainsLocked(item.subMenu, inner)) return true;
  }
  return false;
}

// Takes the menu out of the table before descending, so a sub-menu reached a second time is simply
// not found. The local pointer keeps the items alive for the loop.
void DestroyLocked(HMENU handle) {
  const auto found = Table().menus.find(reinterpret_cast<uintptr_t>(handle));
  if (found == Table().menus.end()) return;
  std::unique_ptr<Menu> menu = std::move(found->second);
  Table().menus.erase(found);
  for (const MenuItem& item : menu->items) {
    if (item.subMenu != nullptr) DestroyLocked(item.subMenu);
  }
}

bool CheckItemInfo(const MENUITEMINFOA* info) {
  if (info == nullptr || info->cbSize != sizeof(MENUITEMINFOA) || (info->fMask & ~kItemMasks) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

// Writes the fields info's mask names into item. A sub-menu must be a live
// menu that does not hold the menu itself (a menu inside its own tree).
bool ApplyItemInfoLocked(HMENU menu, const MENUITEMINFOA& info, MenuItem& item) {
  // These checks come before the first write, so a refusal leaves the item untouched. If A holds
  // B, putting A into B fails because A's tree already contains B. A null hSubMenu skips them and
  // clears the link.
  if ((info.fMask & MIIM_SUBMENU) != 0 && info.hSubMenu != nullptr) {
    if (FindMenuLocked(info.hSubMenu) == nullptr) return false;
    if (ContainsLocked(info.hSubMenu, menu)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return false;
    }
  }
  if ((info.fMask & MIIM_FTYPE) != 0) item.type = info.fType;
  if ((info.fMask & MIIM_STATE) != 0) item.state = info.fState;
  if ((info.fMask & MIIM_ID) != 0) item.id = info.wID;
  if ((info.fMask & MIIM_SUBMENU) != 0) item.subMenu = info.hSubMenu;
  if ((info.fMask & MIIM_DATA) != 0) item.data = info.dwItemData;
  if ((info.fMask & MIIM_BITMAP) != 0) item.bitmap = info.hbmpItem;
  if ((info.fMask & MIIM_STRING) != 0) {
    // hasText keeps an item without text apart from one whose text is empty. The text is copied up
    // to its terminator; cch is not consulted.
    item.hasText = info.dwTypeData != nullptr;
    item.text = item.hasText ? std::string(info.dwTypeData) : std::string();
  }
  return true;
}

// The item at a position, or null with ERROR_MENU_ITEM_NOT_FOUND.
MenuItem* ItemLocked(Menu& menu, UINT position) {
  // The position is unsigned, so -1 passed as a UINT fails here too.
  if (position >= menu.items.size()) {
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return nullptr;
  }
  return &menu.items[position];
}

// The checks every item call makes (structure, by position, live menu); then
// runs body on the menu under the lock.
BOOL ItemCall(HMENU menu, BOOL byPosition, const MENUITEMINFOA* info, const std::function<BOOL(Menu&)>& body) {
  // body runs with the mutex held, so it may use only the Locked helpers: a public menu call from
  // inside it would lock the mutex again.
  if (!CheckItemInfo(info)) return FALSE;
  if (!byPosition) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(Table().mutex);
  Menu* found = FindMenuLocked(menu);
  return found != nullptr ? body(*found) : FALSE;
}

}  // namespace

std::mutex& MenuMutex() { return Table().mutex; }

Menu* FindMenuLocked(HMENU menu) {
  const auto found = Table().menus.find(reinterpret_cast<uintptr_t>(menu));
  if (found == Table().menus.end()) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return nullptr;
  }
  return found->second.get();
}

}  // namespace Win32StandIn

using Win32StandIn::FindMenuLocked;
using Win32StandIn::Menu;
using Win32StandIn::MenuItem;
using Win32StandIn::MenuMutex;

HMENU WINAPI CreateMenu(void) { return Win32StandIn::NewMenu(false); }

HMENU WINAPI CreatePopupMenu(void) { return Win32StandIn::NewMenu(true); }

BOOL WINAPI DestroyMenu(HMENU menu) {
  std::lock_guard<std::mutex> lock(MenuMutex());
  // Looked up first because DestroyLocked is silent about an unknown handle. Sub-menus go too,
  // even one that another menu's item still names.
  if (FindMenuLocked(menu) == nullptr) return FALSE;
  Win32StandIn::DestroyLocked(menu);
  return TRUE;
}

BOOL WINAPI IsMenu(HMENU menu) {
  std::lock_guard<std::mutex> lock(MenuMutex());
  // Counts instead of calling FindMenuLocked, so asking about a dead handle leaves the last error
  // alone.
  return Win32StandIn::Table().menus.count(reinterpret_cast<uintptr_t>(menu)) != 0 ? TRUE : FALSE;
}

BOOL WINAPI SetMenuInfo(HMENU menu, LPCMENUINFO info) {
  if (info == nullptr || info->cbSize != sizeof(MENUINFO) || (info->fMask & ~DWORD(MIM_STYLE)) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(MenuMutex());
  Menu* found = FindMenuLocked(menu);
  if (found == nullptr) return FALSE;
  if ((info->fMask & MIM_STYLE) != 0) found->style = info->dwStyle;
  return TRUE;
}

int WINAPI GetMenuItemCount(HMENU menu) {
  std::lock_guard<std::mutex> lock(MenuMutex());
  const Menu* found = FindMenuLocked(menu);
  // -1 marks a bad handle, since 0 is a valid count for an empty menu.
  return found != nullptr ? static_cast<int>(found->items.size()) : -1;
}

BOOL WINAPI InsertMenuItemA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info) {
  return Win32StandIn::ItemCall(menu, byPosition, info, [&](Menu& found) {
    MenuItem added;
    if (!Win32StandIn::ApplyItemInfoLocked(menu, *info, added)) return FALSE;
    // A position past the end appends: 0xFFFFFFFF on a menu of three items becomes 3.
    const size_t position = std::min<size_t>(item, found.items.size());
    found.items.insert(found.items.begin() + static_cast<std::ptrdiff_t>(position), std::move(added));
    return TRUE;
  });
}

BOOL WINAPI GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOA info) {
  return Win32StandIn::ItemCall(menu, byPosition, info, [&](Menu& found) {
    const MenuItem* entry = Win32StandIn::ItemLocked(found, item);
    if (entry == nullptr) return FALSE;
    if ((info->fMask & MIIM_FTYPE) != 0) info->fType = entry->type;
    if ((info->fMask & MIIM_STATE) != 0) info->fState = entry->state;
    if ((info->fMask & MIIM_ID) != 0) info->wID = entry->id;
    if ((info->fMask & MIIM_SUBMENU) != 0) info->hSubMenu = entry->subMenu;
    if ((info->fMask & MIIM_DATA) != 0) info->dwItemData = entry->data;
    if ((info->fMask & MIIM_BITMAP) != 0) info->hbmpItem = entry->bitmap;
    if ((info->fMask & MIIM_STRING) != 0) {
      // No buffer (or no room): the text's length only. Otherwise as much of
      // the text as fits with its terminator, and cch the characters copied.
      const UINT length = static_cast<UINT>(entry->text.size());
      if (info->dwTypeData == nullptr || info->cch == 0) {
        info->cch = length;
      } else {
        // cch is at least 1 here, so the subtraction cannot wrap. "Open" with a cch of 3 copies
        // "Op" and its terminator, and cch becomes 2.
        const UINT copied = std::min(length, info->cch - 1);
        std::memcpy(info->dwTypeData, entry->text.data(), copied);
        info->dwTypeData[copied] = '\0';
        info->cch = copied;
      }
    }
    return TRUE;
  });
}

BOOL WINAPI SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info) {
  return Win32StandIn::ItemCall(menu, byPosition, info, [&](Menu& found) {
    MenuItem* entry = Win32StandIn::ItemLocked(found, item);
    if (entry == nullptr) return FALSE;
    // A replaced sub-menu is detached, as RemoveMenu detaches one.
    MenuItem changed = *entry;
    // Starting from a copy keeps the fields the mask leaves out, and the live item changes only
    // once the whole update has succeeded.
    if (!Win32StandIn::ApplyItemInfoLocked(menu, *info, changed)) return FALSE;
    *entry = std::move(changed);
    return TRUE;
  });
}

BOOL WINAPI RemoveMenu(HMENU menu, UINT position, UINT flags) {
  if ((flags & MF_BYPOSITION) == 0) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(MenuMutex());
  Menu* found = FindMenuLocked(menu);
  if (found == nullptr) return FALSE;
  if (Win32StandIn::ItemLocked(*found, position) == nullptr) return FALSE;
  // Only the item goes. Its sub-menu stays in the table under its own handle until DestroyMenu is
  // called on it, and later items move down one position.
  found->items.erase(found->items.begin() + static_cast<std::ptrdiff_t>(position));
  return TRUE;
}
