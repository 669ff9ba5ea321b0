// The host menu behind a pop-up editor: a custom menu (id 1000) whose
// definition routine finds its editor through the reference of item 0, and
// the region the routine works with. Both are disposed of with the object,
// so that no menu outlives the editor it refers to.
#pragma once

#include "DigiExtDrawing.h"

#include <cstdint>

class PopupMenu {
 public:
  static constexpr int16_t kMenuId = 1000;

  PopupMenu() = default;
  ~PopupMenu();
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;

  // Makes the region and the menu with the routine, the owner kept in the
  // menu; nothing when they exist already. CDAEError -7053 when either
  // cannot be made.
  void Make(MenuDefinitionProc definition, void* owner);
  MenuRef GetMenu() const { return menu_; }
  RgnHandle GetRegion() const { return region_; }

  // Pops the menu up at a point of the current port, with the initial item
  // and the host's system font set to the font and size meanwhile; answers
  // the host's answer (the menu id in the upper 16 bits, the item in the
  // lower ones). On every way out the system font comes back and the menu
  // leaves the menu list.
  int32_t PopUp(Point point, int16_t item, int16_t font, int16_t size);

  // A routine's answer to the size message: the menu's width (h) and
  // height (v).
  static void SetSize(MenuRef menu, Point size);
  // The owner a routine's menu keeps; null for a menu without one.
  static void* OwnerOf(MenuRef menu);
  // While a menu is up in the current port, the library's views draw around
  // its visible rectangle (with a pixel of its frame above and left and two
  // of its shadow below and right). Nothing without a current port.
  static void BlockViewsUnder(const Rect& visible);

 private:
  RgnHandle region_ = nullptr;
  MenuRef menu_ = nullptr;
};
