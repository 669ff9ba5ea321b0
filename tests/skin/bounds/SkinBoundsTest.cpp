// The bounds of one skin load: one object for everything a skin makes,
// shared by every collection item however the items multiply, the refusals
// worded alike, and what an item's build charged given back when it goes.
// Skins are scaled down with the bounds lowered; the tests count what was
// made, never time.
#include "skin/bounds/SkinBounds.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/system/MemMessageLog.h"
#include "datamodel/links/LinkInterfaces.h"
#include "gui/interfaces/Widget.h"
#include "gui/services/WindowProperties.h"
#include "skin/model/ObjectLookup.h"
#include "testdriver/Gdi.h"
#include "testdriver/ModalScript.h"
#include "testdriver/User.h"
#include "testdriver/Wgl.h"
#include "gui/opengl/OpenGLWidgetBase.h"
#include "tests/skin/builder/support/ElementsHandlerHarness.h"
#include "tests/skin/support/GrowingVariables.h"

namespace {

using BuilderTest::CFactoryHarness;
using Pollux::AppEngine::CSkinBounds;
using Pollux::AppEngine::ESkinBound;
using Pollux::AppEngine::SSkinCharges;
using Pollux::AppEngine::SSkinLimits;
using Pollux::DataModel::ICollection;

TEST(SkinBounds, RefusalsAreWordedAlikeForEveryBound) {
  SSkinLimits limits;
  limits.substitutedValueBytes = 1000;
  limits.pictureBytes = uint64_t{3} << 30;
  const CSkinBounds bounds(limits);
  const struct {
    ESkinBound bound;
    const char* consequence;
    const char* line;
  } cases[] = {
      {ESkinBound::kSubstitutedValue, "stopped",
       "E: it is refused, past the skin's bound of 1000 bytes in one substituted value; stopped."},
      {ESkinBound::kSubstitutedText, nullptr, "E: it is refused, past the skin's bound of 16 MiB of substituted text."},
      {ESkinBound::kReplayedText, nullptr, "E: it is refused, past the skin's bound of 64 MiB of replayed text."},
      {ESkinBound::kReplays, nullptr,
       "E: it is refused, past the skin's bound of 100000 replayed elements in one parse."},
      {ESkinBound::kSkinReplays, nullptr, "E: it is refused, past the skin's bound of 4000000 replayed elements."},
      {ESkinBound::kElements, nullptr, "E: it is refused, past the skin's bound of 1000000 elements."},
      {ESkinBound::kCollectionItems, nullptr, "E: it is refused, past the skin's bound of 65536 collection items."},
      {ESkinBound::kPictures, "", "E: it is refused, past the skin's bound of 3 GiB of pictures."},
      {ESkinBound::kViews3D, nullptr, "E: it is refused, past the skin's bound of 16 3-D views."},
      {ESkinBound::kNativeWindows, nullptr, "E: it is refused, past the skin's bound of 512 native windows."},
      {ESkinBound::kEnumerationLabels, nullptr, "E: it is refused, past the skin's bound of 65536 enumeration labels."},
  };
  for (const auto& c : cases) EXPECT_EQ(bounds.DescribeRefusal(c.bound, "E", "it", c.consequence), c.line);
}

TEST(SkinBounds, ARecordingAddsUpItsOwnChargesAndGivingThemBackMakesRoom) {
  SSkinLimits limits;
  limits.elements = 5;
  limits.views3D = 2;
  limits.nativeWindows = 2;
  CSkinBounds bounds(limits);
  SSkinCharges outer, inner;
  {
    const CSkinBounds::CRecording recordOuter(bounds, outer);
    EXPECT_TRUE(bounds.ChargeElement());
    bounds.GetSubstitution().Spend(10);
    {
      const CSkinBounds::CRecording recordInner(bounds, inner);
      EXPECT_TRUE(bounds.ChargeElement());
      EXPECT_TRUE(bounds.ChargeElement());
      EXPECT_TRUE(bounds.ChargeView3D());
      EXPECT_TRUE(bounds.ChargeNativeWindow());
      EXPECT_TRUE(bounds.ChargeNativeWindow());
      EXPECT_FALSE(bounds.ChargeNativeWindow());
      EXPECT_FALSE(bounds.HasRoom(ESkinBound::kNativeWindows));
      EXPECT_EQ(bounds.ChargeEnumerationLabels(3), 3);
      bounds.GetSubstitution().Spend(7);
      EXPECT_TRUE(bounds.ChargeReplayedText(40));
      EXPECT_TRUE(bounds.ChargeReplay());
    }
    EXPECT_TRUE(bounds.ChargeElement());
  }
  EXPECT_TRUE(bounds.ChargeElement());  // outside any recording
  EXPECT_FALSE(bounds.ChargeElement());
  EXPECT_EQ(outer.elements, 2);
  EXPECT_EQ(outer.substitutedText, 10u);
  EXPECT_EQ(inner.elements, 2);
  EXPECT_EQ(inner.views3D, 1);
  EXPECT_EQ(inner.nativeWindows, 2);
  EXPECT_EQ(inner.enumerationLabels, 3);
  EXPECT_EQ(inner.substitutedText, 7u);
  EXPECT_EQ(inner.replayedText, 40u);
  EXPECT_EQ(inner.replays, 1);

  bounds.GiveBack(inner);
  EXPECT_EQ(bounds.GetElements(), 3);
  EXPECT_EQ(bounds.GetViews3D(), 0);
  EXPECT_EQ(bounds.GetNativeWindows(), 0);
  EXPECT_TRUE(bounds.HasRoom(ESkinBound::kNativeWindows));
  EXPECT_EQ(bounds.GetEnumerationLabels(), 0);
  EXPECT_EQ(bounds.GetSubstitution().GetWritten(), 10u);
  EXPECT_EQ(bounds.GetReplayedText(), 0u);
  EXPECT_EQ(bounds.GetReplays(), 0);
  EXPECT_TRUE(bounds.ChargeElement());

  // A refusal said once.
  EXPECT_TRUE(bounds.TakeFirstRefusal(ESkinBound::kViews3D));
  EXPECT_FALSE(bounds.TakeFirstRefusal(ESkinBound::kViews3D));
  EXPECT_TRUE(bounds.TakeFirstRefusal(ESkinBound::kEnumerationLabels));
}

// What a recording charged, parted into the kind of one skin-wide bound
// and every other kind.
struct SPartedCharges {
  SSkinCharges own;
  SSkinCharges others;
};
SPartedCharges PartCharges(const SSkinCharges& recorded, ESkinBound bound) {
  SPartedCharges parted{SSkinCharges(), recorded};
  const auto take = [&](auto SSkinCharges::*field, ESkinBound kind) {
    if (bound != kind) return;
    parted.own.*field = recorded.*field;
    parted.others.*field = 0;
  };
  take(&SSkinCharges::substitutedText, ESkinBound::kSubstitutedText);
  take(&SSkinCharges::replayedText, ESkinBound::kReplayedText);
  take(&SSkinCharges::replays, ESkinBound::kSkinReplays);
  take(&SSkinCharges::elements, ESkinBound::kElements);
  return parted;
}

TEST(SkinBounds, AnExhaustionLiftsOnlyWhenThePassedBoundHasRoomAgainAndIsReportedOncePerSkin) {
  SSkinLimits limits;
  limits.substitutedTextBytes = 30;
  limits.replayedTextBytes = 30;
  limits.replays = 3;
  limits.elements = 3;
  // Every skin-wide bound filled by one recording, with a little of each
  // other kind: giving the others back leaves the bound full and the
  // bounds exhausted; giving its own back lifts them.
  for (ESkinBound bound : {ESkinBound::kSubstitutedText, ESkinBound::kReplayedText, ESkinBound::kSkinReplays,
                           ESkinBound::kElements}) {
    SCOPED_TRACE(static_cast<int>(bound));
    CSkinBounds bounds(limits);
    SSkinCharges recorded;
    {
      const CSkinBounds::CRecording recording(bounds, recorded);
      bounds.GetSubstitution().Spend(bound == ESkinBound::kSubstitutedText ? 30 : 1);
      EXPECT_TRUE(bounds.ChargeReplayedText(bound == ESkinBound::kReplayedText ? 30 : 1));
      for (int i = bound == ESkinBound::kSkinReplays ? 3 : 1; i > 0; --i) EXPECT_TRUE(bounds.ChargeReplay());
      for (int i = bound == ESkinBound::kElements ? 3 : 1; i > 0; --i) EXPECT_TRUE(bounds.ChargeElement());
      EXPECT_TRUE(bounds.ChargeView3D());
      EXPECT_TRUE(bounds.ChargeNativeWindow());
    }
    EXPECT_FALSE(bounds.HasRoom(bound));
    bounds.SetExhausted(bound, "passed");
    const SPartedCharges parted = PartCharges(recorded, bound);
    bounds.GiveBack(parted.others);
    EXPECT_TRUE(bounds.IsExhausted());
    EXPECT_FALSE(bounds.HasRoom(bound));
    bounds.GiveBack(parted.own);
    EXPECT_TRUE(bounds.HasRoom(bound));
    EXPECT_FALSE(bounds.IsExhausted());
    EXPECT_TRUE(bounds.GetExhaustedLine().empty());
  }

  // The bounds of one run or one value: the next run starts afresh once any
  // parse work comes back, not views or windows alone.
  for (ESkinBound bound : {ESkinBound::kReplays, ESkinBound::kSubstitutedValue}) {
    CSkinBounds bounds(limits);
    bounds.SetExhausted(bound, "passed");
    SSkinCharges views;
    views.views3D = 1;
    views.nativeWindows = 1;
    bounds.GiveBack(views);
    EXPECT_TRUE(bounds.IsExhausted());
    SSkinCharges work;
    work.replays = 1;
    bounds.GiveBack(work);
    EXPECT_FALSE(bounds.IsExhausted());
  }

  // Reported once per skin: the first exhaustion's line, never again
  // after a lift.
  CSkinBounds bounds(limits);
  EXPECT_FALSE(bounds.TakeExhaustionReport());
  bounds.SetExhausted(ESkinBound::kReplays, "first");
  bounds.SetExhausted(ESkinBound::kElements, "second");
  EXPECT_EQ(bounds.GetExhaustedLine(), "first");
  EXPECT_EQ(bounds.GetExhaustedBound(), ESkinBound::kReplays);
  EXPECT_TRUE(bounds.TakeExhaustionReport());
  EXPECT_FALSE(bounds.TakeExhaustionReport());
  SSkinCharges work;
  work.elements = 1;
  bounds.GiveBack(work);
  EXPECT_FALSE(bounds.IsExhausted());
  bounds.SetExhausted(ESkinBound::kReplays, "third");
  EXPECT_EQ(bounds.GetExhaustedLine(), "third");
  EXPECT_FALSE(bounds.TakeExhaustionReport());
}

TEST(SkinBounds, LinesGoToTheLogWhileTheSkinLoadsAndTheFirstOnceItShowsToTheReport) {
  Pollux::CoreUtilities::CMemMessageLog log;
  CSkinBounds bounds(SSkinLimits(), &log);
  bounds.SayRefusal(ESkinBound::kViews3D, "views");
  bounds.SayRefusal(ESkinBound::kViews3D, "views again");  // said once
  std::vector<std::string> reported;
  bounds.SetShownReport([&](int type, const std::string& line) { reported.push_back(std::to_string(type) + line); });
  bounds.SayRefusal(ESkinBound::kCollectionItems, "items");
  bounds.Say(Pollux::Core::IMessageLog::kError, "an item");
  EXPECT_EQ(reported, std::vector<std::string>{"1items"});
  ASSERT_EQ(log.GetEntries().size(), 3u);
  EXPECT_STREQ(log.GetEntries()[0].text.GetCString(), "views");
  EXPECT_EQ(log.GetEntries()[0].type, Pollux::Core::IMessageLog::kWarning);
  EXPECT_STREQ(log.GetEntries()[2].text.GetCString(), "an item");
  // The picture budget's one line about kept pictures takes the same way.
  bounds.SetShownReport(nullptr);
  EXPECT_FALSE(bounds.GetPictures().Keep(uint64_t{1} << 40));
  ASSERT_EQ(log.GetEntries().size(), 4u);
  EXPECT_NE(std::string(log.GetEntries()[3].text.GetCString()).find("a picture kept from paint to paint"),
            std::string::npos);
}

// The windows in the tree below a window.
int CountWindowsBelow(HWND window) {
  int count = 0;
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    count += 1 + CountWindowsBelow(child);
  return count;
}

// Invalidates every framework widget from the window down, so that each
// draws again rather than show what it kept.
void InvalidateWidgets(HWND window) {
  if (Pollux::GUI::IWidget* widget = Pollux::GUI::GetFrameworkWidget(window)) widget->Invalidate();
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) InvalidateWidgets(child);
}

// Skins built by the UI factory over a fake window, within lowered bounds.
class SkinBoundsTest : public ::testing::Test {
 protected:
  void SetUp() override { Win32TestDriver::ResetModalScript(); }
  void TearDown() override {
    h.reset();
    Win32TestDriver::ResetModalScript();
  }
  std::shared_ptr<CSkinBounds> Load(const SSkinLimits& limits, const std::string& skin) {
    auto bounds = h->Bound(limits);
    h->Load(skin);
    return bounds;
  }
  ICollection* Collection(const char* id) {
    return Pollux::AppEngine::GetObjectAs<ICollection>(h->Model().GetObjects(), id, false);
  }
  bool LoggedEnding(const std::string& prefix, const std::string& ending) const {
    for (const std::string& text : h->Messages(0)) {
      if (text.size() >= prefix.size() + ending.size() && text.compare(0, prefix.size(), prefix) == 0 &&
          text.compare(text.size() - ending.size(), ending.size(), ending) == 0)
        return true;
    }
    return false;
  }

  std::unique_ptr<CFactoryHarness> h{new CFactoryHarness};
};

TEST_F(SkinBoundsTest, SubstitutedTextIsOneBudgetForTheSkinAndAllItsCollectionItems) {
  // Each item writes 1,000 + 10,000 bytes of variables and 3 x 10,000 of
  // text: the third item passes 100,000, and no item starts afresh.
  SSkinLimits limits;
  limits.substitutedTextBytes = 100000;
  std::string item = Tests::GrowingVariables(2, 100);
  for (int i = 0; i < 3; ++i) item += "<CELL width='1' height='1' name='$v2$'/>";
  const auto bounds =
      Load(limits, "<SKIN><COLUMN><COLLECTION id='c' count='64'>" + item + "</COLLECTION></COLUMN></SKIN>");
  EXPECT_TRUE(bounds->IsExhausted());
  EXPECT_LE(bounds->GetSubstitution().GetWritten(), limits.substitutedTextBytes);
  EXPECT_GE(bounds->GetSubstitution().GetWritten(), 82000u);
  EXPECT_TRUE(h->Logged(
      "Collection item 2: CELL: substituted text is refused, past the skin's bound of 100000 bytes of substituted "
      "text; skin parsing stopped."));
  EXPECT_EQ(h->Count("Collection item 2: CELL: substituted text is refused, past the skin's bound of 100000 bytes "
                     "of substituted text; skin parsing stopped."),
            1);
  // The items after it are left empty and say nothing.
  for (const std::string& text : h->Messages()) EXPECT_EQ(text.find("Collection item 3"), std::string::npos) << text;
}

TEST_F(SkinBoundsTest, ElementsMadeAreBoundedForTheWholeSkinAcrossItemsAndRepeats) {
  SSkinLimits limits;
  limits.elements = 2000;
  // 100 items of 100 cells: 10,000 cells asked for.
  auto bounds = Load(limits, "<SKIN><COLUMN><COLLECTION id='c' count='100'><REPEAT count='100'><CELL width='1'/>"
                             "</REPEAT></COLLECTION></COLUMN></SKIN>");
  EXPECT_EQ(bounds->GetElements(), 2000);
  EXPECT_TRUE(bounds->IsExhausted());
  EXPECT_TRUE(LoggedEnding("Collection item ",
                           ": CELL: the element is refused, past the skin's bound of 2000 elements; skin parsing "
                           "stopped."));

  // Without items the skin's own elements stop the parse the same way.
  h.reset(new CFactoryHarness);
  bounds = Load(limits, "<SKIN><COLUMN><REPEAT count='5000'><CELL width='1'/></REPEAT></COLUMN></SKIN>");
  EXPECT_EQ(bounds->GetElements(), 2000);
  EXPECT_TRUE(h->Logged("CELL: the element is refused, past the skin's bound of 2000 elements; skin parsing stopped."));
}

TEST_F(SkinBoundsTest, AnExhaustionLastsWhileItsBoundIsFullAndIsSaidOnceHoweverOftenItRecurs) {
  // Items of 'a' take four elements, those of 'b' a replay of an unknown
  // element and none; the skin with two items of 'a' takes 12 of 30.
  SSkinLimits limits;
  limits.elements = 30;
  const auto bounds =
      Load(limits, "<SKIN><COLUMN><COLLECTION id='a' count='2'><CELL width='1'/>"
                   "<CELL width='1'/><CELL width='1'/><CELL width='1'/></COLLECTION><COLLECTION id='b' count='1'>"
                   "<UNKNOWN a='b'/></COLLECTION></COLUMN></SKIN>");
  ICollection* a = Collection("a");
  ICollection* b = Collection("b");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(bounds->GetElements(), 12);
  const auto exhaustionLines = [&] {
    int lines = 0;
    for (const std::string& text : h->Messages(0))
      lines += text.find("past the skin's bound of 30 elements; skin parsing stopped.") != std::string::npos;
    return lines;
  };
  a->SetCount(10);
  ASSERT_TRUE(bounds->IsExhausted());
  EXPECT_EQ(bounds->GetElements(), 30);
  EXPECT_EQ(exhaustionLines(), 1);

  // Items that give back no element leave the bound full: the bounds stay
  // exhausted, and an item built now is left empty without a word.
  for (int round = 0; round < 20; ++round) {
    b->SetCount(0);
    b->SetCount(1);
  }
  EXPECT_TRUE(bounds->IsExhausted());
  a->SetCount(11);
  EXPECT_EQ(bounds->GetElements(), 30);

  // Items that go give their elements back, and those built again pass the
  // bound again: said once, however often the count comes and goes.
  for (int round = 0; round < 20; ++round) {
    a->SetCount(2);
    EXPECT_FALSE(bounds->IsExhausted());
    a->SetCount(10);
    EXPECT_TRUE(bounds->IsExhausted());
  }
  EXPECT_EQ(exhaustionLines(), 1);
  EXPECT_EQ(h->Messages(0).size(), 1u);
}

TEST_F(SkinBoundsTest, TextThatReplaysCopyIsBoundedForTheWholeSkin) {
  SSkinLimits limits;
  limits.replayedTextBytes = 100000;
  // 64 items each copying a 10,000-byte literal: no substitution, but the
  // copies add up.
  const auto bounds =
      Load(limits, "<SKIN><COLUMN><COLLECTION id='c' count='64'><CELL width='1' height='1' name='" +
                       std::string(10000, 'x') + "'/></COLLECTION></COLUMN></SKIN>");
  EXPECT_TRUE(bounds->IsExhausted());
  EXPECT_LE(bounds->GetReplayedText(), limits.replayedTextBytes);
  EXPECT_TRUE(LoggedEnding("Collection item ", "past the skin's bound of 100000 bytes of replayed text; skin parsing "
                                               "stopped."));
}

TEST_F(SkinBoundsTest, ItemsThatGoGiveBackWhatTheirBuildCharged) {
  // Each build of the ten items charges elements, text, views and labels;
  // rebuilt again and again, the skin never wears its bounds out.
  for (int i = 0; i < 10; ++i) h->Refer(("c[" + std::to_string(i) + "].mode").c_str());
  SSkinLimits limits;
  limits.elements = 200;
  limits.substitutedTextBytes = 4000;
  limits.replayedTextBytes = 8000;
  limits.views3D = 10;
  limits.enumerationLabels = 30;
  const auto bounds =
      Load(limits,
           "<SKIN><COLUMN><COLLECTION id='c' count='10'><VARIABLE id='v' value='" + std::string(100, 'a') +
               "'/><CELL width='1' height='1' name='$v$$v$'/><REPEAT count='3'><CELL width='1'/></REPEAT>"
               "<PARAM id='$item_id$.mode' type='enumeration' enum_values='a;b;c'/>"
               "<VIEW_3D width='4' height='4'/></COLLECTION></COLUMN></SKIN>");
  ICollection* collection = Collection("c");
  ASSERT_NE(collection, nullptr);
  const long long elements = bounds->GetElements();
  const size_t text = bounds->GetSubstitution().GetWritten();
  const uint64_t replayed = bounds->GetReplayedText();
  const long long replays = bounds->GetReplays();
  EXPECT_GE(replays, 10 * 3);
  EXPECT_EQ(bounds->GetViews3D(), 10);
  EXPECT_EQ(bounds->GetNativeWindows(), 1 + 10) << "the skin's host and the views";
  EXPECT_EQ(bounds->GetEnumerationLabels(), 30);
  EXPECT_EQ(Win32TestDriver::CountGLContexts(), 10);
  for (int round = 0; round < 10; ++round) {
    collection->SetCount(0);
    EXPECT_EQ(bounds->GetViews3D(), 0);
    EXPECT_EQ(bounds->GetNativeWindows(), 1);
    collection->SetCount(10);
  }
  EXPECT_FALSE(bounds->IsExhausted());
  EXPECT_EQ(bounds->GetElements(), elements);
  EXPECT_EQ(bounds->GetSubstitution().GetWritten(), text);
  EXPECT_EQ(bounds->GetReplayedText(), replayed);
  EXPECT_EQ(bounds->GetReplays(), replays);
  EXPECT_EQ(bounds->GetViews3D(), 10);
  EXPECT_EQ(bounds->GetNativeWindows(), 11);
  EXPECT_EQ(bounds->GetEnumerationLabels(), 30);
  EXPECT_TRUE(h->Messages(0).empty());
}

TEST_F(SkinBoundsTest, ThreeDViewsPastTheBoundAskForNoContextAndAreRefusedOnce) {
  SSkinLimits limits;
  limits.views3D = 4;
  // Views in items: one warning in the skin's report, no box of an item's.
  const auto bounds = Load(limits,
                           "<SKIN><TABLE><COLLECTION id='c' count='20'><TABLE_ROW><VIEW_3D width='10' height='10'>"
                           "<GRID_3D/></VIEW_3D></TABLE_ROW></COLLECTION></TABLE></SKIN>");
  EXPECT_EQ(bounds->GetViews3D(), 4);
  EXPECT_EQ(bounds->GetNativeWindows(), 1 + 4) << "refused views take no window";
  EXPECT_EQ(Win32TestDriver::CountGLContexts(), 4);
  EXPECT_TRUE(Win32TestDriver::GetModalCalls().empty());
  EXPECT_TRUE(h->Messages(0).empty());
  EXPECT_EQ(h->Messages(1), std::vector<std::string>{"VIEW_3D: the view is refused, past the skin's bound of 4 3-D "
                                                     "views; it draws nothing."});

  // In the skin itself the skin goes on without the views, with one
  // warning; a refused view makes no window.
  int windows[2] = {};
  for (int count : {4, 6}) {
    h.reset(new CFactoryHarness);
    std::string views;
    for (int i = 0; i < count; ++i) views += "<VIEW_3D width='10' height='10'/>";
    h->Bound(limits);
    EXPECT_TRUE(h->Load("<SKIN><COLUMN>" + views + "</COLUMN></SKIN>"));
    EXPECT_EQ(Win32TestDriver::CountGLContexts(), 4);
    EXPECT_TRUE(h->Messages(0).empty());
    windows[count == 6] = CountWindowsBelow(h->frame.GetHandle());
  }
  EXPECT_EQ(h->Messages(1), std::vector<std::string>{"VIEW_3D: the view is refused, past the skin's bound of 4 3-D "
                                                     "views; it draws nothing."});
  EXPECT_EQ(windows[1], windows[0]);
}

TEST_F(SkinBoundsTest, ThreeDViewsBuffersCountAgainstThePictureBoundBeforeAContextIsAskedFor) {
  // 400 x 300 views hold 1.44 MB of buffers each: two fit in 4 MiB.
  SSkinLimits limits;
  limits.pictureBytes = uint64_t{4} << 20;
  std::string views;
  for (int i = 0; i < 16; ++i) views += "<VIEW_3D width='400' height='300'><GRID_3D/></VIEW_3D>";
  const auto bounds = Load(limits, "<SKIN><LAYER_STACK width='400' height='300'>" + views + "</LAYER_STACK></SKIN>");
  EXPECT_EQ(Win32TestDriver::CountGLContexts(), 2);
  EXPECT_EQ(bounds->GetViews3D(), 2);
  EXPECT_EQ(bounds->GetPictures().GetKept(), 2 * Pollux::GUI::OpenGL::COpenGLWidgetBase::BufferBytes({400, 300}));
  EXPECT_TRUE(h->Messages(0).empty());
  EXPECT_EQ(h->Messages(1), std::vector<std::string>{"VIEW_3D: a view of 400 x 300 pixels is refused, past the "
                                                     "skin's bound of 4 MiB of pictures; it draws nothing."});
  // The two that render hold colour buffers of their size (4 bytes a
  // pixel), within their charge of 12.
  EXPECT_EQ(Win32TestDriver::GLBufferBytes(), size_t{2} * 400 * 300 * 4);
}

TEST_F(SkinBoundsTest, ReplaysCountForTheWholeSkinAcrossItems) {
  // Each item replays a REPEAT of 100 uses of an empty template, within the
  // bound of one run; 64 items pass the skin's 5,000.
  SSkinLimits limits;
  limits.replays = 5000;
  const auto bounds =
      Load(limits,
           "<SKIN><TEMPLATE id='T'></TEMPLATE><COLUMN><COLLECTION id='c' count='64'><REPEAT count='100'>"
           "<T/></REPEAT></COLLECTION></COLUMN><TEXT value='t'/></SKIN>");
  EXPECT_TRUE(bounds->IsExhausted());
  EXPECT_EQ(bounds->GetReplays(), 5000);
  EXPECT_TRUE(LoggedEnding("Collection item ",
                           "the replayed element is refused, past the skin's bound of 5000 replayed elements; skin "
                           "parsing stopped."));
  EXPECT_EQ(h->Messages(0).size(), 1u) << "the item's line only";
}

TEST_F(SkinBoundsTest, RefusalsTheSkinGoesOnWithoutAreWarningsSaidOnce) {
  // Each passes a bound in the skin's own elements: the skin loads, and the
  // one line says what happened.
  SSkinLimits limits;
  limits.views3D = 16;
  limits.enumerationLabels = 1000;
  limits.collectionItems = 64;
  std::string views, lists;
  for (int i = 0; i < 17; ++i) views += "<TABLE_ROW><VIEW_3D width='40' height='40'/></TABLE_ROW>";
  for (int i = 0; i < 3; ++i) {
    std::string labels = "a";
    for (int j = 1; j < 400; ++j) labels += ";l";
    lists += "<PARAM id='p" + std::to_string(i) + "' type='enumeration' enum_values='" + labels + "'/>";
  }
  const struct {
    std::string skin;  // SKIN's attributes
    std::string body;
    int nativeWindows;
    std::string line;
  } cases[] = {
      {"", "<TABLE>" + views + "</TABLE>", 64,
       "VIEW_3D: the view is refused, past the skin's bound of 16 3-D views; it draws nothing."},
      // The window is asked about before the view's other bounds.
      {"", "<TABLE>" + views + "</TABLE>", 8,
       "VIEW_3D: the window is refused, past the skin's bound of 8 native windows; it draws nothing."},
      {"", lists, 64,
       "PARAM: an enumeration list of 400 labels is refused, past the skin's bound of 1000 enumeration labels; "
       "the first 200 are used."},
      {"", "<COLUMN><COLLECTION id='b' count='8'><COLLECTION id='$item_id$_a' count='32'><TEXT value='t'/>"
           "</COLLECTION></COLLECTION></COLUMN>",
       64,
       "b[1]_a: a count of 32 is refused, past the skin's bound of 64 collection items; the collection keeps 0 "
       "items."},
      // Every widget a window of its own, in items.
      {" light_mode='false'", "<ROW><COLLECTION id='b' count='60'><TEXT value='' width='1' height='1'/>"
                              "</COLLECTION></ROW>",
       32, "TEXT: the window is refused, past the skin's bound of 32 native windows; it draws nothing."},
      {"", "<ROW><COLLECTION id='b' count='20'><TEXT value='t'><TOOLTIP text='tip'/></TEXT></COLLECTION></ROW>", 8,
       "TOOLTIP: the window is refused, past the skin's bound of 8 native windows; it draws nothing."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    h.reset(new CFactoryHarness);
    for (const char* id : {"p0", "p1", "p2"}) h->Refer(id);
    limits.nativeWindows = c.nativeWindows;
    const auto bounds = Load(limits, "<SKIN" + c.skin + ">" + c.body + "</SKIN>");
    EXPECT_TRUE(h->Messages(0).empty()) << (h->Messages(0).empty() ? "" : h->Messages(0)[0]);
    EXPECT_EQ(h->Messages(1), std::vector<std::string>{c.line});
    EXPECT_LE(CountWindowsBelow(h->window.GetHandle()), c.nativeWindows);
    EXPECT_LE(bounds->GetNativeWindows(), c.nativeWindows);
  }
}

// The colour of the middle of each 10 x 10 cell along the top of a window,
// as 'r' red, 'b' blue, '.' black, '?' anything else.
std::string CellColours(HWND window, int cells) {
  Win32TestDriver::BitmapPixels pixels;
  if (!Win32TestDriver::ReadWindowPixels(window, pixels)) return "unread";
  std::string colours;
  for (int i = 0; i < cells; ++i) {
    const uint32_t pixel = pixels.At(10 * i + 5, 5) & 0xFFFFFFu;
    colours += pixel == 0xFF0000u ? 'r' : pixel == 0x0000FFu ? 'b' : pixel == 0 ? '.' : '?';
  }
  return colours;
}

TEST_F(SkinBoundsTest, NativeWindowsPastTheBoundAreNotMadeAndItemsThatGoGiveThemBack) {
  // Every widget a window of its own: four of six items get one; the others
  // are placed and bound but draw nothing.
  SSkinLimits limits;
  limits.nativeWindows = 4;
  h->WritePicture("red.bmp", 10, 10, 0xFF0000);
  h->Refer("c[5].i.visible");
  const auto bounds =
      Load(limits, "<SKIN light_mode='false' background_color='#000000'><ROW><COLLECTION id='c' count='6'>"
                   "<IMAGE id='$item_id$.i' image='red.bmp'/></COLLECTION></ROW></SKIN>");
  const HWND window = h->window.GetHandle();
  const std::string line = "IMAGE: the window is refused, past the skin's bound of 4 native windows; it draws nothing.";
  EXPECT_TRUE(h->Messages(0).empty());
  EXPECT_EQ(h->Messages(1), std::vector<std::string>{line});
  EXPECT_EQ(bounds->GetNativeWindows(), 4);
  EXPECT_EQ(CountWindowsBelow(window), 4);
  EXPECT_EQ(CellColours(window, 6), "rrrr..");
  EXPECT_NE(h->Param("c[5].i.visible"), nullptr) << "a widget without window is still bound";

  // Items that go give their windows back; those built later get windows
  // again, and the refusal is not said again.
  ICollection* collection = Collection("c");
  ASSERT_NE(collection, nullptr);
  for (int round = 0; round < 10; ++round) {
    collection->SetCount(1);
    EXPECT_EQ(bounds->GetNativeWindows(), 1);
    EXPECT_EQ(CountWindowsBelow(window), 1);
    collection->SetCount(6);
    EXPECT_EQ(bounds->GetNativeWindows(), 4);
    EXPECT_EQ(CountWindowsBelow(window), 4);
  }
  EXPECT_EQ(CellColours(window, 6), "rrrr..");
  EXPECT_EQ(h->Count(line), 1);

  // A light widget hosted in a refused window draws nothing either: the
  // skin's own host and the tooltip take the two windows.
  h.reset(new CFactoryHarness);
  h->WritePicture("red.bmp", 10, 10, 0xFF0000);
  h->WritePicture("blue.bmp", 10, 10, 0x0000FF);
  limits.nativeWindows = 2;
  Load(limits, "<SKIN background_color='#000000'><ROW><IMAGE image='red.bmp'><TOOLTIP text='t'/></IMAGE>"
               "<IMAGE image='red.bmp' system_widget='true'><IMAGE image='blue.bmp'/></IMAGE>"
               "<IMAGE image='blue.bmp'/></ROW></SKIN>");
  EXPECT_EQ(h->Messages(1), std::vector<std::string>{"IMAGE: the window is refused, past the skin's bound of 2 "
                                                     "native windows; it draws nothing."});
  EXPECT_EQ(CellColours(h->window.GetHandle(), 3), "r.b");
}

TEST_F(SkinBoundsTest, WindowsTheSystemRefusesAreTakenAsRefusedWindows) {
  // The process may hold three more windows: the first three widgets get
  // theirs; the fourth, its tooltip and the 3-D view do not.
  h->WritePicture("red.bmp", 10, 10, 0xFF0000);
  const int contexts = Win32TestDriver::CountGLContexts();
  const int held = Win32TestDriver::CountWindows();
  Win32TestDriver::SetWindowQuota(held + 3);
  const auto bounds = Load(SSkinLimits(), "<SKIN light_mode='false' background_color='#000000'><ROW>"
                                          "<IMAGE image='red.bmp'/><IMAGE image='red.bmp'/><IMAGE image='red.bmp'/>"
                                          "<IMAGE image='red.bmp'><TOOLTIP text='t'/></IMAGE><IMAGE image='red.bmp'/>"
                                          "<VIEW_3D width='10' height='10'/></ROW></SKIN>");
  Win32TestDriver::SetWindowQuota(Win32TestDriver::kDefaultWindowQuota);
  const HWND window = h->window.GetHandle();
  EXPECT_TRUE(h->Messages(0).empty());
  EXPECT_EQ(h->Messages(1), std::vector<std::string>{"IMAGE: the system refused the window; it draws nothing."});
  EXPECT_EQ(Win32TestDriver::CountWindows(), held + 3);
  EXPECT_EQ(CellColours(window, 6), "rrr...");
  // The view holds neither a context nor its buffers: what is kept is the
  // offscreens of the three windows that paint.
  EXPECT_EQ(Win32TestDriver::CountGLContexts(), contexts);
  EXPECT_EQ(bounds->GetPictures().GetKept(), 3 * Pollux::Graphics::PictureBytes(Pollux::Core::C2DSize(10, 10)));

  // With room again, neither a paint nor a layout pass tries again.
  InvalidateWidgets(window);
  EXPECT_EQ(CellColours(window, 6), "rrr...");
  h->window.SetSize(Pollux::Core::C2DSize(300, 150));
  EXPECT_EQ(CellColours(window, 6), "rrr...");
  EXPECT_EQ(Win32TestDriver::CountWindows(), held + 3);
  EXPECT_EQ(h->Messages(1).size(), 1u);
}

// What widgets of 512 x 512 pixels painted in a 200 x 150 window keep
// within 2 MiB: the first its whole picture (1 MiB), then as many as fit
// the part a paint shows.
uint64_t KeptWithinTwoMiB() {
  const uint64_t whole = Pollux::Graphics::PictureBytes(Pollux::Core::C2DSize(512, 512));
  const uint64_t shown = Pollux::Graphics::PictureBytes(Pollux::Core::C2DSize(200, 150));
  return whole + ((uint64_t{2} << 20) - whole) / shown * shown;
}

TEST_F(SkinBoundsTest, PicturesWidgetsKeepShareTheSkinsPictureBoundAndDrawTheSame) {
  // Sixteen widgets of 512 x 512 pixels (1 MiB each kept whole) in a
  // 200 x 150 window: within 2 MiB they keep only what a paint shows.
  std::string stretched, buffered;
  for (int i = 0; i < 16; ++i) {
    stretched += "<IMAGE image='dot.bmp' stretch='true' width='512' height='512'/>";
    buffered += "<TEXT value='b" + std::to_string(i) + "' width='512' height='512' buffered='true' opacity='0.5'/>";
  }
  const std::string cases[] = {
      "<LAYER_STACK width='200' height='150'>" + stretched + "</LAYER_STACK>",
      "<LAYER_STACK width='200' height='150'>" + buffered + "</LAYER_STACK>",
      "<LAYER_STACK width='200' height='150'><COLLECTION id='c' count='16'><IMAGE image='dot.bmp' stretch='true' "
      "width='512' height='512' opacity='0.5'/></COLLECTION></LAYER_STACK>",
  };
  const std::string line =
      "Widgets: a picture kept from paint to paint is refused, past the skin's bound of 2 MiB of pictures; from now "
      "on a widget keeps only the part a paint shows.";
  for (const std::string& body : cases) {
    SCOPED_TRACE(body.substr(0, 80));
    Win32TestDriver::BitmapPixels pictures[2];
    std::shared_ptr<CSkinBounds> bounds[2];
    for (int bounded = 0; bounded < 2; ++bounded) {
      h.reset(new CFactoryHarness);
      h->WritePicture("dot.bmp", 1, 1, 0x336699);
      SSkinLimits limits;
      if (bounded) limits.pictureBytes = uint64_t{2} << 20;
      bounds[bounded] = Load(limits, "<SKIN>" + body + "</SKIN>");
      EXPECT_TRUE(h->Messages(0).empty());
      ASSERT_TRUE(Win32TestDriver::ReadWindowPixels(h->frame.GetHandle(), pictures[bounded]));
      EXPECT_EQ(h->Count(line), bounded);
    }
    EXPECT_GE(bounds[0]->GetPictures().GetPeakKept(), uint64_t{16} << 20);
    EXPECT_EQ(bounds[1]->GetPictures().GetPeakKept(), KeptWithinTwoMiB());
    EXPECT_EQ(pictures[0].pixels, pictures[1].pixels) << "the picture drawn stays the same";
    const std::set<uint32_t> colours(pictures[1].pixels.begin(), pictures[1].pixels.end());
    EXPECT_GE(colours.size(), 2u) << "something was drawn";
  }
}

TEST_F(SkinBoundsTest, PicturesTheBoundRefusesAreMadeAtTheFirstPaintAlone) {
  // Sixty-four translucent stretched pictures of 512 x 512 pixels, one in
  // four in a buffered layer, past a bound of 2 MiB: every paint after the
  // first draws the same pixels and makes no picture.
  std::string items;
  for (int i = 0; i < 4; ++i) {
    items += "<LAYER_STACK width='512' height='512' opacity='0.5' buffered='" + std::string(i == 0 ? "true" : "false") +
             "'><IMAGE image='dot.bmp' stretch='true' width='512' height='512' opacity='0.5'/></LAYER_STACK>";
  }
  h.reset(new CFactoryHarness);
  h->WritePicture("dot.bmp", 2, 1, 0x336699);
  SSkinLimits limits;
  limits.pictureBytes = uint64_t{2} << 20;
  const auto bounds = Load(limits, "<SKIN><LAYER_STACK width='200' height='150'><COLLECTION id='c' count='16'>" +
                                       items + "</COLLECTION></LAYER_STACK></SKIN>");
  const HWND frame = h->frame.GetHandle();
  Win32TestDriver::BitmapPixels first, again;
  ASSERT_TRUE(Win32TestDriver::ReadWindowPixels(frame, first));
  const Pollux::Graphics::CPictureBudget& pictures = bounds->GetPictures();
  EXPECT_GT(pictures.GetKeptRefusals(), 0);
  const uint64_t made = Win32TestDriver::BitmapsMade();
  for (int paint = 0; paint < 2; ++paint) {
    // Each paint asks the bound again for what it refused.
    const int refusals = pictures.GetKeptRefusals();
    InvalidateWidgets(frame);
    ASSERT_TRUE(Win32TestDriver::ReadWindowPixels(frame, again));
    EXPECT_GT(pictures.GetKeptRefusals(), refusals);
    EXPECT_EQ(again.pixels, first.pixels);
    EXPECT_EQ(Win32TestDriver::BitmapsMade(), made) << paint;
  }
  EXPECT_EQ(pictures.GetKept(), KeptWithinTwoMiB());
}

}  // namespace
