// A layout change that moves every child of one parent: each move
// invalidates the child's old and new place, which the siblings there may
// cover or show through, and each moved transparent widget paints over what
// lies beneath it. Finding those siblings looks at the children each move
// meets, not at every child of the parent, so a pass that moves n children
// visits in proportion to n, not n x n. The tests count the children
// visited, never time, and check that the window shows what a skin loaded
// in the final state shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui/services/ChildVisits.h"
#include "skin/bounds/SkinBounds.h"
#include "testdriver/ModalScript.h"
#include "testdriver/User.h"
#include "tests/skin/builder/support/ElementsHandlerHarness.h"

namespace {

using BuilderTest::CFactoryHarness;
using Pollux::GUI::CountChildVisits;
using Pollux::GUI::ResetChildVisits;

constexpr int kChildren = 2000;
// Visits allowed for each child a change moves: its old and new place each
// meet a few neighbours, and its paint the few beneath it. Walking every
// sibling for each move would visit kChildren times as many.
constexpr uint64_t kVisitsPerMove = 24;

class LayoutChangeCostTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { Win32TestDriver::ResetModalScript(); }
  void TearDown() override { Win32TestDriver::ResetModalScript(); }

  // A row of kChildren narrow texts, every one a window of its own in
  // native mode (GetParam()), all light widgets of one host otherwise. The
  // row's content is centred, as a ROW's is unless it says otherwise.
  std::unique_ptr<CFactoryHarness> Load(int spacing, int count) {
    std::unique_ptr<CFactoryHarness> h(new CFactoryHarness);
    h->window.drawsBackground = true;
    Pollux::AppEngine::SSkinLimits limits;
    limits.nativeWindows = 2 * kChildren;
    h->Bound(limits);
    h->Refer("r.spacing");
    const std::string skin =
        std::string("<SKIN light_mode='") + (GetParam() ? "false" : "true") +
        "' width='8000' height='20' background_color='#000000' text_color='#FFFFFF' font_height='8'>"
        "<ROW id='r' spacing='" +
        std::to_string(spacing) +
        "' max_spacing='64'>"
        "<COLLECTION id='a' count='" +
        std::to_string(count) +
        "' max_count='4096'>"
        "<TEXT value='|' width='2' height='10'/></COLLECTION></ROW></SKIN>";
    EXPECT_TRUE(h->Load(skin));
    EXPECT_TRUE(h->Messages(0).empty());
    return h;
  }
  static Win32TestDriver::BitmapPixels Picture(CFactoryHarness& h) {
    Win32TestDriver::BitmapPixels pixels;
    EXPECT_TRUE(Win32TestDriver::ReadWindowPixels(h.window.GetHandle(), pixels));
    return pixels;
  }
  static Pollux::DataModel::ICollection* Collection(CFactoryHarness& h) {
    return Pollux::AppEngine::GetObjectAs<Pollux::DataModel::ICollection>(h.Model().GetObjects(), "a", false);
  }
};

TEST_P(LayoutChangeCostTest, ASpacingChangeVisitsInProportionToTheChildrenItMoves) {
  std::unique_ptr<CFactoryHarness> h = Load(0, kChildren);
  if (GetParam()) {
    EXPECT_GT(Win32TestDriver::CountWindows(), kChildren);  // a window for each
  }
  Picture(*h);

  ResetChildVisits();
  ASSERT_NE(h->Param("r.spacing"), nullptr);
  h->Param("r.spacing")->SetValue(1);
  const uint64_t moving = CountChildVisits();
  const Win32TestDriver::BitmapPixels moved = Picture(*h);
  const uint64_t painting = CountChildVisits() - moving;
  EXPECT_LE(moving, kVisitsPerMove * kChildren);
  EXPECT_LE(painting, kVisitsPerMove * kChildren);

  // What a skin loaded with that spacing shows.
  h.reset();
  std::unique_ptr<CFactoryHarness> loaded = Load(1, kChildren);
  EXPECT_TRUE(Picture(*loaded).pixels == moved.pixels);
}

TEST_P(LayoutChangeCostTest, OneMoreItemAtTheEndOfACentredRowVisitsInProportionToTheChildrenItMoves) {
  std::unique_ptr<CFactoryHarness> h = Load(1, kChildren);
  Picture(*h);

  // Every item moves by half an item and a spacing.
  ResetChildVisits();
  ASSERT_NE(Collection(*h), nullptr);
  Collection(*h)->SetCount(kChildren + 1);
  const uint64_t moving = CountChildVisits();
  const Win32TestDriver::BitmapPixels grown = Picture(*h);
  const uint64_t painting = CountChildVisits() - moving;
  EXPECT_LE(moving, kVisitsPerMove * kChildren);
  EXPECT_LE(painting, kVisitsPerMove * kChildren);

  // And back: the last goes, the others move back.
  ResetChildVisits();
  Collection(*h)->SetCount(kChildren);
  EXPECT_LE(CountChildVisits(), kVisitsPerMove * kChildren);
  const Win32TestDriver::BitmapPixels shrunk = Picture(*h);

  h.reset();
  EXPECT_TRUE(Picture(*Load(1, kChildren + 1)).pixels == grown.pixels);
  EXPECT_TRUE(Picture(*Load(1, kChildren)).pixels == shrunk.pixels);
}

// Layers stacked in one place and moved together by their stack's offset:
// texts without a background hide nothing, so no move meets another layer.
TEST(StackedLayersCostTest, MovingTransparentLayersTogetherMeetsNoOtherLayer) {
  constexpr int kLayers = 4096;
  std::unique_ptr<CFactoryHarness> h(new CFactoryHarness);
  h->window.drawsBackground = true;
  h->Refer("s.h_offset");
  h->Refer("s.v_offset");
  ASSERT_TRUE(h->Load("<SKIN width='400' height='300' background_color='#000000' text_color='#FFFFFF'>"
                      "<LAYER_STACK id='s' width='400' height='300'><COLLECTION id='c' count='" +
                      std::to_string(kLayers) +
                      "'><TEXT value='$item_id$' width='400' height='300'/></COLLECTION></LAYER_STACK></SKIN>"));
  Win32TestDriver::BitmapPixels before;
  ASSERT_TRUE(Win32TestDriver::ReadWindowPixels(h->window.GetHandle(), before));
  ASSERT_NE(h->Param("s.h_offset"), nullptr);
  ASSERT_NE(h->Param("s.v_offset"), nullptr);
  for (int offset = 1; offset <= 4; ++offset) {
    ResetChildVisits();
    h->Param("s.h_offset")->SetValue(offset * 16);
    h->Param("s.v_offset")->SetValue(offset * 16);
    EXPECT_LE(CountChildVisits(), uint64_t{kLayers}) << offset;
  }
  Win32TestDriver::BitmapPixels after;
  ASSERT_TRUE(Win32TestDriver::ReadWindowPixels(h->window.GetHandle(), after));
  EXPECT_FALSE(after.pixels == before.pixels);  // the texts moved
}

INSTANTIATE_TEST_SUITE_P(LightAndNative, LayoutChangeCostTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Native" : "Light"; });

}  // namespace
