// The tab control: automatic first selection, silent TCM_SETCURSEL, the
// notifications of a press on another tab, tab geometry; and image lists.
#include <commctrl.h>
#include <windows.h>

#include "testdriver/Controls.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Win32TestDriver::TabFacts;

// Only a value to tell classes apart, not a loaded module. Registering, creating and unregistering
// have to use the same one.
HINSTANCE const kInstance = reinterpret_cast<HINSTANCE>(0x6300);
constexpr char kParentClass[] = "TabControlTestParent";

// What the parent was told, with the control's selection at that moment.
std::vector<std::string> notices;
// The parent's answer to TCN_SELCHANGING, where TRUE forbids the change. It outlives a test, so
// SetUp puts it back.
LRESULT refuseChange = FALSE;

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY) {
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    // Asked while the control is still notifying, so SELCHANGING reports the tab being left and
    // SELCHANGE the new one.
    const int selected = static_cast<int>(SendMessageA(header->hwndFrom, TCM_GETCURSEL, 0, 0));
    // Codes of common controls are negative numbers held in an unsigned field. The cast prints an
    // unexpected one in its negative form, so it shows up in a comparison instead of being lost.
    const std::string code = header->code == TCN_SELCHANGING ? "SELCHANGING"
                             : header->code == TCN_SELCHANGE ? "SELCHANGE"
                                                             : std::to_string(static_cast<int>(header->code));
    notices.push_back(code + " id " + std::to_string(header->idFrom) + " wParam " + std::to_string(wParam) +
                      " selected " + std::to_string(selected));
    // Only TCN_SELCHANGING gives the result a meaning here; the other notifications get 0.
    return header->code == TCN_SELCHANGING ? refuseChange : 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class TabControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &ParentProc;
    wc.hInstance = kInstance;
    wc.lpszClassName = kParentClass;
    ASSERT_NE(RegisterClassA(&wc), 0);
    parent_ = CreateWindowExA(0, kParentClass, "parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                              kInstance, nullptr);
    ASSERT_NE(parent_, nullptr);
    // No InitCommonControls: the class is there as the library loads.
    tabs_ = CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, parent_,
                            reinterpret_cast<HMENU>(7), kInstance, nullptr);
    ASSERT_NE(tabs_, nullptr);
    // Cleared after the windows exist, so neither an earlier test nor the creation itself leaves
    // lines behind.
    notices.clear();
    refuseChange = FALSE;
  }
  void TearDown() override {
    // Takes the tab control with it as a child. It has to come first because a class cannot be
    // unregistered while a window of it exists.
    DestroyWindow(parent_);
    EXPECT_TRUE(UnregisterClassA(kParentClass, kInstance));
  }
  // The default position of 1000 is past the end of these short lists and so appends. The answer
  // is the index the tab got. The image counts only if the mask has TCIF_IMAGE.
  LRESULT Insert(const char* title, int image = -1, UINT mask = TCIF_TEXT | TCIF_IMAGE, WPARAM at = 1000) {
    TCITEMA item{};
    item.mask = mask;
    // TCITEMA has one pointer for both reading and writing titles, hence the cast; an insertion
    // only reads it.
    item.pszText = const_cast<LPSTR>(title);
    item.iImage = image;
    return SendMessageA(tabs_, TCM_INSERTITEMA, at, reinterpret_cast<LPARAM>(&item));
  }
  int Selected() { return static_cast<int>(SendMessageA(tabs_, TCM_GETCURSEL, 0, 0)); }
  std::vector<TabFacts> Tabs() {
    std::vector<TabFacts> tabs;
    EXPECT_TRUE(Win32TestDriver::ReadTabs(tabs_, tabs));
    return tabs;
  }
  // Presses the middle of the tab, in the control's client coordinates as mouse messages expect.
  // Being sent, the press has delivered its notifications on return. An index without a tab throws
  // from at().
  void PressTab(int index) {
    const RECT rect = Tabs().at(static_cast<size_t>(index)).rect;
    const LPARAM point = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    SendMessageA(tabs_, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageA(tabs_, WM_LBUTTONUP, 0, point);
  }

  HWND parent_ = nullptr;
  HWND tabs_ = nullptr;
};

TEST_F(TabControlTest, TheFirstTabOfAnEmptyControlIsSelected) {
  EXPECT_EQ(Selected(), -1);
  EXPECT_EQ(Insert("One"), 0);
  EXPECT_EQ(Selected(), 0);
  EXPECT_EQ(Insert("Two"), 1);
  EXPECT_EQ(Selected(), 0);
  // Inserted before the selected tab: the selection moves along with it.
  EXPECT_EQ(Insert("Zero", -1, TCIF_TEXT, 0), 0);
  // "One" was selected at 0 and now sits at 1 behind "Zero", so the number changes although the
  // tab does not.
  EXPECT_EQ(Selected(), 1);
  EXPECT_EQ(Tabs().at(0).title, "Zero");
  EXPECT_TRUE(SendMessageA(tabs_, TCM_DELETEALLITEMS, 0, 0));
  EXPECT_EQ(Selected(), -1);
  EXPECT_TRUE(Tabs().empty());
  // With all tabs deleted the control counts as empty again, and the next insertion selects its
  // tab just as the first one did.
  EXPECT_EQ(Insert("Again"), 0);
  EXPECT_EQ(Selected(), 0);
  EXPECT_TRUE(notices.empty());
}

TEST_F(TabControlTest, SetCurSelAnswersThePreviousTabWithoutNotifying) {
  Insert("One");
  Insert("Two");
  Insert("Three");
  // Each answer is the selection before the call. Inserting "One" had selected 0, so the calls
  // with 2, 1, 9 and 0 answer 0, 2, 1 and finally -1, as 9 had left nothing selected.
  EXPECT_EQ(SendMessageA(tabs_, TCM_SETCURSEL, 2, 0), 0);
  EXPECT_EQ(Selected(), 2);
  EXPECT_EQ(SendMessageA(tabs_, TCM_SETCURSEL, 1, 0), 2);
  // Outside the tabs: nothing is selected.
  EXPECT_EQ(SendMessageA(tabs_, TCM_SETCURSEL, 9, 0), 1);
  EXPECT_EQ(Selected(), -1);
  EXPECT_EQ(SendMessageA(tabs_, TCM_SETCURSEL, 0, 0), -1);
  EXPECT_TRUE(notices.empty());
}

TEST_F(TabControlTest, APressOnAnotherTabAsksTheParentThenSelects) {
  Insert("One");
  Insert("Two");
  PressTab(1);
  EXPECT_EQ(notices, (std::vector<std::string>{"SELCHANGING id 7 wParam 7 selected 0",
                                               "SELCHANGE id 7 wParam 7 selected 1"}));
  EXPECT_EQ(Selected(), 1);
  notices.clear();
  PressTab(1);  // the selected tab: nothing happens
  EXPECT_TRUE(notices.empty());

  // The refused press ends after the question: no SELCHANGE follows and tab 1 stays selected.
  refuseChange = TRUE;
  PressTab(0);
  EXPECT_EQ(notices, (std::vector<std::string>{"SELCHANGING id 7 wParam 7 selected 1"}));
  EXPECT_EQ(Selected(), 1);
  notices.clear();
  // Beside the tabs.
  SendMessageA(tabs_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(190, 50));
  EXPECT_TRUE(notices.empty());
}

TEST_F(TabControlTest, TabsAreTheirTitlesWidePlusPaddingAndTheImage) {
  HDC dc = CreateCompatibleDC(nullptr);
  // The control measures with this font until it is given another, so the expected widths have to
  // be taken with the same one.
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  auto extent = [dc](const char* text) {
    SIZE size{};
    GetTextExtentPoint32A(dc, text, static_cast<int>(strlen(text)), &size);
    return static_cast<int>(size.cx);
  };
  const int general = extent("General") + 12;
  // Every title gets 12 px of padding, and a tab with an image 16 more. A title 70 px wide would
  // make a tab of 82 px, or 98 px with an image.
  const int input = extent("Control Input") + 12 + 16;
  const int output = extent("Control Output") + 12;
  DeleteDC(dc);
  Insert("General");
  // The image index alone widens the tab; no image list has been attached to the control.
  Insert("Control Input", 0);
  Insert("Control Output");
  std::vector<TabFacts> tabs = Tabs();
  ASSERT_EQ(tabs.size(), 3u);
  // The tabs lie side by side without gaps, each starting where the one before it ends, in a row
  // 20 px high.
  const RECT expected[] = {{0, 0, general, 20},
                           {general, 0, general + input, 20},
                           {general + input, 0, general + input + output, 20}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(EqualRect(&tabs[i].rect, &expected[i])) << i;
  }
  EXPECT_EQ(tabs[1].image, 0);
  EXPECT_EQ(tabs[2].image, -1);

  // TCS_MULTILINE is read from the style as it is now: a tab past the right
  // edge starts a new row.
  ASSERT_GT(general + input + output, 200);
  // Nothing but the style bit changes, yet the next read has the new layout. The third tab does
  // not fit into the 200 px and starts again at x = 0, one row lower. The assertion above guards
  // this, since narrower titles would not wrap.
  SetWindowLongPtrA(tabs_, GWL_STYLE, GetWindowLongPtrA(tabs_, GWL_STYLE) | TCS_MULTILINE);
  tabs = Tabs();
  const RECT wrapped{0, 20, output, 40};
  EXPECT_TRUE(EqualRect(&tabs[2].rect, &wrapped));
  // The control's own font measures the titles.
  LOGFONTA large{};
  // A negative height asks for characters of 20 px rather than for a line cell of that height.
  large.lfHeight = -20;
  large.lfWeight = FW_NORMAL;
  strcpy(large.lfFaceName, "Arial");
  HFONT wide = CreateFontIndirectA(&large);
  SendMessageA(tabs_, WM_SETFONT, reinterpret_cast<WPARAM>(wide), FALSE);
  EXPECT_GT(Tabs()[0].rect.right, general);
  // The window goes before the font it is using. TearDown then has only the parent left to
  // destroy.
  DestroyWindow(tabs_);
  DeleteObject(wide);
  EXPECT_FALSE(Win32TestDriver::ReadTabs(tabs_, tabs));
}

TEST(ImageListTest, AddCopiesTheBitmapIntoImagesOfTheListsSize) {
  // Counted as a baseline, so the test checks differences and does not depend on lists that exist
  // elsewhere.
  const int before = Win32TestDriver::CountImageLists();
  EXPECT_EQ(ImageList_Create(16, 16, 0x0001, 5, 4), nullptr);  // only ILC_COLORDDB
  EXPECT_EQ(ImageList_Create(0, 16, ILC_COLORDDB, 5, 4), nullptr);
  HIMAGELIST list = ImageList_Create(16, 16, ILC_COLORDDB, 5, 4);
  ASSERT_NE(list, nullptr);
  // Just one more than before, so the two refused calls above left no list behind.
  EXPECT_EQ(Win32TestDriver::CountImageLists(), before + 1);

  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // Made for the screen, not for dc: a new memory DC holds a monochrome bitmap, and one compatible
  // with it would lose the red and blue.
  HBITMAP strip = CreateCompatibleBitmap(screen, 32, 16);  // two images
  HGDIOBJ old = SelectObject(dc, strip);
  const RECT left{0, 0, 16, 16}, right{16, 0, 32, 16};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  FillRect(dc, &left, red);
  FillRect(dc, &right, blue);
  // Taken out of the DC before the list reads it, as a bitmap can be selected into only one DC at
  // a time.
  SelectObject(dc, old);
  HBITMAP narrow = CreateCompatibleBitmap(screen, 8, 16);

  // A strip 32 px wide holds 32 / 16 = 2 images, and the answer is the index of the first one
  // added: 0, then 2. The 8 px bitmap holds no whole image and is refused.
  EXPECT_EQ(ImageList_Add(list, strip, nullptr), 0);
  EXPECT_EQ(ImageList_Add(list, strip, nullptr), 2);
  EXPECT_EQ(ImageList_Add(list, narrow, nullptr), -1);
  EXPECT_EQ(ImageList_Add(list, reinterpret_cast<HBITMAP>(red), nullptr), -1);  // not a bitmap
  EXPECT_EQ(ImageList_Add(nullptr, strip, nullptr), -1);

  // A copy: drawing into the bitmap afterwards changes no image.
  old = SelectObject(dc, strip);
  // Turns the red half blue. Had the list kept the bitmap instead of a copy, image 0 would read
  // blue below.
  FillRect(dc, &left, blue);
  SelectObject(dc, old);
  Win32TestDriver::ImageListFacts facts;
  ASSERT_TRUE(Win32TestDriver::ReadImageList(list, facts));
  EXPECT_EQ(facts.width, 16);
  EXPECT_EQ(facts.height, 16);
  // Two images from each of the two successful calls; the refused ones added nothing.
  ASSERT_EQ(facts.images.size(), 4u);
  // Pixels are stored row by row, so index 5 * 16 + 5 = 85 is the point (5, 5), well inside the
  // filled area.
  EXPECT_EQ(facts.images[0].at(5 * 16 + 5), RGB(255, 0, 0));
  EXPECT_EQ(facts.images[1].at(5 * 16 + 5), RGB(0, 0, 255));

  DeleteObject(red);
  DeleteObject(blue);
  DeleteObject(strip);
  DeleteObject(narrow);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  EXPECT_TRUE(ImageList_Destroy(list));
  // The handle is dead after the first call, so destroying it again fails and the count ends where
  // it began.
  EXPECT_FALSE(ImageList_Destroy(list));
  EXPECT_EQ(ImageList_Add(list, strip, nullptr), -1);
  EXPECT_EQ(Win32TestDriver::CountImageLists(), before);
}

}  // namespace
