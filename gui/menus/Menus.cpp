#include "gui/menus/Menus.h"

#include "core/threads/DispatchScope.h"
#include "gui/interfaces/Widget.h"
#include "gui/services/ModalLoops.h"

namespace Pollux {
namespace GUI {

CMenu::CMenu(const char* title) : CMenuBase(title) { AttachHandle(CreateMenu()); }

CPopupMenu::CPopupMenu() : CMenuBase(nullptr) { AttachHandle(CreatePopupMenu()); }

int CPopupMenu::Track(const IWidget& widget, const Core::C2DPoint& point) {
  // The chosen entry's action runs inside the menu's loop too.
  CModalLoopScope modal;
  HWND owner = widget.GetHandle();
  if (owner == nullptr) return -1;
  bool shown = false;
  {
    const Core::CNestedLoopScope waiting;
    shown = TrackPopupMenu(GetHandle(), TPM_RIGHTBUTTON, point.GetX(), point.GetY(), 0, owner, nullptr) != FALSE;
  }
  // A menu that could not be shown posted nothing; a WM_MENUCOMMAND still
  // queued from elsewhere must not be taken for its choice.
  if (!shown) return -1;
  MSG message;
  if (!PeekMessageA(&message, owner, WM_MENUCOMMAND, WM_MENUCOMMAND, PM_REMOVE)) return -1;
  const int position = HandleMenuCommand(message);
  if (position != -1) return position;
  DispatchMessageA(&message);
  return -1;
}

}  // namespace GUI
}  // namespace Pollux
