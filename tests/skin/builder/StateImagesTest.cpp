// The state pictures of pushable image widgets, loaded by the skin UI
// factory's elements handler from picture files: the look each attribute
// fills, pictures with alpha, attributes left out, and a picture that
// cannot be loaded.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "core/objects/Value.h"
#include "gui/skinwidgets/pushable/PushableImageWidgetGraphics.h"
#include "tests/skin/builder/support/ElementsHandlerHarness.h"

using BuilderTest::CFactoryHarness;
using Pollux::Containers::CNamedAttributes;
using Pollux::Core::C2DSize;
using Pollux::DataModel::GUIWidgets::CPushableImageWidgetGraphics;
namespace Looks = Pollux::DataModel::GUIWidgets::PushableWidget;

namespace {

// The look the graphics show does not matter here.
struct CStateImages {
  Pollux::Core::TValue<Looks::EStateValue, Pollux::Core::CEventProvider> look{Looks::kStateNormal};
  CPushableImageWidgetGraphics graphics{look};
};

class StateImagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One size per picture, so that each look tells which file it holds.
    h.WritePicture("normal.bmp", 10, 4, 0x112233);
    h.WritePicture("disabled.bmp", 6, 12, 0x445566);
    h.WritePicture("hover.bmp", 8, 8, 0x778899);
    h.WritePicture("focus.bmp", 4, 5, 0xAABBCC);
    h.WritePicture("pushed.bmp", 12, 3, 0xDDEEFF, 0x80);
    h.WritePicture("other.bmp", 2, 2, 0x000000);
  }
  // Loads the pictures the attributes name (files of the scratch folder).
  bool Load(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    CNamedAttributes attributes;
    for (const auto& pair : pairs) attributes.SetAttribute(pair.first, h.Path(pair.second).c_str());
    return h.Handler().LoadPushableStateImages(images.graphics, attributes);
  }

  const Pollux::Graphics::CImageCatalog& Catalog() const { return images.graphics.GetDrawer().GetCatalog(); }

  CStateImages images;
  CFactoryHarness h;
};

}  // namespace

TEST_F(StateImagesTest, EachAttributeFillsItsLookAndTheGraphicsFitTheLargest) {
  ASSERT_TRUE(Load({{"image", "normal.bmp"},
                    {"image_disabled", "disabled.bmp"},
                    {"image_hover", "hover.bmp"},
                    {"image_focus", "focus.bmp"},
                    {"image_pushed", "pushed.bmp"}}));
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
  ASSERT_TRUE(Load({{"image", "normal.bmp"}, {"image_hover", "hover.bmp"}}));
  ASSERT_TRUE(Load({{"image_hover", "other.bmp"}}));
  EXPECT_EQ(Catalog().GetImageSize(Looks::kStateNormal), C2DSize(10, 4));
  EXPECT_EQ(Catalog().GetImageSize(Looks::kStateMouseOver), C2DSize(2, 2));
  EXPECT_EQ(Catalog().GetImageSize(Looks::kStatePushed), C2DSize(0, 0));
  EXPECT_EQ(images.graphics.GetSize(), C2DSize(10, 4));

  EXPECT_FALSE(Load({{"image_focus", "missing.bmp"}, {"image_pushed", "pushed.bmp"}}));
  EXPECT_EQ(Catalog().GetImageSize(Looks::kStatePushed), C2DSize(12, 3));  // the others still load
  EXPECT_EQ(Catalog().GetImageSize(Looks::kStateFocused), C2DSize(0, 0));
  EXPECT_EQ(h.Messages(1).size(), 1u);
}
