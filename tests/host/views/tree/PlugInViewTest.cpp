/*
 * Checks the view tree itself: nesting and lookup, hit testing, nested drawing states, updates and
 * their queue, focus and keys, clicks, tracking, dragging, moving, hiding and idling. The fixture
 * supplies a root of 100 by 100 and every view writes into one shared log, so most tests build a
 * tree, attach it, act on it and compare the log or the recorded drawing calls. Parents own their
 * sub-views, and deleting the root must delete whatever is still in the tree. The blocking
 * rectangle and the update queue are shared by all views and therefore cleared between tests.
 */
#include "host/views/tree/PlugInView.h"

#include "DigiExtDrawing.h"
#include "host/library/errors/DAEError.h"
#include "hostdriver/Drawing.h"
#include "hostdriver/Extension.h"
#include "tests/host/library/support/TestGroups.h"
#include "tests/host/views/support/TestViews.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using ::testing::ElementsAre;

namespace {

// The root starts without a port, so that tests can check both the detached and the attached
// state; Attach makes the change.
class ViewTree : public ::testing::Test {
 protected:
  void SetUp() override {
    HostTestDriver::ResetDrawing();
    port_ = HostTestDriver::NewPort();
    root_ = std::make_unique<TestView>(log_, "root", R(0, 0, 100, 100));
  }
  void TearDown() override {
    // The tree goes first. Clearing the blocking rectangle redraws queued views, and by then none
    // may be left to redraw. The live count comes next and shows any view that the tree failed to
    // delete.
    root_.reset();
    CPlugInView::SetBlockingRect(nullptr, nullptr);
    EXPECT_EQ(TestView::live, 0);
    HostTestDriver::ResetDrawing();
  }

  // The parent owns the new view; the returned pointer is only borrowed and is valid until the
  // tree deletes the view. With placeByFrame the view may end up below a sub-view whose frame
  // contains it.
  TestView* Add(CPlugInView* parent, const char* name, const Rect& frame, bool enabled = true,
                bool placeByFrame = false) {
    auto* view = new TestView(log_, name, frame, enabled);
    parent->AddSubView(view, placeByFrame);
    return view;
  }

  void Attach() {
    root_->Open();
    root_->SetPort(port_);
    // What opening and attaching record is dropped, so tests see only their own actions.
    log_.clear();
    HostTestDriver::ClearDrawingCalls();
  }

  std::vector<std::string> log_;
  GrafPtr port_ = nullptr;
  std::unique_ptr<TestView> root_;
};

}  // namespace

// The frame of "inside" lies within "box", so placing by frame puts it there. "unplaced" has the
// same frame but stays directly below the root because it was added without placement.
TEST_F(ViewTree, PlacementNestsByFrameAndFindViewLooksOneLevelBeforeGoingDeeper) {
  TestView* box = Add(root_.get(), "box", R(10, 10, 50, 50), true, true);
  TestView* inside = Add(root_.get(), "inside", R(20, 20, 30, 30), true, true);
  TestView* unplaced = Add(root_.get(), "unplaced", R(20, 20, 30, 30), true, false);
  EXPECT_EQ(inside->GetParent(), box);
  EXPECT_EQ(box->GetFirstSubView(), inside);
  EXPECT_EQ(root_->GetFirstSubView(), box);
  EXPECT_EQ(box->GetNextSibling(), unplaced);
  EXPECT_EQ(unplaced->GetParent(), root_.get());

  inside->SetId(Code("TARG"));
  unplaced->SetId(Code("TARG"));
  box->SetId(Code("NONE"));
  EXPECT_EQ(root_->FindView(Code("TARG")), unplaced);  // the direct sub-view, though the deeper one comes first
  EXPECT_EQ(box->FindView(Code("TARG")), inside);
  EXPECT_EQ(root_->FindView(Code("NONE")), nullptr);  // even though a view carries it
  EXPECT_EQ(root_->FindView(Code("ZZZZ")), nullptr);
}

// Taking a view out, deleting it in place and moving it to another parent must each leave the
// sibling links intact.
TEST_F(ViewTree, RemovingAndDeletingKeepTheListWhole) {
  TestView* a = Add(root_.get(), "a", R(0, 0, 10, 10));
  TestView* b = Add(root_.get(), "b", R(0, 0, 10, 10));
  TestView* c = Add(root_.get(), "c", R(0, 0, 10, 10));
  Add(b, "b1", R(0, 0, 5, 5));

  root_->RemoveSubView(b);
  // Removing null is accepted and changes nothing.
  root_->RemoveSubView(nullptr);
  EXPECT_EQ(a->GetNextSibling(), c);
  EXPECT_EQ(b->GetParent(), nullptr);
  EXPECT_EQ(b->GetNextSibling(), nullptr);
  delete b;  // with its sub-view
  // Five views were made. With b and b1 gone, the root, a and c remain.
  EXPECT_EQ(TestView::live, 3);

  // Without that unlinking the root would keep a pointer to a deleted view and delete it again
  // later.
  delete a;  // deleted in place: unlinked from its parent first
  EXPECT_EQ(root_->GetFirstSubView(), c);

  // A view cannot become a sub-view of its own subtree.
  TestView* c1 = Add(c, "c1", R(0, 0, 5, 5));
  // Either call would close a loop in the tree, which walks and deletion could not get out of. The
  // refusal has to come before any link is changed, as the root's missing parent shows.
  EXPECT_EQ(Thrown([&] { c1->AddSubView(root_.get(), false); }), DAEErrorCode::kCheckFailed);
  EXPECT_EQ(Thrown([&] { c->AddSubView(c, false); }), DAEErrorCode::kCheckFailed);
  EXPECT_EQ(root_->GetParent(), nullptr);

  // Adding a view that has a parent moves it.
  root_->AddSubView(c1, false);
  // The view is unlinked from c and appended after the root's existing sub-views.
  EXPECT_EQ(c->GetFirstSubView(), nullptr);
  EXPECT_EQ(c->GetNextSibling(), c1);
}

// The point (40,40) lies in both a and b, and a wins because it was added first.
TEST_F(ViewTree, HitTestingFindsTheDeepestViewAndTheEarlierOfOverlappingSiblings) {
  TestView* a = Add(root_.get(), "a", R(10, 10, 50, 50));
  TestView* b = Add(root_.get(), "b", R(30, 30, 70, 70));
  TestView* a1 = Add(a, "a1", R(15, 15, 25, 25));
  EXPECT_EQ(root_->FindViewAt(At(20, 20)), a1);
  EXPECT_EQ(root_->FindViewAt(At(40, 40)), a);
  EXPECT_EQ(root_->FindViewAt(At(60, 60)), b);
  EXPECT_EQ(root_->FindViewAt(At(90, 90)), root_.get());
  EXPECT_EQ(root_->FindViewAt(At(100, 5)), nullptr);  // the right edge is outside
}

// BeginDrawing saves the port, origin and clip, and EndDrawing puts them back. The states stack up
// to four, and a fifth start or an unmatched end is refused.
TEST_F(ViewTree, DrawingStatesNestFourDeepAndRestoreThePortAfterwards) {
  GrafPtr other = HostTestDriver::NewPort();
  const Point attachedOrigin = {5, 7};
  DigiExt::SetPort()(port_);
  // The origin in force at SetPort is the one the view draws with, whatever the port's origin is
  // by the time drawing begins.
  DigiExt::SetOrigin()(attachedOrigin.h, attachedOrigin.v);
  root_->SetPort(port_);
  DigiExt::SetOrigin()(1, 2);  // the port moved on since
  DigiExt::SetPort()(other);

  for (int i = 0; i < 4; ++i) root_->BeginDrawing(nullptr);
  // The refused call must not count, so exactly four EndDrawing calls match below.
  EXPECT_EQ(Thrown([&] { root_->BeginDrawing(nullptr); }), DAEErrorCode::kCheckFailed);
  EXPECT_EQ(root_->GetDrawingDepth(), 4);
  EXPECT_EQ(HostTestDriver::CurrentPort(), port_);
  EXPECT_EQ(HostTestDriver::OriginOf(port_).h, attachedOrigin.h);
  EXPECT_EQ(HostTestDriver::OriginOf(port_).v, attachedOrigin.v);
  EXPECT_THAT(HostTestDriver::ClipOf(port_), ElementsAre(R(0, 0, 100, 100)));

  for (int i = 0; i < 4; ++i) root_->EndDrawing();
  EXPECT_EQ(Thrown([&] { root_->EndDrawing(); }), DAEErrorCode::kCheckFailed);
  // Back to the state just before the first BeginDrawing: the other port is current, and the
  // view's port has origin (1,2), not the attached (5,7).
  EXPECT_EQ(HostTestDriver::CurrentPort(), other);
  EXPECT_EQ(HostTestDriver::OriginOf(port_).h, 1);
  EXPECT_EQ(HostTestDriver::OriginOf(port_).v, 2);
  EXPECT_THAT(HostTestDriver::ClipOf(port_), ElementsAre(R(-32767, -32767, 32767, 32767)));
  EXPECT_EQ(HostTestDriver::LiveRegionCount(), 0);
}

// Drawing, keys and clicks need a port and fail without one, while Update quietly does nothing.
TEST_F(ViewTree, DrawingNeedsAPortAndARegion) {
  EXPECT_EQ(Thrown([&] { root_->BeginDrawing(nullptr); }), DAEErrorCode::kNullPointer);
  EventRecord key = KeyEvent('a');
  bool handled = true;
  EXPECT_EQ(Thrown([&] { root_->HandleKeyDown(&key, &handled); }), DAEErrorCode::kNullPointer);
  EventRecord click = MouseEvent(5, 5);
  EXPECT_EQ(Thrown([&] { root_->HandleMouseDown(&click); }), DAEErrorCode::kNullPointer);
  root_->Update(nullptr);  // without a port: nothing
  EXPECT_TRUE(HostTestDriver::DrawingCalls().empty());

  Attach();
  // A failure halfway through must leave no trace: the depth stays 0 and the current port is again
  // the one from before, here none.
  HostTestDriver::FailRegionCreation(true);
  EXPECT_EQ(Thrown([&] { root_->BeginDrawing(nullptr); }), DAEErrorCode::kNullPointer);
  EXPECT_EQ(root_->GetDrawingDepth(), 0);
  EXPECT_EQ(HostTestDriver::CurrentPort(), nullptr);
}

// The drawn area is the frame cut by the limit rectangle and the requested area: 10,10,60,60
// becomes 10,10,50,50 and then 10,10,30,50. "far" starts at row 40, below that area, and is left
// out; "near" lies wholly inside.
TEST_F(ViewTree, UpdateDrawsTheVisiblePartOfTheRectangleAndTheSubViewsItMeets) {
  TestView* a = Add(root_.get(), "a", R(10, 10, 60, 60));
  a->SetLimitRect(R(0, 0, 50, 50));
  Add(a, "far", R(40, 40, 45, 45));
  Add(a, "near", R(20, 20, 25, 25));
  Attach();

  const Rect area = R(0, 0, 30, 200);
  a->Update(&area);
  // Parents draw before their sub-views, so the sub-views end up on top.
  EXPECT_THAT(log_, ElementsAre("a: draw 10,10,30,50", "near: draw 20,20,25,25"));
  // One clip serves the whole pass; the sub-view sets none of its own.
  EXPECT_THAT(Lines(HostTestDriver::DrawingCalls(), "clip"),
              ElementsAre("clip 10,10,30,50", "clip -32767,-32767,32767,32767"));
  EXPECT_TRUE(Lines(HostTestDriver::DrawingCalls(), "erase").empty());  // only a root erases

  log_.clear();
  // Shares no point with the view, so not even an empty draw may be logged.
  const Rect away = R(200, 200, 300, 300);
  a->Update(&away);
  EXPECT_TRUE(log_.empty());
}

// The root alone decides the background. The colour set on a sub-view is not used while a parent
// answers for it.
TEST_F(ViewTree, TheRootErasesWithTheTreesBackgroundAndPutsThePortBack) {
  TestView* a = Add(root_.get(), "a", R(10, 10, 60, 60));
  const RGBColor blue = {0, 0, 0xFFFF};
  root_->SetBackColor(blue);
  a->SetBackColor({0x1111, 0x1111, 0x1111});
  RGBColor colour;
  a->GetBackColor(&colour);
  EXPECT_EQ(colour, blue);  // the root's
  a->SetHilite(true);
  a->GetForeColor(&colour);
  EXPECT_EQ(colour, (RGBColor{0, 0x6666, 0xFFFF}));

  Attach();
  root_->backPattern = DigiExt::NewPixPat()();
  const Rect area = R(-10, -10, 20, 20);
  root_->Update(&area);
  // Colour and pattern are set for the erase and undone afterwards, pattern first and then white.
  EXPECT_THAT(Lines(HostTestDriver::DrawingCalls(), "back"),
              ElementsAre("back 0000 0000 FFFF", "back pattern new", "back pattern plain", "back FFFF FFFF FFFF"));
  EXPECT_THAT(Lines(HostTestDriver::DrawingCalls(), "erase"), ElementsAre("erase 0,0,20,20"));
  EXPECT_EQ(HostTestDriver::BackPatternOf(port_), "plain");
  EXPECT_EQ(HostTestDriver::LivePixPatCount(), 1);  // only the test's own
  DigiExt::DisposePixPat()(root_->backPattern);
}

// While a floating port covers part of a view, an update draws the free part at once and queues
// the view. Clearing the rectangle then redraws the queued views in full.
TEST_F(ViewTree, ABlockingRectangleHoldsBackTheCoveredPartUntilItIsCleared) {
  TestView* a = Add(root_.get(), "a", R(0, 0, 100, 100));
  Attach();
  GrafPtr floating = HostTestDriver::NewPort();
  const Rect covering = R(0, 50, 100, 100);
  DigiExt::SetPort()(floating);
  CPlugInView::SetBlockingRect(floating, &covering);

  a->Update(nullptr);
  // The covering rectangle takes the right half, columns 50 to 100, which leaves 0,0,100,50 to
  // draw.
  EXPECT_THAT(Lines(HostTestDriver::DrawingCalls(), "clip"),
              ElementsAre("clip 0,0,100,50", "clip -32767,-32767,32767,32767"));
  EXPECT_EQ(CPlugInView::GetQueuedUpdateCount(), 1);
  a->Update(nullptr);  // the same view again: one entry
  EXPECT_EQ(CPlugInView::GetQueuedUpdateCount(), 1);

  HostTestDriver::ClearDrawingCalls();
  log_.clear();
  CPlugInView::SetBlockingRect(nullptr, nullptr);
  EXPECT_EQ(CPlugInView::GetQueuedUpdateCount(), 0);
  EXPECT_THAT(log_, ElementsAre("a: draw 0,0,100,100"));
  EXPECT_THAT(Lines(HostTestDriver::DrawingCalls(), "clip"),
              ElementsAre("clip 0,0,100,100", "clip -32767,-32767,32767,32767"));

  // A view destroyed while queued is not redrawn.
  CPlugInView::SetBlockingRect(floating, &covering);
  a->Update(nullptr);
  delete a;
  // The rectangle is still set here, so the entry was dropped by the deletion and not by clearing.
  EXPECT_EQ(CPlugInView::GetQueuedUpdateCount(), 0);
}

TEST_F(ViewTree, AFullUpdateQueueRefusesTheDrawingAndLeavesThePortAsItWas) {
  std::vector<TestView*> views;
  // One more view than the queue holds. They must be different views, since the same one is queued
  // only once.
  for (int i = 0; i <= CPlugInView::kMaxQueuedUpdates; ++i) views.push_back(Add(root_.get(), "v", R(0, 0, 10, 10)));
  Attach();
  GrafPtr floating = HostTestDriver::NewPort();
  // Covers just a corner of the views, which is enough for each update to need an entry.
  const Rect covering = R(0, 0, 5, 5);
  DigiExt::SetPort()(floating);
  CPlugInView::SetBlockingRect(floating, &covering);
  for (int i = 0; i < CPlugInView::kMaxQueuedUpdates; ++i) views[i]->Update(nullptr);
  EXPECT_EQ(Thrown([&] { views.back()->Update(nullptr); }), DAEErrorCode::kCheckFailed);
  // The throw comes in the middle of preparing to draw, so the depth, the port and the regions
  // must all have been unwound.
  EXPECT_EQ(views.back()->GetDrawingDepth(), 0);
  EXPECT_EQ(HostTestDriver::CurrentPort(), floating);
  EXPECT_EQ(HostTestDriver::LiveRegionCount(), 0);
}

TEST_F(ViewTree, TabCyclesTheFocusAmongSiblingsThatTakeItAndWraps) {
  TestView* first = Add(root_.get(), "first", R(0, 0, 10, 10));
  Add(root_.get(), "plain", R(10, 0, 20, 10));
  TestView* disabled = Add(root_.get(), "disabled", R(20, 0, 30, 10), false);
  TestView* last = Add(root_.get(), "last", R(30, 0, 40, 10));
  // The disabled view wants the focus too, which shows that Tab passes over it for being disabled;
  // "plain" is passed over for not wanting it.
  first->wantsFocus = disabled->wantsFocus = last->wantsFocus = true;
  Attach();
  // Needed before the click, since a tree that is not active gives no focus.
  root_->Activate();
  EventRecord click = MouseEvent(5, 5);
  root_->HandleMouseDown(&click);
  ASSERT_EQ(root_->GetFocus(), first);

  struct Step {
    bool shift;
    // Forward from first to last, forward again wraps to first, then back wraps to last, and back
    // once more returns to first.
    CPlugInView* focus;
  } steps[] = {{false, last}, {false, first}, {true, last}, {true, first}};
  for (const Step& step : steps) {
    log_.clear();
    EventRecord tab = KeyEvent('\t', step.shift);
    bool handled = false;
    CPlugInView* before = root_->GetFocus();
    root_->HandleKeyDown(&tab, &handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(root_->GetFocus(), step.focus);
    EXPECT_EQ(log_.size(), 2u);
    // The old focus commits its edit before anything else is logged.
    EXPECT_EQ(log_.front(), (before == first ? "first" : "last") + std::string(": end edit commit"));
  }

  // With only one view taking the focus, Tab leaves none.
  last->wantsFocus = false;
  EventRecord tab = KeyEvent('\t');
  bool handled = false;
  root_->HandleKeyDown(&tab, &handled);
  EXPECT_EQ(root_->GetFocus(), nullptr);
}

// Key 3 commits and begins a new edit, 13 commits and gives up the focus, 27 cancels and gives it
// up, and other keys go to the focused view.
TEST_F(ViewTree, EnterReturnEscapeAndOtherKeysReachTheFocus) {
  TestView* field = Add(root_.get(), "field", R(0, 0, 10, 10));
  field->wantsFocus = true;
  Attach();
  root_->Activate();
  EventRecord click = MouseEvent(5, 5);

  struct Case {
    char key;
    std::vector<std::string> log;
    bool keepsFocus;
  } cases[] = {
      {3, {"field: end edit commit", "field: begin edit"}, true},
      {13, {"field: end edit commit"}, false},
      {27, {"field: end edit cancel"}, false},
      {'x', {"field: key x"}, true},
  };
  for (const Case& c : cases) {
    // Two of the cases lose the focus, so each one clicks to get it back. The log is cleared after
    // that, which keeps the click out of the comparison.
    root_->HandleMouseDown(&click);
    log_.clear();
    EventRecord key = KeyEvent(c.key);
    bool handled = false;
    root_->HandleKeyDown(&key, &handled);
    EXPECT_TRUE(handled) << int(c.key);
    EXPECT_EQ(log_, c.log) << int(c.key);
    EXPECT_EQ(root_->GetFocus() == field, c.keepsFocus) << int(c.key);
  }

  // The last case kept the focus, so there is an edit to end.
  root_->SetPort(nullptr);  // detaching ends the edit
  EXPECT_EQ(root_->GetFocus(), nullptr);
  EXPECT_EQ(log_.back(), "field: end edit cancel");
  // Attaching again does not bring the old focus back.
  root_->SetPort(port_);
  EventRecord key = KeyEvent('x');
  bool handled = true;
  root_->HandleKeyDown(&key, &handled);
  EXPECT_FALSE(handled);  // no focus
}

// A click on a disabled view goes to its nearest enabled parent, so the label's click reaches the
// box. The root is disabled as well, which leaves places where nobody takes a click.
TEST_F(ViewTree, ClicksGoToTheNearestEnabledViewAndGiveTheFocusOnlyToAnActiveTree) {
  TestView* box = Add(root_.get(), "box", R(10, 10, 60, 60));
  Add(box, "label", R(20, 20, 30, 30), false);
  TestView* field = Add(root_.get(), "field", R(70, 70, 90, 90));
  field->wantsFocus = true;
  root_->SetEnabled(false);
  Attach();

  EventRecord onLabel = MouseEvent(25, 25);
  root_->HandleMouseDown(&onLabel);
  EXPECT_THAT(log_, ElementsAre("box: click"));

  EventRecord onField = MouseEvent(80, 80);
  // The inactive tree still passes the click on; only the focus is withheld.
  root_->HandleMouseDown(&onField);
  EXPECT_EQ(root_->GetFocus(), nullptr);  // the tree is not active
  root_->Activate();
  log_.clear();
  root_->HandleMouseDown(&onField);
  EXPECT_EQ(root_->GetFocus(), field);
  EXPECT_THAT(log_, ElementsAre("field: click"));  // no edit begins

  // A click where no view is enabled only drops the focus.
  EventRecord nowhere = MouseEvent(95, 5);
  log_.clear();
  root_->HandleMouseDown(&nowhere);
  EXPECT_THAT(log_, ElementsAre("field: end edit cancel"));
  EXPECT_EQ(root_->GetFocus(), nullptr);

  // A view taken out of the tree while the focus ends is not clicked.
  root_->HandleMouseDown(&onField);
  // Runs while the click on the label is being handled, after the old focus is told to end its
  // edit. The box then has no parent any more, must not be clicked, and is the test's to delete.
  field->onEndEdit = [&] { root_->RemoveSubView(box); };
  log_.clear();
  root_->HandleMouseDown(&onLabel);
  EXPECT_THAT(log_, ElementsAre("field: end edit cancel"));
  delete box;
}

TEST_F(ViewTree, TrackingHighlightsWhileTheMouseIsInsideUntilTheButtonIsUp) {
  Add(root_.get(), "button", R(10, 10, 20, 20));
  Attach();
  EventRecord click = MouseEvent(15, 15);
  // Inside, outside twice, inside, then the button goes up. The second point outside changes
  // nothing, so four changes are logged, the last from the release.
  HostTestDriver::SetMousePath({At(15, 15), At(30, 30), At(31, 31), At(16, 16)});
  root_->HandleMouseDown(&click);
  EXPECT_THAT(Lines(log_, "button: hilite"),
              ElementsAre("button: hilite on", "button: hilite off", "button: hilite on", "button: hilite off"));

  // A click that the library made itself, or one whose button is already up, is not tracked.
  log_.clear();
  HostTestDriver::SetMousePath({At(15, 15)});
  // The path does lie inside the button, so it is the marker alone that prevents the tracking.
  click.message = CPlugInView::kSyntheticClickMarker;
  root_->HandleMouseDown(&click);
  click.message = 0;
  // An empty path means that the button is already up when tracking would begin.
  HostTestDriver::SetMousePath({});
  root_->HandleMouseDown(&click);
  EXPECT_TRUE(Lines(log_, "button: hilite").empty());
}

TEST_F(ViewTree, DraggingKeepsTheViewInsideItsParent) {
  TestView* handle = Add(root_.get(), "handle", R(10, 10, 30, 30));
  handle->SetDraggable(true);
  Attach();
  EventRecord click = MouseEvent(20, 20);
  // The first point moves the view by 5, the repeated one moves nothing, and the last two push it
  // against opposite corners. That makes three reports to the parent.
  HostTestDriver::SetMousePath({At(25, 25), At(25, 25), At(0, 0), At(200, 200)});
  root_->HandleMouseDown(&click);

  Rect frame;
  handle->GetFrame(&frame);
  // The inset root ends at 99, and the handle is 20 wide and high, so 99 - 20 = 79 is as far as it
  // goes.
  EXPECT_EQ(frame, R(79, 79, 99, 99));  // inside the root's frame inset by one
  EXPECT_EQ(Lines(log_, "root: moved").size(), 3u);
  EXPECT_THAT(Lines(log_, "handle: hilite"), ElementsAre("handle: hilite on", "handle: hilite off"));
  EXPECT_FALSE(handle->IsDragging());
}

// The view is drawn at its new place first; the root then redraws the parts of the old frame that
// the new one does not cover.
TEST_F(ViewTree, MovingWithRedrawRepaintsTheViewAndTheUncoveredStrips) {
  struct Case {
    int dh, dv;
    std::vector<std::string> strips;
  } cases[] = {
      {5, 0, {"root: draw 10,10,30,15"}},
      {0, -5, {"root: draw 25,10,30,30"}},
      {-5, 5, {"root: draw 10,10,15,30", "root: draw 15,25,30,30"}},
      {50, 50, {"root: draw 10,10,30,30"}},
  };
  TestView* view = Add(root_.get(), "view", R(10, 10, 30, 30));
  Attach();
  for (const Case& c : cases) {
    log_.clear();
    view->MoveAndRedraw(static_cast<int16_t>(c.dh), static_cast<int16_t>(c.dv));
    Rect moved;
    view->GetFrame(&moved);
    EXPECT_EQ(moved, R(10 + c.dv, 10 + c.dh, 30 + c.dv, 30 + c.dh));
    ASSERT_FALSE(log_.empty());
    EXPECT_EQ(log_.front(), "view: draw " + Text(moved));
    EXPECT_EQ(Lines(log_, "root: draw"), c.strips) << c.dh << "," << c.dv;
    // Puts the view back at 10,10,30,30, from which every case is reckoned.
    view->OffsetBy(static_cast<int16_t>(-c.dh), static_cast<int16_t>(-c.dv));
  }
}

// Hiding shifts the view and its sub-views 16384 to the right: 10 becomes 16394. A second shift
// would give 32778, past the 16-bit limit of 32767, so repeated calls must do nothing.
TEST_F(ViewTree, HidingMovesOutOfSightOnceAndShowingBringsItBack) {
  TestView* view = Add(root_.get(), "view", R(10, 10, 30, 30));
  Add(view, "inner", R(12, 12, 14, 14));
  Attach();
  view->Hide();
  view->Hide();
  Rect frame;
  view->GetFrame(&frame);
  EXPECT_EQ(frame, R(10, 16394, 30, 16414));
  view->GetFirstSubView()->GetFrame(&frame);
  EXPECT_EQ(frame, R(12, 16396, 14, 16398));
  // Both the old and the new place are invalidated, and only by the first of the two calls.
  EXPECT_THAT(Lines(HostTestDriver::DrawingCalls(), "invalidate"),
              ElementsAre("invalidate 1 10,10,30,30", "invalidate 1 10,16394,30,16414"));
  view->Show();
  view->Show();
  view->GetFrame(&frame);
  EXPECT_EQ(frame, R(10, 10, 30, 30));
}

// Each view idles before its sub-views, and a whole branch is finished before the next sibling.
TEST_F(ViewTree, IdlePassesDownTheTreeAndEachViewLetsTheHostRun) {
  TestView* a = Add(root_.get(), "a", R(0, 0, 10, 10));
  Add(a, "a1", R(0, 0, 5, 5));
  Add(root_.get(), "b", R(0, 0, 10, 10));
  // Sets the count of event waits back before it is checked for zero.
  HostTestDriver::ResetExtension();
  root_->Idle(nullptr);  // no process group: nobody to yield to
  EXPECT_THAT(log_, ElementsAre("root: idle", "a: idle", "a1: idle", "b: idle"));
  EXPECT_EQ(HostTestDriver::EventWaitCount(), 0);

  RecordingGroupFactory factory;
  ASSERT_EQ(NewPlugIn(), 0);
  root_->Idle(nullptr);
  // One wait for each of the four views in the tree, now that a process group exists.
  EXPECT_EQ(HostTestDriver::EventWaitCount(), 4);
}
