/*
 * Checks device contexts from creation to release: the state a new one starts with, the bitmaps
 * made compatible with it, which call frees which kind, and how state is saved and restored. Saved
 * states form a stack numbered from 1; restoring a level removes it and those above it. A selected
 * bitmap cannot be deleted, so the tests take bitmaps out of a context before deleting them. Where
 * coordinates matter, they are logical, and the viewport origin is added to reach a device pixel.
 */
#include "GdiTestSupport.h"

using GdiTest::Canvas;
using GdiTest::MakeDib;

TEST(DeviceContext, ANewDCStartsWithTheDocumentedState) {
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
  EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  // SetStretchBltMode returns the previous mode, so this reads the default while changing it. The
  // invalid mode 7 returns 0 and changes nothing, as the next call still reports HALFTONE.
  EXPECT_EQ(SetStretchBltMode(dc, HALFTONE), BLACKONWHITE);
  EXPECT_EQ(SetStretchBltMode(dc, 7), 0);
  EXPECT_EQ(SetStretchBltMode(dc, COLORONCOLOR), HALFTONE);
  // Starts away from zero so that the zeros below must have been written by the call.
  POINT origin{5, 5};
  EXPECT_TRUE(GetViewportOrgEx(dc, &origin));
  EXPECT_EQ(origin.x, 0);
  EXPECT_EQ(origin.y, 0);
  // The 1 x 1 monochrome bitmap it holds makes compatible bitmaps monochrome.
  HBITMAP mono = CreateCompatibleBitmap(dc, 10, 10);
  BITMAP info{};
  GetObjectA(mono, sizeof info, &info);
  EXPECT_EQ(info.bmBitsPixel, 1);
  // A bitmap handle passed off as a device context is refused by its kind.
  EXPECT_EQ(CreateCompatibleDC(reinterpret_cast<HDC>(mono)), nullptr);
  DeleteObject(mono);
  DeleteDC(dc);
}

TEST(DeviceContext, TheScreenDCIsThirtyTwoBitsAndFullHD) {
  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  RECT box{};
  EXPECT_EQ(GetClipBox(screen, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 1920);
  EXPECT_EQ(box.bottom, 1080);
  HBITMAP compatible = CreateCompatibleBitmap(screen, 3, 3);
  BITMAP info{};
  GetObjectA(compatible, sizeof info, &info);
  EXPECT_EQ(info.bmBitsPixel, 32);
  // A memory DC made from the screen's then makes 32-bit bitmaps once one is in it.
  HDC memory = CreateCompatibleDC(screen);
  // Until this selection the memory DC would make monochrome bitmaps, whatever screen DC it was
  // created from.
  HGDIOBJ old = SelectObject(memory, compatible);
  HBITMAP second = CreateCompatibleBitmap(memory, 2, 2);
  GetObjectA(second, sizeof info, &info);
  EXPECT_EQ(info.bmBitsPixel, 32);
  // Null bits mark a plain device bitmap; the DIB section further down reports a pointer here.
  EXPECT_EQ(info.bmBits, nullptr);
  // Into a DIB section's DC it makes DIB sections of that format.
  HBITMAP dib = MakeDib(2, 2, 24);
  SelectObject(memory, dib);
  HBITMAP third = CreateCompatibleBitmap(memory, 4, 1);
  GetObjectA(third, sizeof info, &info);
  EXPECT_EQ(info.bmBitsPixel, 24);
  EXPECT_NE(info.bmBits, nullptr);
  // An empty size gives 1 x 1 monochrome.
  HBITMAP empty = CreateCompatibleBitmap(screen, 0, 5);
  GetObjectA(empty, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 1);
  EXPECT_EQ(info.bmBitsPixel, 1);
  // A negative size fails, unlike the zero size above.
  EXPECT_EQ(CreateCompatibleBitmap(screen, -1, 5), nullptr);

  // Puts the DC's first bitmap back, which frees the DIB section for the deletions below.
  SelectObject(memory, old);
  DeleteDC(memory);
  for (HBITMAP bitmap : {compatible, second, dib, third, empty}) EXPECT_TRUE(DeleteObject(bitmap));
  // What is drawn on the screen stays in its memory.
  EXPECT_EQ(SetPixel(screen, 1919, 1079, RGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(screen, 1919, 1079), RGB(1, 2, 3));
  // Valid columns run from 0 to 1919, so 1920 is the first one outside.
  EXPECT_EQ(GetPixel(screen, 1920, 0), CLR_INVALID);
  EXPECT_EQ(WindowFromDC(screen), nullptr);  // the screen is no window
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

TEST(DeviceContext, DeletingAScreenDCReleasesIt) {
  const int before = Win32TestDriver::CountGdiObjects(Win32TestDriver::GdiObjectKind::DeviceContext);
  HDC screen = GetDC(nullptr);
  // The failed release leaves the DC alive, so the DeleteDC that follows has something to free.
  EXPECT_EQ(ReleaseDC(reinterpret_cast<HWND>(0x12), screen), 0);  // not that window's
  EXPECT_TRUE(DeleteDC(screen));
  EXPECT_EQ(Win32TestDriver::CountGdiObjects(Win32TestDriver::GdiObjectKind::DeviceContext), before);
  // A memory DC is no GetDC DC.
  HDC memory = CreateCompatibleDC(nullptr);
  EXPECT_EQ(ReleaseDC(nullptr, memory), 0);
  EXPECT_TRUE(DeleteDC(memory));
}

TEST(DeviceContext, CreateDCGivesADisplayDCThatDeleteDCFrees) {
  const int before = Win32TestDriver::CountGdiObjects(Win32TestDriver::GdiObjectKind::DeviceContext);
  HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(display, nullptr);
  RECT box{};
  EXPECT_EQ(GetClipBox(display, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 1920);
  EXPECT_EQ(WindowFromDC(display), nullptr);
  EXPECT_EQ(ReleaseDC(nullptr, display), 0);  // not a GetDC DC
  // The count is still one higher, so the refused ReleaseDC did not free the DC.
  EXPECT_EQ(Win32TestDriver::CountGdiObjects(Win32TestDriver::GdiObjectKind::DeviceContext), before + 1);
  EXPECT_TRUE(DeleteDC(display));
  EXPECT_EQ(Win32TestDriver::CountGdiObjects(Win32TestDriver::GdiObjectKind::DeviceContext), before);
  // Printers and named devices are not there.
  EXPECT_EQ(CreateDCA("WINSPOOL", nullptr, nullptr, nullptr), nullptr);
  // Naming a particular device fails even with the "DISPLAY" driver.
  EXPECT_EQ(CreateDCA("DISPLAY", "\\\\.\\DISPLAY2", nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(DeviceContext, RestoreDCPutsBackOriginClipObjectsAndColours) {
  Canvas canvas(20, 20);
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  HBITMAP other = MakeDib(5, 5, 32);

  SetViewportOrgEx(canvas.dc, 3, 4, nullptr);
  // The clip is given in logical units but belongs to device pixels: with the origin at (3, 4) it
  // covers columns 3 to 12 and rows 4 to 13.
  IntersectClipRect(canvas.dc, 0, 0, 10, 10);
  const int first = SaveDC(canvas.dc);
  EXPECT_EQ(first, 1);

  SetViewportOrgEx(canvas.dc, -7, 8, nullptr);
  // A null region removes the clip altogether, so the restore has to bring it back.
  SelectClipRgn(canvas.dc, nullptr);
  SelectObject(canvas.dc, red);
  SelectObject(canvas.dc, blue);
  SelectObject(canvas.dc, other);
  SetTextColor(canvas.dc, RGB(1, 1, 1));
  SetBkColor(canvas.dc, RGB(2, 2, 2));
  SetBkMode(canvas.dc, TRANSPARENT);
  MoveToEx(canvas.dc, 9, 9, nullptr);
  EXPECT_EQ(SaveDC(canvas.dc), 2);
  SetViewportOrgEx(canvas.dc, 100, 100, nullptr);
  EXPECT_EQ(SaveDC(canvas.dc), 3);

  // Three levels are saved, so 1 to 3 and -1 to -3 are the valid arguments. These calls fall just
  // outside, and they must leave the stack intact for the restore below.
  EXPECT_FALSE(RestoreDC(canvas.dc, 4));
  EXPECT_FALSE(RestoreDC(canvas.dc, 0));
  EXPECT_FALSE(RestoreDC(canvas.dc, -4));
  // Level 1 restores all of what was saved then and drops the later levels.
  ASSERT_TRUE(RestoreDC(canvas.dc, first));
  POINT origin{};
  GetViewportOrgEx(canvas.dc, &origin);
  EXPECT_EQ(origin.x, 3);
  EXPECT_EQ(origin.y, 4);
  RECT box{};
  // The box comes back in logical units: the device clip from (3, 4) to (13, 14) less the restored
  // origin gives (0, 0) to (10, 10).
  GetClipBox(canvas.dc, &box);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.right, 10);
  EXPECT_EQ(box.bottom, 10);
  EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_BITMAP), canvas.bitmap);
  EXPECT_EQ(GetTextColor(canvas.dc), RGB(0, 0, 0));
  EXPECT_EQ(GetBkColor(canvas.dc), RGB(255, 255, 255));
  EXPECT_EQ(GetBkMode(canvas.dc), OPAQUE);
  POINT position{};
  // MoveToEx hands back the position it replaces, which shows that the move to (9, 9) was undone.
  MoveToEx(canvas.dc, 0, 0, &position);
  EXPECT_EQ(position.x, 0);
  EXPECT_FALSE(RestoreDC(canvas.dc, -1));  // nothing saved any more

  // Objects that the restore deselected can go; the restored ones cannot.
  EXPECT_TRUE(DeleteObject(red));
  EXPECT_TRUE(DeleteObject(blue));
  EXPECT_TRUE(DeleteObject(other));
  EXPECT_FALSE(DeleteObject(canvas.bitmap));
}

TEST(DeviceContext, RestoreDCCountsBackFromTheLastSave) {
  Canvas canvas(4, 4);
  // Level 1 holds x = 1, level 2 holds x = 2 and level 3 holds x = 3.
  for (int x = 1; x <= 3; ++x) {
    SetViewportOrgEx(canvas.dc, x, 0, nullptr);
    SaveDC(canvas.dc);
  }
  POINT origin{};
  // Of three levels, -2 means level 2. Levels 2 and 3 are dropped, so the next -1 means level 1,
  // and the save after it is numbered 1 again.
  ASSERT_TRUE(RestoreDC(canvas.dc, -2));
  GetViewportOrgEx(canvas.dc, &origin);
  EXPECT_EQ(origin.x, 2);
  ASSERT_TRUE(RestoreDC(canvas.dc, -1));
  GetViewportOrgEx(canvas.dc, &origin);
  EXPECT_EQ(origin.x, 1);
  EXPECT_EQ(SaveDC(canvas.dc), 1);
}

TEST(DeviceContext, ARestoredObjectThatWasDeletedMeanwhileGivesWayToTheDefault) {
  Canvas canvas(4, 4);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HGDIOBJ old = SelectObject(canvas.dc, pen);
  SaveDC(canvas.dc);
  SelectObject(canvas.dc, old);
  // Being named in a saved state does not count as being selected, so the deletion succeeds.
  EXPECT_TRUE(DeleteObject(pen));  // only the saved state still names it
  ASSERT_TRUE(RestoreDC(canvas.dc, -1));
  EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_PEN), GetStockObject(BLACK_PEN));

  // A saved bitmap now selected into another DC stays there.
  HBITMAP bitmap = MakeDib(2, 2, 32);
  HDC other = CreateCompatibleDC(nullptr);
  SelectObject(canvas.dc, bitmap);
  SaveDC(canvas.dc);
  // A bitmap can be in only one DC at a time, so it has to leave this one before the other can
  // take it.
  SelectObject(canvas.dc, canvas.bitmap);
  HGDIOBJ otherDefault = SelectObject(other, bitmap);
  ASSERT_TRUE(RestoreDC(canvas.dc, -1));
  EXPECT_NE(GetCurrentObject(canvas.dc, OBJ_BITMAP), bitmap);
  EXPECT_EQ(GetCurrentObject(other, OBJ_BITMAP), bitmap);
  // The checks above leave open which bitmap this DC now holds, so its own is selected explicitly.
  SelectObject(canvas.dc, canvas.bitmap);
  SelectObject(other, otherDefault);
  DeleteDC(other);
  EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(DeviceContext, OriginMovesWhereLogicalCoordinatesLand) {
  Canvas canvas(10, 10);
  POINT previous{};
  EXPECT_TRUE(SetViewportOrgEx(canvas.dc, 2, 3, &previous));
  // The offset adds to the current origin, (2, 3) + (1, 1) = (3, 4), and the previous origin is
  // what it reports.
  EXPECT_TRUE(OffsetViewportOrgEx(canvas.dc, 1, 1, &previous));
  EXPECT_EQ(previous.x, 2);
  EXPECT_EQ(previous.y, 3);
  SetPixel(canvas.dc, 0, 0, RGB(255, 255, 255));
  EXPECT_EQ(canvas.Pixel32(3, 4), 0x00FFFFFFu);
  // Logical (-3, -4) is device pixel (0, 0), still inside. Logical x = -4 would be device column
  // -1, so the next read fails.
  EXPECT_EQ(GetPixel(canvas.dc, -3, -4), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(canvas.dc, -4, 0), CLR_INVALID);
  RECT box{};
  GetClipBox(canvas.dc, &box);
  // The whole 10 x 10 bitmap seen from origin (3, 4): columns -3 to 7 and rows -4 to 6, right and
  // bottom exclusive.
  EXPECT_EQ(box.left, -3);
  EXPECT_EQ(box.top, -4);
  EXPECT_EQ(box.right, 7);
  EXPECT_EQ(box.bottom, 6);
  // Far origins do not overflow: nothing lands in the bitmap.
  SetViewportOrgEx(canvas.dc, INT32_MAX, INT32_MIN, nullptr);
  OffsetViewportOrgEx(canvas.dc, 10, -10, nullptr);
  // Origin and coordinate are both near the 32-bit limit; a sum that wrapped round could come out
  // as a small number close to the bitmap.
  EXPECT_EQ(SetPixel(canvas.dc, INT32_MAX, 0, RGB(9, 9, 9)), CLR_INVALID);
  MoveToEx(canvas.dc, INT32_MIN, INT32_MAX, nullptr);
  LineTo(canvas.dc, INT32_MAX, INT32_MIN);
  // The one pixel drawn is the white one set earlier, so the extreme SetPixel and LineTo added
  // nothing.
  EXPECT_EQ(canvas.Drawn(), std::vector<std::string>({"3,4"}));
}
