/*
 * Builds raw window messages by hand and checks what the typed event wrappers decode from them.
 * Message makes the native event, a wrapper is constructed over it, and its getters are compared
 * with tables of expected values. A wrapper refers to the native event instead of copying it, so
 * each test keeps that event in a named local that outlives the wrapper. Modifier queries do not
 * depend on the message: they read the driver's key table, which is shared between tests.
 */
#include "gui/events/Win32Events.h"
#include "gui/events/Win32NativeEvent.h"

#include "testdriver/User.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using namespace Pollux::GUI;

// lParam or wParam from a low and a high word, with garbage above bit 31
// that decoding must ignore.
uintptr_t Words(uint16_t low, uint16_t high) {
  // Words(0xFFF6, 7) gives 0xDEADBEEF0007FFF6. The high word is widened to unsigned before the
  // shift; as a plain int, 0x8000 << 16 would reach the sign bit and be sign-extended over the
  // upper half.
  return (static_cast<uint64_t>(0xDEADBEEF) << 32) | (static_cast<uint32_t>(high) << 16) | low;
}

// The handle is an arbitrary nonzero number, since nothing checked through this helper depends on
// a window behind it.
CWin32NativeEvent Message(UINT message, uintptr_t wParam, uintptr_t lParam) {
  return CWin32NativeEvent(reinterpret_cast<HWND>(0x1232), message, static_cast<WPARAM>(wParam),
                           static_cast<LPARAM>(lParam));
}

TEST(Win32EventsTest, WheelStepsAreWholeNotchesTowardZero) {
  // The signed high word is divided by 120 and truncated: -119 gives 0, not -1 as flooring would,
  // and 32767 / 120 = 273.06 gives 273.
  const std::pair<int16_t, int> cases[] = {{60, 0}, {-240, -2}, {-119, 0}, {120, 1}, {-121, -1}, {32767, 273}};
  for (const auto& c : cases) {
    // The low word holds a pressed button, which must not disturb the distance. The cast keeps the
    // bits of a negative one, so -240 travels as 0xFF10.
    CWin32NativeEvent native = Message(WM_MOUSEWHEEL, Words(MK_LBUTTON, static_cast<uint16_t>(c.first)), 0);
    EXPECT_EQ(CWin32MouseWheelEvent(native).GetWheelSteps(), c.second) << c.first;
  }
}

TEST(Win32EventsTest, PositionsAndSizesAreSignedWords) {
  // 0xFFF6 is 65526 unsigned but 65526 - 65536 = -10 as a signed word. Positions can be negative,
  // for instance on a monitor left of the primary one.
  CWin32NativeEvent move = Message(WM_MOVE, 0, Words(0xFFF6, 0x8000));
  EXPECT_EQ(CWin32PositionEvent(move).GetPosition(), Pollux::Core::C2DPoint(-10, -32768));
  CWin32NativeEvent mouse = Message(WM_MOUSEMOVE, 0, Words(0xFFF6, 7));
  EXPECT_EQ(CWin32MouseEvent(mouse).GetPosition(), Pollux::Core::C2DPoint(-10, 7));
  CWin32NativeEvent size = Message(WM_SIZE, SIZE_RESTORED, Words(400, 200));
  EXPECT_EQ(CWin32SizeEvent(size).GetSize(), Pollux::Core::C2DSize(400, 200));
}

TEST(Win32EventsTest, KeysTranslateByTheTableAndCharactersCarryTheirByte) {
  // For WM_CHAR the character is wParam, and the repeat count is the low word of lParam alone: the
  // high word must not leak into the 3.
  CWin32NativeEvent typed = Message(WM_CHAR, 'a', Words(3, 0x1E));
  const CWin32KeyEvent character(typed);
  EXPECT_EQ(character.GetKeyCode(), kKeyCharacter);
  EXPECT_EQ(character.GetCharacter(), 'a');
  EXPECT_EQ(character.GetRepeatCount(), 3);
  CWin32NativeEvent pressed = Message(WM_KEYDOWN, VK_RETURN, Words(0xFFFF, 0));
  const CWin32KeyEvent down(pressed);
  // Outside WM_CHAR the virtual key is not taken as the character: VK_RETURN is 13, yet 0xFF is
  // expected. The cast makes the comparison hold whether char is signed or not.
  EXPECT_EQ(down.GetCharacter(), static_cast<char>(0xFF));
  EXPECT_EQ(down.GetRepeatCount(), 65535);  // zero-extended

  // Codes without a row of their own become kKeyOther. VK_LSHIFT is among them although VK_SHIFT
  // is not, as key messages carry the code without a side.
  const std::pair<WPARAM, EKeyCode> keys[] = {
      {VK_RETURN, kKeyReturn}, {VK_SPACE, kKeySpace},   {VK_TAB, kKeyTab},          {VK_ESCAPE, kKeyEscape},
      {VK_SHIFT, kKeyShift},   {VK_MENU, kKeyAlt},      {VK_UP, kKeyUp},            {VK_DOWN, kKeyDown},
      {VK_LEFT, kKeyLeft},     {VK_RIGHT, kKeyRight},   {VK_PRIOR, kKeyPageUp},     {VK_NEXT, kKeyPageDown},
      {VK_DELETE, kKeyDelete}, {VK_BACK, kKeyBackspace}, {VK_F1, kKeyOther},       {VK_CONTROL, kKeyOther},
      {VK_LSHIFT, kKeyOther},  {'A', kKeyOther},
  };
  for (const auto& key : keys) {
    for (UINT message : {WM_KEYDOWN, WM_KEYUP}) {
      CWin32NativeEvent native = Message(message, key.first, 1);
      EXPECT_EQ(CWin32KeyEvent(native).GetKeyCode(), key.second) << key.first;
    }
  }
}

TEST(Win32EventsTest, ButtonsAreBitsOfWParam) {
  struct Case {
    uintptr_t wParam;
    int button;
    bool down;
  };
  // Index 3 stands for either X button. 0x7F sets every button and modifier bit, so indexes 4 and
  // -1 read as up because they are out of range, not because a bit is missing.
  const Case cases[] = {
      {MK_LBUTTON, 0, true},   {MK_RBUTTON, 1, true},   {MK_MBUTTON, 2, true},   {MK_XBUTTON1, 3, true},
      {MK_XBUTTON2, 3, true},  {MK_LBUTTON, 1, false},  {0x7F, 4, false},        {0x7F, -1, false},
      {MK_SHIFT, 0, false},    {MK_MBUTTON, 3, false},
  };
  for (const Case& c : cases) {
    CWin32NativeEvent native = Message(WM_MOUSEMOVE, c.wParam, 0);
    EXPECT_EQ(CWin32MouseEvent(native).IsButtonDown(c.button), c.down) << c.wParam << " " << c.button;
  }
  // Shift and Control share wParam with the buttons and have to be masked out, or holding Shift
  // would look like a pressed button.
  const std::pair<uintptr_t, bool> any[] = {
      {MK_SHIFT | MK_CONTROL, false}, {MK_XBUTTON2, true}, {MK_RBUTTON | MK_SHIFT, true}, {0, false}};
  for (const auto& c : any) {
    CWin32NativeEvent native = Message(WM_MOUSEMOVE, c.first, 0);
    EXPECT_EQ(CWin32MouseEvent(native).IsAnyButtonDown(), c.second) << c.first;
  }
}

TEST(Win32EventsTest, EnableIsOnlyWParamOne) {
  // The test is equality with 1 in full width: 2 is nonzero yet not enabled, and 0x100000001 would
  // pass if it were cut to its low 32 bits.
  const std::pair<uintptr_t, bool> cases[] = {{1, true}, {0, false}, {2, false}, {0x100000001ULL, false}};
  for (const auto& c : cases) {
    CWin32NativeEvent native = Message(WM_ENABLE, c.first, 0);
    EXPECT_EQ(CWin32EnableEvent(native).IsEnabled(), c.second) << c.first;
  }
}

TEST(Win32EventsTest, ModifiersFollowTheKeyTable) {
  Win32TestDriver::ReleaseAllKeys();
  CWin32NativeEvent mouse = Message(WM_MOUSEMOVE, 0, 0);
  CWin32NativeEvent wheel = Message(WM_MOUSEWHEEL, 0, 0);
  CWin32NativeEvent key = Message(WM_KEYDOWN, 'A', 1);
  const CWin32MouseEvent mouseEvent(mouse);
  const CWin32MouseWheelEvent wheelEvent(wheel);
  const CWin32KeyEvent keyEvent(key);
  // Alt and Shift are pressed by the code of one side and must still count as the general
  // modifier.
  const std::pair<EModifierKey, int> modifiers[] = {
      {kModifierAlt, VK_RMENU}, {kModifierShift, VK_LSHIFT}, {kModifierControl, VK_CONTROL}};
  for (const auto& modifier : modifiers) {
    // Earlier modifiers stay down as the loop goes on, so this also shows that one modifier is not
    // mistaken for another.
    EXPECT_FALSE(mouseEvent.IsKeyDown(modifier.first));
    Win32TestDriver::SetKeyDown(modifier.second, true);
    EXPECT_TRUE(mouseEvent.IsKeyDown(modifier.first)) << modifier.first;
    EXPECT_TRUE(wheelEvent.IsKeyDown(modifier.first)) << modifier.first;
    EXPECT_TRUE(keyEvent.IsKeyDown(modifier.first)) << modifier.first;
  }
  // Every key is down, and still a value outside 0 to 2 never reads as down.
  for (int virtualKey = 1; virtualKey < 255; ++virtualKey) Win32TestDriver::SetKeyDown(virtualKey, true);
  EXPECT_FALSE(keyEvent.IsKeyDown(static_cast<EModifierKey>(3)));
  EXPECT_FALSE(mouseEvent.IsKeyDown(static_cast<EModifierKey>(-1)));
  // 0 is no virtual key, and the loop above began at 1, so an unknown modifier has no key that
  // could be down.
  EXPECT_EQ(TranslateModifierKey(static_cast<EModifierKey>(3)), 0);
  Win32TestDriver::ReleaseAllKeys();
  // The same event object now answers differently: the key state is read at the time of the query,
  // not stored at construction.
  EXPECT_FALSE(keyEvent.IsKeyDown(kModifierShift));
}

TEST(Win32EventsTest, HotKeysAndCreationRectangles) {
  // lParam holds the modifiers low and the key high. The 7 in wParam is the hot key's id and must
  // appear in neither.
  CWin32NativeEvent hotKey = Message(WM_HOTKEY, 7, Words(0x0003, VK_F1));
  const CWin32HotKeyEvent hot(hotKey);
  EXPECT_EQ(hot.GetVirtualKey(), VK_F1);
  EXPECT_EQ(hot.GetModifiers(), 3);

  // lParam carries the address of this structure, so it has to live until the rectangle is read.
  // cx and cy pass through as a size and are not added to x and y.
  CREATESTRUCTA create{};
  create.x = -5;
  create.y = 6;
  create.cx = 70;
  create.cy = 80;
  CWin32NativeEvent created = Message(WM_CREATE, 0, reinterpret_cast<uintptr_t>(&create));
  EXPECT_EQ(CWin32OpenEvent(created).GetCreateRectangle(), Pollux::Core::C2DRectangle(-5, 6, 70, 80));
  // A null creation pointer is not followed; the rectangle is the default one.
  CWin32NativeEvent empty = Message(WM_CREATE, 0, 0);
  EXPECT_EQ(CWin32OpenEvent(empty).GetCreateRectangle(), Pollux::Core::C2DRectangle());
}

TEST(Win32NativeEventTest, ACopyStartsWithResultZeroAndResultsGoThroughTypedEvents) {
  // Both values need more than 32 bits, so a cut anywhere on the way would show.
  const WPARAM wide = static_cast<WPARAM>(0x123456789ABCDEF0ULL);
  const LPARAM negative = static_cast<LPARAM>(-0x123456789LL);
  CWin32NativeEvent native(reinterpret_cast<HWND>(0x4442), WM_USER + 5, wide, negative);
  EXPECT_EQ(native.GetResult(), 0);
  EXPECT_EQ(&native.GetNativeEvent(), static_cast<INativeEvent*>(&native));

  // A typed event sets the result of the message it wraps.
  const Private::CEvent wrapper(native);
  const IEvent& asEvent = wrapper;
  // Even a const wrapper hands out a native event that can be changed, which is how a handler
  // given a const event returns a result.
  asEvent.GetNativeEvent().SetResult(static_cast<LRESULT>(-0x1FFFFFFFFLL));
  EXPECT_EQ(native.GetResult(), static_cast<LRESULT>(-0x1FFFFFFFFLL));

  // The cast selects construction from the interface; without it the copy constructor would be
  // tested twice.
  const CWin32NativeEvent copy(static_cast<const INativeEvent&>(native));
  EXPECT_EQ(copy.GetResult(), 0);
  EXPECT_EQ(copy.GetMessage(), static_cast<UINT>(WM_USER + 5));
  EXPECT_EQ(copy.GetWParam(), wide);
  EXPECT_EQ(copy.GetLParam(), negative);
  EXPECT_EQ(copy.GetWindowHandle(), reinterpret_cast<HWND>(0x4442));
  const CWin32NativeEvent copied = native;  // the copy constructor starts at 0 as well
  EXPECT_EQ(copied.GetResult(), 0);
}

}  // namespace
