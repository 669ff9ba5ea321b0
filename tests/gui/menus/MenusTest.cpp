// Native menus through the stand-in's pop-up tracking: items and their
// records, actions run from a choice, enabled states followed, sub-menus
// owned or borrowed, and WM_MENUCOMMAND whose item data is not ours.
#include "datamodel/actions/Action.h"
#include "gui/menus/Menus.h"
#include "testdriver/ModalScript.h"
#include "tests/gui/widgets/support/WidgetTestSupport.h"

#include <memory>
#include <string>

namespace {

using namespace Pollux::GUI;
using Pollux::Core::C2DPoint;
using Pollux::DataModel::Objects::CAction;
using Win32TestDriver::GetModalCalls;
using Win32TestDriver::ModalAnswer;
using Win32TestDriver::ModalKind;

// An action with a name that counts its runs and tells when it is deleted.
class CProbeAction : public CAction {
 public:
  // The name set here is the text the menu shows for the item. The counter is a member of this
  // action, so it must not be deleted as a separate command object would be.
  explicit CProbeAction(const char* name, bool* deleted = nullptr) : m_deleted(deleted) {
    GetActionInfo().SetName(name);
    SetCommand(&m_counter, false);
  }
  // The flag belongs to the test and has to outlive the action; null means nobody asks.
  ~CProbeAction() override {
    if (m_deleted != nullptr) *m_deleted = true;
  }
  int Runs() const { return m_counter.count; }

 private:
  WidgetTest::CCounter m_counter;
  bool* m_deleted;
};

// A sub-menu that tells when it is deleted.
class CProbeMenu : public CMenu {
 public:
  CProbeMenu(const char* title, bool* deleted) : CMenu(title), m_deleted(deleted) {}
  // There is no null check here, unlike in CProbeAction: the flag is required.
  ~CProbeMenu() override { *m_deleted = true; }

 private:
  bool* m_deleted;
};

// Gives each test a visible pop-up window as the menu's owner and the widget over it that Track
// takes.
class MenuTest : public WidgetTest::WindowFixture {
 protected:
  void SetUp() override {
    WidgetTest::WindowFixture::SetUp();
    // The modal script is state shared by the whole process, so answers and recorded calls of
    // another test are dropped before this one starts and again at its end.
    Win32TestDriver::ResetModalScript();
    owner_ = Create(WS_POPUP | WS_VISIBLE);
    widget_ = Adapt(owner_);
    ASSERT_NE(widget_, nullptr);
  }
  void TearDown() override {
    Win32TestDriver::ResetModalScript();
    WidgetTest::WindowFixture::TearDown();
  }
  // Queues one answer for the next pop-up. Code 0 with a path chooses an item: the path holds
  // zero-based positions, one per menu level, separated by slashes. Code -1 with an empty path
  // cancels.
  static void Script(long long code, const std::string& path) {
    Win32TestDriver::ScriptModalAnswer(ModalAnswer{ModalKind::PopupMenu, code, path, ""});
  }
  // Shows the menu with the answer scripted; the tree as recorded.
  std::string Shown(CPopupMenu& menu, long long code = -1, const std::string& path = "") {
    // With the default code the menu is cancelled, so a look at its tree runs no action.
    Script(code, path);
    menu.Track(*widget_, C2DPoint(0, 0));
    return GetModalCalls().back().text;
  }
  // Reads by position, not by identifier. Windows needs cbSize set before the call and fills in
  // just the members the mask names; the others stay zero.
  static MENUITEMINFOA Item(HMENU menu, int position, UINT mask) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    info.fMask = mask;
    EXPECT_TRUE(GetMenuItemInfoA(menu, position, TRUE, &info));
    return info;
  }
  // Builds the message as Windows sends it for menus that notify by position: wParam is the item's
  // zero-based position and lParam the menu that holds it, which for a sub-menu's item is the
  // sub-menu.
  static MSG MenuCommand(HWND window, WPARAM position, HMENU menu) {
    MSG message{};
    message.hwnd = window;
    message.message = WM_MENUCOMMAND;
    message.wParam = position;
    message.lParam = reinterpret_cast<LPARAM>(menu);
    return message;
  }

  HWND owner_ = nullptr;
  IWidget* widget_ = nullptr;
};

TEST_F(MenuTest, ChoosingAnItemOfASubMenuRunsItsActionAndGivesItsPositionThere) {
  CProbeAction load("Load"), a("a.preset"), b("b.preset");
  CPopupMenu menu;
  menu.AddItem(&load, false);
  menu.AddSeparator();
  CMenu* recent = new CMenu("Recent");
  recent->AddItem(&a, false);
  recent->AddItem(&b, false);
  menu.AddSubMenu(recent, true);
  menu.SetItemChecked(0, true);

  // The separator takes position 1, so Recent is at 2, and 1 inside it is b.preset. Track must
  // return that inner 1, not the 2 of the sub-menu.
  Script(0, "2/1");
  EXPECT_EQ(menu.Track(*widget_, C2DPoint(120, 80)), 1);
  EXPECT_EQ(b.Runs(), 1);
  EXPECT_EQ(a.Runs() + load.Runs(), 0);
  // A copy, as the next Track adds to the recorded calls.
  const Win32TestDriver::ModalCall call = GetModalCalls().back();
  EXPECT_EQ(call.owner, reinterpret_cast<uintptr_t>(owner_));
  EXPECT_EQ(call.flags, unsigned(TPM_RIGHTBUTTON));
  EXPECT_EQ(call.x, 120);
  EXPECT_EQ(call.y, 80);
  EXPECT_EQ(call.text, "[x] Load\n---\nRecent >\n  a.preset\n  b.preset\n");

  Script(0, "0");
  EXPECT_EQ(menu.Track(*widget_, C2DPoint(0, 0)), 0);
  EXPECT_EQ(load.Runs(), 1);
  EXPECT_EQ(WidgetTest::Count(owner_, WM_MENUCOMMAND), 0);  // handled, never dispatched
}

TEST_F(MenuTest, NothingChosenRunsNothing) {
  CProbeAction load("Load");
  CPopupMenu menu;
  menu.AddItem(&load, false);

  // A cancel.
  Script(-1, "");
  EXPECT_EQ(menu.Track(*widget_, C2DPoint(0, 0)), -1);
  // A menu that cannot be shown (no answer) leaves a choice already queued
  // for the owner alone rather than taking it for its own.
  const MSG queued = MenuCommand(owner_, 0, menu.GetHandle());
  PostMessageA(owner_, queued.message, queued.wParam, queued.lParam);
  // The cancel above used up the one scripted answer, so this Track finds none. The return value
  // is the same -1 in both cases; only the answered flag tells them apart.
  EXPECT_EQ(menu.Track(*widget_, C2DPoint(0, 0)), -1);
  EXPECT_FALSE(GetModalCalls().back().answered);
  EXPECT_EQ(load.Runs(), 0);
  MSG left;
  EXPECT_TRUE(PeekMessageA(&left, owner_, WM_MENUCOMMAND, WM_MENUCOMMAND, PM_REMOVE));
}

TEST_F(MenuTest, AnActionsEnabledStateGreysAndRestoresItsItemAtOnce) {
  // The actions are declared before the menu and so outlive it, which matters because the menu
  // does not own them and follows their enabled state.
  CProbeAction load("Load"), save("Save");
  save.SetEnabled(false);
  CPopupMenu menu;
  menu.AddItem(&load, false);
  menu.AddItem(&save, false);
  EXPECT_EQ(Shown(menu), "Load\nSave [grey]\n");

  // Nothing is called on the menu here: the items must change through the actions alone, also for
  // Save, which was already disabled when it was added.
  save.SetEnabled(true);
  load.SetEnabled(false);
  EXPECT_EQ(Shown(menu), "Load [grey]\nSave\n");
  // A grey item cannot be chosen.
  Script(0, "0");
  EXPECT_EQ(menu.Track(*widget_, C2DPoint(0, 0)), -1);
  EXPECT_FALSE(GetModalCalls().back().answered);
  EXPECT_EQ(load.Runs(), 0);

  load.SetEnabled(true);
  // Check mark and grey state are set by position and must not overwrite each other: Save shows
  // both, then neither.
  menu.SetItemChecked(1, true);
  menu.SetItemEnabled(1, false);
  EXPECT_EQ(Shown(menu), "Load\n[x] Save [grey]\n");
  menu.SetItemChecked(1, false);
  menu.SetItemEnabled(1, true);
  EXPECT_EQ(Shown(menu), "Load\nSave\n");
}

TEST_F(MenuTest, ItemsTakeTheNextPositionAndTheCountPlusOneAsIdentifier) {
  CProbeAction save("Save");
  CPopupMenu menu;
  menu.AddTextItem("(None)");
  menu.AddSeparator();
  menu.AddItem(&save, false);
  menu.AddSubMenu(new CMenu("Factory"), true);
  menu.AddTextItem(nullptr);
  HMENU handle = menu.GetHandle();
  ASSERT_EQ(GetMenuItemCount(handle), 5);
  EXPECT_EQ(menu.GetTitle(), std::string());
  // The item added with a null text shows as an empty line, hence the second line break at the
  // end.
  EXPECT_EQ(Shown(menu), "(None)\n---\nSave\nFactory >\n\n");

  EXPECT_EQ(Item(handle, 1, MIIM_FTYPE | MIIM_DATA).fType, UINT(MFT_SEPARATOR));
  EXPECT_EQ(Item(handle, 1, MIIM_DATA).dwItemData, ULONG_PTR(0));
  // Position 1 is left out because a separator carries no record, yet it still counts: Save at
  // position 2 gets identifier 3, not 2.
  for (int position : {0, 2, 3, 4}) {
    SCOPED_TRACE(position);
    const MENUITEMINFOA info = Item(handle, position, MIIM_ID | MIIM_DATA);
    EXPECT_EQ(info.wID, UINT(position + 1));
    // Find turns the number stored in the native item back into the menu's record, the same way
    // from item to action that a choice needs.
    const CMenuBase::CItemData* record = CMenuBase::CItemData::Find(info.dwItemData);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetPosition(), position);
  }
  EXPECT_EQ(CMenuBase::CItemData::Find(Item(handle, 2, MIIM_DATA).dwItemData)->GetAction(), &save);
  // The item after the separator is chosen by its own position.
  Script(0, "2");
  EXPECT_EQ(menu.Track(*widget_, C2DPoint(0, 0)), 2);
  EXPECT_EQ(save.Runs(), 1);
}

TEST_F(MenuTest, RemovingAllItemsDeletesOnlyWhatTheMenuOwns) {
  // Deep removal also empties the sub-menus, borrowed ones included, so "kept" disappears; the
  // shallow one leaves that item in place. What is owned is deleted either way.
  for (bool deep : {true, false}) {
    SCOPED_TRACE(deep);
    bool ownedMenuDeleted = false, ownedActionDeleted = false;
    // This menu lives on the stack and outside the inner block, so it must survive both the
    // removal and the end of the pop-up menu.
    CMenu borrowed("Borrowed");
    borrowed.AddTextItem("kept");
    {
      CPopupMenu menu;
      CProbeMenu* owned = new CProbeMenu("Owned", &ownedMenuDeleted);
      owned->AddTextItem("inside");
      menu.AddSubMenu(owned, true);
      menu.AddSubMenu(&borrowed, false);
      menu.AddItem(new CProbeAction("Owned action", &ownedActionDeleted), true);

      menu.RemoveAllItems(deep);
      EXPECT_EQ(GetMenuItemCount(menu.GetHandle()), 0);
      EXPECT_TRUE(ownedMenuDeleted);
      EXPECT_TRUE(ownedActionDeleted);
      EXPECT_TRUE(IsMenu(borrowed.GetHandle()));
      EXPECT_EQ(GetMenuItemCount(borrowed.GetHandle()), deep ? 0 : 1);

      // The menu's end detaches a borrowed sub-menu and does not destroy it.
      menu.AddSubMenu(&borrowed, false);
    }
    // DestroyMenu also destroys the sub-menus still attached to a menu, so this handle is valid
    // only if the borrowed menu was taken out first.
    EXPECT_TRUE(IsMenu(borrowed.GetHandle()));
    EXPECT_EQ(GetMenuItemCount(borrowed.GetHandle()), deep ? 0 : 1);
  }
}

TEST_F(MenuTest, AMenuCommandWhoseItemDataIsNotOursRunsNothing) {
  CProbeAction load("Load");
  CPopupMenu menu;
  menu.AddItem(&load, false);
  // An item added behind the menu's back, with an arbitrary number as data.
  MENUITEMINFOA foreign{};
  foreign.cbSize = sizeof(foreign);
  foreign.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_DATA | MIIM_ID;
  foreign.dwTypeData = const_cast<char*>("Foreign");
  foreign.wID = 77;
  // This number is no address of a record, and following it as a pointer would crash, so it has to
  // be recognised as foreign before anything is read through it.
  foreign.dwItemData = 0x1234;
  ASSERT_TRUE(InsertMenuItemA(menu.GetHandle(), 1, TRUE, &foreign));

  EXPECT_EQ(CMenuBase::HandleMenuCommand(MenuCommand(owner_, 1, menu.GetHandle())), -1);
  EXPECT_EQ(CMenuBase::HandleMenuCommand(MenuCommand(owner_, 5, menu.GetHandle())), -1);  // no such item
  // Position and menu are those of the Load item, so the message number alone must make the
  // handler refuse it. The same values as WM_MENUCOMMAND run the action below.
  MSG other = MenuCommand(owner_, 0, menu.GetHandle());
  other.message = WM_COMMAND;
  EXPECT_EQ(CMenuBase::HandleMenuCommand(other), -1);
  EXPECT_EQ(load.Runs(), 0);
  EXPECT_EQ(CMenuBase::HandleMenuCommand(MenuCommand(owner_, 0, menu.GetHandle())), 0);
  EXPECT_EQ(load.Runs(), 1);

  // Chosen from the shown menu, the message is passed on to the owner.
  Script(0, "1");
  // The -1 here does not mean a cancel: the item was chosen, but no record belongs to it, so the
  // message reaches the owner's window procedure and is counted there once.
  EXPECT_EQ(menu.Track(*widget_, C2DPoint(0, 0)), -1);
  EXPECT_EQ(WidgetTest::Count(owner_, WM_MENUCOMMAND), 1);
  EXPECT_EQ(load.Runs(), 1);
}

TEST_F(MenuTest, TrackTakesOnlyTheOwnersMenuCommand) {
  CProbeAction load("Load");
  CPopupMenu menu;
  menu.AddItem(&load, false);
  HWND other = Create(WS_POPUP);
  PostMessageA(owner_, WM_USER, 0, 0);
  // Each queued message misses in one respect: the first has the right window but another number,
  // this one the right number and menu but another window. Taking this one as well would run Load
  // a second time.
  PostMessageA(other, WM_MENUCOMMAND, 0, reinterpret_cast<LPARAM>(menu.GetHandle()));

  Script(0, "0");
  EXPECT_EQ(menu.Track(*widget_, C2DPoint(0, 0)), 0);
  EXPECT_EQ(load.Runs(), 1);
  MSG left;
  // Both messages must still be in the queue after Track; reading them with PM_REMOVE also leaves
  // nothing behind for the teardown.
  EXPECT_TRUE(PeekMessageA(&left, owner_, WM_USER, WM_USER, PM_REMOVE));
  EXPECT_TRUE(PeekMessageA(&left, other, WM_MENUCOMMAND, WM_MENUCOMMAND, PM_REMOVE));
}

}  // namespace
