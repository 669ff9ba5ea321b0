// Custom menus: each keeps its definition routine, id, references, size and
// whether it is in the menu list. A pop-up runs the routine as the host's
// menu tracking does, in the screen port, over the test's mouse path. The
// host's system font lives here too: its menus draw with it.
#include "platform/host/extension/DrawingExtension.h"
#include "platform/host/extension/DrawingState.h"

#include "hostdriver/Drawing.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace HostDrawing;

// Imitates the host's pop-up menus for tests and logs what happens to them. A menu is created with
// a definition routine and looked up by its handle under the drawing state's mutex, so calls on an
// unknown handle do nothing. A pop-up asks the routine for its rectangle, has it draw, then sends
// it one mouse point after another until the button is up, and packs the last item into the
// answer. The mutex is released around the routine, which may therefore call back into these
// functions. The test driver reads the results and picks the tracking style.
struct MenuState {
  int number = 0;
  int16_t id = 0;
  MenuDefinitionProc definition = nullptr;
  std::map<int16_t, intptr_t> references;
  bool inserted = false;
  int16_t width = 0;
  int16_t height = 0;
};

// The map owns the menu states, so erasing an entry frees the menu. Numbers count up from 1 and
// are not reused until a reset, which keeps log lines such as "menu 2" unambiguous after
// disposals.
struct Menus {
  std::map<OpaqueMenu*, std::unique_ptr<MenuState>> live;
  int nextNumber = 1;
  bool findMessages = false;
  int16_t systemFontFamily = 0;
  int16_t systemFontSize = 12;
};

// Guarded by the drawing state's mutex.
Menus& TheMenus() {
  static auto* menus = new Menus;
  return *menus;
}

// Called with the lock held.
MenuState* MenuOf(MenuRef menu) {
  // The handle is only compared as a key here, not dereferenced, so a null or disposed one yields
  // null instead of touching freed memory. The pointer returned is good only while the lock is
  // held.
  auto it = TheMenus().live.find(menu);
  return it == TheMenus().live.end() ? nullptr : it->second.get();
}

std::string Name(const MenuState& menu) { return "menu " + std::to_string(menu.number); }

std::string ItemsText(const MenuItemPair& items) {
  return std::to_string(items.first) + "," + std::to_string(items.second);
}

// Hands one message to a menu's routine, recorded first; the lock is not
// held, since the routine calls the host back.
void Send(MenuRef menu, int16_t message, Rect* rect, Point point, MenuItemPair* items) {
  MenuDefinitionProc definition = nullptr;
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    MenuState* state = MenuOf(menu);
    if (state == nullptr) return;
    // The routine's address is copied out under the lock because the state may be gone once the
    // lock is released. Both rect and items must be non-null, as the record below reads them.
    definition = state->definition;
    Record(Name(*state) + " message " + std::to_string(message) + " rect " + HostDrawing::Text(*rect) + " point " +
           HostDrawing::Text(point.h, point.v) + " items " + ItemsText(*items));
  }
  if (definition != nullptr) definition(message, menu, rect, point, items);
}

// The port current before a pop-up comes back on every way out of it.
class ScreenPortScope {
 public:
  // The lock covers just the switch, not the life of the scope: the messages sent inside the scope
  // take the same non-recursive mutex and would deadlock otherwise.
  ScreenPortScope() {
    std::lock_guard<std::mutex> lock(State().mutex);
    previous_ = State().current;
    State().current = ScreenPort();
    Record("port " + std::to_string(State().current->number));
  }
  ~ScreenPortScope() {
    std::lock_guard<std::mutex> lock(State().mutex);
    // A port the test forgot meanwhile is not made current again.
    bool known = false;
    // Only addresses are compared, so a port already destroyed is not read. If no port was current
    // before, none is afterwards, and the record says "port 0".
    for (const auto& port : State().ports) known = known || port.get() == previous_;
    State().current = known ? previous_ : nullptr;
    Record("port " + std::to_string(State().current ? State().current->number : 0));
  }
  ScreenPortScope(const ScreenPortScope&) = delete;
  ScreenPortScope& operator=(const ScreenPortScope&) = delete;

 private:
  PortState* previous_ = nullptr;
};

}  // namespace

namespace HostDrawing {

void ResetMenus() {
  std::lock_guard<std::mutex> lock(State().mutex);
  Menus& menus = TheMenus();
  // Frees the states, so handles obtained before a reset must not be used after it. Numbering
  // restarts at 1.
  menus.live.clear();
  menus.nextNumber = 1;
  menus.findMessages = false;
  menus.systemFontFamily = 0;
  menus.systemFontSize = 12;
}

}  // namespace HostDrawing

namespace HostExtension {

MenuRef NewCustomMenu(MenuDefinitionProc definition, int16_t menuId) {
  std::lock_guard<std::mutex> lock(State().mutex);
  auto menu = std::make_unique<MenuState>();
  menu->number = TheMenus().nextNumber++;
  menu->id = menuId;
  menu->definition = definition;
  Record(Name(*menu) + " new id " + std::to_string(menuId));
  // The menu's handle is the address of its state, which no other menu shares.
  auto* handle = reinterpret_cast<OpaqueMenu*>(menu.get());
  TheMenus().live[handle] = std::move(menu);
  return handle;
}

// A second disposal finds nothing and records nothing. The address may be given to a later menu,
// so callers must drop the handle here.
void DisposeMenu(MenuRef menu) {
  std::lock_guard<std::mutex> lock(State().mutex);
  MenuState* state = MenuOf(menu);
  if (state == nullptr) return;
  Record(Name(*state) + " dispose");
  TheMenus().live.erase(menu);
}

void SetMenuItemReference(MenuRef menu, int16_t item, intptr_t reference) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (MenuState* state = MenuOf(menu)) state->references[item] = reference;
}

void GetMenuItemReference(MenuRef menu, int16_t item, intptr_t* reference) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (reference == nullptr) return;
  *reference = 0;
  if (const MenuState* state = MenuOf(menu)) {
    auto it = state->references.find(item);
    if (it != state->references.end()) *reference = it->second;
  }
}

void InsertMenu(MenuRef menu, int16_t beforeId) {
  std::lock_guard<std::mutex> lock(State().mutex);
  MenuState* state = MenuOf(menu);
  if (state == nullptr) return;
  state->inserted = true;
  Record(Name(*state) + " insert before " + std::to_string(beforeId));
}

void DeleteMenu(int16_t menuId) {
  std::lock_guard<std::mutex> lock(State().mutex);
  Record("menu delete " + std::to_string(menuId));
  // The menus stay live with their handles valid; only the flag changes. Ids need not be unique,
  // so the loop goes on past the first match.
  for (auto& entry : TheMenus().live)
    if (entry.second->id == menuId) entry.second->inserted = false;
}

// The rectangle and items are scratch values that are dropped on return. A size is kept only if
// the routine calls SetMenuWidth and SetMenuHeight while it handles the message.
void CalcMenuSize(MenuRef menu) {
  Rect rect = {0, 0, 0, 0};
  MenuItemPair items = {0, 0};
  Send(menu, kMenuSizeMessage, &rect, Point{0, 0}, &items);
}

void SetMenuWidth(MenuRef menu, int16_t width) {
  std::lock_guard<std::mutex> lock(State().mutex);
  MenuState* state = MenuOf(menu);
  if (state == nullptr) return;
  state->width = width;
  Record(Name(*state) + " width " + std::to_string(width));
}

void SetMenuHeight(MenuRef menu, int16_t height) {
  std::lock_guard<std::mutex> lock(State().mutex);
  MenuState* state = MenuOf(menu);
  if (state == nullptr) return;
  state->height = height;
  Record(Name(*state) + " height " + std::to_string(height));
}

// Id and name are copied first so that the answer can still be built and recorded if the routine
// disposes of the menu while it is up. The tracking style is also read once, so changing it during
// a pop-up affects only the next one.
int32_t PopUpMenuSelect(MenuRef menu, int16_t top, int16_t left, int16_t item) {
  int16_t id = 0;
  std::string name;
  bool findMessages = false;
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    const MenuState* state = MenuOf(menu);
    if (state == nullptr) return 0;
    id = state->id;
    name = Name(*state);
    findMessages = TheMenus().findMessages;
    Record(name + " pop up at " + HostDrawing::Text(left, top) + " item " + std::to_string(item));
  }
  int16_t chosen = 0;
  {
    ScreenPortScope screen;
    const Point click = {top, left};
    Rect rect = {0, 0, 0, 0};
    MenuItemPair items = {item, 0};
    // The routine receives the requested item in the first half of the pair and leaves the menu's
    // rectangle in rect, which the later messages are given.
    Send(menu, kMenuPopUpMessage, &rect, click, &items);
    Rect update = rect;
    items = {0, 0};
    Send(menu, kMenuDrawMessage, &update, click, &items);
    // The routine's answers are kept between the points, as the host keeps them.
    MenuItemPair tracked = {0, 0};
    while (StillDown()) {
      Point point{0, 0};
      GetMouse(&point);  // global: the screen port is current
      // A fresh copy for each point keeps the routine's changes to it from reaching the next
      // point.
      Rect menuRect = rect;
      if (findMessages) {
        MenuItemPair found = {0, 0};
        Send(menu, kMenuFindItemMessage, &menuRect, point, &found);
        // The pair holds the item lit before and the one to light now. Moving from outside onto
        // item 3 and then to item 4 sends 0,3 and then 3,4, which is why tracked is updated only
        // after this message.
        MenuItemPair hilite = {tracked.first, found.first};
        Send(menu, kMenuHiliteItemMessage, &menuRect, point, &hilite);
        tracked.first = found.first;
      } else {
        Send(menu, kMenuChooseMessage, &menuRect, point, &tracked);
      }
    }
    chosen = tracked.first;
  }
  std::lock_guard<std::mutex> lock(State().mutex);
  Record(name + " answer " + (chosen != 0 ? std::to_string(id) + "," + std::to_string(chosen) : std::string("0,0")));
  // The id goes in the high half and the item in the low half: id 128 and item 3 give 0x00800003,
  // or 8388611. The unsigned casts stop a negative item's sign bits from overwriting the id. With
  // no item chosen the whole answer is 0, not the id alone.
  return chosen != 0 ? static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(id)) << 16) |
                                            static_cast<uint16_t>(chosen))
                     : 0;
}

int16_t GetSystemFontFamily() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return TheMenus().systemFontFamily;
}

int16_t GetSystemFontSize() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return TheMenus().systemFontSize;
}

void SetSystemFontFamily(int16_t family) {
  std::lock_guard<std::mutex> lock(State().mutex);
  TheMenus().systemFontFamily = family;
  Record("system font " + std::to_string(family));
}

void SetSystemFontSize(int16_t size) {
  std::lock_guard<std::mutex> lock(State().mutex);
  TheMenus().systemFontSize = size;
  Record("system font size " + std::to_string(size));
}

void SetLastSpaceExtra(int32_t extra) {
  std::lock_guard<std::mutex> lock(State().mutex);
  Record("last space extra " + std::to_string(extra));
}

}  // namespace HostExtension

namespace HostTestDriver {

void UseMenuFindMessages(bool find) {
  std::lock_guard<std::mutex> lock(State().mutex);
  TheMenus().findMessages = find;
}

std::vector<HostMenu> LiveMenus() {
  std::lock_guard<std::mutex> lock(State().mutex);
  std::vector<HostMenu> menus;
  for (const auto& entry : TheMenus().live) {
    const MenuState& menu = *entry.second;
    auto it = menu.references.find(0);
    menus.push_back(
        {menu.number, menu.id, menu.inserted, menu.width, menu.height, it == menu.references.end() ? 0 : it->second});
  }
  // The map is ordered by address, which varies between runs; sorting by number gives tests the
  // order of creation.
  std::sort(menus.begin(), menus.end(), [](const HostMenu& a, const HostMenu& b) { return a.number < b.number; });
  return menus;
}

int16_t SystemFontFamily() { return HostExtension::GetSystemFontFamily(); }
int16_t SystemFontSize() { return HostExtension::GetSystemFontSize(); }

}  // namespace HostTestDriver
