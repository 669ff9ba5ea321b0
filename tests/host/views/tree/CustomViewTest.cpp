/*
 * Checks the view that can carry a bevelled plate: how its two shared pixel patterns are loaded
 * and given up, how shades and plate colours are chosen, and what is drawn line by line. Each test
 * first installs a resource file with UseResources, then creates views, because construction is
 * what reads the patterns. Results are read back from the test driver's record of drawing calls
 * and resource opens. The share count and the patterns belong to the class, not to a view, so
 * every test must have destroyed its views by the time TearDown runs.
 */
#include "host/views/tree/CustomView.h"

#include "DigiExtDrawing.h"
#include "host/library/errors/DAEError.h"
#include "hostdriver/Drawing.h"
#include "hostdriver/Extension.h"
#include "tests/host/library/support/PlugInResources.h"
#include "tests/host/views/support/TestViews.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

using ::testing::ElementsAre;

namespace {

// Declares no views of its own: tests keep them as locals, which are gone when TearDown checks
// that no share is left. The log and the resource file are members and so outlive those views.
class CustomView : public ::testing::Test {
 protected:
  void SetUp() override {
    HostTestDriver::ResetDrawing();
    port_ = HostTestDriver::NewPort();
  }
  void TearDown() override {
    // A share still held here would carry its patterns into the next test, whose first view would
    // then read nothing.
    EXPECT_EQ(CCustomView::GetPatternShareCount(), 0);
    EXPECT_EQ(CCustomView::GetSharedPattern(CCustomView::kFirstPatternId), nullptr);
    HostTestDriver::ResetDrawing();
    HostTestDriver::ResetExtension();
  }
  // The library's resource file holds these from now on; the counts below
  // start from here.
  void UseResources(std::vector<HostResources::Resource> resources) {
    resources_.reset();  // one library file at a time: the old one goes first
    resources_ = std::make_unique<ScratchPlugInResources>(resources);
    // Taken once the new file is in place, so that both helpers below start at zero.
    libraryOpens_ = HostTestDriver::OpenCountOf(resources_->Path());
    openCalls_ = HostTestDriver::ResourceFileOpens();
  }
  // Opens of the library's file since UseResources, and opens still held
  // beyond the library's own.
  int OpensSinceUse() const { return HostTestDriver::ResourceFileOpens() - openCalls_; }
  int ExtraOpensHeld() const { return HostTestDriver::OpenCountOf(resources_->Path()) - libraryOpens_; }
  // Lists the loads first and the disposals after them, whatever order they happened in. Clear the
  // drawing calls first when only one kind is of interest.
  std::vector<std::string> PatternCalls() const {
    std::vector<std::string> calls = Lines(HostTestDriver::DrawingCalls(), "pixpat");
    for (const std::string& line : Lines(HostTestDriver::DrawingCalls(), "dispose")) calls.push_back(line);
    return calls;
  }

  GrafPtr port_ = nullptr;
  std::vector<std::string> log_;
  std::unique_ptr<ScratchPlugInResources> resources_;
  int libraryOpens_ = 0;
  int openCalls_ = 0;
};

// The plate's drawing calls: colours, fills, pen moves and lines.
std::vector<std::string> PlateCalls() {
  std::vector<std::string> calls;
  // rfind with position 0 tests for a prefix. The calls keep their order, which the bevel checks
  // depend on.
  for (const std::string& line : HostTestDriver::DrawingCalls())
    if (line.rfind("fore", 0) == 0 || line.rfind("paint", 0) == 0 || line.rfind("move", 0) == 0 ||
        line.rfind("line", 0) == 0)
      calls.push_back(line);
  return calls;
}

}  // namespace

// The first view loads both patterns, later ones only add a share, and the last one to go disposes
// of them. A view made after that has to read the file again.
TEST_F(CustomView, SharedPatternsLiveWhileAnyViewHoldsAShare) {
  UseResources({PixelPatternResource(1001), PixelPatternResource(1002)});
  // The baseline is taken after the resource file is installed, so the later comparison sees only
  // what the view's construction left behind.
  const int blocks = HostTestDriver::LiveBlockCount();
  auto first = std::make_unique<CCustomView>();
  EXPECT_THAT(PatternCalls(), ElementsAre("pixpat ppat 1001", "pixpat ppat 1002"));
  EXPECT_EQ(ExtraOpensHeld(), 0);  // read, then closed again
  EXPECT_EQ(HostTestDriver::CurrentResourceFileReference(), 0);
  EXPECT_EQ(HostTestDriver::LiveBlockCount(), blocks);  // resources released

  auto second = std::make_unique<CCustomView>();
  EXPECT_EQ(OpensSinceUse(), 1);  // nothing missing: no reading
  EXPECT_EQ(CCustomView::GetPatternShareCount(), 2);
  // One share remains, so the patterns must survive the view that loaded them.
  first.reset();
  EXPECT_NE(CCustomView::GetSharedPattern(CCustomView::kSecondPatternId), nullptr);

  HostTestDriver::ClearDrawingCalls();
  // The last share goes. Because the calls were cleared just before, only the two disposals are
  // listed.
  second.reset();
  EXPECT_THAT(PatternCalls(), ElementsAre("dispose pixpat ppat 1001", "dispose pixpat ppat 1002"));
  EXPECT_EQ(HostTestDriver::LivePixPatCount(), 0);

  // The second open since UseResources: the first belonged to the first view, and the second view
  // needed none.
  auto again = std::make_unique<CCustomView>();
  EXPECT_EQ(OpensSinceUse(), 2);
  EXPECT_NE(CCustomView::GetSharedPattern(CCustomView::kFirstPatternId), nullptr);
}

TEST_F(CustomView, MissingPatternsAreTriedAgainAndAnUnreadableFileFailsTheConstruction) {
  UseResources({PixelPatternResource(1002)});
  auto view = std::make_unique<CCustomView>();
  EXPECT_TRUE(view->HoldsPatternShare());  // one of the two is enough
  EXPECT_EQ(CCustomView::GetSharedPattern(CCustomView::kFirstPatternId), nullptr);
  // Construction reads the file again as long as a pattern is missing, even though another view
  // already holds a share.
  auto next = std::make_unique<CCustomView>();
  EXPECT_EQ(OpensSinceUse(), 2);  // 1001 is looked for again
  next.reset();
  view.reset();

  UseResources({});
  // With neither pattern to be had, the view is still constructed but takes no share.
  auto bare = std::make_unique<CCustomView>();
  EXPECT_FALSE(bare->HoldsPatternShare());
  bare.reset();

  // The failed open surfaces as the library's own check error, not as -43. The code matters here,
  // hence the try block.
  HostTestDriver::SetResourceOpenResult(-43);
  try {
    CCustomView failing;
    ADD_FAILURE() << "constructed without its resource file";
  } catch (const CDAEError& error) {
    EXPECT_EQ(error.GetCode(), DAEErrorCode::kCheckFailed);
  }
}

// The shades are computed when a view is first attached and then shared by all views, so a later
// change of background must not alter them.
TEST_F(CustomView, ShadesComeOnceFromTheFirstAttachedBackground) {
  UseResources({PixelPatternResource(1001), PixelPatternResource(1002)});
  auto view = std::make_unique<CCustomView>();
  view->SetPort(port_);  // the default background, 0x8888 in every channel
  EXPECT_TRUE(CCustomView::AreShadesComputed());
  EXPECT_EQ(CCustomView::GetPlateColor(-2, 0), (RGBColor{44478, 44478, 44478}));  // 14 x 3177
  // The same step as above, 12 x 3177.
  EXPECT_EQ(CCustomView::GetPlateColor(-2, 1), (RGBColor{38124, 38124, 38124}));
  EXPECT_EQ(CCustomView::GetPlateColor(-1, 4), (RGBColor{0, 0, 0}));
  EXPECT_EQ(CCustomView::GetPlateColor(-1, 5), (RGBColor{0, 0, 0}));

  // Pure red would give unequal channels, so shades computed a second time could not pass for the
  // grey ones.
  view->SetBackColor({0xFFFF, 0, 0});
  view->SetPort(port_);
  EXPECT_EQ(CCustomView::GetPlateColor(-2, 0), (RGBColor{44478, 44478, 44478}));
  EXPECT_EQ(CCustomView::GetPlateColor(7, 2), CCustomView::GetPlateColor(0, 2));  // no such set: grey
}

// A highlighted parent's colour code picks the plate's set, and the plate's own highlight
// overrides it.
TEST_F(CustomView, HighlightsChooseThePlateColours) {
  UseResources({PixelPatternResource(1001), PixelPatternResource(1002)});
  HighlightingView parent;
  // The parent owns the plate from AddSubView on and deletes it at the end of the test.
  auto* plate = new TestCustomView(log_, "plate", R(0, 0, 10, 10));
  parent.AddSubView(plate, false);
  plate->SetPlate(true, 4, 0);

  struct Case {
    bool highlighted;
    int16_t colourCode;
    // Codes 0 to 3 map to sets 2, 5, 3 and 6. Codes 4 and -1, like a parent that is not
    // highlighted, give 4, the set the plate was given.
    int16_t set;
  } cases[] = {{true, 0, 2}, {true, 1, 5}, {true, 2, 3}, {true, 3, 6}, {true, 4, 4}, {true, -1, 4}, {false, 2, 4}};
  for (const Case& c : cases) {
    parent.highlighted = c.highlighted;
    parent.colourCode = c.colourCode;
    EXPECT_EQ(plate->GetPlateColorIndex(), c.set) << c.colourCode;
  }
  // The last case left the parent without a highlight, so set 1 comes from the plate's own.
  plate->SetHilite(true);
  EXPECT_EQ(plate->GetPlateColorIndex(), 1);
}

// A sub-view asks upwards for its background: without a plate it gets the default grey and no
// pattern, with one it gets the colour and pattern of the plate's set.
TEST_F(CustomView, APlateGivesTheBackgroundOfItsSubViews) {
  UseResources({PixelPatternResource(1001), PixelPatternResource(1002)});
  TestCustomView root(log_, "root", R(0, 0, 40, 40));
  auto* inner = new TestView(log_, "inner", R(5, 5, 10, 10));
  root.AddSubView(inner, false);
  RGBColor colour;
  inner->GetBackColor(&colour);
  EXPECT_EQ(colour, (RGBColor{0x8888, 0x8888, 0x8888}));
  EXPECT_EQ(inner->GetBackPattern(), nullptr);

  root.SetPlate(true, 0, 0);
  inner->GetBackColor(&colour);
  EXPECT_EQ(colour, (RGBColor{0xAAAA, 0xAAAA, 0xAAAA}));
  EXPECT_EQ(inner->GetBackPattern(), CCustomView::GetSharedPattern(1001));
  root.SetPlate(true, 3, 0);
  inner->GetBackColor(&colour);
  EXPECT_EQ(colour, (RGBColor{0x9999, 0xCCCC, 0x9999}));
  EXPECT_EQ(inner->GetBackPattern(), CCustomView::GetSharedPattern(1002));
}

TEST_F(CustomView, APlateIsPaintedWithItsBevelAndTheForegroundPutBack) {
  UseResources({PixelPatternResource(1001), PixelPatternResource(1002)});
  CCustomView plate;
  plate.SetSize(R(0, 0, 20, 30));
  plate.SetPort(port_);
  HostTestDriver::ClearDrawingCalls();
  // Setting the plate redraws at once while attached.
  plate.SetPlate(true, 0, 0);
  EXPECT_THAT(PlateCalls(), ElementsAre("fore AAAA AAAA AAAA", "paint 2,2,17,27",                                  //
                                        "fore DDDD DDDD DDDD", "move 0,18", "line 0,18 0,0", "line 0,0 28,0",      //
                                        "fore BBBB BBBB BBBB", "move 1,17", "line 1,17 1,1", "line 1,1 27,1",      //
                                        "fore 8888 8888 8888", "move 0,19", "line 0,19 2,17", "line 2,17 27,17",   //
                                        "line 27,17 27,2", "line 27,2 29,0",                                       //
                                        "fore 5555 5555 5555", "move 2,18", "line 2,18 28,18", "line 28,18 28,2",  //
                                        "fore 2222 2222 2222", "move 1,19", "line 1,19 29,19", "line 29,19 29,1",  //
                                        "fore 0000 0000 0000"));

  HostTestDriver::ClearDrawingCalls();
  // Inverting alone is followed by an explicit Update here. The five bevel colours then come in
  // reverse order, dark at the top left, and the fill shifts by one pixel right and down.
  plate.SetInversePlate(true);
  plate.Update(nullptr);
  const std::vector<std::string> sunken = PlateCalls();
  EXPECT_THAT(Lines(sunken, "fore"),
              ElementsAre("fore AAAA AAAA AAAA", "fore 2222 2222 2222", "fore 5555 5555 5555", "fore 8888 8888 8888",
                          "fore BBBB BBBB BBBB", "fore DDDD DDDD DDDD", "fore 0000 0000 0000"));
  EXPECT_EQ(sunken[1], "paint 3,3,18,28");
  // The middle line changes sides as well: from (2,17) it now goes up to (2,2) instead of right to
  // (27,17).
  EXPECT_THAT(Lines(sunken, "line 2,17"), ElementsAre("line 2,17 2,2"));
  EXPECT_EQ(HostTestDriver::LiveRegionCount(), 0);
}

// The number of ridges is the inner size divided by three, rounded down: 14 / 3 gives 4 horizontal
// ones, 24 / 3 gives 8 vertical ones.
TEST_F(CustomView, RidgesRunEveryThreePixelsInsideTheBevel) {
  UseResources({PixelPatternResource(1001), PixelPatternResource(1002)});
  CCustomView plate;
  plate.SetSize(R(0, 0, 20, 30));  // inside the bevel: 24 wide, 14 high
  plate.SetPort(port_);

  HostTestDriver::ClearDrawingCalls();
  plate.SetPlate(true, 0, CCustomView::kHorizontalRidges);
  std::vector<std::string> lines = Lines(PlateCalls(), "line");
  EXPECT_EQ(lines.size(), 12u + 2 * 4 * 2);  // the bevel, then four ridges of two lines, lit and shaded
  EXPECT_THAT(Lines(PlateCalls(), "line 4,"),
              ElementsAre("line 4,4 26,4", "line 4,7 26,7", "line 4,10 26,10", "line 4,13 26,13"));
  // Each ridge starts with a short upward stroke and a long one to the right, such as (3,4) to
  // (3,3) to (25,3); the next ridge lies three pixels lower.
  EXPECT_THAT(Lines(PlateCalls(), "line 3,"),
              ElementsAre("line 3,4 3,3", "line 3,3 25,3", "line 3,7 3,6", "line 3,6 25,6", "line 3,10 3,9",
                          "line 3,9 25,9", "line 3,13 3,12", "line 3,12 25,12"));

  HostTestDriver::ClearDrawingCalls();
  plate.SetPlate(true, 0, CCustomView::kVerticalRidges);
  lines = Lines(PlateCalls(), "line");
  EXPECT_EQ(lines.size(), 12u + 2 * 8 * 2);
  EXPECT_THAT(Lines(PlateCalls(), "line 4,4"), ElementsAre("line 4,4 4,16"));
  // The vertical ridge's second side runs down at 4 and turns left to 3 at its foot.
  EXPECT_THAT(Lines(PlateCalls(), "line 4,16"), ElementsAre("line 4,16 3,16"));
}

// Takes a disabled root view through its whole life: size, open, attach, update, input, activation
// and detaching.
TEST_F(CustomView, AnAdaptersViewAttachesDrawsAndIgnoresInput) {
  UseResources({PixelPatternResource(1001), PixelPatternResource(1002)});
  GrafPtr hostPort = HostTestDriver::NewPort();
  // A different port is current beforehand, so that the check after Update can tell whether it was
  // put back.
  DigiExt::SetPort()(hostPort);
  auto view = std::make_unique<TestCustomView>(log_, "view", R(0, 0, 0, 0), false);
  EXPECT_EQ(view->GetId(), CPlugInView::kNoId);
  view->SetSize(R(0, 0, 200, 300));
  view->Open();
  view->SetPort(port_);

  // Reaches past the view on two sides; cut to the 200 by 300 frame it becomes 50,50,200,300, for
  // the drawing and the erasing alike.
  const Rect hostArea = R(50, 50, 400, 400);
  view->Update(&hostArea);
  EXPECT_THAT(log_, ElementsAre("view: draw 50,50,200,300"));
  EXPECT_THAT(Lines(HostTestDriver::DrawingCalls(), "erase"), ElementsAre("erase 50,50,200,300"));
  EXPECT_EQ(HostTestDriver::CurrentPort(), hostPort);
  EXPECT_THAT(HostTestDriver::ClipOf(port_), ElementsAre(R(-32767, -32767, 32767, 32767)));

  log_.clear();
  // The point lies inside the frame, so it is being disabled that keeps the view from being
  // clicked.
  EventRecord click = MouseEvent(10, 10);
  EXPECT_EQ(view->HandleMouseDown(&click), 0);
  EventRecord key = KeyEvent('a');
  // Starts out true, so that the false below must have been written by the call.
  bool handled = true;
  view->HandleKeyDown(&key, &handled);
  EXPECT_FALSE(handled);
  EXPECT_TRUE(log_.empty());  // no view took the click

  view->Activate();
  EXPECT_TRUE(view->IsActive());
  view->Deactivate();
  EXPECT_FALSE(view->IsActive());
  view->SetPort(nullptr);
  EXPECT_EQ(view->GetPort(), nullptr);
  view.reset();
}
