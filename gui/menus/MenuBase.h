// The common part of native menus: items appended by position, each item but
// a separator carrying a record of this menu system as its item data. Every
// menu notifies choices by position, so a choice arrives as WM_MENUCOMMAND
// (wParam the item's position, lParam the menu holding it) and is dispatched
// to the item's action through its record.
#pragma once

#include <cstdint>

#include "core/events/Command.h"
#include "core/objects/Ownership.h"
#include "core/text/CharString.h"
#include "gui/menus/Menu.h"

#include <windows.h>

namespace Pollux {
namespace GUI {

// Makes the menu's choices arrive as WM_MENUCOMMAND by position; false when
// the menu is not a live menu.
bool SetMenuNotifyByPosition(HMENU menu);

class CMenuBase : public virtual IMenu {
 public:
  // The record an item carries as its item data. Records are known by the
  // menu system while they live: item data that is not one of them (an item
  // of a menu built elsewhere) is never read through.
  class CItemData {
   public:
    // Identifies the records of this menu system.
    static constexpr uint32_t kTag = 0x504D4E49u;

    // Both holders take the owned flag; with an action, the record follows
    // its enabled state into the menu's item at position.
    CItemData(DataModel::Objects::IConstAction* action, IMenu* subMenu, bool owned, int position, IMenu& menu);
    // Stops following the action, then deletes the owned sub-menu and action.
    ~CItemData();
    CItemData(const CItemData&) = delete;
    CItemData& operator=(const CItemData&) = delete;

    // The live record the item data names; null for anything else.
    static CItemData* Find(ULONG_PTR itemData);

    DataModel::Objects::IConstAction* GetAction() const { return m_action.Get(); }
    IMenu* GetSubMenu() const { return m_subMenu.Get(); }
    int GetPosition() const { return m_position; }

   private:
    void OnEnabledChanged();

    uint32_t m_tag = kTag;
    Core::TOwnership<DataModel::Objects::IConstAction> m_action;
    Core::TOwnership<IMenu> m_subMenu;
    Core::TCommand<CItemData> m_enableCommand;
    int m_position;
    IMenu* m_menu;
  };

  // Removes every item (deleting the owned sub-menus and actions, detaching
  // the others) and destroys the native menu.
  ~CMenuBase() override;
  CMenuBase(const CMenuBase&) = delete;
  CMenuBase& operator=(const CMenuBase&) = delete;

  const char* GetTitle() const override { return m_title.GetCString(); }
  void AddTextItem(const char* text) override;
  void AddItem(DataModel::Objects::IConstAction* action, bool owned) override;
  void AddSeparator() override;
  void AddSubMenu(IMenu* menu, bool owned) override;
  void RemoveAllItems(bool deep) override;
  void SetItemChecked(int position, bool checked) override;
  void SetItemEnabled(int position, bool enabled) override;
  HMENU GetHandle() const override { return m_menu; }

  // Dispatches a WM_MENUCOMMAND: runs the action of the chosen item when the
  // item carries one of this menu system's records. The chosen position, or
  // -1 for another message, an unknown item or item data that is not ours.
  static int HandleMenuCommand(const MSG& message);

 protected:
  // null gives an empty title.
  explicit CMenuBase(const char* title);
  // Takes the new native menu and makes it notify by position.
  void AttachHandle(HMENU menu);

 private:
  // Where the next item goes: the item count; -1 without a live menu.
  int NextPosition() const;
  // Appends the item at position (identifier: position + 1) with the record
  // as its item data; false when it could not be added, and the record, if
  // any, is deleted.
  bool Append(MENUITEMINFOA& info, int position, CItemData* record);
  // Sets or clears state bits of the item at position.
  void ChangeState(int position, UINT bits, bool set);

  HMENU m_menu = nullptr;
  Core::CCharString m_title;
};

}  // namespace GUI
}  // namespace Pollux
