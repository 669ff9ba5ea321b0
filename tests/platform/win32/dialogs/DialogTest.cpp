// Dialogs from templates in memory, the dialog class and the dialog manager.
#include <windows.h>

#include "TemplateWriter.h"
#include "testdriver/Input.h"
#include "testdriver/User.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using DialogTest::TemplateWriter;

// The predefined class atoms by which a template item names its window class instead of spelling
// it out.
constexpr WORD kButton = 0x0080;
constexpr WORD kStatic = 0x0082;
constexpr DWORD kVisibleChild = WS_CHILD | WS_VISIBLE;

// The shared log. The dialog procedure and KeyHungryProc both append to it, so its order is the
// order in which the messages arrived.
std::vector<std::string> lines;
// Read when WM_INITDIALOG arrives, which is during creation, so a test has to set it before it
// calls Create.
INT_PTR initAnswer = TRUE;

// Names a window by its control id, as handles differ from run to run. A command that no control
// stands behind is logged with "null".
std::string NameOf(HWND window) {
  if (!window) return "null";
  return std::to_string(GetDlgCtrlID(window));
}

// Logs the two messages the tests look at and leaves the rest to the dialog class by answering
// FALSE. It does not close the dialog on a cancel, so one dialog can take several cancels in a
// row.
INT_PTR CALLBACK RecordingDialogProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      lines.push_back("INITDIALOG " + NameOf(reinterpret_cast<HWND>(wParam)) + " " + std::to_string(lParam));
      return initAnswer;
    case WM_COMMAND:
      lines.push_back("COMMAND " + std::to_string(LOWORD(wParam)) + " " + NameOf(reinterpret_cast<HWND>(lParam)));
      return TRUE;
    default:
      return FALSE;
  }
}

// A control that claims the keys its dialog code names and says so when one comes.
LRESULT hungryCode = 0;
// With hungryCode at 0 the control claims nothing and the dialog manager keeps its keys. A claimed
// key is logged here as an ordinary WM_KEYDOWN.
LRESULT CALLBACK KeyHungryProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETDLGCODE) return hungryCode;
  if (message == WM_KEYDOWN) lines.push_back("KEYDOWN " + std::to_string(wParam) + " at " + NameOf(window));
  return DefWindowProcA(window, message, wParam, lParam);
}

void Pump(HWND dialog) {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    // When this answers TRUE the message has been dealt with already; dispatching it as well would
    // deliver it twice.
    if (!IsDialogMessageA(dialog, &message)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
}

RECT RectInParent(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  // The window rectangle is in screen coordinates, while templates place controls in the client
  // area of the dialog, so both corners are converted.
  POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  ScreenToClient(GetParent(window), &corners[0]);
  ScreenToClient(GetParent(window), &corners[1]);
  return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

class DialogTestBase : public ::testing::Test {
 protected:
  void SetUp() override {
    // These globals outlive a test, so each one starts by putting them back.
    lines.clear();
    initAnswer = TRUE;
    hungryCode = 0;
    Win32TestDriver::ReleaseAllKeys();
  }
  void TearDown() override {
    for (HWND window : windows_) {
      // A window may be gone already, destroyed by the test or together with its owner. The check
      // also passes over the null handles that Create records when a dialog is refused.
      if (IsWindow(window)) DestroyWindow(window);
    }
    Win32TestDriver::ReleaseAllKeys();
  }
  HWND Create(const TemplateWriter& writer, HWND owner = nullptr, LPARAM param = 0) {
    HWND dialog = CreateDialogIndirectParamA(nullptr, writer.Get(), owner, RecordingDialogProc, param);
    windows_.push_back(dialog);
    return dialog;
  }
  std::vector<HWND> windows_;
};

using DialogTemplates = DialogTestBase;

TEST_F(DialogTemplates, ItemsTextsIdsClassesAndDialogUnitsAreRead) {
  TemplateWriter writer(WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE, 100, 50, u"Gr\u00F6\u00DFe \u20AC", 10, 20);
  // This item has no WS_TABSTOP, so the first focus has to go to item 11 although 10 comes first.
  writer.Item(kStatic, 10, kVisibleChild, 5, 6, 40, 8, u"D\u00E9j\u00E0 vu");
  writer.Item(kStatic, 11, kVisibleChild | WS_TABSTOP, 5, 20, 40, 8, u"second");
  writer.Item(kStatic, 12, kVisibleChild | WS_TABSTOP, 50, 20, 40, 8, u"\u4E2D!");
  HWND dialog = Create(writer, nullptr, 77);
  ASSERT_NE(dialog, nullptr);

  char text[64] = {};
  GetWindowTextA(dialog, text, sizeof text);
  // The literal is split because the e that follows is a hexadecimal digit and would be read as
  // part of \xDF.
  EXPECT_STREQ(text, "Gr\xF6\xDF" "e \x80");  // UTF-16 read into code page 1252
  GetClassNameA(dialog, text, sizeof text);
  EXPECT_STREQ(text, "#32770");
  // Dialog units are 2 px across and 2 px down; the place is the outer corner.
  RECT client{}, outer{};
  GetClientRect(dialog, &client);
  GetWindowRect(dialog, &outer);
  // The template's 100 x 50 units give the client area, 200 x 100 px, and the caption and frame
  // come on top. The position (10,20) gives (20,40) for the outer corner.
  EXPECT_EQ(client.right, 200);
  EXPECT_EQ(client.bottom, 100);
  EXPECT_EQ(outer.left, 20);
  EXPECT_EQ(outer.top, 40);

  // The controls in template order.
  struct Expected {
    int id;
    const char* text;
    RECT rect;
  };
  // Rectangles are the template values doubled: item 10 at (5,6) sized 40 x 8 becomes left 10, top
  // 12, right 10 + 80 and bottom 12 + 16. The Chinese character of item 12 has no place in code
  // page 1252 and reads as a question mark.
  const Expected expected[] = {{10, "D\xE9j\xE0 vu", {10, 12, 90, 28}},
                               {11, "second", {10, 40, 90, 56}},
                               {12, "?!", {100, 40, 180, 56}}};
  HWND child = GetWindow(dialog, GW_CHILD);
  for (const Expected& e : expected) {
    ASSERT_NE(child, nullptr) << e.id;
    EXPECT_EQ(GetDlgCtrlID(child), e.id);
    EXPECT_EQ(GetDlgItem(dialog, e.id), child);
    GetWindowTextA(child, text, sizeof text);
    EXPECT_STREQ(text, e.text);
    GetClassNameA(child, text, sizeof text);
    EXPECT_STREQ(text, "Static");
    const RECT rect = RectInParent(child);
    EXPECT_TRUE(EqualRect(&rect, &e.rect)) << e.id << ": " << rect.left << "," << rect.top << "," << rect.right << ","
                                           << rect.bottom;
    child = GetWindow(child, GW_HWNDNEXT);
  }
  // The sibling chain ends here, so the template made exactly three controls.
  EXPECT_EQ(child, nullptr);
  EXPECT_EQ(GetDlgItem(dialog, 99), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CONTROL_ID_NOT_FOUND));

  // WM_INITDIALOG names the first tab stop and the parameter; TRUE focuses it.
  EXPECT_EQ(lines, (std::vector<std::string>{"INITDIALOG 11 77"}));
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 11));
  EXPECT_TRUE(IsWindowVisible(dialog));
  // The class erases in COLOR_BTNFACE.
  Win32TestDriver::BitmapPixels pixels;
  ASSERT_TRUE(Win32TestDriver::ReadWindowPixels(dialog, pixels));
  // A point 12 px in from the outer corner lies inside the frame and clear of the statics, which
  // end at x 180 and y 56 of the client area.
  EXPECT_EQ(pixels.At(outer.right - outer.left - 12, outer.bottom - outer.top - 12), 0xFFF0F0F0u);
}

TEST_F(DialogTemplates, PlacementOwnerAndFormsNotOffered) {
  HWND owner = CreateWindowExA(0, "#32770", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  windows_.push_back(owner);
  // DS_CENTER has to win over the position (300,300) given here.
  TemplateWriter centred(WS_POPUP | WS_CAPTION | DS_CENTER, 100, 50, u"centred", 300, 300);
  initAnswer = FALSE;
  HWND dialog = Create(centred, owner);
  ASSERT_NE(dialog, nullptr);
  RECT outer{};
  GetWindowRect(dialog, &outer);
  // The client area is 200 x 100 px. The frame adds 8 on each side, 8 at the bottom and 31 at the
  // top, which makes 216 x 139 and on a 1920 x 1080 screen the corner (852,470).
  EXPECT_EQ(outer.left, (1920 - (200 + 16)) / 2);
  EXPECT_EQ(outer.top, (1080 - (100 + 8 + 31)) / 2);
  EXPECT_EQ(GetWindow(dialog, GW_OWNER), owner);
  EXPECT_FALSE(IsWindowVisible(dialog));  // no WS_VISIBLE in the template

  // Each case spoils one thing in a template that is otherwise accepted. The lambdas capture
  // nothing, so they convert to plain function pointers.
  struct Case {
    const char* what;
    void (*spoil)(TemplateWriter&);
  };
  const Case cases[] = {
      {"DS_SETFONT", [](TemplateWriter& w) { w.Bytes()[0] |= DS_SETFONT; }},
      {"extended form",
       [](TemplateWriter& w) {
         // Version 1 and the word 0xFFFF, low byte first, mark the extended form; they overwrite
         // the style field.
         const unsigned char signature[4] = {1, 0, 0xFF, 0xFF};
         std::copy(signature, signature + 4, w.Bytes().begin());
       }},
      {"menu", [](TemplateWriter& w) { w.Bytes()[18] = 1; }},
      {"class of its own", [](TemplateWriter& w) { w.Bytes()[20] = 1; }},
      {"item class by name", [](TemplateWriter& w) { w.Bytes()[46] = 'X', w.Bytes()[47] = 0; }},
      {"list box atom", [](TemplateWriter& w) { w.Bytes()[48] = 0x83; }},
      {"text as a resource", [](TemplateWriter& w) { w.Bytes()[50] = 0xFF, w.Bytes()[51] = 0xFF; }},
      {"creation data", [](TemplateWriter& w) { w.Bytes()[56] = 4; }},
  };
  for (const Case& c : cases) {
    // Header 18 + menu, class and a title of one unit: the item at 28, its
    // class at 46, atom 48, text "ab" at 50, creation data at 56.
    TemplateWriter writer(WS_POPUP, 10, 10, u"t");
    writer.Item(kStatic, 1, kVisibleChild, 0, 0, 5, 5, u"ab");
    // The title ends at 26 and the item is aligned to 28. Its header takes 18 bytes, the class 4,
    // the text 6 and the creation data count 2, which gives 58. Should the writer lay things out
    // differently, the test stops here before a case spoils the wrong byte.
    ASSERT_EQ(writer.Bytes().size(), 58u);
    c.spoil(writer);
    // Clears the error left by the case before, which would otherwise satisfy the check below.
    SetLastError(0);
    EXPECT_EQ(CreateDialogIndirectParamA(nullptr, writer.Get(), nullptr, RecordingDialogProc, 0), nullptr) << c.what;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED)) << c.what;
  }
  // The owned dialog goes with its owner. The handle is then stale, and creating a dialog with it
  // must fail.
  DestroyWindow(owner);
  EXPECT_EQ(Create(centred, owner), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(DialogTemplates, ReturnPressesTheFocusedPushButtonElseTheDefaultOne) {
  TemplateWriter writer(WS_POPUP | WS_VISIBLE, 100, 50, u"buttons");
  writer.Item(kStatic, 11, kVisibleChild | WS_TABSTOP, 0, 0, 40, 8, u"text");
  writer.Item(kButton, 1, kVisibleChild | WS_TABSTOP | BS_PUSHBUTTON, 0, 20, 40, 12, u"&Apply");
  // The default button has id 5 and the plain one id 1, which is IDOK, so the result shows whether
  // Return looks for the default button or for IDOK.
  writer.Item(kButton, 5, kVisibleChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 50, 20, 40, 12, u"Go");
  HWND dialog = Create(writer);
  ASSERT_NE(dialog, nullptr);
  char name[16] = {};
  GetClassNameA(GetDlgItem(dialog, 5), name, sizeof name);
  EXPECT_STREQ(name, "Button");
  Pump(dialog);
  // Drops the INITDIALOG line, so that only the key presses are compared.
  lines.clear();
  ASSERT_EQ(NameOf(GetFocus()), "11");
  Win32TestDriver::TapKey(VK_RETURN);
  Pump(dialog);
  // With the focus on a push button, Return presses that one and not the default.
  SetFocus(GetDlgItem(dialog, 1));
  Win32TestDriver::TapKey(VK_RETURN);
  Pump(dialog);
  EXPECT_EQ(lines, (std::vector<std::string>{"COMMAND 5 5", "COMMAND 1 1"}));
}

// Adds to the base a dialog with one control of each kind that Tab must stop at or skip, and a
// last control that can claim keys.
class DialogKeyboard : public DialogTestBase {
 protected:
  void SetUp() override {
    DialogTestBase::SetUp();
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = KeyHungryProc;
    windowClass.lpszClassName = "KeyHungry";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    TemplateWriter writer(WS_POPUP | WS_VISIBLE, 100, 50, u"keys");
    writer.Item(kStatic, 10, kVisibleChild, 0, 0, 10, 10, u"no stop");
    writer.Item(kStatic, 11, kVisibleChild | WS_TABSTOP, 0, 10, 10, 10, u"a");
    writer.Item(kStatic, 12, kVisibleChild | WS_TABSTOP, 0, 20, 10, 10, u"b");
    writer.Item(kStatic, 13, kVisibleChild | WS_TABSTOP | WS_DISABLED, 0, 30, 10, 10, u"off");
    writer.Item(kStatic, 15, WS_CHILD | WS_TABSTOP, 0, 40, 10, 10, u"hidden");
    dialog_ = Create(writer);
    ASSERT_NE(dialog_, nullptr);
    // Made by hand because a template item with a class given by name is refused. Created last, it
    // follows the template's controls in tab order, and the menu argument carries its id, 14.
    hungry_ = CreateWindowExA(0, "KeyHungry", "", kVisibleChild | WS_TABSTOP, 50, 0, 10, 10, dialog_,
                              reinterpret_cast<HMENU>(14), nullptr, nullptr);
    ASSERT_NE(hungry_, nullptr);
    Pump(dialog_);
    lines.clear();
  }
  void TearDown() override {
    // The dialog takes its children along, so no KeyHungry window is left when the class is
    // unregistered.
    DestroyWindow(dialog_);
    EXPECT_TRUE(UnregisterClassA("KeyHungry", nullptr));
    DialogTestBase::TearDown();
  }
  void Tap(int key) {
    Win32TestDriver::TapKey(key);
    Pump(dialog_);
  }
  HWND dialog_ = nullptr;
  HWND hungry_ = nullptr;
};

TEST_F(DialogKeyboard, TabFollowsTheTemplateOverVisibleEnabledStopsAndWraps) {
  ASSERT_EQ(NameOf(GetFocus()), "11");
  std::vector<std::string> visited;
  // From 11 Tab goes to 12, passes 13 (disabled) and 15 (hidden) to reach 14, then wraps past 10,
  // which is no tab stop, to 11. Shift+Tab goes back from there to 14.
  for (int i = 0; i < 3; ++i) {
    Tap(VK_TAB);
    visited.push_back(NameOf(GetFocus()));
  }
  Win32TestDriver::PressKey(VK_SHIFT);
  Tap(VK_TAB);
  visited.push_back(NameOf(GetFocus()));
  // Shift has to be up again, or the later Tab would go backwards.
  Win32TestDriver::ReleaseKey(VK_SHIFT);
  Pump(dialog_);
  EXPECT_EQ(visited, (std::vector<std::string>{"12", "14", "11", "14"}));
  EXPECT_TRUE(lines.empty());  // Tab reached no procedure as a key
  // A control that wants Tab keeps the focus and gets the key.
  hungryCode = DLGC_WANTTAB;
  // The focus is on 14 after the Shift+Tab, so the control that now claims Tab is the one asked.
  Tap(VK_TAB);
  EXPECT_EQ(NameOf(GetFocus()), "14");
  EXPECT_EQ(lines, (std::vector<std::string>{"KEYDOWN 9 at 14"}));
}

TEST_F(DialogKeyboard, EscapeAndCloseCancelReturnGivesIdOkAndAClaimedKeyPassesThrough) {
  Tap(VK_ESCAPE);
  PostMessageA(dialog_, WM_CLOSE, 0, 0);
  Pump(dialog_);
  PostMessageA(dialog_, WM_SYSCOMMAND, SC_CLOSE, 0);
  Pump(dialog_);
  // No push button: Return stands for IDOK, of which there is no control.
  Tap(VK_RETURN);
  // Escape, WM_CLOSE and SC_CLOSE each arrive as IDCANCEL, 2. The dialog has no control with id 1
  // or 2, so the commands carry a null handle.
  EXPECT_EQ(lines, (std::vector<std::string>{"COMMAND 2 null", "COMMAND 2 null", "COMMAND 2 null", "COMMAND 1 null"}));
  lines.clear();
  // The control that wants every key gets Escape and Return as keys.
  hungryCode = DLGC_WANTALLKEYS;
  SetFocus(hungry_);
  Tap(VK_ESCAPE);
  Tap(VK_RETURN);
  EXPECT_EQ(lines, (std::vector<std::string>{"KEYDOWN 27 at 14", "KEYDOWN 13 at 14"}));
  // A message for a window outside the dialog is not the dialog's.
  HWND other = CreateWindowExA(0, "#32770", "other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  windows_.push_back(other);
  // The message is handed over directly and not through the queue, so the answer alone shows
  // whether the dialog took it.
  MSG outside{};
  outside.hwnd = other;
  outside.message = WM_KEYDOWN;
  outside.wParam = VK_ESCAPE;
  EXPECT_FALSE(IsDialogMessageA(dialog_, &outside));
}

}  // namespace
