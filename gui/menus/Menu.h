// The menu interface: a native menu whose items are appended one after the
// other. Positions count from 0 in the order of adding; a separator takes a
// position too.
#pragma once

#include <windows.h>

namespace Pollux {
namespace DataModel {
namespace Objects {
class IConstAction;
}  // namespace Objects
}  // namespace DataModel

namespace GUI {

class IMenu {
 public:
  // The text a parent menu shows for this menu as a sub-menu.
  virtual const char* GetTitle() const = 0;
  // A plain item; null shows no text.
  virtual void AddTextItem(const char* text) = 0;
  // An item that runs the action when chosen, shows its name and follows its
  // enabled state; owned: the menu deletes the action with the item.
  virtual void AddItem(DataModel::Objects::IConstAction* action, bool owned) = 0;
  virtual void AddSeparator() = 0;
  // An item that opens the menu, shown with its title; owned: the menu
  // deletes it with the item, else it is only detached.
  virtual void AddSubMenu(IMenu* menu, bool owned) = 0;
  // Removes every item; deep: every sub-menu is emptied as well, owned or not.
  virtual void RemoveAllItems(bool deep) = 0;
  virtual void SetItemChecked(int position, bool checked) = 0;
  // A disabled item shows grey and cannot be chosen.
  virtual void SetItemEnabled(int position, bool enabled) = 0;
  virtual HMENU GetHandle() const = 0;
  virtual ~IMenu() = default;
};

}  // namespace GUI
}  // namespace Pollux
