/*
 * Runs a custom host menu for a pop-up editor. Make must succeed before PopUp can show anything;
 * the definition routine then gets back to its editor through OwnerOf and reports its size through
 * SetSize. The menu is in the host's menu list only while PopUp runs.
 */
#include "host/views/popups/PopupMenu.h"

#include "host/library/errors/DAEError.h"
#include "host/views/tree/PlugInView.h"
#include "host/views/tree/HostCall.h"

namespace {

// Inserted as a pop-up menu, not into the menu bar.
constexpr int16_t kPopupMenuList = -1;
// Tells the host to take a changed system font up.
constexpr int32_t kFlushFontCache = -1;

void SetSystemFont(int16_t family, int16_t size) {
  HostCall(DigiExt::SetSystemFontFamily, family);
  HostCall(DigiExt::SetSystemFontSize, size);
  HostCall(DigiExt::SetLastSpaceExtra, kFlushFontCache);
}

// The menu in the menu list with the system font set, for one pop-up.
class PoppedUp {
 public:
  // The old family and size are read in the initialisers, before the body changes them, so that
  // the destructor can put them back.
  PoppedUp(MenuRef menu, int16_t font, int16_t size)
      : family_(HostCall(DigiExt::GetSystemFontFamily)), size_(HostCall(DigiExt::GetSystemFontSize)) {
    HostCall(DigiExt::InsertMenu, menu, kPopupMenuList);
    SetSystemFont(font, size);
  }
  ~PoppedUp() {
    SetSystemFont(family_, size_);
    HostCall(DigiExt::DeleteMenu, PopupMenu::kMenuId);
  }
  PoppedUp(const PoppedUp&) = delete;
  PoppedUp& operator=(const PoppedUp&) = delete;

 private:
  int16_t family_;
  int16_t size_;
};

}  // namespace

PopupMenu::~PopupMenu() {
  if (menu_ != nullptr) HostCall(DigiExt::DisposeMenu, menu_);
  if (region_ != nullptr) HostCall(DigiExt::DisposeRgn, region_);
}

void PopupMenu::Make(MenuDefinitionProc definition, void* owner) {
  if (region_ == nullptr) region_ = HostCall(DigiExt::NewRgn);
  // Each part is made only when missing, so a call after a failure keeps what was made. The owner
  // is stored only with a new menu; a later call with another owner does not change it.
  if (menu_ == nullptr) {
    menu_ = HostCall(DigiExt::NewCustomMenu, definition, kMenuId);
    if (menu_ != nullptr) HostCall(DigiExt::SetMenuItemReference, menu_, int16_t{0}, reinterpret_cast<intptr_t>(owner));
  }
  if (region_ == nullptr || menu_ == nullptr) throw CDAEError(DAEErrorCode::kNullPointer);
}

int32_t PopupMenu::PopUp(Point point, int16_t item, int16_t font, int16_t size) {
  if (menu_ == nullptr) return 0;
  // Must come before the measuring, so that the menu is sized with the font it will be drawn in.
  PoppedUp popped(menu_, font, size);
  HostCall(DigiExt::CalcMenuSize, menu_);
  HostCall(DigiExt::LocalToGlobal, &point);
  // The host takes the vertical coordinate first. Item 3 of menu 1000 comes back as 1000 * 65536 +
  // 3 = 65536003.
  return HostCall(DigiExt::PopUpMenuSelect, menu_, point.v, point.h, item);
}

void PopupMenu::SetSize(MenuRef menu, Point size) {
  HostCall(DigiExt::SetMenuWidth, menu, size.h);
  HostCall(DigiExt::SetMenuHeight, menu, size.v);
}

void* PopupMenu::OwnerOf(MenuRef menu) {
  intptr_t reference = 0;
  if (menu != nullptr) HostCall(DigiExt::GetMenuItemReference, menu, int16_t{0}, &reference);
  return reinterpret_cast<void*>(reference);
}

void PopupMenu::BlockViewsUnder(const Rect& visible) {
  GrafPtr port = nullptr;
  HostCall(DigiExt::GetPort, &port);
  if (port == nullptr) return;
  // A visible rectangle of top 10, left 20, bottom 50, right 80 blocks 9, 19, 52, 82.
  const Rect covered = {static_cast<int16_t>(visible.top - 1), static_cast<int16_t>(visible.left - 1),
                        static_cast<int16_t>(visible.bottom + 2), static_cast<int16_t>(visible.right + 2)};
  CPlugInView::SetBlockingRect(port, &covered);
}
