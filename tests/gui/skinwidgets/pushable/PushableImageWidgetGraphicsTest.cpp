// One picture per look: the picture of the current look drawn, hit and
// sized; looks without a picture draw nothing, hit nothing and are
// transparent; a change of look redraws only when the picture changes.
#include "gui/skinwidgets/pushable/PushableImageWidgetGraphics.h"

#include "tests/graphics/images/support/ImageTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Pollux::Core::C2DPoint;
using Pollux::Core::C2DRectangle;
using Pollux::Core::C2DSize;
using Pollux::Core::TValue;
using Pollux::DataModel::GUIWidgets::CPushableImageWidgetGraphics;
using Pollux::Graphics::CSharedBitmap;
using Pollux::Graphics::CSharedImage;
using ImageTest::CCanvas;
namespace PushableWidget = Pollux::DataModel::GUIWidgets::PushableWidget;
using Strings = std::vector<std::string>;
using CState = TValue<PushableWidget::EStateValue>;

// Checks how a widget's graphics pick a picture by the look held in a shared state value. Each
// test creates the state first and hands it to the graphics, which listen to it, so setting the
// state is enough to change what is drawn and hit. Pictures are assigned per look, and
// FitSizeToImages then derives the size from them. The recorder here collects the redraw areas the
// graphics announce; it unregisters through a reference, so it has to go before the graphics do.
class CRectangles : public Pollux::Core::TIArgCommand<const C2DRectangle&> {
 public:
  explicit CRectangles(Pollux::Graphics::I2DGraphics& graphics) : m_graphics(graphics) {
    m_graphics.GetRedrawEvent().AddListener(*this);
  }
  ~CRectangles() override { m_graphics.GetRedrawEvent().RemoveListener(*this); }
  void Execute(const C2DRectangle& rectangle) override { rectangles.push_back(rectangle); }
  std::vector<C2DRectangle> rectangles;

 private:
  Pollux::Graphics::I2DGraphics& m_graphics;
};

TEST(PushableImageWidgetGraphics, ShowsThePictureOfTheCurrentLook) {
  // Each picture is larger in one direction, so the fitted size, 40 x 30, matches neither: the
  // width comes from the second and the height from the first.
  std::unique_ptr<CSharedImage> normal(ImageTest::MakeImage(20, 30)), pushed(ImageTest::MakeImage(40, 10));
  CState state(PushableWidget::kStateNormal);
  CPushableImageWidgetGraphics graphics(state);
  graphics.SetImage(PushableWidget::kStateNormal, normal.get(), nullptr);
  graphics.SetAlphaImage(PushableWidget::kStatePushed, pushed.get(), nullptr, 255);
  graphics.FitSizeToImages();
  EXPECT_EQ(graphics.GetSize(), C2DSize(40, 30));

  CCanvas canvas;
  graphics.Draw(*canvas, nullptr);
  EXPECT_EQ(canvas->Calls(), Strings({"0,0 20x30 -> 0,0"}));
  EXPECT_FALSE(graphics.IsTransparent());
  EXPECT_TRUE(graphics.HitTest(C2DPoint(19, 29)));
  // Column 20 is inside the 40 x 30 size but one past the 20-wide picture, so hits follow the
  // picture and not the size.
  EXPECT_FALSE(graphics.HitTest(C2DPoint(20, 5)));

  CRectangles redraws(graphics);
  state.SetValue(PushableWidget::kStatePushed);
  // The area is the whole 40 x 30 size rather than the new 40 x 10 picture, which also covers the
  // rows the old picture leaves behind.
  EXPECT_EQ(redraws.rectangles, std::vector<C2DRectangle>{C2DRectangle(0, 0, 40, 30)});
  CCanvas pushedCanvas;
  graphics.Draw(*pushedCanvas, nullptr);
  EXPECT_EQ(pushedCanvas->Calls(), Strings({"0,0 40x10 -> 0,0 @255"}));
  // A picture set with an alpha counts as transparent even at 255.
  EXPECT_TRUE(graphics.IsTransparent());
  EXPECT_TRUE(graphics.HitTest(C2DPoint(39, 5)));
  // Row 15 was a hit with the 30-row picture and is a miss with the 10-row one.
  EXPECT_FALSE(graphics.HitTest(C2DPoint(5, 15)));
}

TEST(PushableImageWidgetGraphics, ALookWithoutPictureDrawsNothingAndIsNeverHit) {
  std::unique_ptr<CSharedImage> normal(ImageTest::MakeImage(20, 30));
  CState state(PushableWidget::kStateNormal);
  CPushableImageWidgetGraphics graphics(state);
  graphics.SetImage(PushableWidget::kStateNormal, normal.get(), nullptr);
  graphics.FitSizeToImages();
  for (PushableWidget::EStateValue look : {PushableWidget::kStateDisabled, PushableWidget::kStateFocused,
                                           PushableWidget::kStateMouseOver, PushableWidget::kStatePushed}) {
    // Nothing is assigned for these four looks, and the normal picture must not stand in for them.
    state.SetValue(look);
    CCanvas canvas;
    graphics.Draw(*canvas, nullptr);
    EXPECT_TRUE(canvas->Calls().empty()) << look;
    EXPECT_FALSE(graphics.HitTest(C2DPoint(1, 1))) << look;
    EXPECT_TRUE(graphics.IsTransparent()) << look;
  }
}

TEST(PushableImageWidgetGraphics, OnlyLooksZeroToFourTakePictures) {
  std::unique_ptr<CSharedImage> picture(ImageTest::MakeImage(8, 8));
  CState state(PushableWidget::kStateNormal);
  CPushableImageWidgetGraphics graphics(state);
  // Fitting without pictures is allowed and gives an empty size.
  graphics.FitSizeToImages();
  EXPECT_EQ(graphics.GetSize(), C2DSize(0, 0));
  // 5 and -1 lie just outside the valid looks, 0 to 4, and both setters have to ignore such an
  // index.
  graphics.SetImage(5, picture.get(), nullptr);
  graphics.SetImage(-1, picture.get(), nullptr);
  graphics.SetAlphaImage(5, picture.get(), nullptr, 128);
  EXPECT_EQ(graphics.GetDrawer().GetCatalog().GetCount(), 5);
  for (int look = 0; look < 5; ++look) EXPECT_EQ(graphics.GetDrawer().GetCatalog().GetElement(look), nullptr);
  // Fitting again would give 8 x 8 had any of the three calls stored the picture.
  graphics.FitSizeToImages();
  EXPECT_EQ(graphics.GetSize(), C2DSize(0, 0));
}

TEST(PushableImageWidgetGraphics, AMaskDecidesTheHits) {
  std::unique_ptr<CSharedImage> picture(ImageTest::MakeImage(2, 1));
  // One mask value for each of the two pixels: 255 is a hit and 10 is a miss. The limit between
  // them is not pinned down here.
  std::unique_ptr<CSharedBitmap> mask(ImageTest::MakeMask({{255, 10}}));
  CState state(PushableWidget::kStateFocused);
  CPushableImageWidgetGraphics graphics(state);
  graphics.SetImage(PushableWidget::kStateFocused, picture.get(), mask.get());
  EXPECT_TRUE(graphics.HitTest(C2DPoint(0, 0)));
  EXPECT_FALSE(graphics.HitTest(C2DPoint(1, 0)));
}

TEST(PushableImageWidgetGraphics, RedrawsItsWholeSizeOnlyWhenTheLookChanges) {
  CState state(PushableWidget::kStateNormal);
  // Held by pointer so that it can be destroyed while the state is still alive.
  auto graphics = std::make_unique<CPushableImageWidgetGraphics>(state);
  CPushableImageWidgetGraphics& g = *graphics;
  // The cast gives access to the listener count; on a reference it throws if the event is of
  // another type.
  Pollux::Core::CEventProvider& stateEvent = dynamic_cast<Pollux::Core::CEventProvider&>(state.GetValueChangedEvent());
  EXPECT_EQ(stateEvent.GetListenerCount(), 1);
  {
    // The inner scope ends the recorder before the graphics it refers to are reset.
    CRectangles redraws(g);
    // Sized by its owner rather than by its pictures: the change still
    // redraws what the widget shows.
    g.SetSize(C2DSize(16, 12));
    state.SetValue(PushableWidget::kStateMouseOver);
    state.SetValue(PushableWidget::kStateMouseOver);
    // Two sets of the same look give one rectangle, because the second changes nothing.
    EXPECT_EQ(redraws.rectangles, std::vector<C2DRectangle>{C2DRectangle(0, 0, 16, 12)});
  }
  graphics.reset();
  // The destructor has to take its listener off, or the next change of state would call into a
  // destroyed object.
  EXPECT_EQ(stateEvent.GetListenerCount(), 0);
  state.SetValue(PushableWidget::kStatePushed);  // nothing listens any more
}

}  // namespace
