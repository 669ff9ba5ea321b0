/*
 * Pins down the desktop figures that text layout reads from Windows: the message font and scroll
 * bar width, the dialog base units, and how MulDiv rounds and fails. The tests call the API
 * directly and share no state.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <climits>

TEST(TextSystemMetrics, NonClientMetricsCarryTheMessageFont) {
  NONCLIENTMETRICSA metrics{};
  // The size in cbSize selects the layout, and 340 is the one accepted here; the same request with
  // 344 is refused below.
  metrics.cbSize = 340;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
  EXPECT_STREQ(metrics.lfMessageFont.lfFaceName, "Segoe UI");
  // A negative height gives the character height without internal leading: 12 pixels, which is 9
  // points at 96 dpi.
  EXPECT_EQ(metrics.lfMessageFont.lfHeight, -12);
  EXPECT_EQ(metrics.lfMessageFont.lfWeight, FW_NORMAL);
  EXPECT_EQ(metrics.iScrollWidth, 17);
  // The font is one a program can make and draw with.
  HFONT font = CreateFontIndirectA(&metrics.lfMessageFont);
  EXPECT_NE(font, nullptr);
  DeleteObject(font);

  metrics.cbSize = 344;
  EXPECT_FALSE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, 344, &metrics, 0));
  metrics.cbSize = 340;
  EXPECT_FALSE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, 340, nullptr, 0));
  EXPECT_FALSE(SystemParametersInfoA(0x1234, 0, &metrics, 0));
}

TEST(TextSystemMetrics, DialogBaseUnitsAndMulDiv) {
  const LONG units = GetDialogBaseUnits();
  EXPECT_EQ(LOWORD(units), 8);
  EXPECT_EQ(HIWORD(units), 16);
  struct Case {
    int a, b, c, result;
  };
  // Quotients round to the nearest: 7 * 5 / -2 = -17.5 gives -18, 4 / 3 gives 1 and 5 / 3 gives 2.
  // A zero divisor and a result past 32 bits both give -1.
  const Case cases[] = {
      {38, 8, 4, 76},      {12, 16, 8, 24},     {10, 3, 4, 8},  // 7.5: halves away from zero
      {-10, 3, 4, -8},     {10, -3, 4, -8},     {7, 5, -2, -18}, {4, 1, 3, 1}, {5, 1, 3, 2},
      {1, 1, 0, -1},       {INT_MAX, 2, 1, -1},  // past 32 bits
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX},  // the product is 64-bit
  };
  for (const Case& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result) << c.a << " " << c.b << " " << c.c;
}
