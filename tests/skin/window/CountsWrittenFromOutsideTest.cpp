// A count written from outside its own change, through whatever the count's
// items hold (a link, a multi-link, a connection, a formula, an animated
// link, a FOREACH's item, a nested collection's item, a knob the user
// turns), through a real skin window. However often it comes in one
// dispatch, and in later dispatches once the count was refused for a loop
// of its own, the count ends at the last value written, its items and
// followers with it, and nothing more is said.
#include "skin/window/GUISkinWindow.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "core/threads/DispatchScope.h"
#include "skin/parser/XercesSupport.h"
#include "tests/skin/support/SkinWindowFixture.h"

namespace {

// What each item of c holds that carries x into the count.
struct SHolder {
  const char* name;
  // In each item; x is the root value written.
  const char* item;
  // At the root, beside c.
  const char* root;
  // A glide needs the clock to reach the value written.
  bool glides;
};

const SHolder kHolders[] = {
    {"a link", "<PARAM_LINK from='x' to='c.count'/>", "", false},
    {"a multi-link", "<PARAM_MULTI_LINK from='x' to='c.count'/>", "", false},
    {"a connection", "<PARAM_CONNECTION id1='x' id2='c.count'/>", "", false},
    {"a formula", "<FORMULA_PARAM id='$item_id$.f' formula='x' max='120'/><PARAM_LINK from='$item_id$.f' to='c.count'/>",
     "", false},
    {"an animated link", "<PARAM_ANIMATED_LINK from='x' to='c.count' duration_ms='50'/>", "", true},
    {"a FOREACH's item", "", "<FOREACH id='f' collection_id='c'><PARAM_LINK from='x' to='c.count'/></FOREACH>", false},
    {"a nested collection's item",
     "<COLLECTION id='$item_id$.d' item_name='d_id' count='1' max_count='1'><PARAM_LINK from='x' to='c.count'/>"
     "</COLLECTION>",
     "", false},
};

// c, of up to 120 items, each holding the holder; k follows the count
// through a link and w through a connection. r adds loop to the count and
// writes it back: nothing while loop is 0, a loop of the count's own once
// loop is 1 (which the items, each writing x again as it is built, would
// settle: the skin's bound of write-backs is 0, so it is refused at once).
std::string Skin(const SHolder& holder) {
  return std::string(
             "<SKIN><ROW><COLLECTION id='c' count='1' max_count='120'><COLUMN><PARAM id='$item_id$.p'/>"
             "<PARAM_LINK from='$item_id$.p' to='y'/>") +
         holder.item +
         "</COLUMN></COLLECTION></ROW><MODEL><PARAM id='x' default='1' max='120'/><PARAM id='loop' max='1'/>"
         "<PARAM id='y'/>"
         "<PARAM id='k' max='4096'/><PARAM_LINK from='c.count' to='k'/>"
         "<PARAM id='w' max='4096'/><PARAM_CONNECTION id1='c.count' id2='w'/>"
         "<FORMULA_PARAM id='r' formula='k + loop' max='4096'/><PARAM_LINK from='r' to='c.count'/>" +
         holder.root + "</MODEL></SKIN>";
}

class CountsWrittenFromOutsideTest : public Tests::CSkinWindowFixture {
 protected:
  const Pollux::AppEngine::CXercesPlatformHold xml;

  // The lines the skin window reported that name a refusal.
  static std::vector<std::string> Refusals() { return ReportedLines("refused"); }
  // The items of c there are, by the parameter each holds.
  int Items() {
    int items = 0;
    while (Param(("c[" + std::to_string(items) + "].p").c_str()) != nullptr) ++items;
    return items;
  }
  // Writes of one value in one dispatch, as input, a timer or a posted call
  // makes them; a glide is then given the time to end.
  void Write(const char* id, const std::vector<double>& values, bool glides) {
    {
      const Pollux::Core::CDispatchScope dispatch;
      for (const double value : values) Param(id)->SetValue(value);
    }
    Tests::Pump();
    for (int i = 0; glides && i < 8; ++i) {
      Win32TestDriver::AdvanceVirtualClock(20);
      Tests::Pump();
    }
  }
  void ExpectCount(int count) {
    EXPECT_EQ(Param("c.count")->GetValue(), count);
    EXPECT_EQ(Items(), count) << "the count has the items it holds";
    EXPECT_EQ(Param("k")->GetValue(), count) << "a link's far end";
    EXPECT_EQ(Param("w")->GetValue(), count) << "a connection's other end";
  }
};

// 1, 12 and 100 writes of x in one dispatch, each asking for one more item;
// then a loop of the count's own, refused; then writes in later dispatches.
TEST_F(CountsWrittenFromOutsideTest, EndsAtTheLastValueWrittenWhateverHolderCarriesIt) {
  for (const SHolder& holder : kHolders) {
    SCOPED_TRACE(holder.name);
    Win32TestDriver::ResetModalScript();
    Pollux::AppEngine::SSkinLimits limits;
    limits.countWriteBacks = 0;
    ASSERT_TRUE(Load(Skin(holder), limits));
    ASSERT_TRUE(window->IsSkinLoaded());
    ExpectCount(1);
    for (const int writes : {1, 12, 100}) {
      std::vector<double> values;
      for (int i = 1; i <= writes; ++i) values.push_back(i + 1);
      Write("x", values, holder.glides);
      ExpectCount(writes + 1);
    }
    EXPECT_TRUE(Refusals().empty());
    // The loop: each change of the count writes it one more.
    Write("loop", {1}, holder.glides);
    ASSERT_EQ(Refusals().size(), 1u);
    EXPECT_NE(Refusals()[0].find("c: a count of"), std::string::npos);
    Write("loop", {0}, holder.glides);
    for (const double value : {7.0, 50.0, 3.0}) {
      Write("x", {value - 1, value}, holder.glides);
      ExpectCount(static_cast<int>(value));
    }
    EXPECT_EQ(Refusals().size(), 1u) << "nothing more is said";
    window.reset();
    Tests::Pump();
  }
}

// A knob in each item on the count: what the user turns it to is taken,
// wheel step after wheel step, up and down, through the knob of the item
// that stays.
TEST_F(CountsWrittenFromOutsideTest, AKnobInAnItemTakesTheCountWhereTheUserTurnsIt) {
  ASSERT_TRUE(Load(
      "<SKIN><ROW><COLLECTION id='c' count='4' max_count='120'><COLUMN><PARAM id='$item_id$.p'/>"
      "<PARAM_LINK from='$item_id$.p' to='y'/>"
      "<IMAGE_PARAM_KNOB param_id='c.count' image='k.bmp' images_count='4' width='20' height='20'/></COLUMN>"
      "</COLLECTION></ROW><MODEL><PARAM id='y'/><PARAM id='k' max='4096'/><PARAM_LINK from='c.count' to='k'/>"
      "<PARAM id='w' max='4096'/><PARAM_CONNECTION id1='c.count' id2='w'/></MODEL></SKIN>"));
  ExpectCount(4);
  // The first item's knob, at the top left.
  const POINT knob{100 + 10, 100 + 10};
  for (const int turn : {WHEEL_DELTA, WHEEL_DELTA, -WHEEL_DELTA, -WHEEL_DELTA}) {
    const int before = static_cast<int>(Param("c.count")->GetValue());
    Win32TestDriver::MovePointer(knob);
    Tests::Pump();
    Win32TestDriver::TurnWheel(turn, knob);
    Tests::Pump();
    const int after = static_cast<int>(Param("c.count")->GetValue());
    EXPECT_EQ(after > before, turn > 0) << before << " to " << after;
    EXPECT_NE(after, before);
    ExpectCount(after);
  }
  EXPECT_TRUE(Refusals().empty());
}

}  // namespace
