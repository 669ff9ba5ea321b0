/*
 * Checks region arithmetic and the clipping of a DC, mostly by turning rectangles into text and
 * comparing that. The Regions tests combine, move and list regions without any DC. The Clipping
 * tests select regions into the DC of a Canvas and follow them between device coordinates, in
 * which regions and GetClipRgn work, and logical ones, in which IntersectClipRect and GetClipBox
 * work. The viewport origin is what sets the two apart.
 */
#include "GdiTestSupport.h"

#include <cstring>

using GdiTest::Canvas;

namespace {

// RECT has no comparison operator, and a failed check on text prints the coordinates.
std::string Text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// A region's rectangles, as GetRegionData lists them.
std::vector<std::string> Rectangles(HRGN region) {
  // Asked without a buffer, GetRegionData answers the bytes it needs; the second call fills them
  // and answers the same number.
  const DWORD size = GetRegionData(region, 0, nullptr);
  std::vector<char> buffer(size);
  auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
  EXPECT_EQ(GetRegionData(region, size, data), size);
  std::vector<std::string> texts;
  for (DWORD i = 0; i < data->rdh.nCount; ++i) {
    RECT rect;
    // Buffer is declared as an array of char, so each rectangle is copied out rather than read in
    // place.
    std::memcpy(&rect, data->Buffer + i * sizeof(RECT), sizeof rect);
    texts.push_back(Text(rect));
  }
  return texts;
}

}  // namespace

TEST(Regions, CombineRgnAnswersTheResultsType) {
  HRGN a = CreateRectRgn(0, 0, 10, 10);
  HRGN b = CreateRectRgn(5, 5, 20, 20);
  // CombineRgn writes into an existing region, so the destination has to be created first, even if
  // empty.
  HRGN result = CreateRectRgn(0, 0, 0, 0);
  struct Case {
    int mode;
    int type;
    std::vector<std::string> rectangles;
  };
  // Results are cut into horizontal bands, listed from the top. For RGN_OR, rows 0 to 5 hold only
  // a, rows 5 to 10 hold both joined into 0 to 20, and rows 10 to 20 hold only b.
  const Case cases[] = {
      {RGN_AND, SIMPLEREGION, {"5,5,10,10"}},
      {RGN_OR, COMPLEXREGION, {"0,0,10,5", "0,5,20,10", "5,10,20,20"}},
      {RGN_DIFF, COMPLEXREGION, {"0,0,10,5", "0,5,5,10"}},
      {RGN_COPY, SIMPLEREGION, {"0,0,10,10"}},
  };
  for (const Case& c : cases) {
    // RGN_COPY uses the first source alone, so the second may be null; with RGN_AND below, a null
    // second source is an error.
    EXPECT_EQ(CombineRgn(result, a, c.mode == RGN_COPY ? nullptr : b, c.mode), c.type) << c.mode;
    EXPECT_EQ(Rectangles(result), c.rectangles) << c.mode;
  }
  EXPECT_EQ(CombineRgn(result, a, b, RGN_XOR), ERROR);
  EXPECT_EQ(CombineRgn(result, a, nullptr, RGN_AND), ERROR);
  // The destination may be one of the sources.
  EXPECT_EQ(CombineRgn(a, a, b, RGN_DIFF), COMPLEXREGION);
  // Starts at 50 where b ends at 20. An empty intersection is a success and answers NULLREGION,
  // not ERROR.
  HRGN far = CreateRectRgn(50, 50, 60, 60);
  EXPECT_EQ(CombineRgn(result, b, far, RGN_AND), NULLREGION);
  for (HRGN region : {a, b, result, far}) DeleteObject(region);
}

TEST(Regions, BoxesOffsetsAndTheRegionDataOfDisjointRectangles) {
  HRGN region = CreateRectRgn(30, 8, 10, 2);  // corners in any order
  RECT box{};
  EXPECT_EQ(GetRgnBox(region, &box), SIMPLEREGION);
  EXPECT_EQ(Text(box), "10,2,30,8");
  HRGN second = CreateRectRgn(0, 20, 5, 25);
  CombineRgn(region, region, second, RGN_OR);
  // Adds 1 to each x and takes 2 from each y: 10,2,30,8 becomes 11,0,31,6 and 0,20,5,25 becomes
  // 1,18,6,23.
  EXPECT_EQ(OffsetRgn(region, 1, -2), COMPLEXREGION);
  EXPECT_EQ(Rectangles(region), std::vector<std::string>({"11,0,31,6", "1,18,6,23"}));
  EXPECT_EQ(GetRgnBox(region, &box), COMPLEXREGION);
  EXPECT_EQ(Text(box), "1,0,31,23");

  const DWORD size = GetRegionData(region, 0, nullptr);
  EXPECT_EQ(size, sizeof(RGNDATAHEADER) + 2 * sizeof(RECT));
  std::vector<char> buffer(size);
  auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
  // A buffer one byte too small fails as a whole, with 0.
  EXPECT_EQ(GetRegionData(region, size - 1, data), 0u);
  EXPECT_EQ(GetRegionData(region, size, data), size);
  EXPECT_EQ(data->rdh.dwSize, sizeof(RGNDATAHEADER));
  EXPECT_EQ(data->rdh.iType, static_cast<DWORD>(RDH_RECTANGLES));
  EXPECT_EQ(data->rdh.nCount, 2u);
  // Counts the rectangles only, without the header.
  EXPECT_EQ(data->rdh.nRgnSize, 2 * sizeof(RECT));
  EXPECT_EQ(Text(data->rdh.rcBound), "1,0,31,23");

  // Moving past the end of the coordinate range cuts the region there.
  EXPECT_EQ(OffsetRgn(region, INT32_MAX - 3, 0), SIMPLEREGION);
  // The left edge 11 lands past INT32_MAX, so that rectangle vanishes. The other starts at
  // INT32_MAX - 2 and has its right edge cut to INT32_MAX, leaving two of its five columns.
  EXPECT_EQ(Rectangles(region),
            std::vector<std::string>({std::to_string(INT32_MAX - 2) + ",18," + std::to_string(INT32_MAX) + ",23"}));

  // An empty region has an all-zero box.
  HRGN empty = CreateRectRgn(4, 4, 4, 9);
  EXPECT_EQ(GetRgnBox(empty, &box), NULLREGION);
  EXPECT_EQ(Text(box), "0,0,0,0");
  CombineRgn(empty, second, second, RGN_DIFF);
  EXPECT_EQ(GetRgnBox(empty, &box), NULLREGION);
  EXPECT_EQ(Text(box), "0,0,0,0");
  // Still the size of a header, since 0 would mean failure.
  EXPECT_EQ(GetRegionData(empty, 0, nullptr), sizeof(RGNDATAHEADER));
  for (HRGN r : {region, second, empty}) DeleteObject(r);
}

TEST(Clipping, GetClipRgnReportsOnlyTheApplicationsClipInDeviceCoordinates) {
  Canvas canvas(40, 40);
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  // 0 says that no clip was set, although drawing is limited to the bitmap all the same; 1 says
  // there is one and -1 reports an error.
  EXPECT_EQ(GetClipRgn(canvas.dc, copy), 0);
  SetViewportOrgEx(canvas.dc, 10, 20, nullptr);
  // Takes logical coordinates: with the origin at 10,20 the box 0,0,5,5 covers 10,20,15,25 on the
  // device.
  EXPECT_EQ(IntersectClipRect(canvas.dc, 0, 0, 5, 5), SIMPLEREGION);
  EXPECT_EQ(GetClipRgn(canvas.dc, copy), 1);
  EXPECT_EQ(Rectangles(copy), std::vector<std::string>({"10,20,15,25"}));
  // The copy is the caller's: changing it changes nothing in the DC.
  OffsetRgn(copy, 100, 100);
  RECT box{};
  EXPECT_EQ(GetClipBox(canvas.dc, &box), SIMPLEREGION);
  EXPECT_EQ(Text(box), "0,0,5,5");
  // Moving the origin leaves the clip where it is on the device.
  SetViewportOrgEx(canvas.dc, 0, 0, nullptr);
  GetClipBox(canvas.dc, &box);
  EXPECT_EQ(Text(box), "10,20,15,25");
  // Null removes the clip. The answer is SIMPLEREGION because the bitmap's own rectangle remains.
  EXPECT_EQ(SelectClipRgn(canvas.dc, nullptr), SIMPLEREGION);
  EXPECT_EQ(GetClipRgn(canvas.dc, copy), 0);
  EXPECT_EQ(GetClipRgn(canvas.dc, reinterpret_cast<HRGN>(canvas.bitmap)), -1);
  DeleteObject(copy);
}

TEST(Clipping, SelectedRegionsAreCopiedAndCombinedWithAnd) {
  Canvas canvas(40, 40);
  HRGN left = CreateRectRgn(0, 0, 10, 40);
  HRGN top = CreateRectRgn(0, 0, 40, 10);
  SetViewportOrgEx(canvas.dc, 5, 5, nullptr);  // regions are device coordinates
  EXPECT_EQ(SelectClipRgn(canvas.dc, left), SIMPLEREGION);
  DeleteObject(left);  // the DC keeps its own copy
  // On the device the two strips meet in 0,0,10,10; GetClipBox takes off the origin of 5,5 and
  // reports -5,-5,5,5.
  EXPECT_EQ(ExtSelectClipRgn(canvas.dc, top, RGN_AND), SIMPLEREGION);
  RECT box{};
  GetClipBox(canvas.dc, &box);
  EXPECT_EQ(Text(box), "-5,-5,5,5");
  EXPECT_EQ(ExtSelectClipRgn(canvas.dc, nullptr, RGN_AND), ERROR);
  EXPECT_EQ(ExtSelectClipRgn(canvas.dc, top, RGN_OR), ERROR);

  // Disjoint parts: drawing reaches both, and nothing between them.
  HRGN two = CreateRectRgn(0, 0, 2, 2);
  HRGN other = CreateRectRgn(6, 0, 8, 2);
  CombineRgn(two, two, other, RGN_OR);
  // SelectClipRgn replaces the earlier clip instead of intersecting with it.
  EXPECT_EQ(SelectClipRgn(canvas.dc, two), COMPLEXREGION);
  // With the origin still at 5,5 the fill would start at device row 5 and miss both parts, which
  // lie in rows 0 and 1.
  SetViewportOrgEx(canvas.dc, 0, 0, nullptr);
  HBRUSH brush = CreateSolidBrush(RGB(255, 255, 255));
  const RECT all = {0, 0, 40, 40};
  FillRect(canvas.dc, &all, brush);
  EXPECT_EQ(canvas.Drawn(), std::vector<std::string>({"0,0", "1,0", "6,0", "7,0", "0,1", "1,1", "6,1", "7,1"}));
  // AND with no clip of the DC's own takes the region as it is.
  SelectClipRgn(canvas.dc, nullptr);
  EXPECT_EQ(ExtSelectClipRgn(canvas.dc, other, RGN_AND), SIMPLEREGION);
  GetClipBox(canvas.dc, &box);
  EXPECT_EQ(Text(box), "6,0,8,2");
  // The handles have different types, so each is cast to HGDIOBJ to fit one list.
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(top), static_cast<HGDIOBJ>(two), static_cast<HGDIOBJ>(other),
                         static_cast<HGDIOBJ>(brush)}) {
    DeleteObject(object);
  }
}

TEST(Clipping, TheClipBoxNeverReachesBeyondTheSelectedBitmap) {
  Canvas canvas(16, 8);
  RECT box{};
  EXPECT_EQ(GetClipBox(canvas.dc, &box), SIMPLEREGION);
  EXPECT_EQ(Text(box), "0,0,16,8");
  HRGN wide = CreateRectRgn(-100, -100, 100, 4);
  SelectClipRgn(canvas.dc, wide);
  GetClipBox(canvas.dc, &box);
  EXPECT_EQ(Text(box), "0,0,16,4");
  // Another bitmap, smaller: the same clip now ends at its edge.
  void* memory = nullptr;
  HBITMAP small = GdiTest::MakeDib(3, 3, 32, &memory);
  HGDIOBJ old = SelectObject(canvas.dc, small);
  GetClipBox(canvas.dc, &box);
  EXPECT_EQ(Text(box), "0,0,3,3");
  // Nothing is left: the box lies outside the 3 x 3 bitmap and also starts below the clip's bottom
  // edge at 4.
  IntersectClipRect(canvas.dc, 5, 5, 9, 9);
  EXPECT_EQ(GetClipBox(canvas.dc, &box), NULLREGION);
  EXPECT_EQ(Text(box), "0,0,0,0");
  // A rectangle given right to left clips everything away.
  SelectClipRgn(canvas.dc, nullptr);
  // Unlike CreateRectRgn, IntersectClipRect does not put the corners in order.
  EXPECT_EQ(IntersectClipRect(canvas.dc, 3, 0, 0, 3), NULLREGION);
  EXPECT_EQ(SetPixel(canvas.dc, 1, 1, RGB(1, 1, 1)), CLR_INVALID);
  // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
  SelectObject(canvas.dc, old);
  DeleteObject(small);
  DeleteObject(wide);
}
