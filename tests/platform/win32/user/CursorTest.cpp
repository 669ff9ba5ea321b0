// Cursors: the shared system cursors, cursor files, the default WM_SETCURSOR,
// hover tracking requests, and temporary file names.
#include <windows.h>

#include "testdriver/Paths.h"
#include "testdriver/User.h"
#include "tests/support/CursorFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tests::MakeCursorFile;
using Win32TestDriver::CursorFacts;

// The identifiers are small integers cast to pointers, not strings, so they must not be printed or
// compared as text.
const LPCSTR kSystemCursors[] = {IDC_ARROW,   IDC_HAND,   IDC_CROSS,   IDC_WAIT,   IDC_UPARROW,
                                 IDC_SIZEALL, IDC_SIZEWE, IDC_SIZENS,  IDC_SIZENWSE, IDC_SIZENESW,
                                 IDC_NO,      IDC_APPSTARTING, IDC_IBEAM};

TEST(CursorTest, SystemCursorsAreSharedAndOutliveDestroyAndDeleteObject) {
  std::vector<HCURSOR> seen;
  for (LPCSTR id : kSystemCursors) {
    HCURSOR cursor = LoadCursorA(nullptr, id);
    ASSERT_NE(cursor, nullptr);
    // Loading the same identifier again gives the same handle, as nothing new is created.
    EXPECT_EQ(LoadCursorA(nullptr, id), cursor);
    // Compares with each cursor loaded so far, so no two identifiers may share one handle.
    for (HCURSOR other : seen) EXPECT_NE(other, cursor);
    seen.push_back(cursor);
    CursorFacts facts;
    ASSERT_TRUE(Win32TestDriver::ReadCursor(cursor, facts));
    EXPECT_EQ(facts.systemId, static_cast<int>(reinterpret_cast<uintptr_t>(id)));
  }
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  // A cursor is no GDI object; a shared one survives DestroyCursor.
  SetLastError(0);
  EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(arrow)));
  // Destroying a shared cursor reports success yet has no effect: the handle can still be read,
  // and loading it again gives the same one.
  EXPECT_TRUE(DestroyCursor(arrow));
  CursorFacts facts;
  EXPECT_TRUE(Win32TestDriver::ReadCursor(arrow, facts));
  EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), arrow);

  // An integer identifier outside the table above fails with a resource error instead of falling
  // back to the arrow.
  EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(32517)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  // System cursors belong to the null instance. With another instance, or with a string for a
  // name, the same request finds nothing.
  EXPECT_EQ(LoadCursorA(reinterpret_cast<HINSTANCE>(0x5000), IDC_ARROW), nullptr);
  EXPECT_EQ(LoadCursorA(nullptr, "ARROW"), nullptr);
}

// Gives each test its own scratch folder, which lives as long as the fixture object.
class CursorFileTest : public ::testing::Test {
 protected:
  // Writes through the Linux path and returns the Windows path of the same file, since the API
  // under test takes the latter. A failed write is reported with EXPECT_TRUE because ASSERT_TRUE
  // cannot be used in a function that returns a value.
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    EXPECT_TRUE(Tests::WriteBytes(scratch_.LinuxPath() + "/" + name, bytes));
    return scratch_.WindowsPath() + "\\" + name;
  }
  Win32TestDriver::ScratchFolder scratch_;
};

// The pixel at (x, y) of each depth: colour, or a table index.
uint32_t Pattern(int bits, int x, int y) {
  // Red holds the column and green the row, so swapped axes or channels show up. The pixel at (2,
  // 1) is 0x80100811; the alpha of 0x80 has to come back unchanged.
  if (bits == 32) return 0x80000000u | static_cast<uint32_t>(x * 8) << 16 | static_cast<uint32_t>(y * 8) << 8 | 0x11;
  // The remainder keeps the index inside the colour table: at 4 bits the point (12, 8) gives 20 %
  // 16 = 4. The shift is defined only because 32 bits returned above.
  return static_cast<uint32_t>(x + y) % (1u << bits);
}

TEST_F(CursorFileTest, EveryDepthReadsItsColoursMaskAndHotSpotAsANewCursor) {
  for (int bits : {1, 4, 8, 32}) {
    SCOPED_TRACE(bits);
    // Rows are padded to four bytes. At 4 bits, 13 pixels take 7 bytes and are stored as 8; at 8
    // bits they take 13 and are stored as 16. The one-bit mask needs padding at every depth, 32
    // bits included.
    const int width = 13, height = 9;  // rows that need padding
    // The hot spot is (4, 7) and the mask is set on the diagonal. Neither is symmetric in this 13
    // by 9 picture, so a flipped or transposed read is noticed.
    const std::string path = Write("c" + std::to_string(bits) + ".cur",
                                   MakeCursorFile(
                                       width, height, bits, 4, 7, [&](int x, int y) { return Pattern(bits, x, y); },
                                       [](int x, int y) { return x == y; }));
    const int before = Win32TestDriver::CountLoadedCursors();
    HCURSOR fromFile = LoadCursorFromFileA(path.c_str());
    HANDLE fromImage = LoadImageA(nullptr, path.c_str(), IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE);
    ASSERT_NE(fromFile, nullptr);
    ASSERT_NE(fromImage, nullptr);
    // Cursors from files are not shared: the same path loaded twice gives two handles, and each
    // has to be destroyed.
    EXPECT_NE(fromImage, fromFile);
    EXPECT_EQ(Win32TestDriver::CountLoadedCursors(), before + 2);

    CursorFacts facts;
    ASSERT_TRUE(Win32TestDriver::ReadCursor(fromFile, facts));
    EXPECT_EQ(facts.width, width);
    EXPECT_EQ(facts.height, height);
    EXPECT_EQ(facts.hotSpot.x, 4);
    EXPECT_EQ(facts.hotSpot.y, 7);
    EXPECT_EQ(facts.bitsPerPixel, bits);
    // Zero marks a cursor that is not one of the system's.
    EXPECT_EQ(facts.systemId, 0);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // The driver hands out colours and mask with the top row first and without padding, so one
        // index serves both.
        const size_t at = static_cast<size_t>(y * width + x);
        uint32_t expected = Pattern(bits, x, y);
        if (bits < 32) {
          // The expected colour table is an even ramp from black to white. At 4 bits, index 5
          // becomes 5 * 255 / 15 = 85, or 0x555555 with full alpha; at 1 bit the two entries are 0
          // and 255.
          const uint32_t grey = expected * 255 / ((1u << bits) - 1);
          expected = 0xFF000000u | grey << 16 | grey << 8 | grey;
        }
        ASSERT_EQ(facts.colors[at], expected) << x << "," << y;
        ASSERT_EQ(facts.andMask[at], x == y ? 1 : 0) << x << "," << y;
      }
    }
    EXPECT_TRUE(DestroyCursor(fromFile));
    EXPECT_TRUE(DestroyCursor(reinterpret_cast<HCURSOR>(fromImage)));
    // The first call freed the cursor, so the handle is now invalid, unlike that of a shared
    // system cursor.
    EXPECT_FALSE(DestroyCursor(fromFile));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_CURSOR_HANDLE));
    EXPECT_FALSE(Win32TestDriver::ReadCursor(fromFile, facts));
    EXPECT_EQ(Win32TestDriver::CountLoadedCursors(), before);
  }
}

TEST_F(CursorFileTest, DamagedFilesAreRefusedWithoutACursor) {
  // A sound 16 by 16 cursor of 4 bits with its hot spot at (1, 1). Each entry below spoils a copy
  // of it in one respect.
  const std::vector<uint8_t> good =
      MakeCursorFile(16, 16, 4, 1, 1, [](int x, int) { return static_cast<uint32_t>(x % 16); },
                     [](int, int) { return false; });
  struct Damage {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> apply;
  };
  // The offset 0xFFFFFFF0 plus the image length wraps around in 32 bits, so adding the two before
  // comparing would accept it. The stacked height counts colour and mask rows, 32 for 16 rows, so
  // 31 cannot be halved. A hot spot of 16 is just outside 0 to 15, and 17 colours are one more
  // than 4 bits can index. The truncated file has its length field corrected, so only the missing
  // mask byte can give it away.
  const Damage damages[] = {
      {"image offset past the end", [](auto& b) { Tests::PutCursor32(b, Tests::kCursorEntryOffset, 0xFFFFFFF0u); }},
      {"offset plus length past the end", [](auto& b) { Tests::PutCursor32(b, Tests::kCursorEntryOffset, 23); }},
      {"length past the end", [](auto& b) { Tests::PutCursor32(b, Tests::kCursorEntryLength, 0x7FFFFFFFu); }},
      {"an icon, not a cursor", [](auto& b) { Tests::PutCursor16(b, 2, 1); }},
      {"no image", [](auto& b) { Tests::PutCursor16(b, 4, 0); }},
      {"a directory longer than the file", [](auto& b) { Tests::PutCursor16(b, 4, 0xFFFF); }},
      {"truncated masks", [](auto& b) { b.resize(b.size() - 1); Tests::PutCursor32(b, Tests::kCursorEntryLength, static_cast<uint32_t>(b.size() - Tests::kCursorImage)); }},
      {"16 bits", [](auto& b) { Tests::PutCursor16(b, Tests::kCursorBitCount, 16); }},
      {"compressed", [](auto& b) { Tests::PutCursor32(b, Tests::kCursorImage + 16, 1); }},
      {"odd stacked height", [](auto& b) { Tests::PutCursor32(b, Tests::kCursorImage + 8, 31); }},
      {"top-down height", [](auto& b) { Tests::PutCursor32(b, Tests::kCursorImage + 8, static_cast<uint32_t>(-32)); }},
      {"wider than 256", [](auto& b) { Tests::PutCursor32(b, Tests::kCursorImage + 4, 257); }},
      {"hot spot outside", [](auto& b) { Tests::PutCursor16(b, 10, 16); }},
      {"more colours than the depth has", [](auto& b) { Tests::PutCursor32(b, Tests::kCursorImage + 32, 17); }},
      {"header longer than the image", [](auto& b) { Tests::PutCursor32(b, Tests::kCursorImage, 0x10000); }},
      {"six bytes", [](auto& b) { b.resize(6); }},
  };
  const int before = Win32TestDriver::CountLoadedCursors();
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    // Works on a fresh copy, so that damages do not add up and each refusal has a single cause.
    std::vector<uint8_t> bytes = good;
    damage.apply(bytes);
    const std::string path = Write("bad.cur", bytes);
    EXPECT_EQ(LoadCursorFromFileA(path.c_str()), nullptr);
    EXPECT_EQ(LoadImageA(nullptr, path.c_str(), IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE), nullptr);
  }
  // A loader that registered the cursor before it found the damage would leave the count higher.
  EXPECT_EQ(Win32TestDriver::CountLoadedCursors(), before);

  // The undamaged file loads; other kinds, sizes and sources do not.
  const std::string path = Write("good.cur", good);
  HCURSOR cursor = LoadCursorFromFileA(path.c_str());
  EXPECT_NE(cursor, nullptr);
  DestroyCursor(cursor);
  // The file holds a 16 by 16 picture; a request for 32 by 32 is refused rather than scaled.
  EXPECT_EQ(LoadImageA(nullptr, path.c_str(), IMAGE_CURSOR, 32, 32, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(LoadImageA(nullptr, path.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE), nullptr);
  // Without LR_LOADFROMFILE the path is taken as a resource name, and there is no such resource.
  EXPECT_EQ(LoadImageA(nullptr, path.c_str(), IMAGE_CURSOR, 0, 0, 0), nullptr);
  EXPECT_EQ(LoadCursorFromFileA((scratch_.WindowsPath() + "\\missing.cur").c_str()), nullptr);
  EXPECT_EQ(LoadCursorFromFileA(nullptr), nullptr);
  EXPECT_EQ(Win32TestDriver::CountLoadedCursors(), before);
}

// Answers WM_SETCURSOR from its window's user data (1: TRUE, 2: leave it to
// the default) and counts the asks.
int parentAsks = 0;
// Windows of both test classes use this procedure, so one WM_SETCURSOR can be counted twice: at
// the child, and again when the child's default handling asks the parent. The count goes up before
// the user data is looked at. Any value but 1, the initial 0 included, goes on to the default.
LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETCURSOR) {
    ++parentAsks;
    if (GetWindowLongPtrA(window, GWLP_USERDATA) == 1) return TRUE;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(CursorDefaultTest, SetCursorAsksTheParentThenUsesTheClassCursorInTheClientAreaAndTheArrowElsewhere) {
  HINSTANCE const instance = reinterpret_cast<HINSTANCE>(0x6100);
  HCURSOR const hand = LoadCursorA(nullptr, IDC_HAND);
  HCURSOR const arrow = LoadCursorA(nullptr, IDC_ARROW);
  WNDCLASSA withCursor{};
  withCursor.lpfnWndProc = &ParentProc;
  withCursor.hInstance = instance;
  withCursor.hCursor = hand;
  withCursor.lpszClassName = "CursorTestWith";
  // Copied so that the two classes differ in nothing but the cursor and the name.
  WNDCLASSA without = withCursor;
  without.hCursor = nullptr;
  without.lpszClassName = "CursorTestWithout";
  ASSERT_NE(RegisterClassA(&withCursor), 0);
  ASSERT_NE(RegisterClassA(&without), 0);
  HWND parent = CreateWindowExA(0, "CursorTestWithout", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, instance, nullptr);
  HWND child = CreateWindowExA(0, "CursorTestWith", "", WS_CHILD, 0, 0, 50, 50, parent, nullptr, instance, nullptr);
  ASSERT_NE(child, nullptr);
  const WPARAM target = reinterpret_cast<WPARAM>(child);
  // WM_SETCURSOR carries the hit-test code in the low word and the mouse message in the high word.
  // Its wParam is the window under the pointer, which stays the child even when the parent is
  // asked.
  const LPARAM inClient = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), onBorder = MAKELPARAM(HTBORDER, WM_MOUSEMOVE);

  // Starts without a cursor, so a handle seen afterwards was set by the message and is not a
  // leftover.
  SetCursor(nullptr);
  parentAsks = 0;
  EXPECT_EQ(SendMessageA(child, WM_SETCURSOR, target, inClient), TRUE);
  EXPECT_EQ(GetCursor(), hand);
  EXPECT_EQ(parentAsks, 2);  // the child's own procedure, then its parent's
  // Outside the client area the class cursor does not count, so the hand set before gives way to
  // the arrow.
  EXPECT_EQ(SendMessageA(child, WM_SETCURSOR, target, onBorder), TRUE);
  EXPECT_EQ(GetCursor(), arrow);
  // A class without cursor sets none in the client area; asked for another
  // window, the default leaves the choice to it.
  SetCursor(nullptr);
  // The message counts as handled although no cursor was set: the cursor cleared above stays null.
  EXPECT_EQ(SendMessageA(parent, WM_SETCURSOR, reinterpret_cast<WPARAM>(parent), inClient), TRUE);
  EXPECT_EQ(GetCursor(), nullptr);
  // Here the window under the pointer is the child, so the parent's default answers FALSE and sets
  // nothing. This is what lets the child go on to choose its own cursor.
  EXPECT_EQ(SendMessageA(parent, WM_SETCURSOR, target, onBorder), FALSE);
  EXPECT_EQ(GetCursor(), nullptr);
  // A parent that answers TRUE decides.
  SetWindowLongPtrA(parent, GWLP_USERDATA, 1);
  EXPECT_EQ(SendMessageA(child, WM_SETCURSOR, target, inClient), TRUE);
  // The parent's TRUE ends the handling before the child's default reaches its class cursor;
  // otherwise the hand would be back.
  EXPECT_EQ(GetCursor(), nullptr);

  // Destroying the parent takes the child with it. Both must be gone before their classes can be
  // unregistered.
  DestroyWindow(parent);
  EXPECT_TRUE(UnregisterClassA("CursorTestWith", instance));
  EXPECT_TRUE(UnregisterClassA("CursorTestWithout", instance));
}

TEST(CursorDefaultTest, TrackMouseEventTakesWellFormedRequestsForWindowsOfTheCallingThread) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = &DefWindowProcA;
  wc.hInstance = reinterpret_cast<HINSTANCE>(0x6200);
  wc.lpszClassName = "TrackTest";
  ASSERT_NE(RegisterClassA(&wc), 0);
  HWND window = CreateWindowExA(0, "TrackTest", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
  // The well-formed request; the refused ones below are copies of it with one field changed.
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, window, HOVER_DEFAULT};
  EXPECT_TRUE(TrackMouseEvent(&track));
  TRACKMOUSEEVENT shortOne = track;
  shortOne.cbSize = 8;
  EXPECT_FALSE(TrackMouseEvent(&shortOne));
  TRACKMOUSEEVENT oddFlags = track;
  // This value contains neither TME_HOVER nor TME_LEAVE.
  oddFlags.dwFlags = 0x10;
  EXPECT_FALSE(TrackMouseEvent(&oddFlags));
  DestroyWindow(window);
  // The request that succeeded before now names a destroyed window and is refused.
  EXPECT_FALSE(TrackMouseEvent(&track));
  EXPECT_TRUE(UnregisterClassA("TrackTest", wc.hInstance));
}

TEST(TempFileNameTest, MakesAUniqueEmptyFileFromThePrefixUnlessGivenANumber) {
  Win32TestDriver::ScratchFolder scratch;
  const std::string folder = scratch.WindowsPath();
  char first[MAX_PATH], second[MAX_PATH];
  const UINT a = GetTempFileNameA(folder.c_str(), "CURSOR", 0, first);
  // A folder with a trailing backslash is accepted as well.
  const UINT b = GetTempFileNameA((folder + "\\").c_str(), "CURSOR", 0, second);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_NE(a, b);
  char expected[MAX_PATH];
  // Only the first three letters of the prefix are used, followed by the returned number in
  // hexadecimal without leading zeros.
  std::snprintf(expected, sizeof expected, "%s\\CUR%X.TMP", folder.c_str(), a);
  EXPECT_STREQ(first, expected);
  // With the number 0 the call creates the file itself, so both names must open, and the first
  // read must already meet the end.
  for (const char* name : {first, second}) {
    FILE* file = std::fopen(Win32TestDriver::ToLinuxPath(name).c_str(), "rb");
    ASSERT_NE(file, nullptr) << name;
    EXPECT_EQ(std::fgetc(file), EOF);
    std::fclose(file);
  }
  // A given number only makes the name.
  EXPECT_EQ(GetTempFileNameA(folder.c_str(), "x", 0x1234A, first), 0x234Au);
  // Only the low 16 bits count, so 0x1234A becomes 0x234A. A prefix shorter than three letters is
  // used as it is.
  EXPECT_STREQ(first, (folder + "\\x234A.TMP").c_str());
  // No file appears for a given number, so making the name unique and creating the file are left
  // to the caller.
  EXPECT_EQ(std::fopen(Win32TestDriver::ToLinuxPath(first).c_str(), "rb"), nullptr);
  EXPECT_EQ(GetTempFileNameA((folder + "\\missing").c_str(), "CUR", 0, first), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
}

}  // namespace
