#include <windows.h>

#include "testdriver/User.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

HBRUSH red = nullptr;

// A parent that colours its static controls: white text on red.
LRESULT CALLBACK ColouringParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CTLCOLORSTATIC) {
    SetTextColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
    return reinterpret_cast<LRESULT>(red);
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class StaticControl : public ::testing::Test {
 protected:
  void SetUp() override {
    red = CreateSolidBrush(RGB(255, 0, 0));
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = ColouringParent;
    windowClass.lpszClassName = "StaticTestParent";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    parent_ = CreateWindowExA(0, "StaticTestParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                              nullptr, nullptr);
  }
  void TearDown() override {
    DestroyWindow(parent_);
    UnregisterClassA("StaticTestParent", nullptr);
    DeleteObject(red);
  }
  HWND parent_ = nullptr;
};

// Rows of the picture that hold text: a pixel other than the red background.
int RowsWithText(const Win32TestDriver::BitmapPixels& pixels, int from, int to) {
  int rows = 0;
  for (int y = from; y < to; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      if (pixels.At(x, y) != 0xFFFF0000u) {
        ++rows;
        break;
      }
    }
  }
  return rows;
}

TEST_F(StaticControl, PaintsWrappedTextInTheParentsColours) {
  // Two words that do not fit side by side in 30 px.
  HWND label = CreateWindowExA(0, "Static", "Wwww Mmmm", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 10, 30, 60, parent_,
                               reinterpret_cast<HMENU>(5), nullptr, nullptr);
  ASSERT_NE(label, nullptr);
  Win32TestDriver::BitmapPixels pixels;
  ASSERT_TRUE(Win32TestDriver::ReadWindowPixels(label, pixels));
  EXPECT_EQ(pixels.At(29, 59), 0xFFFF0000u);  // the parent's brush
  // The first line in the first 14 rows, the second below them.
  EXPECT_GT(RowsWithText(pixels, 0, 14), 4);
  EXPECT_GT(RowsWithText(pixels, 14, 28), 4);
  EXPECT_EQ(RowsWithText(pixels, 30, 60), 0);
  // In the parent's text colour: white over red leaves no pixel darker than red.
  int whitest = 0;
  for (uint32_t pixel : pixels.pixels) whitest = std::max<int>(whitest, pixel & 0xFF);
  EXPECT_GT(whitest, 0xC0);

  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  EXPECT_EQ(SendMessageA(label, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
  EXPECT_EQ(SendMessageA(label, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
  // Clicks go through to the parent.
  EXPECT_EQ(SendMessageA(label, WM_NCHITTEST, 0, MAKELPARAM(15, 15)), HTTRANSPARENT);
}

}  // namespace
