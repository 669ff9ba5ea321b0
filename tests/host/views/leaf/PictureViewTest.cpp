/*
 * Checks which picture a view draws in each state and how views share pictures through one
 * manager. A view holds a picture and a mask for each of three states, all taken from the manager
 * that CPictureView hands out statically. Setting another picture or destroying the view gives
 * them back. The manager itself lasts as long as some picture view is alive, whether or not it
 * holds pictures, so the last test depends on the order in which its views are made and destroyed.
 */
#include "host/views/leaf/PictureView.h"

#include "tests/host/views/support/ViewFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class PictureViews : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    // A mask has the id of its picture plus 10000, so 128 has one in 10128, while 129 and 130 have
    // none.
    UseResources({PictureResource(128), PictureResource(129), PictureResource(130), PictureResource(10128)});
  }
  // The picture a view draws now, as the drawing record shows it.
  std::vector<std::string> DrawnPicture(CPictureView& view) {
    view.SetPort(port_);
    HostTestDriver::ClearDrawingCalls();
    view.Update(nullptr);
    return Calls("picture");
  }
};

// Makes a view without a port, 40 pixels square. Each pair is a state and the picture id for it.
std::unique_ptr<CPictureView> PictureView(std::initializer_list<std::pair<int16_t, int16_t>> pictures) {
  auto view = std::make_unique<CPictureView>();
  view->SetSize(R(0, 0, 40, 40));
  for (const auto& picture : pictures) view->SetPicture(picture.first, picture.second);
  return view;
}

}  // namespace

// A disabled view looks for picture 2 first, a hilited one for picture 1, and both end at picture
// 0. Disabled and hilited with only 128 and 129 set, it finds no picture 2 and draws 129. Picture
// 0 itself has no fallback, so a view with only picture 1 draws nothing in its normal state.
TEST_F(PictureViews, EachStateShowsItsOwnPictureOrFallsBack) {
  struct Case {
    std::initializer_list<std::pair<int16_t, int16_t>> pictures;
    bool enabled, hilite;
    // Null where no picture may be drawn.
    const char* drawn;
  } cases[] = {
      {{{0, 128}}, true, false, "picture PICT 128 0,0,40,40"},
      {{{0, 128}}, true, true, "picture PICT 128 0,0,40,40"},
      {{{0, 128}}, false, true, "picture PICT 128 0,0,40,40"},
      {{{0, 128}, {1, 129}, {2, 130}}, true, true, "picture PICT 129 0,0,40,40"},
      {{{0, 128}, {1, 129}, {2, 130}}, false, true, "picture PICT 130 0,0,40,40"},  // disabled wins
      {{{0, 128}, {1, 129}}, false, true, "picture PICT 129 0,0,40,40"},
      {{{1, 129}}, true, false, nullptr},
  };
  for (const Case& c : cases) {
    auto view = PictureView(c.pictures);
    view->SetEnabled(c.enabled);
    view->SetHilite(c.hilite);
    if (c.drawn)
      EXPECT_THAT(DrawnPicture(*view), ElementsAre(c.drawn)) << c.enabled << c.hilite;
    else
      EXPECT_THAT(DrawnPicture(*view), IsEmpty());
  }
}

TEST_F(PictureViews, PicturesComeWithMasksAndGoBackToTheManager) {
  auto view = PictureView({{0, 128}, {1, 129}});
  EXPECT_EQ(view->GetPictureId(0), 128);
  EXPECT_EQ(view->GetMaskPicture(0)->GetId(), 10128);
  EXPECT_EQ(view->GetMaskPicture(1)->GetId(), -1);  // no picture 10129
  EXPECT_EQ(view->GetPictureId(2), -1);
  CCachedPictureManager* manager = CPictureView::GetPictureManager();
  ASSERT_NE(manager, nullptr);
  // Two pictures and two masks. The mask that failed to load still counts as an entry, so emptying
  // state 1 below takes away two and leaves 128 and 10128.
  EXPECT_EQ(manager->GetCount(), 4);

  view->SetPicture(2, -1);  // nothing there: stays empty
  EXPECT_EQ(view->GetPicture(2), nullptr);
  EXPECT_EQ(view->GetMaskPicture(2), nullptr);
  view->SetPicture(1, -1);
  EXPECT_EQ(view->GetPicture(1), nullptr);
  EXPECT_EQ(manager->GetCount(), 2);

  // The valid states are 0 to 2; these are the values just outside.
  for (int16_t state : {-1, 3}) {
    EXPECT_EQ(Thrown([&] { view->SetPicture(state, 128); }), DAEErrorCode::kCheckFailed);
    EXPECT_EQ(Thrown([&] { view->GetPictureId(state); }), DAEErrorCode::kCheckFailed);
  }
  // A change of the enabled state redraws; the same state does not.
  view->SetPort(port_);
  HostTestDriver::ClearDrawingCalls();
  // The view was not enabled to begin with, so this changes nothing.
  view->SetEnabled(false);
  EXPECT_THAT(Calls("picture"), IsEmpty());
  view->SetEnabled(true);
  EXPECT_THAT(Calls("picture"), ElementsAre("picture PICT 128 0,0,40,40"));
}

TEST_F(PictureViews, ViewsShareTheirPicturesAndAnotherPictureIsNeverLoadedUnderThem) {
  auto first = PictureView({{0, 128}});
  auto second = PictureView({{0, 128}});
  EXPECT_EQ(first->GetPicture(0), second->GetPicture(0));
  EXPECT_EQ(first->GetPicture(0)->GetUseCount(), 2);
  // The second view gives up its use of 128 and takes a different object for 129. Loading 129 into
  // the shared object would have changed the first view's picture as well.
  second->SetPicture(0, 129);
  EXPECT_EQ(first->GetPictureId(0), 128);
  EXPECT_EQ(second->GetPictureId(0), 129);
  EXPECT_EQ(first->GetPicture(0)->GetUseCount(), 1);
  EXPECT_THAT(DrawnPicture(*first), ElementsAre("picture PICT 128 0,0,40,40"));
}

TEST_F(PictureViews, TheManagerOutlivesEveryPictureViewThatNeedsIt) {
  bool described = false;
  auto described_view = Describe("!Picture(('pc01')(normal 128 clicked \"alt\" disabled 130))", &described);
  auto* fromDescription = dynamic_cast<CPictureView*>(described_view.get());
  ASSERT_NE(fromDescription, nullptr);
  EXPECT_EQ(fromDescription->GetPictureId(CPictureView::kNormal), 128);
  EXPECT_EQ(fromDescription->GetPictureId(CPictureView::kClicked), -1);  // a text: accepted, ignored
  EXPECT_EQ(fromDescription->GetPictureId(CPictureView::kDisabled), 130);

  // A view given its pictures by SetPicture alone goes on after the other
  // view, which held the only other pictures, is gone.
  auto bySetPicture = PictureView({{0, 129}});
  described_view.reset();
  ASSERT_NE(CPictureView::GetPictureManager(), nullptr);
  EXPECT_THAT(DrawnPicture(*bySetPicture), ElementsAre("picture PICT 129 0,0,40,40"));
  // Gives back the last picture in use, so from here only the live views keep the manager.
  bySetPicture->SetPicture(0, -1);
  // Has to be made before the other view goes, or for a moment there would be no picture view and
  // the manager would go too.
  auto empty = std::make_unique<CPictureView>();
  bySetPicture.reset();  // the manager is empty but a picture view is alive
  ASSERT_NE(CPictureView::GetPictureManager(), nullptr);
  // The manager still serves a view that had no picture until now.
  empty->SetPicture(0, 128);
  empty.reset();
  EXPECT_EQ(CPictureView::GetPictureManager(), nullptr);
}
