/*
 * Opens item lists and a dialog view from made-up resources and checks which sub-views come out,
 * where they stand and what happens when the data cannot be used. Most tests go through the
 * fixture's helper, which installs the resources, names the list, sizes it and opens it; the tests
 * of failing lists use a local view, so that it can be examined after the error. A list builds its
 * views while it opens, and binding to controls follows in the attach pass. The last tests cover
 * scrolling, the lookup of scroll controls and a dialog template that leads to its item list.
 * Rectangles are given as top, left, bottom, right.
 */
#include "host/views/dialogs/ItemListView.h"

#include "host/views/controls/ScrollControlView.h"
#include "host/views/controls/ControlView.h"
#include "host/views/dialogs/DialogView.h"
#include "host/views/editors/SliderControlEditor.h"
#include "host/views/leaf/IconView.h"
#include "host/views/leaf/MacControlView.h"
#include "host/views/leaf/StaticTextView.h"
#include "tests/host/views/support/ItemLists.h"
#include "tests/host/views/support/ViewFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using ::testing::ElementsAre;

namespace {

constexpr int16_t kListId = 128;

// Holds at most one list at a time in list_. What SubViews and FrameOf return are plain pointers
// and copies; the pointers die with the list that owns the views.
class ItemLists : public ViewFixture {
 protected:
  // The list goes before the base class tears down. Left to the member's destructor it would
  // outlive ViewFixture::TearDown, and its views would still be alive when the base fixture
  // finishes its work.
  void TearDown() override {
    list_.reset();
    ViewFixture::TearDown();
  }
  // An item list at the rectangle opened from list 128 of the resources.
  CItemListView& Open(std::vector<HostResources::Resource> resources, const Rect& frame = R(0, 0, 200, 300)) {
    // The resources must be in place before Open below, which reads the list by its id.
    UseResources(std::move(resources));
    // The assignment deletes the list of an earlier call, so a reference returned by that call
    // must not be used any more. Loops that call the helper again rely on this to start with a new
    // list.
    list_ = std::make_unique<CItemListView>();
    list_->SetItemListId(kListId);
    list_->SetSize(frame);
    list_->Open();
    return *list_;
  }
  // Direct sub-views only, in sibling order. An item nested in a user item is missing here and has
  // to be reached through its parent.
  static std::vector<CPlugInView*> SubViews(CPlugInView& view) {
    std::vector<CPlugInView*> views;
    for (CPlugInView* sub = view.GetFirstSubView(); sub != nullptr; sub = sub->GetNextSibling()) views.push_back(sub);
    return views;
  }
  static Rect FrameOf(CPlugInView* view) {
    Rect frame{0, 0, 0, 0};
    view->GetFrame(&frame);
    return frame;
  }

  std::unique_ptr<CItemListView> list_;
};

}  // namespace

// Item rectangles count from the list's top left corner. With the list at top 100 and left 50, the
// item at 20,0,30,40 lands at 120,50,130,90. The type byte 0x88 is kind 8 with bit 7 set, so the
// third item is the same kind of text as the first but disabled.
TEST_F(ItemLists, ItemsBecomeSubViewsInResourceOrderPlacedAtTheListsCorner) {
  CItemListView& list = Open({ItemListResource(kListId, {{R(0, 0, 10, 40), 8, Text("abc")},  // odd: padded
                                                         {R(20, 0, 30, 40), 0, {}},
                                                         {R(40, 0, 50, 40), 0x88, Text("de")}})},
                             R(100, 50, 200, 150));
  const auto views = SubViews(list);
  ASSERT_EQ(views.size(), 3u);
  auto* first = dynamic_cast<CStaticTextView*>(views[0]);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(TextOf(first->GetText()), "abc");
  EXPECT_TRUE(first->IsEnabled());
  EXPECT_EQ(FrameOf(first), R(100, 50, 110, 90));
  EXPECT_EQ(dynamic_cast<CCustomView*>(views[1]), nullptr);  // a user item is a plain view
  EXPECT_EQ(FrameOf(views[1]), R(120, 50, 130, 90));
  auto* third = dynamic_cast<CStaticTextView*>(views[2]);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(TextOf(third->GetText()), "de");  // read after the pad byte
  EXPECT_FALSE(third->IsEnabled());           // bit 7 of the type

  // The bounds are the union of the items' frames, not the list's own frame: the items end at
  // bottom 150 and right 90, while the list reaches 200 and 150.
  Rect content;
  list.GetContentBounds(&content);
  EXPECT_EQ(content, R(100, 50, 150, 90));
}

// Nesting changes the parent but not the origin. The inner item at 10,10 is moved once by the
// list's corner 5,7 to 15,17; its place inside the user item adds nothing.
TEST_F(ItemLists, AnItemInsideAUserItemBecomesItsSubViewAndMovesWithIt) {
  CItemListView& list = Open(
      {ItemListResource(kListId, {{R(0, 0, 50, 50), 0, {}}, {R(10, 10, 20, 40), 8, Text("in")}})}, R(5, 7, 105, 107));
  const auto views = SubViews(list);
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(FrameOf(views[0]), R(5, 7, 55, 57));
  CPlugInView* inner = views[0]->GetFirstSubView();
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(FrameOf(inner), R(15, 17, 25, 47));
}

// Each case opens a list with a single item and hands the first sub-view to its check. An ASSERT
// in a check leaves just that lambda, so the loop still goes on to the remaining kinds.
TEST_F(ItemLists, EachItemKindMakesItsView) {
  struct Case {
    uint8_t type;
    std::vector<uint8_t> data;
    std::function<void(CPlugInView*)> check;
  } cases[] = {
      {0x84, Text("OK"),
       [](CPlugInView* view) {
         // 0x84 is kind 4 with bit 7 set: a button, disabled. The check box below has the type
         // 0x05 without that bit and is enabled.
         auto* button = dynamic_cast<CButtonView*>(view);
         ASSERT_NE(button, nullptr);
         EXPECT_FALSE(button->IsEnabled());
         EXPECT_EQ(TextOf(button->GetTitle()), "OK");
       }},
      {0x05, Text("Loop"),
       [](CPlugInView* view) {
         auto* box = dynamic_cast<CCheckBoxView*>(view);
         ASSERT_NE(box, nullptr);
         EXPECT_TRUE(box->IsEnabled());
         EXPECT_EQ(TextOf(box->GetTitle()), "Loop");
       }},
      {0x06, Text("A"), [](CPlugInView* view) { EXPECT_NE(dynamic_cast<CRadioButtonView*>(view), nullptr); }},
      {0x07, Number(300),
       [](CPlugInView* view) {
         auto* control = dynamic_cast<CResControlView*>(view);
         ASSERT_NE(control, nullptr);
         // For this kind the item's data is a resource number and not a title, which is why the
         // title stays empty.
         EXPECT_EQ(control->GetControlResourceId(), 300);
         EXPECT_EQ(TextOf(control->GetTitle()), "");
       }},
      {0x10, Text("edit"),
       [](CPlugInView* view) {
         auto* text = dynamic_cast<CStaticTextView*>(view);
         ASSERT_NE(text, nullptr);
         EXPECT_EQ(TextOf(text->GetText()), "edit");
       }},
      {0x20, Number(128),
       [](CPlugInView* view) {
         auto* icon = dynamic_cast<CIconView*>(view);
         ASSERT_NE(icon, nullptr);
         EXPECT_EQ(icon->GetIconId(), 128);
         EXPECT_NE(icon->GetIcon(), nullptr);
       }},
      {0x40, Number(200),
       [](CPlugInView* view) {
         auto* picture = dynamic_cast<CPictureView*>(view);
         ASSERT_NE(picture, nullptr);
         EXPECT_EQ(picture->GetPictureId(CPictureView::kNormal), 200);
         // The item carries one number, which becomes the picture of the normal state; a state
         // without a picture answers -1.
         EXPECT_EQ(picture->GetPictureId(CPictureView::kClicked), -1);
       }},
  };
  for (const Case& c : cases) {
    CItemListView& list = Open({ItemListResource(kListId, {{R(0, 0, 20, 60), c.type, c.data}}), IconResource(128),
                                PictureResource(200), PictureResource(10200)});
    ASSERT_NE(list.GetFirstSubView(), nullptr) << int(c.type);
    c.check(list.GetFirstSubView());
  }

  // Other kinds, and numbers with too little data, are refused.
  for (const Item& item : {Item{R(0, 0, 20, 60), 0x0C, {}}, Item{R(0, 0, 20, 60), 0x48, {}},
                           Item{R(0, 0, 20, 60), 0x20, {1}}, Item{R(0, 0, 20, 60), 0x07, {}}}) {
    UseResources({ItemListResource(kListId, {item})});
    // A local list, because the helper would let the error escape before returning its reference.
    // Here the list survives the failed Open and can be asked for left-over views.
    CItemListView list;
    list.SetItemListId(kListId);
    EXPECT_EQ(Thrown([&] { list.Open(); }), DAEErrorCode::kCheckFailed) << int(item.type);
    EXPECT_EQ(list.GetFirstSubView(), nullptr);
  }
}

TEST_F(ItemLists, TextsThatDescribeAViewMakeItAndBrokenOnesStayTexts) {
  // The outer bracket is never closed, so the text is no description. The item then falls back to
  // its own kind, 8, and shows the whole text, start sign included.
  const std::string broken = "!StaticText(('tx01')";
  const std::string unreadable = "!ProcessControl(('pc01')(3))";  // its settings cannot be read
  CItemListView& list = Open({ItemListResource(kListId, {{R(0, 0, 20, 60), 8, Text("!StaticText(('tx01')(\"hi\"))")},
                                                         {R(20, 0, 40, 60), 4, Text("!Slider(('sl01')('ctl1')())")},
                                                         {R(40, 0, 60, 60), 8, Text(broken)},
                                                         {R(60, 0, 80, 60), 4, Text(unreadable)}})});
  const auto views = SubViews(list);
  // Four items, five views: binding the slider appends one more sub-view behind those of the
  // items, hence the index 4 below.
  ASSERT_EQ(views.size(), 5u);
  auto* described = dynamic_cast<CStaticTextView*>(views[0]);
  ASSERT_NE(described, nullptr);
  EXPECT_EQ(described->GetId(), Code("tx01"));
  EXPECT_EQ(TextOf(described->GetText()), "hi");
  auto* slider = dynamic_cast<CSliderControlEditor*>(views[1]);
  ASSERT_NE(slider, nullptr);
  EXPECT_NE(slider->GetKnob(), nullptr);  // opened
  EXPECT_EQ(FrameOf(slider), R(20, 0, 40, 60));
  auto* raw = dynamic_cast<CStaticTextView*>(views[2]);
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(TextOf(raw->GetText()), broken);
  auto* button = dynamic_cast<CButtonView*>(views[3]);
  ASSERT_NE(button, nullptr);
  // The fallback follows the item's kind: this text came with kind 4, so it becomes a button's
  // title and not a static text.
  EXPECT_EQ(TextOf(button->GetTitle()), unreadable);
  // The list is a root: its attach pass bound the slider, to a control view
  // of its own since no view had the id.
  auto* control = dynamic_cast<CProcessControlView*>(views[4]);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->GetId(), Code("ctl1"));
  EXPECT_EQ(slider->GetControlView(), control);
}

// The stored count is the number of items less one, so 1 is right for two items and 2 claims a
// third.
TEST_F(ItemLists, ACountOrAnItemReachingPastTheListIsRefusedAndLeavesNoViews) {
  const Item user{R(0, 0, 50, 50), 0, {}};
  const Item nested{R(10, 10, 20, 40), 8, Text("in")};
  std::vector<uint8_t> cutHeader = ItemListData({user}, 0);
  // Eight bytes are the two of the count and six of the item, which ends inside its rectangle.
  cutHeader.resize(8);
  std::vector<uint8_t> cutData = ItemListData({user, nested}, 1);
  // The two bytes taken off are the text "in"; the length before it still says two.
  cutData.resize(cutData.size() - 2);
  const std::vector<uint8_t> cases[] = {
      ItemListData({user, nested}, 2),                                 // a third item claimed
      cutHeader,                                                       // an item's fixed part cut
      cutData,                                                         // an item's text cut
      {1},                                                             // no count
      ItemListData({user, nested, Item{R(0, 0, 5, 5), 0x0C, {}}}, 2),  // a kind no view has
  };
  for (const auto& data : cases) {
    UseResources({ItemListResource(kListId, data)});
    CItemListView list;
    list.SetItemListId(kListId);
    EXPECT_EQ(Thrown([&] { list.Open(); }), DAEErrorCode::kCheckFailed);
    // Refusal is all or nothing. In the last case two good items come before the bad one, and
    // their views must be gone as well.
    EXPECT_EQ(list.GetFirstSubView(), nullptr);
  }

  // A negative count is no items.
  for (int count : {-1, -5}) {
    // The data does hold an item, but -1 stands for zero items and lower counts are treated alike,
    // so it is not turned into a view and no error is raised.
    CItemListView& list = Open({ItemListResource(kListId, ItemListData({user}, count))});
    EXPECT_EQ(list.GetFirstSubView(), nullptr);
  }
}

TEST_F(ItemLists, WithoutAListIdOrAListTheListIsMissing) {
  UseResources({});
  CItemListView unset;
  EXPECT_EQ(Thrown([&] { unset.Open(); }), DAEErrorCode::kNullPointer);
  CItemListView missing;
  missing.SetItemListId(999);
  EXPECT_EQ(Thrown([&] { missing.Open(); }), DAEErrorCode::kNullPointer);
  // Starting from values other than zero shows that the rectangle is really written, even after an
  // Open that failed.
  Rect content{1, 2, 3, 4};
  missing.GetContentBounds(&content);
  EXPECT_EQ(content, R(0, 0, 0, 0));  // no sub-views
}

// The second argument moves the items vertically: -10 takes the tops from 0 and 50 to -10 and 40.
// In a list 100 high this uncovers the strip from 90 to 100.
TEST_F(ItemLists, ScrollingMovesEveryItemAndDrawsOnlyTheUncoveredStrip) {
  UseResources({});
  list_ = std::make_unique<CItemListView>();
  list_->SetSize(R(0, 0, 100, 200));
  list_->AddSubView(new TestView(log_, "top", R(0, 0, 50, 200)), false);
  list_->AddSubView(new TestView(log_, "rest", R(50, 0, 150, 200)), false);
  list_->SetPort(port_);
  // Cleared after the port is set, so that the expectations below see the calls of the scroll
  // alone.
  HostTestDriver::ClearDrawingCalls();
  list_->ScrollBy(0, -10);

  const auto views = SubViews(*list_);
  EXPECT_EQ(FrameOf(views[0]), R(-10, 0, 40, 200));
  EXPECT_EQ(FrameOf(views[1]), R(40, 0, 140, 200));
  EXPECT_THAT(Calls("scroll"), ElementsAre("scroll 0,0,100,200 by 0,-10"));
  EXPECT_THAT(Calls("erase"), ElementsAre("erase 90,0,100,200"));
  // Clipped to the list, then to the strip while it is drawn.
  EXPECT_THAT(Calls("clip"), ElementsAre("clip 0,0,100,200", "clip 90,0,100,200", "clip 0,0,100,200",
                                         "clip -32767,-32767,32767,32767"));
  // The first view now ends at 40 and does not reach the strip, so it is not asked to draw.
  EXPECT_THAT(log_, ElementsAre("rest: draw 90,0,100,200"));
  // Regions made for the clipping have to be given back by the end of the scroll.
  EXPECT_EQ(HostTestDriver::LiveRegionCount(), 0);
}

// The scroll controls are siblings of the list's parent, so the search has to climb from the
// holder to the root to find them.
TEST_F(ItemLists, ScrollControlsAreFoundFromTheParentUpwardsAndReleasedByTheDetach) {
  UseResources({ItemListResource(kListId, {{R(0, 0, 300, 50), 0, {}}})});
  CPlugInView root;
  root.SetSize(R(0, 0, 400, 400));
  auto* horizontal = new CScrollControlView;
  horizontal->SetId(Code("hscr"));
  auto* vertical = new CScrollControlView;
  vertical->SetId(Code("vscr"));
  auto* holder = new TestView(log_, "holder", R(0, 0, 400, 400));
  root.AddSubView(horizontal, false);
  root.AddSubView(vertical, false);
  root.AddSubView(holder, false);
  auto described = Describe("!ItemList(('il01')(128 'hscr' 'vscr'))", nullptr, R(0, 0, 100, 100));
  auto* list = dynamic_cast<CItemListView*>(described.get());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetScrollControlId(CScrollControlView::kHorizontal), Code("hscr"));
  // The holder takes ownership here; the pointer in list stays valid because the view itself is
  // not moved.
  holder->AddSubView(described.release(), false);
  // The list is not a root here, so opening it builds the items without binding anything. The
  // items must exist before the attach pass, since the step counts below come from the size of the
  // content.
  list->Open();  // builds its items
  root.Open();   // the attach pass

  EXPECT_EQ(horizontal->GetScrollTarget(), list);
  EXPECT_EQ(horizontal->GetAxis(), CScrollControlView::kHorizontal);
  EXPECT_EQ(horizontal->GetNumSteps(), 1);  // 50 wide in 100
  EXPECT_EQ(vertical->GetScrollTarget(), list);
  EXPECT_EQ(vertical->GetAxis(), CScrollControlView::kVertical);
  EXPECT_EQ(vertical->GetNumSteps(), 3);  // 300 high in 100
  EXPECT_EQ(list->GetScrollControl(CScrollControlView::kVertical), vertical);

  // Both directions are cleared, the target in the scroll control and the control in the list, so
  // neither side keeps a pointer to the other.
  root.Detach();
  EXPECT_EQ(horizontal->GetScrollTarget(), nullptr);
  EXPECT_EQ(vertical->GetScrollTarget(), nullptr);
  EXPECT_EQ(list->GetScrollControl(CScrollControlView::kVertical), nullptr);

  // Without ids, or with ids of other views, nothing binds.
  for (const std::string& settings : {std::string("(128)"), std::string("(128 'hold' 'none')")}) {
    auto plain = Describe("!ItemList(('il02')" + settings + ")");
    ASSERT_NE(plain, nullptr) << settings;
    // Taken before release() empties the smart pointer.
    auto* other = static_cast<CItemListView*>(plain.get());
    holder->AddSubView(plain.release(), false);
    other->Open();
    // Attached directly, since the root is not opened a second time.
    other->Attach();
    EXPECT_EQ(other->GetScrollControl(CScrollControlView::kHorizontal), nullptr);
    EXPECT_EQ(other->GetScrollControl(CScrollControlView::kVertical), nullptr);
  }

  // Its own list takes the id and the two scroll ids, nothing else.
  for (const std::string& settings :
       {std::string("(128 'hscr')"), std::string("(128 'hscr' 'vscr' 1)"), std::string("('list')")}) {
    // Starts as true, so the false expected below must have been written by the call. The scroll
    // ids come as a pair or not at all: one alone is refused like a third value.
    bool isDescription = true;
    EXPECT_EQ(Describe("!ItemList(('il03')" + settings + ")", &isDescription), nullptr) << settings;
    EXPECT_FALSE(isDescription);
  }
}

// The view is given no number and finds template 1. Only the size of the template's rectangle
// counts: 240 - 40 is 200 and 340 - 40 is 300, placed at 0,0. The item list then opens by the id
// the template names.
TEST_F(ItemLists, ADialogTemplateSizesTheDialogViewAndNamesItsItemList) {
  UseResources({DialogTemplateResource(1, R(40, 40, 240, 340), 129),
                ItemListResource(129, {{R(10, 10, 30, 50), 8, Text("x")}})});
  CDialogView view;
  view.Open();
  EXPECT_EQ(FrameOf(&view), R(0, 0, 200, 300));
  EXPECT_FALSE(view.IsEnabled());
  EXPECT_EQ(view.GetItemListId(), 129);
  ASSERT_NE(view.GetFirstSubView(), nullptr);
  EXPECT_EQ(FrameOf(view.GetFirstSubView()), R(10, 10, 30, 50));
}
