// The message-box icons and MessageBeep.
#include <windows.h>

#include "../gdi/GdiTestSupport.h"
#include "testdriver/User.h"

#include <gtest/gtest.h>

namespace {

TEST(Icons, TheFourSystemIconsAreSharedPicturesDrawnWithTheirAlpha) {
  // Taken before any icon is loaded, so the comparison at the end covers loading, drawing and the
  // canvases.
  const int before = Win32TestDriver::CountGdiObjects();
  struct Case {
    LPCSTR id;
    uint32_t middle;  // the picture's centre, where each has its mark
    uint32_t shape;   // a point of the shape beside the mark
  };
  const Case cases[] = {{IDI_HAND, 0xFFFFFFFF, 0xFFD82C2C},
                        {IDI_QUESTION, 0xFFFFFFFF, 0xFF1E5AC8},
                        {IDI_EXCLAMATION, 0xFF101010, 0xFFF5C21B},
                        {IDI_ASTERISK, 0xFFFFFFFF, 0xFF1E5AC8}};
  for (const Case& c : cases) {
    HICON icon = LoadIconA(nullptr, c.id);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIconA(nullptr, c.id), icon);  // shared
    GdiTest::Canvas canvas(40, 40);
    // An opaque black ground, so that pixels the picture leaves transparent can be told from drawn
    // ones.
    canvas.Clear32(0xFF000000);
    ASSERT_TRUE(DrawIcon(canvas.dc, 4, 4, icon));
    // The picture is drawn at (4, 4), so its point (16, 16) lies at (20, 20) on the canvas. The
    // next check looks 12 rows further down, below the mark.
    EXPECT_EQ(canvas.Pixel32(4 + 16, 4 + 16), c.middle) << reinterpret_cast<uintptr_t>(c.id);
    EXPECT_EQ(canvas.Pixel32(4 + 16, 4 + 28), c.shape) << reinterpret_cast<uintptr_t>(c.id);
    EXPECT_EQ(canvas.Pixel32(4, 4), 0xFF000000u);     // the corner shows what was there
    EXPECT_EQ(canvas.Pixel32(3, 20), 0xFF000000u);    // nothing left of the picture
    // Destroying a shared icon succeeds without removing it, which the next load confirms by
    // giving the same handle.
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_EQ(LoadIconA(nullptr, c.id), icon);  // a shared icon stays
  }
  EXPECT_EQ(Win32TestDriver::CountGdiObjects(), before);
}

TEST(Icons, OtherIconsFail) {
  EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(32512)), nullptr);  // IDI_APPLICATION is not offered
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  // A foreign instance fails with a different error from the unknown identifier above, even though
  // IDI_HAND itself is valid.
  EXPECT_EQ(LoadIconA(reinterpret_cast<HINSTANCE>(0x4000), IDI_HAND), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
  HDC dc = CreateCompatibleDC(nullptr);
  // A handle that was never given out is refused by both drawing and destroying.
  EXPECT_FALSE(DrawIcon(dc, 0, 0, reinterpret_cast<HICON>(0x1239)));
  EXPECT_FALSE(DestroyIcon(reinterpret_cast<HICON>(0x1239)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ICON_HANDLE));
  DeleteDC(dc);
}

TEST(MessageBeeps, EachTypeIsRecorded) {
  // Taking the record also empties it. This first call drops beeps left by earlier tests, and the
  // last line relies on the same effect.
  Win32TestDriver::TakeMessageBeeps();
  EXPECT_TRUE(MessageBeep(MB_ICONERROR));
  EXPECT_TRUE(MessageBeep(0));
  EXPECT_EQ(Win32TestDriver::TakeMessageBeeps(), (std::vector<UINT>{MB_ICONERROR, 0}));
  EXPECT_TRUE(Win32TestDriver::TakeMessageBeeps().empty());
}

}  // namespace
