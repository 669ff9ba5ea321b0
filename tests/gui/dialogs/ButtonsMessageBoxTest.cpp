// The button message box, driven through the idle script: each test queues
// what a user does once the box waits for input.
#include <windows.h>

#include "gui/dialogs/MessageBoxes.h"
#include "testdriver/Gdi.h"
#include "testdriver/IdleScript.h"
#include "testdriver/Input.h"
#include "testdriver/Kernel.h"
#include "testdriver/User.h"
#include "tests/support/WindowQueries.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using Pollux::GUI::CButtonsMessageBoxRequest;
using Pollux::GUI::ShowButtonsMessageBox;
using Win32TestDriver::QueueIdleStep;

// The box waiting for input: the active window of the test's thread.
HWND Box() { return GetActiveWindow(); }

using TestSupport::TextOf;

// The tests index the result by label position, so they rely on the buttons coming back in the
// order of the labels.
std::vector<HWND> ButtonsOf(HWND box) { return TestSupport::ChildWindowsOf(box, "Button"); }

// A window's rectangle in its parent's client area.
RECT InParent(HWND window) {
  // Meant for child windows: for an owned pop-up GetParent would give the owner. GetWindowRect
  // answers in screen coordinates, so both corners are converted one by one, and right and bottom
  // stay exclusive.
  RECT rect{};
  GetWindowRect(window, &rect);
  POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  for (POINT& corner : corners) ScreenToClient(GetParent(window), &corner);
  return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// In screen coordinates. The halving drops a fraction, so a centre can be off by one pixel; the
// centring tests allow for that.
POINT CentreOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Show returns only once the box has ended, so each test queues its steps first. The steps store
// what they see in the test's locals, and the checks on those follow after Show.
class ButtonsMessageBox : public ::testing::Test {
 protected:
  // The driver's state outlives a single test, so each test starts by putting it back: no steps,
  // no keys held, the newer look.
  void SetUp() override {
    Win32TestDriver::ClearIdleScripts();
    // A box left waiting with nothing queued fails the test at once.
    Win32TestDriver::SetNeverBlocking(true);
    Win32TestDriver::ReleaseAllKeys();
    Win32TestDriver::ResetPointer();
    Win32TestDriver::SetReportedVersion(6, 1);
    // Drops beeps left over from earlier tests; the beep test compares the whole list.
    Win32TestDriver::TakeMessageBeeps();
    // Without an owner in the request the box takes the active window, so a leftover one would
    // change both the owner and the place of the box.
    SetActiveWindow(nullptr);
  }
  void TearDown() override {
    // A step left over means the box ended before the script did. This has to be counted before
    // the scripts are cleared below.
    EXPECT_EQ(Win32TestDriver::CountIdleSteps(), 0u) << "steps the box never took";
    Win32TestDriver::ClearIdleScripts();
    Win32TestDriver::ReleaseAllKeys();
    Win32TestDriver::SetReportedVersion(6, 1);
    for (HWND window : windows_) DestroyWindow(window);
  }
  // Its centre is (400, 300), well away from the screen's centre at (960, 540), so centring over
  // the owner can't be mistaken for centring on the screen. TearDown destroys the window.
  HWND Owner() {
    HWND owner = CreateWindowExA(0, "#32770", "owner", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 600, 400,
                                 nullptr, nullptr, nullptr, nullptr);
    windows_.push_back(owner);
    return owner;
  }
  // Gives the index of the pressed label, or -1 when the box ends without one. With no labels the
  // count is 0, and the single OK button answers 0. The label array belongs to the by-value
  // parameter, which lives until the box has returned.
  static int Show(std::vector<const char*> labels, int iconKind = 0, HWND owner = nullptr, const char* text = "Disk full",
                  const char* caption = "Error") {
    CButtonsMessageBoxRequest request;
    request.owner = owner;
    request.text = text;
    request.caption = caption;
    request.labels = labels.data();
    request.labelCount = static_cast<int>(labels.size());
    request.iconKind = iconKind;
    return ShowButtonsMessageBox(request);
  }
  std::vector<HWND> windows_;
};

TEST_F(ButtonsMessageBox, FiveLabelsGiveFourButtonsAndMaybeReturnsTwo) {
  std::vector<std::string> texts;
  std::vector<int> ids;
  std::vector<bool> defaults;
  HWND focus = nullptr, first = nullptr;
  // A failed ASSERT in a step leaves only the lambda, not the test, and the input that should end
  // the box is then never sent.
  QueueIdleStep([&] {
    const std::vector<HWND> buttons = ButtonsOf(Box());
    ASSERT_EQ(buttons.size(), 4u);
    for (HWND button : buttons) {
      texts.push_back(TextOf(button));
      ids.push_back(GetDlgCtrlID(button));
      // The button type is a number in the low style bits, not a flag, so it is masked out and
      // compared whole.
      defaults.push_back((GetWindowLongPtrA(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
    }
    focus = GetFocus();
    first = buttons[0];
    // Comes last because the click ends the box, and its buttons can't be read after that.
    Win32TestDriver::ClickButton(Win32TestDriver::MouseButton::Left, CentreOf(buttons[2]));
  });
  EXPECT_EQ(Show({"Yes", "No", "Maybe", "Later", "Never"}), 2);
  EXPECT_EQ(texts, (std::vector<std::string>{"Yes", "No", "Maybe", "Later"}));
  // The fifth label gets no button. The ids run from 23, so the button clicked above has id 25 and
  // the answer is 25 - 23 = 2.
  EXPECT_EQ(ids, (std::vector<int>{23, 24, 25, 26}));
  EXPECT_EQ(defaults, (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(focus, first);
}

TEST_F(ButtonsMessageBox, ALineBreakInALabelBecomesASpaceAndReturnPressesTheDefault) {
  std::vector<std::string> texts;
  QueueIdleStep([&] {
    for (HWND button : ButtonsOf(Box())) texts.push_back(TextOf(button));
    Win32TestDriver::TapKey(VK_RETURN);
  });
  EXPECT_EQ(Show({"a\nb", "c"}), 0);
  EXPECT_EQ(texts, (std::vector<std::string>{"a b", "c"}));
}

TEST_F(ButtonsMessageBox, WithoutLabelsOneOKButtonCopiesWithControlCAndEscapeAnswersIt) {
  std::vector<int> ids;
  std::string copied;
  // Control stays down when this step ends, so the box handles the C with it held before the next
  // step runs.
  QueueIdleStep([&] {
    for (HWND button : ButtonsOf(Box())) ids.push_back(GetDlgCtrlID(button));
    Win32TestDriver::PressKey(VK_CONTROL);
    Win32TestDriver::TapKey('C');
  });
  QueueIdleStep([&] {
    // Released before Escape is tapped, so that Escape arrives as a plain key.
    Win32TestDriver::ReleaseKey(VK_CONTROL);
    Win32TestDriver::ReadClipboardText(copied);
    Win32TestDriver::TapKey(VK_ESCAPE);
  });
  // Escape presses the only button here and answers 0; with labels it answers -1.
  EXPECT_EQ(Show({}, 2), 0);
  EXPECT_EQ(ids, (std::vector<int>{IDOK}));
  EXPECT_EQ(copied,
            "---------------------------\r\nError\r\n---------------------------\r\nDisk full\r\n"
            "---------------------------\r\nOK   \r\n---------------------------\r\n");
}

TEST_F(ButtonsMessageBox, WithLabelsEscapeAndTheCloseBoxAnswerMinusOne) {
  // The close command is posted, not sent, so it is handled from the queue after the step has
  // returned.
  const std::vector<std::function<void()>> endings = {
      [] { Win32TestDriver::TapKey(VK_ESCAPE); },
      [] { PostMessageA(Box(), WM_SYSCOMMAND, SC_CLOSE, 0); },
  };
  for (const auto& ending : endings) {
    QueueIdleStep(ending);
    EXPECT_EQ(Show({"Retry", "Give up"}), -1);
  }
}

TEST_F(ButtonsMessageBox, TheOlderLookCentresTheButtonsTheNewerRightAlignsThemOnWhite) {
  struct Case {
    DWORD major;
    LONG width, height;
    bool rightAligned;
    uint32_t upper;
  };
  // The older look has one grey for the whole client area; the newer is white above and grey only
  // in the band with the buttons.
  const Case cases[] = {{5, 76, 24, false, 0xFFF0F0F0u}, {6, 88, 26, true, 0xFFFFFFFFu}};
  for (const Case& c : cases) {
    // Set before Show, since the look follows the version reported when the box is made.
    Win32TestDriver::SetReportedVersion(c.major, 1);
    std::vector<RECT> rects;
    RECT client{};
    uint32_t upper = 0, lower = 0;
    QueueIdleStep([&] {
      HWND box = Box();
      for (HWND button : ButtonsOf(box)) rects.push_back(InParent(button));
      GetClientRect(box, &client);
      Win32TestDriver::BitmapPixels pixels;
      ASSERT_TRUE(Win32TestDriver::ReadWindowPixels(box, pixels));
      RECT outer{};
      GetWindowRect(box, &outer);
      POINT origin{0, 0};
      ClientToScreen(box, &origin);
      // The pixels are counted from the window's outer corner, but the client rectangle starts
      // inside the frame. This offset turns client positions into pixel positions.
      const int left = origin.x - outer.left, top = origin.y - outer.top;
      // Both samples lie 4 pixels in from the right edge, this one near the top and the next near
      // the bottom in the button band.
      upper = pixels.At(left + client.right - 4, top + 4);
      lower = pixels.At(left + client.right - 4, top + client.bottom - 4);
      Win32TestDriver::TapKey(VK_ESCAPE);
    });
    EXPECT_EQ(Show({"Yes", "No"}), -1);
    ASSERT_EQ(rects.size(), 2u);
    for (const RECT& rect : rects) {
      EXPECT_EQ(rect.right - rect.left, c.width) << c.major;
      EXPECT_EQ(rect.bottom - rect.top, c.height) << c.major;
    }
    // The client area starts at 0, so the first button's left is itself the left gap.
    const LONG leftGap = rects[0].left, rightGap = client.right - rects[1].right;
    if (c.rightAligned) {
      EXPECT_EQ(rightGap, 16);
    } else {
      // An odd remainder can't be split evenly, so the two gaps may differ by one pixel.
      EXPECT_LE(std::abs(leftGap - rightGap), 1) << leftGap << " " << rightGap;
    }
    EXPECT_EQ(upper, c.upper) << c.major;
    EXPECT_EQ(lower, 0xFFF0F0F0u) << c.major;
  }
}

TEST_F(ButtonsMessageBox, AClickSentToAButtonOrTheWindowsEndWhileTheBoxWaitsEndsIt) {
  // Served inside the wait, as messages sent from elsewhere are: nothing is
  // left in the queue to end the wait.
  struct Case {
    const char* name;
    std::function<void()> step;
    int answer;
  };
  // Index 1 is the No button, so its click answers 1. Destroying the window presses no button and
  // answers -1, as Escape does.
  const Case cases[] = {
      {"BM_CLICK on No", [] { SendMessageA(ButtonsOf(Box())[1], BM_CLICK, 0, 0); }, 1},
      {"the window destroyed", [] { DestroyWindow(Box()); }, -1},
  };
  for (const Case& c : cases) {
    QueueIdleStep(c.step);
    EXPECT_EQ(Show({"Yes", "No"}), c.answer) << c.name;
  }
}

TEST_F(ButtonsMessageBox, AQuitMessageEndsTheBoxAndStaysQueued) {
  QueueIdleStep([] { PostQuitMessage(7); });
  EXPECT_EQ(Show({"Yes"}), -1);
  MSG message{};
  // Besides proving that the quit message is still there for an outer loop, this removes it, so it
  // can't end a box in a later test. The exit code 7 travels in wParam.
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(message.wParam, 7u);
}

TEST_F(ButtonsMessageBox, TheOwnerIsDisabledWhileTheBoxIsUpWhichIsCentredOverIt) {
  HWND owner = Owner();
  bool enabledMeanwhile = true;
  HWND ownerMeanwhile = nullptr;
  // Taken before the box opens: the owner spans 100 to 700 and 100 to 500, which gives (400, 300).
  POINT boxCentre{}, ownerCentre = CentreOf(owner);
  QueueIdleStep([&] {
    enabledMeanwhile = IsWindowEnabled(owner) != FALSE;
    ownerMeanwhile = GetWindow(Box(), GW_OWNER);
    boxCentre = CentreOf(Box());
    Win32TestDriver::TapKey(VK_ESCAPE);
  });
  EXPECT_EQ(Show({"Yes"}, 0, owner), -1);
  EXPECT_FALSE(enabledMeanwhile);
  // The owner must be enabled again by the time Show returns, or it would stay dead to input.
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(ownerMeanwhile, owner);
  EXPECT_LE(std::abs(boxCentre.x - ownerCentre.x), 1);
  EXPECT_LE(std::abs(boxCentre.y - ownerCentre.y), 1);

  // Without owner the active window's last active pop-up is taken.
  SetActiveWindow(owner);
  QueueIdleStep([&] {
    ownerMeanwhile = GetWindow(Box(), GW_OWNER);
    enabledMeanwhile = IsWindowEnabled(owner) != FALSE;
    Win32TestDriver::TapKey(VK_ESCAPE);
  });
  EXPECT_EQ(Show({"Yes"}), -1);
  EXPECT_EQ(ownerMeanwhile, owner);
  EXPECT_FALSE(enabledMeanwhile);
  EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(ButtonsMessageBox, WithoutOwnerOrActiveWindowTheBoxIsCentredOnTheScreen) {
  // Starts as a value that is neither null nor a real window, so the null expected below can only
  // come from the step having run.
  HWND ownerMeanwhile = reinterpret_cast<HWND>(1);
  POINT centre{};
  QueueIdleStep([&] {
    ownerMeanwhile = GetWindow(Box(), GW_OWNER);
    centre = CentreOf(Box());
    Win32TestDriver::TapKey(VK_ESCAPE);
  });
  EXPECT_EQ(Show({}), 0);
  EXPECT_EQ(ownerMeanwhile, nullptr);
  // 960 and 540 are half of a 1920 by 1080 screen.
  EXPECT_LE(std::abs(centre.x - 960), 1);
  EXPECT_LE(std::abs(centre.y - 540), 1);
}

TEST_F(ButtonsMessageBox, TheBoxBeepsPaintsItsIconAndLeaksNothing) {
  // Both counts are taken before the box exists and compared after it has gone, so whatever it
  // made must have been freed by then.
  const int gdiObjects = Win32TestDriver::CountGdiObjects();
  const int globalBlocks = Win32TestDriver::CountGlobalBlocks();
  uint32_t iconMark = 0, iconShape = 0;
  QueueIdleStep([&] {
    HWND box = Box();
    // The box gives its icon the id 1000 and its text the id 1001.
    HWND icon = GetDlgItem(box, 1000);
    ASSERT_NE(icon, nullptr);
    Win32TestDriver::BitmapPixels pixels;
    ASSERT_TRUE(Win32TestDriver::ReadWindowPixels(icon, pixels));
    // The error icon: a white cross on a red disc, at the item's top-left.
    iconMark = pixels.At(16, 16);
    // Straight below the centre and clear of the cross's arms, so it shows the colour of the disc.
    iconShape = pixels.At(16, 28);
    Win32TestDriver::TapKey(VK_RETURN);
  });
  EXPECT_EQ(Show({"Yes"}, 2), 0);
  // Exactly one beep, of the kind that matches the icon.
  EXPECT_EQ(Win32TestDriver::TakeMessageBeeps(), (std::vector<UINT>{MB_ICONERROR}));
  EXPECT_EQ(iconMark, 0xFFFFFFFFu);
  EXPECT_EQ(iconShape, 0xFFD82C2Cu);
  EXPECT_EQ(Win32TestDriver::CountGdiObjects(), gdiObjects);
  EXPECT_EQ(Win32TestDriver::CountGlobalBlocks(), globalBlocks);
}

TEST_F(ButtonsMessageBox, TheTextStandsRightOfTheIconAndLevelWithItWhenItHasSeveralLines) {
  struct Case {
    const char* text;
    LONG top;  // the icon's top is 24 with the newer look
  };
  // A single line starts 8 pixels below the icon's top, beside its middle; two lines start level
  // with the icon.
  const Case cases[] = {{"Disk full", 32}, {"Disk full\nTry another disk", 24}};
  for (const Case& c : cases) {
    RECT text{}, icon{};
    QueueIdleStep([&] {
      text = InParent(GetDlgItem(Box(), 1001));
      icon = InParent(GetDlgItem(Box(), 1000));
      Win32TestDriver::TapKey(VK_ESCAPE);
    });
    EXPECT_EQ(Show({}, 1, nullptr, c.text), 0);
    EXPECT_EQ(icon.left, 24);
    EXPECT_EQ(icon.top, 24);
    // The left margin of 24, the icon's width of 32 and a gap of 16 put the text at 72.
    EXPECT_EQ(text.left, 24 + 32 + 16) << c.text;
    EXPECT_EQ(text.top, c.top) << c.text;
  }
}

TEST_F(ButtonsMessageBox, ATextLongerThanItsBufferIsCut) {
  // Each round adds 5 characters, so the loop ends at exactly 70000, more than the box can show.
  std::string text;
  while (text.size() < 70000) text += "word ";
  int shown = 0;
  QueueIdleStep([&] {
    shown = GetWindowTextLengthA(GetDlgItem(Box(), 1001));
    Win32TestDriver::TapKey(VK_ESCAPE);
  });
  EXPECT_EQ(Show({}, 0, nullptr, text.c_str()), 0);
  // A buffer of 65536 characters less one for the terminator.
  EXPECT_EQ(shown, 65535);
}

}  // namespace
