/*
 * Builds a native menu item by item and ties the items to what they act on. An append asks for the
 * next position, fills a MENUITEMINFOA and, except for a separator, hands Windows a heap record as
 * item data; removal fetches that record back from the native item to delete it. A choice comes
 * back through the static dispatcher, which gets the record from the menu named in the message and
 * runs its action. A process-wide set of live records decides whether item data may be read
 * through at all.
 */
#include "gui/menus/MenuBase.h"

#include <mutex>
#include <unordered_set>

#include "datamodel/actions/Action.h"

namespace Pollux {
namespace GUI {

using DataModel::Objects::IConstAction;

namespace {

// The records alive in the process. Menus belong to GUI threads, and each
// plug-in instance may have its own, so the set has a lock.
struct LiveRecords {
  std::mutex lock;
  std::unordered_set<const void*> records;
};

LiveRecords& Live() {
  static LiveRecords* live = new LiveRecords();  // outlives every static menu
  return *live;
}

MENUITEMINFOA NewItemInfo(UINT mask) {
  MENUITEMINFOA info{};
  info.cbSize = sizeof(info);
  info.fMask = mask;
  return info;
}

}  // namespace

bool SetMenuNotifyByPosition(HMENU menu) {
  MENUINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = MIM_STYLE;
  info.dwStyle = MNS_NOTIFYBYPOS;
  return SetMenuInfo(menu, &info) != FALSE;
}

CMenuBase::CItemData::CItemData(IConstAction* action, IMenu* subMenu, bool owned, int position, IMenu& menu)
    : m_action(action, owned),
      m_subMenu(subMenu, owned),
      m_enableCommand(this, &CItemData::OnEnabledChanged),
      m_position(position),
      m_menu(&menu) {
  {
    // Listed before the record can reach a menu, since Find accepts only listed addresses.
    LiveRecords& live = Live();
    std::lock_guard<std::mutex> guard(live.lock);
    live.records.insert(this);
  }
  if (action != nullptr) action->GetEnabledChangedEvent().AddListener(m_enableCommand);
}

CMenuBase::CItemData::~CItemData() {
  {
    LiveRecords& live = Live();
    std::lock_guard<std::mutex> guard(live.lock);
    live.records.erase(this);
  }
  m_tag = 0;
  // The listener goes first: m_enableCommand points at this record, and an owned action is deleted
  // further down.
  if (m_action.Get() != nullptr) m_action->GetEnabledChangedEvent().RemoveListener(m_enableCommand);
  m_subMenu.Set(nullptr, false);
  m_action.Set(nullptr, false);
}

CMenuBase::CItemData* CMenuBase::CItemData::Find(ULONG_PTR itemData) {
  const void* candidate = reinterpret_cast<const void*>(itemData);
  if (candidate == nullptr) return nullptr;
  LiveRecords& live = Live();
  std::lock_guard<std::mutex> guard(live.lock);
  // The address is looked up before anything is read through it, so a foreign number in the item
  // data ends here as null.
  if (live.records.count(candidate) == 0) return nullptr;
  CItemData* record = static_cast<CItemData*>(const_cast<void*>(candidate));
  return record->m_tag == kTag ? record : nullptr;
}

void CMenuBase::CItemData::OnEnabledChanged() {
  // The position stored at creation stays right because this class appends at the end and removes
  // items only all together.
  if (m_action.Get() != nullptr) m_menu->SetItemEnabled(m_position, m_action->IsEnabled());
}

CMenuBase::CMenuBase(const char* title) : m_title(title) {}

CMenuBase::~CMenuBase() {
  // DestroyMenu also destroys sub-menus still attached, so they are detached first; one that is
  // not owned keeps its handle.
  RemoveAllItems(false);
  if (m_menu != nullptr) DestroyMenu(m_menu);
}

void CMenuBase::AttachHandle(HMENU menu) {
  m_menu = menu;
  if (menu != nullptr) SetMenuNotifyByPosition(menu);
}

int CMenuBase::NextPosition() const { return m_menu != nullptr ? GetMenuItemCount(m_menu) : -1; }

bool CMenuBase::Append(MENUITEMINFOA& info, int position, CItemData* record) {
  // The first item gets identifier 1. A separator's mask lacks MIIM_ID, so the value is ignored
  // there.
  info.wID = static_cast<UINT>(position + 1);
  info.dwItemData = reinterpret_cast<ULONG_PTR>(record);
  if (InsertMenuItemA(m_menu, static_cast<UINT>(position), TRUE, &info)) return true;
  delete record;
  return false;
}

void CMenuBase::AddTextItem(const char* text) {
  const int position = NextPosition();
  if (position < 0) return;
  MENUITEMINFOA info = NewItemInfo(MIIM_FTYPE | MIIM_STRING | MIIM_DATA | MIIM_ID);
  info.fType = MFT_STRING;
  info.dwTypeData = const_cast<char*>(text);
  Append(info, position, new CItemData(nullptr, nullptr, true, position, *this));
}

void CMenuBase::AddItem(IConstAction* action, bool owned) {
  const int position = NextPosition();
  if (position < 0 || action == nullptr) {
    // An owned action is deleted even when nothing is added, so the caller must not touch it
    // afterwards.
    if (owned) delete action;
    return;
  }
  MENUITEMINFOA info = NewItemInfo(MIIM_FTYPE | MIIM_STRING | MIIM_DATA | MIIM_ID | MIIM_BITMAP);
  info.fType = MFT_STRING;
  info.dwTypeData = const_cast<char*>(action->GetActionInfo().GetName());
  // A failed append has already deleted the record and with it an owned action, so the action is
  // read only after success. The first state is set here because the listener hears only later
  // changes.
  if (Append(info, position, new CItemData(action, nullptr, owned, position, *this))) {
    SetItemEnabled(position, action->IsEnabled());
  }
}

void CMenuBase::AddSeparator() {
  const int position = NextPosition();
  if (position < 0) return;
  MENUITEMINFOA info = NewItemInfo(MIIM_FTYPE | MIIM_DATA);
  info.fType = MFT_SEPARATOR;
  Append(info, position, nullptr);
}

void CMenuBase::AddSubMenu(IMenu* menu, bool owned) {
  const int position = NextPosition();
  if (position < 0 || menu == nullptr) {
    if (owned) delete menu;
    return;
  }
  MENUITEMINFOA info = NewItemInfo(MIIM_FTYPE | MIIM_STRING | MIIM_DATA | MIIM_ID | MIIM_BITMAP | MIIM_SUBMENU);
  info.fType = MFT_STRING;
  info.dwTypeData = const_cast<char*>(menu->GetTitle());
  info.hSubMenu = menu->GetHandle();
  Append(info, position, new CItemData(nullptr, menu, owned, position, *this));
}

void CMenuBase::RemoveAllItems(bool deep) {
  if (m_menu == nullptr) return;
  // Runs backwards because removing an item shifts the ones after it: taking out 2 leaves 0 and 1
  // in place.
  for (int position = GetMenuItemCount(m_menu) - 1; position >= 0; --position) {
    MENUITEMINFOA info = NewItemInfo(MIIM_DATA);
    CItemData* record = nullptr;
    if (GetMenuItemInfoA(m_menu, static_cast<UINT>(position), TRUE, &info)) record = CItemData::Find(info.dwItemData);
    if (record != nullptr && deep && record->GetSubMenu() != nullptr) record->GetSubMenu()->RemoveAllItems(true);
    // Detached first, so that an owned sub-menu is never destroyed while an
    // item still shows it.
    RemoveMenu(m_menu, static_cast<UINT>(position), MF_BYPOSITION);
    delete record;
  }
}

void CMenuBase::ChangeState(int position, UINT bits, bool set) {
  if (m_menu == nullptr || position < 0) return;
  MENUITEMINFOA info = NewItemInfo(MIIM_STATE);
  if (!GetMenuItemInfoA(m_menu, static_cast<UINT>(position), TRUE, &info)) return;
  // The state is written back whole, so the bits read are kept: greying a checked item leaves its
  // check mark.
  info.fState = set ? (info.fState | bits) : (info.fState & ~bits);
  SetMenuItemInfoA(m_menu, static_cast<UINT>(position), TRUE, &info);
}

void CMenuBase::SetItemChecked(int position, bool checked) { ChangeState(position, MFS_CHECKED, checked); }

void CMenuBase::SetItemEnabled(int position, bool enabled) {
  ChangeState(position, MFS_DISABLED | MFS_GRAYED, !enabled);
}

int CMenuBase::HandleMenuCommand(const MSG& message) {
  if (message.message != WM_MENUCOMMAND) return -1;
  MENUITEMINFOA info = NewItemInfo(MIIM_DATA);
  const int position = static_cast<int>(message.wParam);
  if (!GetMenuItemInfoA(reinterpret_cast<HMENU>(message.lParam), static_cast<UINT>(position), TRUE, &info)) {
    return -1;
  }
  const CItemData* record = CItemData::Find(info.dwItemData);
  if (record == nullptr) return -1;
  // A plain text item has a record without an action; nothing runs, but its position is still
  // returned.
  if (IConstAction* action = record->GetAction()) action->Execute();
  return position;
}

}  // namespace GUI
}  // namespace Pollux
