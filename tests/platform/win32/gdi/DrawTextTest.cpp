#include "GdiTestSupport.h"

using GdiTest::Canvas;
using GdiTest::DrawnBox;
using GdiTest::Extent;
using GdiTest::MakeLogFont;
using GdiTest::ScopedFont;

namespace {

constexpr uint32_t kOpaqueBlack = 0xFF000000u;

// A canvas with the message font selected, text white on an opaque picture.
class TextCanvas : public Canvas {
 public:
  TextCanvas(int width = 160, int height = 80) : Canvas(width, height), font(dc, MakeLogFont("Segoe UI", -12)) {
    Clear32(kOpaqueBlack);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
  }

  // DT_CALCRECT from (10, 20) with the given width: the rectangle it
  // answers and the function's result.
  RECT Measure(const std::string& text, LONG width, UINT format, int* result = nullptr) {
    RECT rect{10, 20, 10 + width, 20};
    const int height = DrawTextA(dc, text.c_str(), -1, &rect, format | DT_CALCRECT);
    if (result) *result = height;
    return rect;
  }

  ScopedFont font;
};

}  // namespace

TEST(DrawText, CalcRectWrapsAtTheWidthAndReportsTheWidestLine) {
  TextCanvas canvas;
  const SIZE line = Extent(canvas.dc, "Delay time");
  const LONG height = line.cy;
  int result = 0;
  RECT rect = canvas.Measure("Delay time in ms", line.cx, DT_WORDBREAK, &result);
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.top, 20);
  EXPECT_EQ(rect.right, 10 + line.cx);  // "Delay time" / "in ms"
  EXPECT_EQ(rect.bottom, 20 + 2 * height);
  EXPECT_EQ(result, 2 * height);

  // A word wider than the rectangle stays whole on its own line, and the
  // rectangle grows to hold it.
  const LONG word = Extent(canvas.dc, "Supercalifragilistic").cx;
  rect = canvas.Measure("a Supercalifragilistic b", Extent(canvas.dc, "a").cx, DT_WORDBREAK);
  EXPECT_EQ(rect.right, 10 + word);
  EXPECT_EQ(rect.bottom, 20 + 3 * height);
  // The spaces at a break do not count; without DT_WORDBREAK nothing wraps.
  rect = canvas.Measure("ab      cd", Extent(canvas.dc, "ab c").cx, DT_WORDBREAK);
  EXPECT_EQ(rect.right, 10 + Extent(canvas.dc, "cd").cx);
  rect = canvas.Measure("Delay time in ms", line.cx, 0);
  EXPECT_EQ(rect.right, 10 + Extent(canvas.dc, "Delay time in ms").cx);
  EXPECT_EQ(rect.bottom, 20 + height);
  // Nothing is drawn.
  EXPECT_TRUE(canvas.Drawn(kOpaqueBlack).empty());
}

TEST(DrawText, LinesBreakAtNewlinesUnlessSingleLine) {
  TextCanvas canvas;
  const LONG height = Extent(canvas.dc, "x").cy;
  struct Case {
    const char* text;
    UINT format;
    LONG lines;
  };
  const Case cases[] = {{"one", 0, 1},          {"one\ntwo", 0, 2},   {"one\r\ntwo\nthree", 0, 3},
                        {"one\n\ntwo", 0, 3},   {"one\ntwo", DT_SINGLELINE, 1}, {"", 0, 1},
                        {"one\ntwo", DT_WORDBREAK, 2}};
  for (const Case& c : cases) {
    const RECT rect = canvas.Measure(c.text, 100, c.format);
    EXPECT_EQ(rect.bottom - rect.top, c.lines * height) << c.text;
  }
  EXPECT_EQ(canvas.Measure("wide\nw", 0, 0).right, 10 + Extent(canvas.dc, "wide").cx);
}

TEST(DrawText, AmpersandUnderlinesTheNextCharacterUnlessNoPrefix) {
  // "&File" draws "File" with the F underlined: it differs from "File"
  // only under the F's advance, where one row is drawn across it.
  TextCanvas prefixed, plain;
  RECT rect{4, 4, 150, 40};
  DrawTextA(prefixed.dc, "&File", -1, &rect, 0);
  TextOutA(plain.dc, 4, 4, "File", 4);
  const LONG f = Extent(plain.dc, "F").cx;
  bool underlined = false;
  for (int y = 0; y < prefixed.height; ++y) {
    bool acrossF = true;
    for (int x = 0; x < prefixed.width; ++x) {
      const bool differs = prefixed.Pixel32(x, y) != plain.Pixel32(x, y);
      if (differs) {
        EXPECT_TRUE(x >= 4 && x < 4 + f) << x << "," << y;
      }
      if (x >= 4 && x < 4 + f) acrossF = acrossF && differs && prefixed.Pixel32(x, y) == 0x00FFFFFFu;
    }
    underlined = underlined || acrossF;
  }
  EXPECT_TRUE(underlined);

  // "&&" shows one '&'; DT_NOPREFIX keeps every '&'.
  TextCanvas canvas;
  EXPECT_EQ(canvas.Measure("R&&D", 0, 0).right, 10 + Extent(canvas.dc, "R&D").cx);
  EXPECT_EQ(canvas.Measure("&File", 0, 0).right, 10 + Extent(canvas.dc, "File").cx);
  EXPECT_EQ(canvas.Measure("&File", 0, DT_NOPREFIX).right, 10 + Extent(canvas.dc, "&File").cx);
}

TEST(DrawText, AlignsSingleLinesAndClipsToTheRectangle) {
  struct Case {
    UINT format;
    LONG left, top;  // of the opaque cell, given its size (cx, cy) below
  };
  TextCanvas measure;
  const SIZE cell = Extent(measure.dc, "Mix");
  const RECT area{10, 10, 110, 50};
  const Case cases[] = {
      {DT_SINGLELINE, 10, 10},
      {DT_SINGLELINE | DT_CENTER | DT_VCENTER, 10 + (100 - cell.cx) / 2, 10 + (40 - cell.cy) / 2},
      {DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, 110 - cell.cx, 50 - cell.cy},
      {DT_RIGHT | DT_VCENTER, 110 - cell.cx, 10},  // vertical alignment needs a single line
  };
  for (const Case& c : cases) {
    TextCanvas canvas;
    SetBkMode(canvas.dc, OPAQUE);
    SetBkColor(canvas.dc, RGB(0, 0, 255));
    RECT rect = area;
    const int result = DrawTextA(canvas.dc, "Mix", 3, &rect, c.format);
    EXPECT_EQ(result, c.top - 10 + cell.cy) << c.format;  // down to the text's bottom
    const RECT box = DrawnBox(canvas, kOpaqueBlack);
    EXPECT_EQ(box.left, c.left) << c.format;
    EXPECT_EQ(box.top, c.top) << c.format;
    EXPECT_EQ(box.right, c.left + cell.cx) << c.format;
    EXPECT_EQ(box.bottom, c.top + cell.cy) << c.format;
  }
  // Text larger than the rectangle is cut at its edges.
  TextCanvas canvas;
  SetBkMode(canvas.dc, OPAQUE);
  RECT small{20, 10, 40, 15};
  DrawTextA(canvas.dc, "Clipped text\nsecond line", -1, &small, 0);
  const RECT box = DrawnBox(canvas, kOpaqueBlack);
  EXPECT_EQ(box.left, 20);
  EXPECT_EQ(box.top, 10);
  EXPECT_EQ(box.right, 40);
  EXPECT_EQ(box.bottom, 15);
}

TEST(DrawText, ExpandsTabsToStopsEveryEightAverageWidths) {
  TextCanvas canvas;
  const LONG stop = canvas.Measure("\t", 0, DT_EXPANDTABS).right - 10;
  EXPECT_EQ(stop, 48);  // eight times the message font's average width of 6
  EXPECT_EQ(canvas.Measure("\t\t", 0, DT_EXPANDTABS).right - 10, 2 * stop);
  EXPECT_EQ(canvas.Measure("ab\t", 0, DT_EXPANDTABS).right - 10, stop);
  EXPECT_EQ(canvas.Measure("ab\tc", 0, DT_EXPANDTABS).right - 10, stop + Extent(canvas.dc, "c").cx);
  // Without DT_EXPANDTABS a tab is a character like any other.
  EXPECT_EQ(canvas.Measure("ab\tc", 0, 0).right - 10, Extent(canvas.dc, "ab\tc").cx);
  // An expanded tab draws nothing.
  RECT rect{0, 0, 160, 40};
  DrawTextA(canvas.dc, "\t\t", -1, &rect, DT_EXPANDTABS);
  EXPECT_TRUE(canvas.Drawn(kOpaqueBlack).empty());
}

TEST(DrawText, BadArgumentsDrawNothing) {
  TextCanvas canvas;
  RECT rect{0, 0, 10, 10};
  EXPECT_EQ(DrawTextA(canvas.dc, "a", 1, nullptr, 0), 0);
  EXPECT_EQ(DrawTextA(nullptr, "a", 1, &rect, 0), 0);
  EXPECT_EQ(DrawTextA(canvas.dc, nullptr, 1, &rect, 0), 0);
  EXPECT_TRUE(canvas.Drawn(kOpaqueBlack).empty());
}
