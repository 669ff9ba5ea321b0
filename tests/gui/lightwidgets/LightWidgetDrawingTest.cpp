// Drawing a light widget with its children on 32-bit pictures: places and
// clipping, visibility, opacity through a picture of the widget, buffering,
// and the recursive hit test.
#include "tests/gui/lightwidgets/support/LightWidgetTestSupport.h"

#include "core/system/MemMessageLog.h"
#include "graphics/bitmaps/Region.h"
#include "graphics/images/PictureBudget.h"
#include "tests/graphics/drawers/support/RecordingDrawSurface.h"

#include "testdriver/Gdi.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace LightWidgetTest;

const CRGBColor kRed(255, 0, 0);
const CRGBColor kGreen(0, 255, 0);
const CRGBColor kBlue(0, 0, 255);

TEST(LightWidgetDrawingTest, ChildrenAreDrawnInOrderAtTheirPlacesClippedToThemselves) {
  CProbeWidget root(C2DPoint(0, 0), C2DSize(60, 40), kRed);
  CProbeWidget below(C2DPoint(10, 10), C2DSize(20, 20), kGreen), above(C2DPoint(20, 10), C2DSize(20, 20), kBlue);
  CProbeWidget hidden(C2DPoint(0, 0), C2DSize(60, 40), kGreen);
  CProbeWidget grandchild(C2DPoint(15, 15), C2DSize(30, 30), kBlue);  // reaches out of its parent
  root.AddChild(&below, false);
  root.AddChild(&above, false);
  root.AddChild(&hidden, false);
  below.AddChild(&grandchild, false);
  hidden.SetVisible(false);

  CPicture picture(C2DSize(60, 40), CRGBColor(0, 0, 0));
  root.GetRecursiveGraphics()->Draw(*picture.surface, nullptr);
  EXPECT_EQ(picture.Pixel(5, 5), Rgb(255, 0, 0));
  EXPECT_EQ(picture.Pixel(12, 12), Rgb(0, 255, 0));
  EXPECT_EQ(picture.Pixel(25, 12), Rgb(0, 0, 255));  // the later child on top
  EXPECT_EQ(picture.Pixel(27, 27), Rgb(0, 0, 255));  // the grandchild inside its parent
  EXPECT_EQ(picture.Pixel(45, 35), Rgb(255, 0, 0));  // ... and not beyond it
  EXPECT_EQ(hidden.Probe().draws, 0);

  // A region limits the work to the children it reaches.
  below.Probe().draws = above.Probe().draws = 0;
  Pollux::Graphics::CSimple2DRegion corner(C2DRectangle(0, 0, 8, 8));
  root.GetRecursiveGraphics()->Draw(*picture.surface, &corner);
  EXPECT_EQ(below.Probe().draws, 0);
  EXPECT_EQ(above.Probe().draws, 0);

  // A hidden widget draws nothing, children included.
  root.SetVisible(false);
  root.Probe().draws = 0;
  root.GetRecursiveGraphics()->Draw(*picture.surface, nullptr);
  EXPECT_EQ(root.Probe().draws + below.Probe().draws, 0);
  root.DeleteAllChildren();
  below.DeleteAllChildren();
}

TEST(LightWidgetDrawingTest, BelowFullOpacityTheWidgetIsComposedThroughA32BitPicture) {
  struct Case {
    CRGBColor content;
    CRGBColor background;
    float opacity;
    uint32_t expected;
  };
  const Case cases[] = {
      {CRGBColor(255, 255, 255), CRGBColor(0, 0, 0), 0.5f, Rgb(128, 128, 128)},
      {CRGBColor(0, 0, 0), CRGBColor(255, 255, 255), 0.5f, Rgb(127, 127, 127)},
      {CRGBColor(255, 0, 0), CRGBColor(0, 0, 255), 1.0f, Rgb(255, 0, 0)},
      {CRGBColor(255, 0, 0), CRGBColor(0, 0, 255), 0.0f, Rgb(0, 0, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opacity);
    CProbeWidget root(C2DPoint(0, 0), C2DSize(20, 20), c.content);
    root.SetOpacity(c.opacity);
    CPicture picture(C2DSize(20, 20), c.background);
    root.GetRecursiveGraphics()->Draw(*picture.surface, nullptr);
    EXPECT_EQ(picture.Pixel(10, 10), c.expected);
    // At full opacity and unbuffered the content goes straight to the target.
    Pollux::Graphics::IDrawSurface* drawnOn = root.Probe().lastSurface;
    if (c.opacity == 1.0f) {
      EXPECT_EQ(drawnOn, picture.surface.get());
    } else {
      EXPECT_NE(drawnOn, picture.surface.get());
    }
  }
}

TEST(LightWidgetDrawingTest, BelowFullOpacityThePictureHoldsOnlyWhatADrawShows) {
  // At half opacity over black, white content and a blue child; in a 40 x 30
  // picture, the widget's picture is never larger than that, however large
  // the widget, and drawing in pieces gives the pixels of drawing whole.
  const uint64_t shown = 40 * 30 * 4;
  for (const C2DSize size : {C2DSize(40, 30), C2DSize(100000000, 100000000)}) {
    for (bool transparent : {false, true}) {
      SCOPED_TRACE(std::to_string(size.width) + (transparent ? " transparent" : " opaque"));
      CProbeWidget root(C2DPoint(0, 0), size, CRGBColor(255, 255, 255), transparent);
      CProbeWidget child(C2DPoint(10, 5), C2DSize(15, 12), kBlue);
      root.AddChild(&child, false);
      root.SetOpacity(0.5f);
      const auto draw = [&root](Pollux::Graphics::IDrawSurface& surface,
                                const Pollux::Graphics::ISimple2DRegion* region) {
        root.GetRecursiveGraphics()->Draw(surface, region);
      };
      Win32TestDriver::ResetPeakBitmapBytes();
      const uint64_t before = Win32TestDriver::BitmapBytes();
      const std::vector<uint32_t> whole = DrawersTest::PaintedPixels(40, 30, C2DSize(0, 0), draw);
      // The target picture and the widget's.
      EXPECT_LE(Win32TestDriver::PeakBitmapBytes() - before, 2 * shown + 1024);
      EXPECT_EQ(whole[2 * 40 + 2], Rgb(128, 128, 128));
      EXPECT_EQ(whole[10 * 40 + 15], Rgb(0, 0, 128));
      EXPECT_EQ(DrawersTest::PaintedPixels(40, 30, C2DSize(7, 6), draw), whole);
      root.RemoveChild(&child);
    }
  }
}

using LightWidgetBufferTest = HostFixture;

TEST_F(LightWidgetBufferTest, ABufferedWidgetRedrawsItsContentOnlyAfterAnInvalidationBelowIt) {
  CProbeWidget root(C2DPoint(0, 0), C2DSize(40, 40), kRed);
  CProbeWidget child(C2DPoint(10, 10), C2DSize(10, 10), kGreen);
  root.SetHost(host.get(), &manager);
  root.AddChild(&child, false);
  root.SetBuffered(true);
  EXPECT_TRUE(root.IsBuffered());
  CPicture picture(C2DSize(40, 40), CRGBColor(0, 0, 0));
  root.GetRecursiveGraphics()->Draw(*picture.surface, nullptr);
  root.GetRecursiveGraphics()->Draw(*picture.surface, nullptr);
  EXPECT_EQ(root.Probe().draws, 1);
  EXPECT_EQ(child.Probe().draws, 1);
  EXPECT_EQ(picture.Pixel(15, 15), Rgb(0, 255, 0));
  EXPECT_EQ(picture.Pixel(5, 5), Rgb(255, 0, 0));

  // An invalidation of a descendant reaches the recursive graphics' redraw
  // event, in the widget's coordinates, and makes the picture stale.
  auto& recursive = dynamic_cast<CLightWidget::CRecursiveGraphics&>(*root.GetRecursiveGraphics());
  CRectangleRecorder redraws;
  recursive.GetRedrawEvent().AddListener(redraws);
  EXPECT_FALSE(recursive.IsDirty());
  child.InvalidateRect(C2DRectangle(0, 0, 5, 5));
  EXPECT_TRUE(recursive.IsDirty());
  EXPECT_EQ(redraws.rectangles, (std::vector<C2DRectangle>{C2DRectangle(10, 10, 5, 5)}));
  root.GetRecursiveGraphics()->Draw(*picture.surface, nullptr);
  root.GetRecursiveGraphics()->Draw(*picture.surface, nullptr);
  EXPECT_EQ(root.Probe().draws, 2);
  recursive.GetRedrawEvent().RemoveListener(redraws);

  // Buffering off: every draw draws again.
  root.SetBuffered(false);
  root.GetRecursiveGraphics()->Draw(*picture.surface, nullptr);
  EXPECT_EQ(root.Probe().draws, 3);
  root.RemoveChild(&child);
}

TEST_F(LightWidgetBufferTest, AWidgetTooLargeToKeepWholeKeepsThePartShownUntilADrawShowsMore) {
  CProbeWidget root(C2DPoint(0, 0), C2DSize(100000000, 100000000), kRed);
  CProbeWidget child(C2DPoint(10, 10), C2DSize(10, 10), kGreen);
  root.SetHost(host.get(), &manager);
  root.AddChild(&child, false);
  root.SetBuffered(true);
  CPicture picture(C2DSize(40, 30), CRGBColor(0, 0, 0));
  Win32TestDriver::ResetPeakBitmapBytes();
  const uint64_t before = Win32TestDriver::BitmapBytes();
  root.GetRecursiveGraphics()->Draw(*picture.surface, nullptr);
  root.GetRecursiveGraphics()->Draw(*picture.surface, nullptr);
  EXPECT_LE(Win32TestDriver::PeakBitmapBytes() - before, 40u * 30u * 4u + 1024u);
  EXPECT_EQ(root.Probe().draws, 1);
  EXPECT_EQ(picture.Pixel(5, 5), Rgb(255, 0, 0));
  EXPECT_EQ(picture.Pixel(15, 15), Rgb(0, 255, 0));

  // A part of what the picture holds comes from it.
  Pollux::Graphics::CSimple2DRegion inside(C2DRectangle(5, 5, 10, 10));
  root.GetRecursiveGraphics()->Draw(*picture.surface, &inside);
  EXPECT_EQ(root.Probe().draws, 1);
  // A draw showing another part draws that part.
  picture.surface->OffsetOrigin(Pollux::Core::C2DVector(-100, 0));
  root.GetRecursiveGraphics()->Draw(*picture.surface, nullptr);
  picture.surface->OffsetOrigin(Pollux::Core::C2DVector(100, 0));
  EXPECT_EQ(root.Probe().draws, 2);
  EXPECT_EQ(picture.Pixel(15, 15), Rgb(255, 0, 0));
  // Back at the first part, which the picture no longer holds; then the
  // part is drawn again only after an invalidation below it.
  root.GetRecursiveGraphics()->Draw(*picture.surface, nullptr);
  EXPECT_EQ(root.Probe().draws, 3);
  child.InvalidateRect(C2DRectangle(0, 0, 5, 5));
  root.GetRecursiveGraphics()->Draw(*picture.surface, nullptr);
  root.GetRecursiveGraphics()->Draw(*picture.surface, nullptr);
  EXPECT_EQ(root.Probe().draws, 4);
  EXPECT_EQ(picture.Pixel(15, 15), Rgb(0, 255, 0));
  EXPECT_LE(Win32TestDriver::PeakBitmapBytes() - before, 40u * 30u * 4u + 1024u);
  root.RemoveChild(&child);
}

TEST(LightWidgetDrawingTest, KeptPicturesStayWithinTheBudgetOfTheScopeTheWidgetsWereMadeIn) {
  // Twelve 512 x 512 white widgets at half opacity with a blue child, every
  // other one buffered, made in the scope of a budget that holds two whole
  // pictures and three parts of 40 x 30; each drawn in a 40 x 30 picture
  // showing an odd part of it.
  using Pollux::Graphics::PictureBytes;
  const uint64_t whole = PictureBytes(C2DSize(512, 512)), shown = PictureBytes(C2DSize(40, 30));
  const uint64_t limit = 2 * whole + 3 * shown + 100;
  Pollux::CoreUtilities::CMemMessageLog log;
  auto budget = std::make_shared<Pollux::Graphics::CPictureBudget>(limit);
  budget->SetKeptRefusalReport(&log, Pollux::Core::IMessageLog::kWarning, "pictures refused");
  struct SWidget {
    std::unique_ptr<CProbeWidget> root, child;
  };
  const auto make = [](bool buffered) {
    SWidget widget;
    widget.root.reset(new CProbeWidget(C2DPoint(0, 0), C2DSize(512, 512)));
    widget.child.reset(new CProbeWidget(C2DPoint(110, 40), C2DSize(15, 12), kBlue));
    widget.root->AddChild(widget.child.get(), false);
    widget.root->SetOpacity(0.5f);
    widget.root->SetBuffered(buffered);
    return widget;
  };
  std::vector<SWidget> widgets;
  {
    Pollux::Graphics::CPictureBudgetScope scope(budget);
    for (int i = 0; i < 12; ++i) widgets.push_back(make(i % 2 == 0));
  }
  const auto pixels = [](CProbeWidget& root) {
    return DrawersTest::PaintedPixels(
        40, 30, C2DSize(0, 0),
        [&root](Pollux::Graphics::IDrawSurface& surface, const Pollux::Graphics::ISimple2DRegion*) {
          surface.OffsetOrigin(Pollux::Core::C2DVector(-101, -37));
          root.GetRecursiveGraphics()->Draw(surface, nullptr);
          surface.OffsetOrigin(Pollux::Core::C2DVector(101, 37));
        });
  };
  const SWidget unbudgeted = make(false);
  const std::vector<uint32_t> expected = pixels(*unbudgeted.root);
  ASSERT_EQ(expected[0], Rgb(128, 128, 128));
  ASSERT_EQ(expected[10 * 40 + 15], Rgb(0, 0, 128));

  const uint64_t before = Win32TestDriver::BitmapBytes();
  for (int round = 0; round < 2; ++round) {
    for (size_t i = 0; i < widgets.size(); ++i) {
      SCOPED_TRACE(std::to_string(round) + ": " + std::to_string(i));
      EXPECT_EQ(pixels(*widgets[i].root), expected);
    }
    // What stays is what the budget holds: two whole pictures, then parts;
    // the others went with their draws.
    EXPECT_EQ(budget->GetKept(), 2 * whole + 3 * shown);
    // The others drew through one scratch picture of the part shown.
    EXPECT_EQ(budget->GetScratch(), shown);
    EXPECT_EQ(Win32TestDriver::BitmapBytes() - before, budget->GetKept() + budget->GetScratch());
  }
  // Kept buffered pictures are not drawn again; refused ones are.
  EXPECT_EQ(widgets[0].root->Probe().draws, 1);
  EXPECT_EQ(widgets[4].root->Probe().draws, 1);
  EXPECT_EQ(widgets[6].root->Probe().draws, 2);
  EXPECT_LE(budget->GetPeakKept(), limit);
  EXPECT_EQ(log.CountAllMessages(), 1);

  widgets[0].root->SetBuffered(false);
  EXPECT_EQ(budget->GetKept(), whole + 3 * shown);
  widgets.clear();
  EXPECT_EQ(budget->GetKept(), 0u);
  EXPECT_EQ(Win32TestDriver::BitmapBytes() - before, budget->GetScratch());
}

// Transparent graphics that fill only the top-left quarter of their size:
// a picture of them holds nothing elsewhere.
class CQuarterGraphics : public Pollux::Graphics::C2DGraphicsBase {
 public:
  CQuarterGraphics(const C2DSize& size, const CRGBColor& color) : m_color(color) { SetSize(size); }
  void Draw(Pollux::Graphics::IDrawSurface& surface, const Pollux::Graphics::ISimple2DRegion* region) override {
    const C2DSize size = GetSize();
    const C2DRectangle quarter(0, 0, size.width / 2, size.height / 2);
    surface.SetFillColor(m_color);
    surface.FillRectangle(region ? C2DRectangle::Intersection(quarter, region->GetBoundingRectangle()) : quarter);
  }
  bool HitTest(const C2DPoint&) const override { return false; }
  bool IsTransparent() const override { return true; }

 private:
  CRGBColor m_color;
};

TEST(LightWidgetDrawingTest, RefusedPicturesAreDrawnInTheBudgetsScratchAndNoPaintAfterTheFirstMakesOne) {
  // A layer of eight overlapping buffered widgets at half opacity, of other
  // colours, sizes and places, every other one drawing only its top-left
  // quarter, the last holding a translucent child (a picture drawn inside
  // another's); made in the scope of a budget that keeps no picture, and
  // drawn whole or in part into a 60 x 40 picture.
  struct SLayer {
    std::unique_ptr<CProbeWidget> root;
    std::vector<std::unique_ptr<CLightWidget>> widgets;
    std::unique_ptr<CProbeWidget> inner;
  };
  const auto make = [](const std::shared_ptr<Pollux::Graphics::CPictureBudget>& budget) {
    Pollux::Graphics::CPictureBudgetScope scope(budget);
    SLayer layer;
    layer.root.reset(new CProbeWidget(C2DPoint(0, 0), C2DSize(60, 40), CRGBColor(20, 40, 60)));
    for (int i = 0; i < 8; ++i) {
      const CRGBColor color(uint8_t(30 * i), uint8_t(255 - 30 * i), uint8_t(90 + 20 * i));
      const C2DSize size(24 + 4 * i, 40 - 3 * i);
      CLightWidget* widget = nullptr;
      if (i % 2 == 0) {
        widget = new CProbeWidget(C2DPoint(0, 0), size, color);
      } else {
        widget = new Pollux::GUI::LightWidgets::CGraphicsLightWidget(new CQuarterGraphics(size, color), true);
      }
      widget->SetPosition(C2DPoint(4 * i, i % 3));
      widget->SetBuffered(true);
      widget->SetOpacity(0.5f);
      layer.widgets.emplace_back(widget);
      layer.root->AddChild(widget, false);
    }
    layer.inner.reset(new CProbeWidget(C2DPoint(3, 5), C2DSize(12, 9), kBlue));
    layer.inner->SetOpacity(0.5f);
    layer.widgets.back()->AddChild(layer.inner.get(), false);
    return layer;
  };
  const auto paint = [](SLayer& layer, CPicture& picture, const Pollux::Graphics::ISimple2DRegion* region) {
    picture.surface->SetFillColor(CRGBColor(200, 100, 50));
    picture.surface->FillRectangle(C2DRectangle(0, 0, 60, 40));
    layer.root->GetRecursiveGraphics()->Draw(*picture.surface, region);
    const auto* bits = static_cast<const uint32_t*>(picture.bitmap.GetBits());
    return std::vector<uint32_t>(bits, bits + 60 * 40);
  };
  const Pollux::Graphics::CSimple2DRegion part(C2DRectangle(9, 3, 30, 20));
  SLayer unbudgeted = make(nullptr);
  CPicture expectedPicture(C2DSize(60, 40), CRGBColor(0, 0, 0));
  const std::vector<uint32_t> expectedWhole = paint(unbudgeted, expectedPicture, nullptr);
  const std::vector<uint32_t> expectedPart = paint(unbudgeted, expectedPicture, &part);

  Pollux::CoreUtilities::CMemMessageLog log;
  auto budget = std::make_shared<Pollux::Graphics::CPictureBudget>(1);
  budget->SetKeptRefusalReport(&log, Pollux::Core::IMessageLog::kWarning, "pictures refused");
  SLayer layer = make(budget);
  CPicture picture(C2DSize(60, 40), CRGBColor(0, 0, 0));
  EXPECT_EQ(paint(layer, picture, nullptr), expectedWhole);
  const uint64_t made = Win32TestDriver::BitmapsMade();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(paint(layer, picture, &part), expectedPart);
    EXPECT_EQ(paint(layer, picture, nullptr), expectedWhole);
    EXPECT_EQ(Win32TestDriver::BitmapsMade(), made) << "no picture made after the first paint";
  }
  EXPECT_EQ(budget->GetKept(), 0u);
  EXPECT_GT(budget->GetScratch(), 0u);
  EXPECT_EQ(log.CountAllMessages(), 1);
}

TEST(LightWidgetDrawingTest, TheRecursiveHitTestAsksTheChildrenInTheirCoordinates) {
  CProbeWidget root(C2DPoint(0, 0), C2DSize(10, 10));
  CProbeWidget child(C2DPoint(20, 20), C2DSize(10, 10));
  root.AddChild(&child, false);
  EXPECT_TRUE(root.HitTest(C2DPoint(5, 5)));
  EXPECT_FALSE(root.HitTest(C2DPoint(25, 25)));
  EXPECT_TRUE(root.GetRecursiveGraphics()->HitTest(C2DPoint(25, 25)));
  EXPECT_FALSE(root.GetRecursiveGraphics()->HitTest(C2DPoint(15, 15)));
  root.RemoveChild(&child);
}

}  // namespace
