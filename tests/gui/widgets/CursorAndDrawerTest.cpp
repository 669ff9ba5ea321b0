// Cursor objects, the widget drawer and private fonts.
#include "graphics/bitmaps/Region.h"
#include "graphics/images/PictureBudget.h"
#include "gui/widgets/Cursor.h"
#include "gui/widgets/GrabHandCursor.h"
#include "gui/widgets/ResourcesManager.h"
#include "testdriver/Gdi.h"
#include "testdriver/Paths.h"
#include "testdriver/User.h"
#include "tests/graphics/images/support/ImageTestSupport.h"
#include "tests/graphics/surfaces/support/SurfaceTestSupport.h"
#include "tests/gui/widgets/support/WidgetTestSupport.h"
#include "tests/support/CursorFiles.h"
#include "tests/support/ScratchFiles.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace Pollux::GUI;
using Pollux::Core::C2DPoint;

// Runs both deletion orders, because the shared record has to outlive whichever holder goes first:
// one round drops the original and keeps the last clone, the other drops the clones and keeps the
// original.
TEST(CursorObjectTest, ClonesOfASystemCursorShareOneRecordWhateverTheOrder) {
  for (bool originalFirst : {true, false}) {
    auto* original = CCursor::CreateSystemCursor(kCursorCross);
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(original->GetHandle(), LoadCursorA(nullptr, IDC_CROSS));
    ICursor* clone = original->Clone();
    ICursor* second = static_cast<const ICursor*>(clone)->Clone();
    EXPECT_EQ(original->GetShareCount(), 3);
    EXPECT_EQ(clone->GetHandle(), original->GetHandle());
    if (originalFirst) {
      delete original;
      delete clone;
      EXPECT_EQ(static_cast<CCursor*>(second)->GetShareCount(), 1);
    } else {
      delete clone;
      delete second;
      EXPECT_EQ(original->GetShareCount(), 1);
      // Hands the survivor to the name deleted below, so both rounds end by releasing the last
      // holder exactly once.
      second = original;
    }
    delete second;
    // A shared cursor stays for the process.
    Win32TestDriver::CursorFacts facts;
    EXPECT_TRUE(Win32TestDriver::ReadCursor(LoadCursorA(nullptr, IDC_CROSS), facts));
  }
  // A number it has no cursor for gives a null pointer, unlike the default-constructed cursor
  // below, which can be cloned and yields an object with a null handle.
  EXPECT_EQ(CCursor::CreateSystemCursor(14), nullptr);
  EXPECT_EQ(CCursor::CreateSystemCursor(-1), nullptr);
  CCursor empty;
  std::unique_ptr<ICursor> emptyClone(empty.Clone());
  EXPECT_EQ(emptyClone->GetHandle(), nullptr);
}

TEST(CursorObjectTest, AFileCursorIsDestroyedWithItsLastHolder) {
  Win32TestDriver::ScratchFolder scratch;
  ASSERT_TRUE(Tests::WriteBytes(scratch.LinuxPath() + "/c.cur",
                                Tests::MakeCursorFile(
                                    16, 16, 1, 0, 0, [](int x, int) { return static_cast<uint32_t>(x & 1); },
                                    [](int, int) { return false; })));
  // Counted relative to a baseline, since other tests in the process may leave cursors loaded: the
  // grab hand, for one, stays after its objects are gone.
  const int before = Win32TestDriver::CountLoadedCursors();
  CCursor* cursor = CCursor::LoadCursorFile((scratch.WindowsPath() + "\\c.cur").c_str());
  ASSERT_NE(cursor, nullptr);
  ICursor* clone = cursor->Clone();
  delete cursor;
  // The clone still holds the record, so the loaded cursor survives the object that loaded it; the
  // next delete releases it.
  EXPECT_EQ(Win32TestDriver::CountLoadedCursors(), before + 1);
  delete clone;
  EXPECT_EQ(Win32TestDriver::CountLoadedCursors(), before);
  EXPECT_EQ(CCursor::LoadCursorFile(nullptr), nullptr);
  EXPECT_EQ(CCursor::LoadCursorFile((scratch.WindowsPath() + "\\missing.cur").c_str()), nullptr);
}

TEST(CursorObjectTest, TheGrabHandIsOneCursorFromOneTemporaryFileThatIsGone) {
  Win32TestDriver::ScratchFolder scratch;
  const char* previous = std::getenv("TMPDIR");
  // Copied before setenv, which may invalidate the pointer getenv returned.
  const std::string saved = previous ? previous : "";
  setenv("TMPDIR", scratch.LinuxPath().c_str(), 1);
  std::unique_ptr<CCursor> first(CCursor::CreateSystemCursor(kCursorGrabHand));
  std::unique_ptr<CCursor> second(CCursor::CreateSystemCursor(kCursorGrabHand));
  // Restored before the first ASSERT, since a failing one returns from the test and would leave
  // later tests with the changed TMPDIR.
  if (previous) setenv("TMPDIR", saved.c_str(), 1); else unsetenv("TMPDIR");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(first->GetHandle(), second->GetHandle());
  EXPECT_TRUE(Tests::FolderEntries(scratch.LinuxPath()).empty());
  Win32TestDriver::CursorFacts facts;
  ASSERT_TRUE(Win32TestDriver::ReadCursor(first->GetHandle(), facts));
  EXPECT_EQ(facts.width, 32);
  EXPECT_EQ(facts.height, 32);
  EXPECT_EQ(facts.hotSpot.x, 15);
  EXPECT_EQ(facts.hotSpot.y, 15);
  // The hot spot lies on the white palm.
  EXPECT_EQ(facts.colors[15 * 32 + 15], 0xFFFFFFFFu);
  // In a cursor a zero AND mask bit means the colour replaces the screen, so the palm is opaque at
  // index 15 * 32 + 15 = 495, row 15 and column 15.
  EXPECT_EQ(facts.andMask[15 * 32 + 15], 0);
  first.reset();
  second.reset();
  // The handle outlives both objects: releasing the last CCursor must not destroy it, as
  // GetGrabHandCursor still hands it out.
  EXPECT_TRUE(Win32TestDriver::ReadCursor(GetGrabHandCursor(), facts));
}

// Turns native windows into adapted widgets and draws them through their drawers onto a separate
// canvas, so that a test can compare the pixels and count the GDI objects and bytes the draws
// cost.
class WidgetDrawerTest : public WidgetTest::WindowFixture {
 protected:
  // The adapter of a visible child window at a place in a visible 100 x 100
  // top-level window.
  CWidgetAdapter* AdaptChild(int x, int y, int width, int height) {
    // Each call makes a new top-level window, so two children adapted through it are never
    // siblings. Both windows are visible because a hidden widget draws nothing.
    HWND top = Create(WS_POPUP | WS_VISIBLE, nullptr, 0, 0, 100, 100);
    return Adapt(Create(WS_CHILD | WS_VISIBLE, top, x, y, width, height));
  }
  // GetDrawer gives the interface; the tests need HasTranslucencyBitmap of the concrete class. The
  // cast is unchecked and holds only while the adapter's drawer is a CWidgetDrawer.
  static CWidgetDrawer& DrawerOf(CWidgetAdapter& widget) { return static_cast<CWidgetDrawer&>(widget.GetDrawer()); }
};

TEST_F(WidgetDrawerTest, BelowFullOpacityTheWidgetIsBlendedThroughABitmapFreedAtOne) {
  CWidgetAdapter* widget = AdaptChild(10, 10, 20, 10);
  CWidgetDrawer& drawer = DrawerOf(*widget);
  SurfaceTest::CSurfaceCanvas canvas(30, 20);
  const int objectsBefore = Win32TestDriver::CountGdiObjects();
  widget->SetOpacity(0.5f);
  // The white fill at half strength over the background: printed pixels
  // carry no alpha of their own, and the widget's rectangle is opaque.
  struct Case {
    uint32_t background;
    int expected;
  };
  // Expected is half of 255 plus half of the background: 127.5 + 0 gives 128, 127.5 + 32 gives 160
  // for 0x40 (64), and white on white stays 255. The tolerance of 1 absorbs rounding.
  for (const Case& c : {Case{0x000000u, 128}, Case{0x404040u, 160}, Case{0xFFFFFFu, 255}}) {
    canvas.pixels.Fill(c.background);
    drawer.Draw(*canvas.surface, nullptr);
    EXPECT_TRUE(drawer.HasTranslucencyBitmap());
    // The first and last pixel of the 20 x 10 widget. It is drawn at the canvas origin, although
    // the window sits at (10, 10) in its parent.
    for (const C2DPoint& at : {C2DPoint(0, 0), C2DPoint(19, 9)}) {
      const uint32_t pixel = canvas.pixels.At(at.x, at.y);
      for (int shift : {0, 8, 16}) {
        const int channel = static_cast<int>((pixel >> shift) & 0xFF);
        EXPECT_NEAR(channel, c.expected, 1) << std::hex << c.background << std::dec << " at " << at.x << "," << at.y;
      }
    }
    // Nothing outside the widget's size.
    EXPECT_EQ(canvas.pixels.At(20, 0) & 0xFFFFFF, c.background);
    EXPECT_EQ(canvas.pixels.At(0, 10) & 0xFFFFFF, c.background);
  }
  // One bitmap, kept between draws, and nothing else left behind but the
  // context the target surface keeps for its blits.
  const int blitContext = 1;
  EXPECT_EQ(Win32TestDriver::CountGdiObjects(), objectsBefore + blitContext + 1);

  widget->SetOpacity(1.0f);
  // The bitmap goes when the opacity is set, with no draw needed in between.
  EXPECT_FALSE(drawer.HasTranslucencyBitmap());
  EXPECT_EQ(Win32TestDriver::CountGdiObjects(), objectsBefore + blitContext);
  canvas.pixels.Fill(0);
  drawer.Draw(*canvas.surface, nullptr);
  EXPECT_FALSE(drawer.HasTranslucencyBitmap());
  EXPECT_EQ(canvas.pixels.At(5, 5) & 0xFFFFFF, 0xFFFFFFu);

  // Hidden widgets draw nothing.
  widget->SetVisible(false);
  WidgetTest::Pump();
  canvas.pixels.Fill(0);
  drawer.Draw(*canvas.surface, nullptr);
  EXPECT_EQ(canvas.pixels.At(5, 5), 0u);
}

TEST_F(WidgetDrawerTest, TheTranslucencyBitmapFollowsTheWidgetsSize) {
  CWidgetAdapter* widget = AdaptChild(0, 0, 20, 10);
  CWidgetDrawer& drawer = DrawerOf(*widget);
  SurfaceTest::CSurfaceCanvas canvas(40, 30);
  widget->SetOpacity(0.5f);
  drawer.Draw(*canvas.surface, nullptr);
  // The first draw made a bitmap for 20 x 10. Were it kept after this resize, the new last pixel
  // (29, 24) would stay black; (30, 24) lies just past the new width.
  widget->SetSize(Pollux::Core::C2DSize(30, 25));
  canvas.pixels.Fill(0);
  drawer.Draw(*canvas.surface, nullptr);
  EXPECT_NEAR(static_cast<int>(canvas.pixels.At(29, 24) & 0xFF), 128, 1);
  EXPECT_EQ(canvas.pixels.At(30, 24) & 0xFFFFFF, 0u);
}

TEST_F(WidgetDrawerTest, BelowFullOpacityOnlyThePartTheSurfaceShowsIsPrinted) {
  // A widget of 10^8 pixels a side onto a 30 x 20 canvas: the bitmap holds
  // at most the canvas, and a region narrows it to its part.
  CWidgetAdapter* widget = AdaptChild(0, 0, 100000000, 100000000);
  CWidgetDrawer& drawer = DrawerOf(*widget);
  SurfaceTest::CSurfaceCanvas canvas(30, 20);
  widget->SetOpacity(0.5f);
  const auto channel = [&canvas](int x, int y) { return static_cast<int>(canvas.pixels.At(x, y) & 0xFF); };
  canvas.pixels.Fill(0);
  Win32TestDriver::ResetPeakBitmapBytes();
  const uint64_t before = Win32TestDriver::BitmapBytes();
  drawer.Draw(*canvas.surface, nullptr);
  // The whole widget at 4 bytes a pixel would take 4 * 10^16 bytes; the limit is the canvas's
  // 2,400 plus 1,024 of slack.
  EXPECT_LE(Win32TestDriver::PeakBitmapBytes() - before, 30u * 20u * 4u + 1024u);
  EXPECT_NEAR(channel(0, 0), 128, 1);
  EXPECT_NEAR(channel(29, 19), 128, 1);

  canvas.pixels.Fill(0x404040u);
  // Covers x 10 to 15 and y 5 to 8, so (10, 5) and (15, 8) are its corners, and the columns 9 and
  // 16 must keep the background.
  const Pollux::Graphics::CSimple2DRegion part(Pollux::Core::C2DRectangle(10, 5, 6, 4));
  drawer.Draw(*canvas.surface, &part);
  EXPECT_NEAR(channel(10, 5), 160, 1);
  EXPECT_NEAR(channel(15, 8), 160, 1);
  EXPECT_EQ(canvas.pixels.At(16, 8) & 0xFFFFFF, 0x404040u);
  EXPECT_EQ(canvas.pixels.At(9, 5) & 0xFFFFFF, 0x404040u);
}

TEST_F(WidgetDrawerTest, BelowFullOpacityABitmapTheBudgetRefusesIsAScratchPictureMadeOnce) {
  // Two widgets adapted in the scope of a budget that holds one 20 x 10
  // bitmap: the first keeps its bitmap, the second blends the same pixels
  // through the budget's scratch picture, made at its first draw alone.
  using Pollux::Graphics::PictureBytes;
  auto budget = std::make_shared<Pollux::Graphics::CPictureBudget>(PictureBytes(Pollux::Core::C2DSize(20, 10)));
  CWidgetAdapter* first = nullptr;
  CWidgetAdapter* second = nullptr;
  {
    // The adapters take up the budget when they are made; the scope has ended by the time they
    // draw.
    Pollux::Graphics::CPictureBudgetScope scope(budget);
    first = AdaptChild(10, 10, 20, 10);
    second = AdaptChild(10, 10, 20, 10);
  }
  SurfaceTest::CSurfaceCanvas canvas(30, 20);
  const int bitmaps = Win32TestDriver::CountGdiObjects(Win32TestDriver::GdiObjectKind::Bitmap);
  uint64_t made = 0;
  for (int round = 0; round < 3; ++round) {
    // The order decides who gets the budget: the first widget draws first and fills it, which
    // leaves the second refused in every round.
    for (CWidgetAdapter* widget : {first, second}) {
      widget->SetOpacity(0.5f);
      canvas.pixels.Fill(0);
      DrawerOf(*widget).Draw(*canvas.surface, nullptr);
      for (const C2DPoint& at : {C2DPoint(0, 0), C2DPoint(19, 9)})
        EXPECT_NEAR(static_cast<int>(canvas.pixels.At(at.x, at.y) & 0xFF), 128, 1) << round;
    }
    if (round == 0) made = Win32TestDriver::BitmapsMade();
  }
  EXPECT_EQ(Win32TestDriver::BitmapsMade(), made) << "draws after the first make no picture";
  EXPECT_TRUE(DrawerOf(*first).HasTranslucencyBitmap());
  EXPECT_FALSE(DrawerOf(*second).HasTranslucencyBitmap());
  EXPECT_EQ(Win32TestDriver::CountGdiObjects(Win32TestDriver::GdiObjectKind::Bitmap), bitmaps + 2);
  EXPECT_EQ(budget->GetKept(), PictureBytes(Pollux::Core::C2DSize(20, 10)));
  EXPECT_EQ(budget->GetScratch(), PictureBytes(Pollux::Core::C2DSize(20, 10)));
  first->SetOpacity(1.0f);
  EXPECT_EQ(budget->GetKept(), 0u);
}

TEST_F(WidgetDrawerTest, HitTestAsksTheWindowWithTheScreenPoint) {
  HWND top = Create(WS_POPUP | WS_VISIBLE, nullptr, 100, 100, 100, 100);
  HWND child = Create(WS_CHILD | WS_VISIBLE | WS_BORDER, top, 10, 10, 20, 10);
  Pollux::Graphics::I2DDrawer& drawer = Adapt(child)->GetDrawer();
  // Points count from the client area's origin. The child's corner is at screen (110, 110) and its
  // one-pixel border puts the client at (111, 111), so (-1, -1) falls on the border and (50, 5) on
  // screen (161, 116), right of the window's end at 130.
  EXPECT_TRUE(drawer.HitTest(C2DPoint(5, 5)));    // client
  EXPECT_TRUE(drawer.HitTest(C2DPoint(-1, -1)));  // the border
  EXPECT_FALSE(drawer.HitTest(C2DPoint(50, 5)));  // outside: nowhere
}

TEST(PrivateFontTest, AFontFileAddsAndATextFileDoesNot) {
  const char* font = "Z:\\usr\\share\\fonts\\truetype\\dejavu\\DejaVuSansCondensed.ttf";
  EXPECT_TRUE(AddPrivateFont(font));
  RemovePrivateFont(font);
  Win32TestDriver::ScratchFolder scratch;
  ASSERT_TRUE(Tests::WriteBytes(scratch.LinuxPath() + "/notes.ttf", {'n', 'o', 't', 'e', 's'}));
  // The extension is right but the bytes are no font: the content decides, not the name.
  EXPECT_FALSE(AddPrivateFont((scratch.WindowsPath() + "\\notes.ttf").c_str()));
  EXPECT_FALSE(AddPrivateFont(nullptr));
  EXPECT_EQ(&GetResourcesManager(), &GetResourcesManager());
}

TEST(ResourcesManagerTest, ClearHandsItsFlagToThePictureCache) {
  using Pollux::Graphics::ISharedImage;
  using Win32TestDriver::GdiObjectKind;
  ImageTest::CPictureFolder folder;
  const std::string shown = folder.Write("shown.png", ImageTest::SolidPng(2, 2, std::string("\x10\x20\x30", 3)));
  const std::string dropped = folder.Write("dropped.png", ImageTest::SolidPng(2, 2, std::string("\x40\x50\x60", 3)));
  CResourcesManager& manager = GetResourcesManager();
  const int bitmapsBefore = Win32TestDriver::CountGdiObjects(GdiObjectKind::Bitmap);
  std::unique_ptr<ISharedImage> held(manager.GetGraphicResources().GetImage(shown.c_str()));
  ASSERT_NE(held, nullptr);
  // Deleting the returned image gives up only the caller's share; the cache still holds the
  // picture, so both bitmaps are counted next.
  delete manager.GetGraphicResources().GetImage(dropped.c_str());
  EXPECT_EQ(Win32TestDriver::CountGdiObjects(GdiObjectKind::Bitmap), bitmapsBefore + 2);

  // Without all, only what the cache alone holds goes.
  manager.Clear(false);
  EXPECT_EQ(Win32TestDriver::CountGdiObjects(GdiObjectKind::Bitmap), bitmapsBefore + 1);
  EXPECT_EQ(held->GetShareCount(), 2);
  std::unique_ptr<ISharedImage> again(manager.GetGraphicResources().GetImage(shown.c_str()));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetHandle(), held->GetHandle());
  // Released here so that the share count after the full clear is 1, held alone; kept, it would
  // read 2.
  again.reset();

  // With all, the cache lets go of the shown picture too; its holder keeps it.
  manager.Clear(true);
  EXPECT_EQ(held->GetShareCount(), 1);
  held.reset();
  EXPECT_EQ(Win32TestDriver::CountGdiObjects(GdiObjectKind::Bitmap), bitmapsBefore);
}

}  // namespace
