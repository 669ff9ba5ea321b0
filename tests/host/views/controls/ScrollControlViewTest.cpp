#include "host/views/controls/ScrollControlView.h"

#include "host/views/dialogs/ItemListView.h"
#include "tests/host/views/support/TestEditors.h"
#include "tests/host/views/support/ViewFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace {

// An item list whose window is (0, 0, window, window) and whose content is
// one item of the content extent, scrolled by the offset along both axes.
class ScrollControls : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    list_ = std::make_unique<CItemListView>();
  }
  void TearDown() override {
    list_.reset();
    ViewFixture::TearDown();
  }
  void Place(int window, int content, int offset) {
    list_->SetSize(R(0, 0, window, window));
    list_->DeleteSubViews();
    list_->AddSubView(new TestView(log_, "item", R(-offset, -offset, content - offset, content - offset)), false);
  }
  // Where the content starts now, along the axis.
  int ContentStart(int16_t axis) {
    Rect content;
    list_->GetContentBounds(&content);
    return axis == CScrollControlView::kVertical ? content.top : content.left;
  }

  std::unique_ptr<CItemListView> list_;
};

}  // namespace

TEST_F(ScrollControls, PagesAndValueFollowTheContentAndTheWindow) {
  struct Case {
    int window, content, offset;
    int32_t pages, value;
  } cases[] = {
      {100, 80, 0, 1, INT32_MIN},     // the content fits
      {100, 100, 0, 1, INT32_MIN},    // exactly
      {100, 250, 0, 3, INT32_MIN},    // two and a half pages, at the start
      {100, 250, 150, 3, INT32_MAX},  // at the end
      {100, 201, 0, 3, INT32_MIN},    // a page and a pixel more: rounded up
      {0, 50, 0, 1, INT32_MIN},       // no window: as if the content fitted
  };
  for (int16_t axis : {CScrollControlView::kHorizontal, CScrollControlView::kVertical}) {
    for (const Case& c : cases) {
      Place(c.window, c.content, c.offset);
      CScrollControlView scroll;
      scroll.SetScrollTarget(list_.get(), axis);
      EXPECT_EQ(scroll.GetNumSteps(), c.pages) << c.window << " " << c.content << " axis " << axis;
      EXPECT_EQ(scroll.GetValue(), c.value) << c.window << " " << c.content << " axis " << axis;
      EXPECT_EQ(ContentStart(axis), -c.offset);  // nothing scrolled
      scroll.SetScrollTarget(nullptr, axis);
    }
  }
}

TEST_F(ScrollControls, EveryOffsetSurvivesTheTripToAValueAndBack) {
  for (int16_t axis : {CScrollControlView::kHorizontal, CScrollControlView::kVertical}) {
    CScrollControlView scroll;
    for (int offset = 0; offset <= 150; ++offset) {
      Place(100, 250, offset);
      scroll.SetScrollTarget(list_.get(), axis);
      const int32_t value = scroll.GetValue();
      Place(100, 250, 75);  // anywhere else
      scroll.SetScrollTarget(list_.get(), axis);
      scroll.SetValue(value);
      EXPECT_EQ(ContentStart(axis), -offset) << "axis " << axis;
      EXPECT_EQ(scroll.GetValue(), value);
    }
    scroll.SetScrollTarget(nullptr, axis);
  }
}

TEST_F(ScrollControls, ContentStartingInsideTheWindowIsRefused) {
  Place(100, 250, -5);
  CScrollControlView scroll;
  EXPECT_EQ(Thrown([&] { scroll.SetScrollTarget(list_.get(), CScrollControlView::kHorizontal); }),
            DAEErrorCode::kCheckFailed);
  EXPECT_EQ(Thrown([&] { scroll.SetValue(0); }), DAEErrorCode::kCheckFailed);
}

TEST_F(ScrollControls, WithoutATargetTheValueIsOnlyStoredAndEditorsSeeIt) {
  CScrollControlView scroll;
  scroll.SetValue(1234);
  EXPECT_EQ(scroll.GetValue(), 1234);
  EXPECT_EQ(scroll.GetNumSteps(), 0);
  EXPECT_FALSE(scroll.IsProcessControlView());
  CountingEditor editor;
  scroll.AddEditor(&editor);
  EXPECT_EQ(editor.GetValue(), 1234);
}

TEST_F(ScrollControls, AScrollControlAndItsListMayBeDeletedInEitherOrder) {
  Place(100, 250, 0);
  auto scroll = std::make_unique<CScrollControlView>();
  {
    CItemListView list;
    list.SetSize(R(0, 0, 100, 100));
    scroll->SetScrollTarget(&list, CScrollControlView::kVertical);
  }  // the list goes first: the control is released
  EXPECT_EQ(scroll->GetScrollTarget(), nullptr);
  scroll->SetValue(5);
  scroll->SetScrollTarget(list_.get(), CScrollControlView::kVertical);
  EXPECT_EQ(list_->GetScrollControl(CScrollControlView::kVertical), scroll.get());
  scroll.reset();  // the control goes first: the list forgets it
  EXPECT_EQ(list_->GetScrollControl(CScrollControlView::kVertical), nullptr);
  list_->Detach();
}
