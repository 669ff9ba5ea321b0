// The two native menus: a plain menu with a title, used as a sub-menu, and
// the pop-up menu shown at a point of the screen.
#pragma once

#include "core/geometry/Geometry2D.h"
#include "gui/menus/MenuBase.h"

namespace Pollux {
namespace GUI {

class IWidget;

class CMenu : public CMenuBase {
 public:
  // title: what a parent menu shows for it; null for none.
  explicit CMenu(const char* title);
};

class CPopupMenu : public CMenuBase {
 public:
  // Without a title.
  CPopupMenu();

  // Shows the menu at a point of the screen, owned by the widget's window,
  // and returns once it is closed: the chosen item's position inside the menu
  // that holds it (a sub-menu's item counts within its sub-menu), its action
  // having run; -1 when nothing was chosen or the menu could not be shown.
  virtual int Track(const IWidget& widget, const Core::C2DPoint& point);
};

}  // namespace GUI
}  // namespace Pollux
