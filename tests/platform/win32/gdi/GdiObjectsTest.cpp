/*
 * Checks the life of GDI handles: creation, selection into DCs, description through GetObjectA,
 * deletion and counting. The rule behind most tests is that a selected object cannot be deleted,
 * so it has to be selected out, or its DC deleted, first. Stock objects and the default bitmap are
 * shared and survive deletion. The counting tests take a baseline before they start and expect to
 * return to it, so they do not depend on what else is alive, but anything leaked in between shows
 * up.
 */
#include "GdiTestSupport.h"

#include <thread>

using GdiTest::Canvas;
using GdiTest::MakeDib;
using Win32TestDriver::CountGdiObjects;
using Win32TestDriver::GdiObjectKind;

TEST(GdiObjects, HandlesAreNeverReusedAndAStaleOrWrongKindHandleFails) {
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
  ASSERT_NE(pen, nullptr);
  ASSERT_TRUE(DeleteObject(pen));
  // Made with the same arguments right after the deletion, when a table that recycles its slots
  // would be most likely to hand out the old value.
  HPEN next = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
  EXPECT_NE(next, pen);
  EXPECT_EQ(GetObjectA(pen, 0, nullptr), 0);
  EXPECT_FALSE(DeleteObject(pen));

  HDC dc = CreateCompatibleDC(nullptr);
  // The stale handle must not reach the new pen, although both were made alike.
  EXPECT_EQ(SelectObject(dc, pen), nullptr);
  EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(next), next), nullptr);  // a pen is no DC
  HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
  RECT rect = {0, 0, 1, 1};
  EXPECT_EQ(FillRect(dc, &rect, reinterpret_cast<HBRUSH>(next)), 0);  // a pen is no brush
  EXPECT_EQ(FillRect(dc, &rect, brush), 1);
  // The refusal must leave the DC alive, since DeleteDC has to succeed on the next line.
  EXPECT_FALSE(DeleteObject(dc));  // DCs go with DeleteDC
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_TRUE(DeleteObject(next));
  EXPECT_TRUE(DeleteObject(brush));
}

TEST(GdiObjects, StockObjectsSurviveDeletion) {
  const int stock[] = {WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH, BLACK_PEN, WHITE_PEN, NULL_PEN};
  for (int index : stock) {
    HGDIOBJ object = GetStockObject(index);
    ASSERT_NE(object, nullptr) << index;
    EXPECT_TRUE(DeleteObject(object));
    // The same handle comes back, so the deletion neither removed nor replaced the object.
    EXPECT_EQ(GetStockObject(index), object);
    EXPECT_GT(GetObjectA(object, 0, nullptr), 0);
  }
  EXPECT_EQ(GetStockObject(99), nullptr);

  // The default bitmap of a memory DC is shared and stays too.
  HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
  // A new memory DC starts with a bitmap of one pixel at one bit; both DCs hold the same handle.
  HGDIOBJ defaultBitmap = GetCurrentObject(a, OBJ_BITMAP);
  EXPECT_EQ(GetCurrentObject(b, OBJ_BITMAP), defaultBitmap);
  EXPECT_TRUE(DeleteObject(defaultBitmap));
  BITMAP info{};
  EXPECT_EQ(GetObjectA(defaultBitmap, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 1);
  EXPECT_EQ(info.bmBitsPixel, 1);
  DeleteDC(a);
  DeleteDC(b);
}

TEST(GdiObjects, SelectionRulesForBitmapsAndDeletion) {
  HDC first = CreateCompatibleDC(nullptr), second = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = MakeDib(4, 4, 32);
  // SelectObject returns what it replaces, and this handle is needed later to take the bitmap out
  // again.
  HGDIOBJ defaultBitmap = SelectObject(first, bitmap);
  EXPECT_EQ(defaultBitmap, GetCurrentObject(second, OBJ_BITMAP));
  // A bitmap lives in one DC at a time.
  EXPECT_EQ(SelectObject(second, bitmap), nullptr);
  // Selecting a bitmap again into the DC that holds it is allowed and returns the bitmap itself as
  // the previous one.
  EXPECT_EQ(SelectObject(first, bitmap), bitmap);  // again into its own DC
  EXPECT_FALSE(DeleteObject(bitmap));
  EXPECT_EQ(GetObjectA(bitmap, 0, nullptr), static_cast<int>(sizeof(BITMAP)));  // kept
  // The first DC must let go of the bitmap before the second one can take it.
  EXPECT_EQ(SelectObject(first, defaultBitmap), bitmap);
  EXPECT_EQ(SelectObject(second, bitmap), defaultBitmap);
  // Deleting its DC gives the bitmap free.
  DeleteDC(second);
  EXPECT_TRUE(DeleteObject(bitmap));

  // A pen may be selected into several DCs, and cannot go while any holds it.
  HPEN pen = CreatePen(PS_DOT, 1, RGB(0, 0, 255));
  HGDIOBJ blackPen = SelectObject(first, pen);
  EXPECT_EQ(blackPen, GetStockObject(BLACK_PEN));
  HDC third = CreateCompatibleDC(nullptr);
  SelectObject(third, pen);
  EXPECT_FALSE(DeleteObject(pen));
  SelectObject(first, blackPen);
  // Two DCs held the pen and only one has let go, so it still cannot be deleted; the third DC must
  // select it out as well.
  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_EQ(GetCurrentObject(third, OBJ_PEN), pen);
  SelectObject(third, blackPen);
  EXPECT_TRUE(DeleteObject(pen));
  DeleteDC(first);
  DeleteDC(third);

  // The screen's DC takes no bitmap.
  HDC screen = GetDC(nullptr);
  HBITMAP other = MakeDib(2, 2, 32);
  EXPECT_EQ(SelectObject(screen, other), nullptr);
  // The refused bitmap leaves no trace: the screen's DC has no bitmap to report at all.
  EXPECT_EQ(GetCurrentObject(screen, OBJ_BITMAP), nullptr);
  ReleaseDC(nullptr, screen);
  DeleteObject(other);
}

TEST(GdiObjects, GetObjectDescribesPensBrushesAndBitmaps) {
  HPEN pen = CreatePen(PS_DASHDOT, 1, RGB(10, 20, 30));
  LOGPEN logPen{};
  EXPECT_EQ(GetObjectA(pen, sizeof logPen, &logPen), static_cast<int>(sizeof logPen));
  EXPECT_EQ(logPen.lopnStyle, static_cast<UINT>(PS_DASHDOT));
  EXPECT_EQ(logPen.lopnWidth.x, 1);
  EXPECT_EQ(logPen.lopnColor, RGB(10, 20, 30));
  // The width is a POINT of which only x counts.
  const LOGPEN indirect = {PS_NULL, POINT{1, 0}, RGB(1, 1, 1)};
  HPEN nullPen = CreatePenIndirect(&indirect);
  EXPECT_NE(nullPen, nullptr);
  // An unknown style gives no pen, not a solid one.
  EXPECT_EQ(CreatePen(9, 1, 0), nullptr);

  HBRUSH brush = CreateSolidBrush(RGB(200, 100, 50));
  LOGBRUSH logBrush{};
  EXPECT_EQ(GetObjectA(brush, sizeof logBrush, &logBrush), static_cast<int>(sizeof logBrush));
  EXPECT_EQ(logBrush.lbStyle, static_cast<UINT>(BS_SOLID));
  EXPECT_EQ(logBrush.lbColor, RGB(200, 100, 50));
  const LOGBRUSH hatched = {2, 0, 0};
  EXPECT_EQ(CreateBrushIndirect(&hatched), nullptr);
  // Reuses the structure that still says BS_SOLID from the brush above, so BS_NULL can only come
  // from this call.
  GetObjectA(GetStockObject(NULL_BRUSH), sizeof logBrush, &logBrush);
  EXPECT_EQ(logBrush.lbStyle, static_cast<UINT>(BS_NULL));

  void* memory = nullptr;
  HBITMAP dib = MakeDib(5, 3, 24, &memory);
  BITMAP info{};
  ASSERT_EQ(GetObjectA(dib, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 5);
  EXPECT_EQ(info.bmHeight, 3);
  EXPECT_EQ(info.bmWidthBytes, 16);  // 15 bytes padded to 4
  EXPECT_EQ(info.bmPlanes, 1);
  EXPECT_EQ(info.bmBitsPixel, 24);
  EXPECT_EQ(info.bmBits, memory);
  // A short buffer gets what fits.
  LONG firstTwo[2] = {};
  EXPECT_EQ(GetObjectA(dib, sizeof firstTwo, firstTwo), static_cast<int>(sizeof firstTwo));
  EXPECT_EQ(firstTwo[1], 5);

  HDC screen = GetDC(nullptr);
  HBITMAP ddb = CreateCompatibleBitmap(screen, 3, 2);
  GetObjectA(ddb, sizeof info, &info);
  EXPECT_EQ(info.bmBitsPixel, 32);
  // Three pixels of four bytes each; the row already ends on a four-byte boundary and needs no
  // padding.
  EXPECT_EQ(info.bmWidthBytes, 12);
  EXPECT_EQ(info.bmBits, nullptr);  // only DIB sections show their memory
  // A DC is a valid handle but has no description, so the answer is 0.
  EXPECT_EQ(GetObjectA(screen, sizeof info, &info), 0);
  ReleaseDC(nullptr, screen);

  // None of these was ever selected into a DC, so each deletion must succeed.
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(pen), static_cast<HGDIOBJ>(nullPen), static_cast<HGDIOBJ>(brush),
                         static_cast<HGDIOBJ>(dib), static_cast<HGDIOBJ>(ddb)}) {
    EXPECT_TRUE(DeleteObject(object));
  }
}

TEST(GdiObjects, TheDriverCountsLiveObjectsByKind) {
  // The baselines let the test work with whatever other objects exist already.
  const int dcs = CountGdiObjects(GdiObjectKind::DeviceContext);
  const int pens = CountGdiObjects(GdiObjectKind::Pen);
  const int all = CountGdiObjects();
  {
    Canvas canvas(8, 8);
    HRGN region = CreateRectRgn(0, 0, 2, 2);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(canvas.dc, pen);
    EXPECT_EQ(CountGdiObjects(GdiObjectKind::DeviceContext), dcs + 1);
    EXPECT_EQ(CountGdiObjects(GdiObjectKind::Pen), pens + 1);
    // Four new objects: the canvas's DC and its bitmap, the region and the pen.
    EXPECT_EQ(CountGdiObjects(), all + 4);
    // The DC takes a copy of the region, so the handle stays the test's own to delete.
    SelectClipRgn(canvas.dc, region);
    MoveToEx(canvas.dc, 0, 0, nullptr);
    LineTo(canvas.dc, 7, 7);
    // The pen must leave the DC before it can be deleted; otherwise it would stay in the table and
    // spoil the final count.
    SelectObject(canvas.dc, old);
    DeleteObject(pen);
    DeleteObject(region);
  }
  // GetDC's screen DCs count until they are released.
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(CountGdiObjects(GdiObjectKind::DeviceContext), dcs + 1);
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
  // A second release finds no DC and answers 0, and it must not lower the count again.
  EXPECT_EQ(ReleaseDC(nullptr, screen), 0);
  EXPECT_EQ(CountGdiObjects(), all);
}

TEST(GdiObjects, TheTableServesSeveralThreadsAtOnce) {
  // Taken before any thread starts, while nothing else is creating objects.
  const int all = CountGdiObjects();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // Each thread draws on its own canvas with its own brush, so the threads share only the object
    // table. The four of them make and delete 800 canvases and 800 brushes.
    threads.emplace_back([] {
      for (int i = 0; i < 200; ++i) {
        Canvas canvas(4, 4);
        HBRUSH brush = CreateSolidBrush(RGB(i, 0, 0));
        RECT rect = {0, 0, 4, 4};
        FillRect(canvas.dc, &rect, brush);
        DeleteObject(brush);
      }
    });
  }
  // All threads have to finish before the count is read, or objects still in use would be counted.
  // A lost update in the table would leave the total off its baseline.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(CountGdiObjects(), all);
}
