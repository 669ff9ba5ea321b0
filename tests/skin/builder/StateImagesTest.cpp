// The state pictures of pushable image widgets, loaded from a skin through
// the skin UI factory: the look each attribute fills, pictures with alpha,
// attributes left out, and a picture that cannot be loaded. The test
// element TEST_STATE_IMAGES loads its attributes into one graphics shared
// by every element of the skin.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/objects/Value.h"
#include "gui/skinwidgets/pushable/PushableImageWidgetGraphics.h"
#include "skin/builder/UIElementRegistry.h"
#include "tests/skin/builder/support/ElementsHandlerHarness.h"

using BuilderTest::CFactoryHarness;
using Pollux::AppEngine::CSkinUIElementsHandler;
using Pollux::AppEngine::CUIElementRegistration;
using Pollux::AppEngine::EUIPass;
using Pollux::Containers::IConstNamedAttributes;
using Pollux::Core::C2DSize;
using Pollux::DataModel::GUIWidgets::CPushableImageWidgetGraphics;
namespace Looks = Pollux::DataModel::GUIWidgets::PushableWidget;

namespace {

struct CStateImages {
  Pollux::Core::TValue<Looks::EStateValue, Pollux::Core::CEventProvider> look{Looks::kStateNormal};
  CPushableImageWidgetGraphics graphics{look};
};
CStateImages* g_images = nullptr;

bool StartStateImages(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  return handler.LoadPushableStateImages(g_images->graphics, attributes);
}

const CUIElementRegistration s_stateImages(EUIPass::kParse, "TEST_STATE_IMAGES", &StartStateImages);

class StateImagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_images = &images;
    // One size per picture, so that each look tells which file it holds.
    h.WritePicture("normal.bmp", 10, 4, 0x112233);
    h.WritePicture("disabled.bmp", 6, 12, 0x445566);
    h.WritePicture("hover.bmp", 8, 8, 0x778899);
    h.WritePicture("focus.bmp", 4, 5, 0xAABBCC);
    h.WritePicture("pushed.bmp", 12, 3, 0xDDEEFF, 0x80);
    h.WritePicture("other.bmp", 2, 2, 0x000000);
  }
  void TearDown() override { g_images = nullptr; }

  const Pollux::Graphics::CImageCatalog& Catalog() const { return images.graphics.GetDrawer().GetCatalog(); }

  CStateImages images;
  CFactoryHarness h;
};

}  // namespace

TEST_F(StateImagesTest, EachAttributeFillsItsLookAndTheGraphicsFitTheLargest) {
  ASSERT_TRUE(h.Load(
      "<SKIN><TEST_STATE_IMAGES image='normal.bmp' image_disabled='disabled.bmp' image_hover='hover.bmp' "
      "image_focus='focus.bmp' image_pushed='pushed.bmp'/></SKIN>"));
  EXPECT_EQ(Catalog().GetImageSize(Looks::kStateNormal), C2DSize(10, 4));
  EXPECT_EQ(Catalog().GetImageSize(Looks::kStateDisabled), C2DSize(6, 12));
  EXPECT_EQ(Catalog().GetImageSize(Looks::kStateMouseOver), C2DSize(8, 8));
  EXPECT_EQ(Catalog().GetImageSize(Looks::kStateFocused), C2DSize(4, 5));
  EXPECT_EQ(Catalog().GetImageSize(Looks::kStatePushed), C2DSize(12, 3));
  EXPECT_FALSE(Catalog().HasAlpha(Looks::kStateNormal));
  EXPECT_TRUE(Catalog().HasAlpha(Looks::kStatePushed));  // drawn with its alpha
  EXPECT_EQ(images.graphics.GetSize(), C2DSize(12, 12));
  EXPECT_TRUE(h.Messages(1).empty());
}

TEST_F(StateImagesTest, AnAbsentAttributeLeavesItsLookAndAMissingFileFailsTheElement) {
  ASSERT_TRUE(h.Load("<SKIN><TEST_STATE_IMAGES image='normal.bmp' image_hover='hover.bmp'/>"
                     "<TEST_STATE_IMAGES image_hover='other.bmp'/></SKIN>"));
  EXPECT_EQ(Catalog().GetImageSize(Looks::kStateNormal), C2DSize(10, 4));
  EXPECT_EQ(Catalog().GetImageSize(Looks::kStateMouseOver), C2DSize(2, 2));
  EXPECT_EQ(Catalog().GetImageSize(Looks::kStatePushed), C2DSize(0, 0));
  EXPECT_EQ(images.graphics.GetSize(), C2DSize(10, 4));

  EXPECT_FALSE(h.Load("<SKIN><TEST_STATE_IMAGES image_focus='missing.bmp' image_pushed='pushed.bmp'/></SKIN>"));
  EXPECT_EQ(Catalog().GetImageSize(Looks::kStatePushed), C2DSize(12, 3));  // the others still load
  EXPECT_EQ(Catalog().GetImageSize(Looks::kStateFocused), C2DSize(0, 0));
  EXPECT_EQ(h.Messages(1).size(), 1u);
}
