/*
 * Exercises the Win32 menu calls in two stages: the menu data itself (insert, read, change,
 * remove, destroy), then TrackPopupMenu with scripted answers playing the user. Free helpers build
 * menus through InsertMenuItemA, and the pop-up fixture uses them to make one known preset menu
 * for a window owned by the test's thread. A pop-up test scripts an answer, calls TrackPopupMenu,
 * then checks the messages posted to the owner and the calls the driver recorded. The answer has
 * to be scripted before the call, because the call itself takes it. Script and record live outside
 * the fixture, so it resets them before and after a test.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "testdriver/ModalScript.h"

namespace {

using Win32TestDriver::GetModalCalls;
using Win32TestDriver::ModalAnswer;
using Win32TestDriver::ModalCall;
using Win32TestDriver::ModalKind;

// Appends a text item by position, as the toolkit does.
void Append(HMENU menu, const char* text, UINT id, UINT state = 0, HMENU sub = nullptr) {
  MENUITEMINFOA info{};
  info.cbSize = sizeof(info);
  // hSubMenu counts only when its mask bit is set, so a plain item leaves the bit out instead of
  // passing a null sub-menu.
  info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_ID | MIIM_STATE | (sub != nullptr ? MIIM_SUBMENU : 0);
  info.fType = MFT_STRING;
  info.dwTypeData = const_cast<LPSTR>(text);
  info.wID = id;
  info.fState = state;
  info.hSubMenu = sub;
  // The current count is the position just past the last item, so the new item lands at the end. A
  // failed ASSERT leaves this helper alone; the calling test runs on.
  ASSERT_TRUE(InsertMenuItemA(menu, GetMenuItemCount(menu), TRUE, &info));
}

void AppendSeparator(HMENU menu) {
  MENUITEMINFOA info{};
  info.cbSize = sizeof(info);
  // Only the type is named, so a separator carries no text or id of its own. It still takes up a
  // position, which shifts the items after it.
  info.fMask = MIIM_FTYPE;
  info.fType = MFT_SEPARATOR;
  ASSERT_TRUE(InsertMenuItemA(menu, GetMenuItemCount(menu), TRUE, &info));
}

void NotifyByPosition(HMENU menu) {
  MENUINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = MIM_STYLE;
  // With this style a choice is reported as WM_MENUCOMMAND with a position and a menu handle;
  // without it, as WM_COMMAND with the item's id.
  info.dwStyle = MNS_NOTIFYBYPOS;
  ASSERT_TRUE(SetMenuInfo(menu, &info));
}

std::string TextAt(HMENU menu, UINT position) {
  // The preset text tells a call that succeeds without writing anything ("unchanged") from one
  // that fails ("<failed>").
  char buffer[64] = "unchanged";
  MENUITEMINFOA info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_STRING;
  info.dwTypeData = buffer;
  info.cch = sizeof(buffer);
  if (!GetMenuItemInfoA(menu, position, TRUE, &info)) return "<failed>";
  return buffer;
}

TEST(MenuTest, ItemsAreInsertedReadAndChangedByPosition) {
  HMENU menu = CreatePopupMenu();
  ASSERT_TRUE(IsMenu(menu));
  EXPECT_EQ(0, GetMenuItemCount(menu));
  Append(menu, "Load", 1);
  Append(menu, "Save", 2);
  // A position past the end appends; an inner position inserts before.
  MENUITEMINFOA info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_STRING | MIIM_DATA | MIIM_ID;
  info.dwTypeData = const_cast<LPSTR>("New");
  info.dwItemData = 0x1234;
  info.wID = 9;
  // Inserting at 0 moves Load to position 1 and Save to 2. The mask names neither type nor state,
  // so the reads below expect the defaults: a text item with state 0.
  ASSERT_TRUE(InsertMenuItemA(menu, 0, TRUE, &info));
  EXPECT_EQ(3, GetMenuItemCount(menu));
  EXPECT_EQ("New", TextAt(menu, 0));
  EXPECT_EQ("Save", TextAt(menu, 2));

  MENUITEMINFOA read{};
  read.cbSize = sizeof(read);
  read.fMask = MIIM_DATA | MIIM_ID | MIIM_STATE | MIIM_FTYPE | MIIM_SUBMENU;
  ASSERT_TRUE(GetMenuItemInfoA(menu, 0, TRUE, &read));
  EXPECT_EQ(ULONG_PTR(0x1234), read.dwItemData);
  EXPECT_EQ(9u, read.wID);
  EXPECT_EQ(0u, read.fState);
  EXPECT_EQ(UINT(MFT_STRING), read.fType);
  EXPECT_EQ(nullptr, read.hSubMenu);

  // Only the fields the mask names change.
  MENUITEMINFOA state{};
  state.cbSize = sizeof(state);
  state.fMask = MIIM_STATE;
  state.fState = MFS_CHECKED | MFS_GRAYED;
  ASSERT_TRUE(SetMenuItemInfoA(menu, 0, TRUE, &state));
  read.fMask = MIIM_STATE | MIIM_DATA;
  ASSERT_TRUE(GetMenuItemInfoA(menu, 0, TRUE, &read));
  EXPECT_EQ(UINT(MFS_CHECKED | MFS_GRAYED), read.fState);
  EXPECT_EQ(ULONG_PTR(0x1234), read.dwItemData);
  EXPECT_EQ("New", TextAt(menu, 0));

  // Text: without a buffer the length; a short buffer takes what fits.
  MENUITEMINFOA text{};
  text.cbSize = sizeof(text);
  text.fMask = MIIM_STRING;
  ASSERT_TRUE(GetMenuItemInfoA(menu, 1, TRUE, &text));
  EXPECT_EQ(4u, text.cch);
  char small[3];
  text.dwTypeData = small;
  // On the way in cch is the buffer size with the terminator, on the way out the characters copied
  // without it: 3 goes in, "Lo" is stored and 2 comes back.
  text.cch = sizeof(small);
  ASSERT_TRUE(GetMenuItemInfoA(menu, 1, TRUE, &text));
  EXPECT_STREQ("Lo", small);
  EXPECT_EQ(2u, text.cch);

  // Position 1 is Load by now; taking it out moves Save from 2 to 1.
  ASSERT_TRUE(RemoveMenu(menu, 1, MF_BYPOSITION));
  EXPECT_EQ(2, GetMenuItemCount(menu));
  EXPECT_EQ("Save", TextAt(menu, 1));
  EXPECT_TRUE(DestroyMenu(menu));
}

TEST(MenuTest, BadHandlesPositionsAndStructuresFail) {
  HMENU menu = CreateMenu();
  Append(menu, "Only", 1);
  MENUITEMINFOA info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_ID;
  MENUITEMINFOA small = info;
  small.cbSize = 48;  // the size of the 32-bit structure
  MENUITEMINFOA unknownMask = info;
  unknownMask.fMask = 0x10;  // MIIM_TYPE is not offered
  MENUINFO menuInfo{};
  menuInfo.cbSize = 28;  // the size of the 32-bit structure
  menuInfo.fMask = MIM_STYLE;
  HMENU notAMenu = reinterpret_cast<HMENU>(0x7FFF0);
  struct Case {
    const char* name;
    std::function<BOOL()> call;
    DWORD error;
  };
  // The lambdas hold references to the locals above and run in the loop below, so those structures
  // must stay unchanged until then. The menu has one item, at position 0, which makes position 1
  // the first one past the end.
  const Case cases[] = {
      {"item past the end", [&] { return GetMenuItemInfoA(menu, 1, TRUE, &info); }, ERROR_MENU_ITEM_NOT_FOUND},
      {"remove past the end", [&] { return RemoveMenu(menu, 5, MF_BYPOSITION); }, ERROR_MENU_ITEM_NOT_FOUND},
      {"remove by command", [&] { return RemoveMenu(menu, 1, MF_BYCOMMAND); }, ERROR_NOT_SUPPORTED},
      {"item by command", [&] { return GetMenuItemInfoA(menu, 1, FALSE, &info); }, ERROR_NOT_SUPPORTED},
      {"32-bit item size", [&] { return SetMenuItemInfoA(menu, 0, TRUE, &small); }, ERROR_INVALID_PARAMETER},
      {"unknown mask", [&] { return InsertMenuItemA(menu, 0, TRUE, &unknownMask); }, ERROR_INVALID_PARAMETER},
      {"32-bit menu info size", [&] { return SetMenuInfo(menu, &menuInfo); }, ERROR_INVALID_PARAMETER},
      {"not a menu", [&] { return GetMenuItemInfoA(notAMenu, 0, TRUE, &info); }, ERROR_INVALID_MENU_HANDLE},
      {"insert into no menu", [&] { return InsertMenuItemA(notAMenu, 0, TRUE, &info); }, ERROR_INVALID_MENU_HANDLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared so that an error left by the previous case cannot pass for this one's.
    SetLastError(0);
    EXPECT_FALSE(c.call());
    EXPECT_EQ(c.error, GetLastError());
  }
  // The refused inserts and removals must leave the single item in place. A bad handle counts as
  // -1, which sets it apart from an empty menu's 0.
  EXPECT_EQ(1, GetMenuItemCount(menu));
  EXPECT_EQ(-1, GetMenuItemCount(notAMenu));

  DestroyMenu(menu);
  EXPECT_FALSE(IsMenu(menu));
  EXPECT_FALSE(DestroyMenu(menu));
  EXPECT_EQ(DWORD(ERROR_INVALID_MENU_HANDLE), GetLastError());
  // A destroyed menu's handle never names a later menu.
  HMENU later = CreateMenu();
  EXPECT_NE(menu, later);
  EXPECT_FALSE(IsMenu(menu));
  DestroyMenu(later);
}

TEST(MenuTest, DestroyTakesAttachedSubMenusAndRemoveOnlyDetaches) {
  HMENU top = CreatePopupMenu();
  HMENU attached = CreatePopupMenu();
  HMENU deeper = CreatePopupMenu();
  HMENU detached = CreatePopupMenu();
  Append(attached, "Deeper", 1, 0, deeper);
  Append(top, "Attached", 1, 0, attached);
  Append(top, "Detached", 2, 0, detached);
  // Position 1 is "Detached". Once removed it belongs to no menu, so destroying top will not reach
  // it and the test destroys it itself at the end.
  ASSERT_TRUE(RemoveMenu(top, 1, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(detached));

  // A menu cannot become a sub-menu inside its own tree.
  MENUITEMINFOA info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_SUBMENU;
  // The tree is top > attached > deeper, so hanging top under deeper would close a loop. The
  // second attempt, top as its own sub-menu, is the shortest such loop.
  info.hSubMenu = top;
  EXPECT_FALSE(InsertMenuItemA(deeper, 0, TRUE, &info));
  EXPECT_EQ(DWORD(ERROR_INVALID_PARAMETER), GetLastError());
  EXPECT_FALSE(SetMenuItemInfoA(top, 0, TRUE, &info));

  ASSERT_TRUE(DestroyMenu(top));
  EXPECT_FALSE(IsMenu(top));
  EXPECT_FALSE(IsMenu(attached));
  EXPECT_FALSE(IsMenu(deeper));
  EXPECT_TRUE(IsMenu(detached));
  DestroyMenu(detached);
}

// A window of the test's thread that owns the pop-up menus.
class PopupMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Win32TestDriver::ResetModalScript();
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "PopupMenuOwner";
    RegisterClassA(&windowClass);
    owner_ = CreateWindowExA(0, "PopupMenuOwner", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // A fatal failure in SetUp skips the test body, so the tests can rely on owner_ being a
    // window.
    ASSERT_NE(nullptr, owner_);
    // Presets: Load, a separator, Recent > (a.preset, b.preset greyed),
    // checked Bypass, disabled Export.
    menu_ = CreatePopupMenu();
    // Positions in menu_ run Load 0, separator 1, Recent 2, Bypass 3, Export 4, while the ids are
    // 1, 3, 4 and 5. No item's id equals its position, so a test can tell which of the two was
    // reported.
    recent_ = CreatePopupMenu();
    Append(recent_, "a.preset", 11);
    Append(recent_, "b.preset", 12, MFS_GRAYED);
    Append(menu_, "Load", 1);
    AppendSeparator(menu_);
    Append(menu_, "Recent", 3, 0, recent_);
    Append(menu_, "Bypass", 4, MFS_CHECKED);
    Append(menu_, "Export", 5, MF_DISABLED);
  }
  void TearDown() override {
    // recent_ is attached to menu_ and goes with it. The window must be gone before its class is
    // unregistered, since a class with live windows cannot be.
    DestroyMenu(menu_);
    DestroyWindow(owner_);
    UnregisterClassA("PopupMenuOwner", nullptr);
    Win32TestDriver::ResetModalScript();
  }
  // The path lists positions from the top menu down, parted by slashes: "2/0" opens Recent and
  // picks a.preset. Code 0 stands for a choice and -1 for a cancelled menu.
  static void Script(long long code, const std::string& path) {
    ModalAnswer answer;
    answer.kind = ModalKind::PopupMenu;
    answer.code = code;
    answer.text = path;
    Win32TestDriver::ScriptModalAnswer(answer);
  }
  // The messages posted to the owner, removed.
  std::vector<MSG> Posted() {
    // The messages are taken out without being dispatched, so a second call returns just what was
    // posted since the first.
    std::vector<MSG> messages;
    MSG message;
    while (PeekMessageA(&message, owner_, 0, 0, PM_REMOVE)) messages.push_back(message);
    return messages;
  }

  HWND owner_ = nullptr;
  HMENU menu_ = nullptr;
  HMENU recent_ = nullptr;
};

TEST_F(PopupMenuTest, ChoiceInASubMenuPostsMenuCommandByPosition) {
  // The style is set on the top menu alone, yet it also governs choices in recent_: for "2/0"
  // wParam is 0, the position inside recent_, and lParam is recent_ itself.
  NotifyByPosition(menu_);
  Script(0, "2/0");
  EXPECT_TRUE(TrackPopupMenu(menu_, TPM_RIGHTBUTTON, 120, 80, 0, owner_, nullptr));
  const std::vector<MSG> posted = Posted();
  ASSERT_EQ(1u, posted.size());
  EXPECT_EQ(UINT(WM_MENUCOMMAND), posted[0].message);
  EXPECT_EQ(WPARAM(0), posted[0].wParam);
  EXPECT_EQ(reinterpret_cast<LPARAM>(recent_), posted[0].lParam);

  // Bypass has position 3 but id 4, so a wParam of 3 shows that the position was sent.
  Script(0, "3");
  EXPECT_TRUE(TrackPopupMenu(menu_, TPM_RIGHTBUTTON, 0, 0, 0, owner_, nullptr));
  const std::vector<MSG> second = Posted();
  ASSERT_EQ(1u, second.size());
  EXPECT_EQ(WPARAM(3), second[0].wParam);
  EXPECT_EQ(reinterpret_cast<LPARAM>(menu_), second[0].lParam);

  const std::vector<ModalCall> calls = GetModalCalls();
  ASSERT_EQ(2u, calls.size());
  EXPECT_EQ(ModalKind::PopupMenu, calls[0].kind);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(owner_), calls[0].owner);
  EXPECT_EQ(120, calls[0].x);
  EXPECT_EQ(80, calls[0].y);
  EXPECT_EQ(unsigned(TPM_RIGHTBUTTON), calls[0].flags);
  EXPECT_TRUE(calls[0].answered);
  EXPECT_EQ("2/0", calls[0].answerText);
  EXPECT_EQ(
      "Load\n"
      "---\n"
      "Recent >\n"
      "  a.preset\n"
      "  b.preset [grey]\n"
      "[x] Bypass\n"
      "Export [disabled]\n",
      calls[0].text);
}

TEST_F(PopupMenuTest, WithoutNotifyByPositionAChoicePostsCommandWithItsId) {
  Script(0, "2/0");
  EXPECT_TRUE(TrackPopupMenu(menu_, 0, 0, 0, 0, owner_, nullptr));
  const std::vector<MSG> posted = Posted();
  ASSERT_EQ(1u, posted.size());
  EXPECT_EQ(UINT(WM_COMMAND), posted[0].message);
  // 11 is the id given to a.preset, not its position 0.
  EXPECT_EQ(WPARAM(11), posted[0].wParam);
  EXPECT_EQ(LPARAM(0), posted[0].lParam);
}

TEST_F(PopupMenuTest, CancelReturnsTrueAndPostsNothing) {
  NotifyByPosition(menu_);
  // A cancelled menu still returns TRUE, so the caller learns that nothing was chosen from the
  // absence of a message, not from the result.
  Script(-1, "");
  EXPECT_TRUE(TrackPopupMenu(menu_, TPM_RIGHTBUTTON, 0, 0, 0, owner_, nullptr));
  EXPECT_TRUE(Posted().empty());
  EXPECT_EQ(-1, GetModalCalls().at(0).code);
}

TEST_F(PopupMenuTest, AnswersThatNoUserCouldGiveFailTheCall) {
  NotifyByPosition(menu_);
  const char* refused[] = {
      "1",    // a separator
      "4",    // a disabled item
      "2",    // a sub-menu entry
      "2/1",  // a grey item of the sub-menu
      "0/0",  // a plain item taken for a sub-menu
      "9",    // past the end
      "",     // no path
      "x",    // not a position
      "2//0",
  };
  for (const char* path : refused) {
    SCOPED_TRACE(path);
    // Starts each path with an empty script and record, so the counts below belong to this call
    // alone.
    Win32TestDriver::ResetModalScript();
    Script(0, path);
    SetLastError(0);
    EXPECT_FALSE(TrackPopupMenu(menu_, TPM_RIGHTBUTTON, 0, 0, 0, owner_, nullptr));
    EXPECT_EQ(DWORD(ERROR_CANCELLED), GetLastError());
    EXPECT_TRUE(Posted().empty());
    EXPECT_EQ(0u, Win32TestDriver::CountScriptedAnswers());  // consumed
    ASSERT_EQ(1u, GetModalCalls().size());
    EXPECT_FALSE(GetModalCalls()[0].answered);
  }
  // A disabled sub-menu entry cannot be opened either.
  MENUITEMINFOA state{};
  state.cbSize = sizeof(state);
  state.fMask = MIIM_STATE;
  // The path "2/0" is accepted while Recent is enabled, so the refusal here comes from the parent
  // entry's state and not from the item.
  state.fState = MFS_DISABLED;
  ASSERT_TRUE(SetMenuItemInfoA(menu_, 2, TRUE, &state));
  Script(0, "2/0");
  EXPECT_FALSE(TrackPopupMenu(menu_, TPM_RIGHTBUTTON, 0, 0, 0, owner_, nullptr));
  // No answer at all, and an answer of another kind, which stays.
  Win32TestDriver::ResetModalScript();
  EXPECT_FALSE(TrackPopupMenu(menu_, TPM_RIGHTBUTTON, 0, 0, 0, owner_, nullptr));
  // The menu call does not take a message box's answer, so one answer remains, while both calls
  // since the reset are on record.
  Win32TestDriver::ScriptMessageBoxAnswer(IDOK);
  EXPECT_FALSE(TrackPopupMenu(menu_, TPM_RIGHTBUTTON, 0, 0, 0, owner_, nullptr));
  EXPECT_EQ(1u, Win32TestDriver::CountScriptedAnswers());
  EXPECT_EQ(2u, GetModalCalls().size());
}

TEST_F(PopupMenuTest, OwnerOfAnotherThreadFailsAndIsRecorded) {
  Script(0, "0");
  std::thread([&] {
    // The last error is kept per thread, so it has to be cleared and read inside the worker.
    SetLastError(0);
    EXPECT_FALSE(TrackPopupMenu(menu_, 0, 0, 0, 0, owner_, nullptr));
    EXPECT_EQ(DWORD(ERROR_CANCELLED), GetLastError());
  }).join();
  EXPECT_TRUE(Posted().empty());
  EXPECT_EQ(1u, Win32TestDriver::CountScriptedAnswers());  // left for a later call
  ASSERT_EQ(1u, GetModalCalls().size());
  EXPECT_FALSE(GetModalCalls()[0].answered);
  // The menu's listing is recorded even though the call was refused.
  EXPECT_EQ("Load\n", GetModalCalls()[0].text.substr(0, 5));
}

TEST_F(PopupMenuTest, BadArgumentsFailWithoutARecord) {
  // A valid answer is waiting, so each failure below comes from the arguments. They are checked
  // before the script is consulted: the answer stays and no call is recorded, unlike a call from
  // the wrong thread.
  Script(0, "0");
  EXPECT_FALSE(TrackPopupMenu(menu_, 0, 0, 0, 0, nullptr, nullptr));
  EXPECT_EQ(DWORD(ERROR_INVALID_WINDOW_HANDLE), GetLastError());
  EXPECT_FALSE(TrackPopupMenu(reinterpret_cast<HMENU>(0x7FFF0), 0, 0, 0, 0, owner_, nullptr));
  EXPECT_EQ(DWORD(ERROR_INVALID_MENU_HANDLE), GetLastError());
  EXPECT_FALSE(TrackPopupMenu(menu_, 0x0100 /* TPM_RETURNCMD */, 0, 0, 0, owner_, nullptr));
  EXPECT_EQ(DWORD(ERROR_NOT_SUPPORTED), GetLastError());
  EXPECT_TRUE(GetModalCalls().empty());
  EXPECT_EQ(1u, Win32TestDriver::CountScriptedAnswers());
}

}  // namespace
