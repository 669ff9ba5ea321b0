// Counts written many times, through a real skin window. Sequences that
// settle, from writers outside the count's own change (a parameter linked
// to it written again and again in one dispatch, a chain of formulas, a
// caller at a wait's own level), end at the last value written with nothing
// said. Loops, in which each change of a count builds items or wakes
// bindings that write it again (a link, a multi-link or a connection in its
// items, a formula chain through root parameters, two collections writing
// each other's counts, items reading a value a timer glides), end in
// bounded time and memory with one line in the skin's report, the count
// keeping the value its items have and its followers (a link's far end, a
// connection's other end) showing it.
#include "skin/window/GUISkinWindow.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/events/Command.h"
#include "core/threads/DispatchScope.h"
#include "skin/parser/XercesSupport.h"
#include "tests/skin/support/SkinWindowFixture.h"

namespace {

// The count's followers, which can hold whatever it holds: a link's far
// end (k) and a connection's other end (w).
const char kFollowers[] =
    "<PARAM id='k' max='4096'/><PARAM_LINK from='c.count' to='k'/>"
    "<PARAM id='w' max='4096'/><PARAM_CONNECTION id1='c.count' id2='w'/>";

// c, of up to 2,000 items, whose count n writes through a link; the widget
// opens a menu.
std::string Settling(const std::string& more) {
  return "<SKIN><ROW><INVISIBLE_PARAM_MENU_BUTTON param_id='p' positions_count='3' width='20' height='20'/></ROW>"
         "<MODEL><PARAM id='p'/><PARAM id='x'/><COLLECTION id='c' count='0' max_count='2000'><PARAM "
         "id='$item_id$.m0'/><PARAM_LINK from='$item_id$.m0' to='x'/></COLLECTION><PARAM id='n' "
         "max='2000'/><PARAM_LINK from='n' to='c.count'/>" +
         std::string(kFollowers) + more + "</MODEL></SKIN>";
}

// c, of two items, each holding a formula (of window.loaded unless given)
// and the count's writer; n holds nothing below 3, c nothing above 2, and
// connections take each to the other both ways.
const char kBothWays[] = "<PARAM_CONNECTION id1='n' id2='c.count'/><PARAM_CONNECTION id1='c.count' id2='n'/>";
std::string Looping(const std::string& writer, const std::string& root = "",
                    const char* formula = "window.loaded * 0.5 + 0.25", const char* ends = kBothWays) {
  return R"(<SKIN><ROW><COLLECTION id='c' count='2' max_count='2'><COLUMN><PARAM id='$item_id$.p' default='0.5'/>
  <FORMULA_PARAM id='$item_id$.m0' formula=')" +
         std::string(formula) + "'/>" + writer + R"(</COLUMN></COLLECTION></ROW>
<MODEL><PARAM id='n' min='3' default='3' max='4'/>)" +
         std::string(kFollowers) + root + ends + "</MODEL></SKIN>";
}
const char kLink[] = "<PARAM_LINK from='$item_id$.m0' to='c.count'/>";

// The warning in the load's report: "c: a count of <asked> is refused, past
// the skin's bound of <bound>; the count did not settle and keeps <kept>."
std::string Unsettled(const char* collection, int asked, const char* bound, int kept) {
  return "- warning: " + std::string(collection) + ": a count of " + std::to_string(asked) +
         " is refused, past the skin's bound of " + bound + "; the count did not settle and keeps " +
         std::to_string(kept) + ".";
}
const char kWriteBacks[] = "8 write-backs of a count by its own change in one dispatch";

class CountsWrittenBackTest : public Tests::CSkinWindowFixture {
 protected:
  // Thousands of items are built: the XML reader's platform stays started
  // rather than being started for each.
  const Pollux::AppEngine::CXercesPlatformHold xml;

  struct Scene {
    const char* name;
    std::string skin;
    // What is done once the skin shows (nothing: the load does it all).
    std::function<void()> play;
    // The count of c (and its items), then the values of the writers and
    // followers named.
    int count;
    std::map<std::string, double> values;
    // The lines said about bounds, in the load's report and afterwards.
    std::vector<std::string> lines;
  };

  // The lines the skin window reported that name a refusal.
  static std::vector<std::string> Refusals() { return ReportedLines("refused"); }
  // The items of a collection there are, by the parameter each holds.
  int Items(const char* collection) {
    int items = 0;
    const auto& objects = window->GetSkinUI().GetSkinModel().GetObjects();
    while (objects.GetObject((std::string(collection) + "[" + std::to_string(items) + "].m0").c_str()) != nullptr)
      ++items;
    return items;
  }
  // Writes of n in one dispatch, as input, a timer or a posted call makes
  // them.
  std::function<void()> Writes(std::vector<double> values) {
    return [this, values] {
      const Pollux::Core::CDispatchScope dispatch;
      for (const double value : values) Param("n")->SetValue(value);
    };
  }
  void Check(const Scene& scene) {
    SCOPED_TRACE(scene.name);
    Win32TestDriver::ResetModalScript();
    ASSERT_TRUE(Load(scene.skin));
    ASSERT_TRUE(window->IsSkinLoaded());
    if (scene.play) scene.play();
    Tests::Pump();
    EXPECT_EQ(Param("c.count")->GetValue(), scene.count);
    for (const char* collection : {"c", "d"}) {
      const auto* count = Param((std::string(collection) + ".count").c_str());
      if (count != nullptr) {
        EXPECT_EQ(Items(collection), count->GetValue()) << collection << ": the count has the value its items have";
      }
    }
    for (const auto& value : scene.values) {
      const auto* param = Pollux::AppEngine::GetObjectAs<Pollux::DataModel::IConstCaptureParam>(
          window->GetSkinUI().GetSkinModel().GetObjects(), value.first.c_str(), false);
      ASSERT_NE(param, nullptr) << value.first;
      EXPECT_EQ(param->GetValue(), value.second) << value.first;
    }
    EXPECT_EQ(Refusals(), scene.lines);
    window.reset();
    Tests::Pump();
  }
};

// A count written any number of times in one span from outside its own
// change ends at the last value written, and nothing is said.
TEST_F(CountsWrittenBackTest, SequencesThatSettleEndAtTheLastValueWritten) {
  std::vector<double> fourApart;
  for (int i = 4; i <= 2000; i += 4) fourApart.push_back(i);
  std::string chain;
  for (int i = 0; i < 30; ++i) {
    const std::string f = "f" + std::to_string(i);
    chain += "<FORMULA_PARAM id='" + f + "' formula='n + " + std::to_string(40 * i) +
             "' max='4000'/><PARAM_LINK from='" + f + "' to='c.count'/>";
  }
  // Each write of an odd count is rounded up to an even one by a link that
  // follows the count: one write-back for each.
  const std::string even =
      "<PARAM id='e' max='2000'/><PARAM_LINK from='c.count' to='e' formula='2 * ceil(x / 2)'/>"
      "<PARAM_LINK from='e' to='c.count'/>";
  // While a menu of the skin waits, a plain timer procedure writes n at
  // every tick, at the wait's own level.
  static std::function<void()> s_tick;
  int ticks = 0;
  s_tick = [this, &ticks] { Param("n")->SetValue(2 * ++ticks + 1); };
  const std::function<void()> atTheWaitsLevel = [this] {
    HWND timers = CreateWindowExA(0, Tests::kSkinWindowHostClass, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  Tests::kSkinWindowHostInstance, nullptr);
    SetTimer(timers, 1, 10, [](HWND, UINT, UINT_PTR, DWORD) { s_tick(); });
    Win32TestDriver::ScriptModalAnswer(Win32TestDriver::ModalAnswer{Win32TestDriver::ModalKind::PopupMenu, -1, "", ""},
                                       2005);
    Win32TestDriver::ClickButton(Win32TestDriver::MouseButton::Left, LastCentre());
    Tests::Pump();
    KillTimer(timers, 1);
    DestroyWindow(timers);
  };
  // A FOREACH following c whose items write c's count: its items go before
  // the connections answer, and those made then write while c updates.
  const std::string forEach =
      R"(<SKIN><ROW><COLLECTION id='c' count='2' max_count='2'><PARAM id='$item_id$.m0'/>
  <PARAM_TEXT param_id='$item_id$.m0' width='10' height='10'/></COLLECTION>
  <FOREACH id='f' collection_id='c'><COLUMN><FORMULA_PARAM id='$item_id$.m0' formula='window.loaded * 0.5 + 0.25'/>
    <PARAM_LINK from='$item_id$.m0' to='c.count'/></COLUMN></FOREACH></ROW>
<MODEL><PARAM id='n' min='3' default='3' max='4'/>)" +
      std::string(kFollowers) + kBothWays + "</MODEL></SKIN>";
  const Scene scenes[] = {
      {"a reset and refill past 1,024",
       Settling(""),
       Writes({1500, 0, 1500}),
       1500,
       {{"n", 1500}, {"k", 1500}, {"w", 1500}},
       {}},
      {"0, the largest count, 0, the largest count",
       Settling(""),
       Writes({0, 2000, 0, 2000}),
       2000,
       {{"n", 2000}, {"k", 2000}, {"w", 2000}},
       {}},
      {"500 writes four apart in one dispatch", Settling(""), Writes(fourApart), 2000, {{"n", 2000}, {"k", 2000}}, {}},
      {"a chain of 30 formulas stepping 40 apart",
       Settling(chain),
       Writes({1}),
       1161,
       {{"n", 1}, {"f29", 1161}, {"k", 1161}, {"w", 1161}},
       {}},
      {"a count written at every tick of a wait's own level for 200 ticks",
       Settling(even),
       atTheWaitsLevel,
       402,
       {{"n", 401}, {"e", 402}, {"k", 402}, {"w", 402}},
       {}},
      // Items writing their count as they are built and when the window
      // says it is loaded, but nothing writing it back.
      {"a FOREACH's items writing what it follows", forEach, nullptr, 2, {{"k", 2}, {"w", 2}, {"n", 3}}, {}},
      {"a link in the items, one connection",
       Looping(kLink, "", "window.loaded * 0.5 + 0.25", "<PARAM_CONNECTION id1='n' id2='c.count'/>"),
       nullptr,
       0,
       {{"k", 0}, {"w", 0}, {"n", 3}},
       {}},
      {"a link in the items alone",
       Looping(kLink, "", "window.loaded * 0.5 + 0.25", ""),
       nullptr,
       0,
       {{"k", 0}, {"w", 0}, {"c.count", 0}},
       {}},
  };
  for (const Scene& scene : scenes) Check(scene);
  EXPECT_EQ(ticks, 200);
  s_tick = nullptr;
}

// A count whose own change writes it again, however the loop comes round,
// ends once: one line, the count at the value its items have, its
// followers with it.
TEST_F(CountsWrittenBackTest, LoopsEndOnceWithTheCountAndItsFollowersAtTheItemsValue) {
  // Two collections, each of whose items write the other's count; each
  // count is connected both ways with a parameter it cannot reach. c has no
  // items at first: its items bind d's count, which comes after it.
  const std::string twoCollections =
      R"(<SKIN><ROW><COLLECTION id='c' count='0' max_count='2'><COLUMN>
  <FORMULA_PARAM id='$item_id$.m0' formula='window.loaded * 0.5 + 0.25'/><PARAM_LINK from='$item_id$.m0' to='d.count'/>
</COLUMN></COLLECTION><COLLECTION id='d' count='2' max_count='2'><COLUMN>
  <FORMULA_PARAM id='$item_id$.m0' formula='window.loaded * 0.5 + 0.25'/><PARAM_LINK from='$item_id$.m0' to='c.count'/>
</COLUMN></COLLECTION></ROW><MODEL><PARAM id='n' min='3' default='3' max='4'/><PARAM id='n2' min='3' default='3' max='4'/>)" +
      std::string(kFollowers) + kBothWays +
      "<PARAM_CONNECTION id1='n2' id2='d.count'/><PARAM_CONNECTION id1='d.count' id2='n2'/></MODEL></SKIN>";
  // The items read a value that glides back and forth on the clock (g, after
  // a, which g's crossing of 0.5 flips) and write it into the count.
  const std::string glide =
      "<PARAM id='a' max='4' default='1'/><PARAM id='g' max='4'/><PARAM_ANIMATED_LINK from='a' to='g' "
      "duration_ms='100'/><FORMULA_PARAM id='flip' formula='g &lt; 0.5' max='4'/><PARAM_LINK from='flip' to='a'/>";
  // The changes of the count the ticks of one second make.
  int changes = 0;
  struct CCounted : Pollux::Core::ICommand {
    void Execute() override { ++*changes; }
    int* changes;
  } counted;
  counted.changes = &changes;
  const std::function<void()> ticks = [this, &counted] {
    Param("c.count")->GetValueChangedEvent().AddListener(counted);
    for (int t = 0; t < 1000; t += 10) {
      Win32TestDriver::AdvanceVirtualClock(10);
      Tests::Pump();
    }
    Param("c.count")->GetValueChangedEvent().RemoveListener(counted);
  };
  const Scene scenes[] = {
      // The window saying it is loaded reaches the items from outside: their
      // write is taken, and the loop its change sets off (the connection,
      // the items it builds, which that walk reaches too) ends.
      {"a link in the items",
       Looping(kLink),
       nullptr,
       0,
       {{"k", 0}, {"w", 0}, {"n", 3}},
       {Unsettled("c", 2, kWriteBacks, 0)}},
      {"a link in the items to a parameter connected with the count",
       Looping("<PARAM_LINK from='$item_id$.m0' to='v'/>",
               "<PARAM id='v' max='2'/><PARAM_CONNECTION id1='v' id2='c.count'/>"),
       nullptr,
       2,
       {{"k", 2}, {"w", 2}, {"v", 2}, {"n", 3}},
       {Unsettled("c", 0, kWriteBacks, 2)}},
      {"a multi-link in the items",
       Looping("<PARAM_MULTI_LINK from='$item_id$.m0;$item_id$.p' to='c.count'/>"),
       nullptr,
       0,
       {{"k", 0}, {"w", 0}, {"n", 3}},
       {Unsettled("c", 2, kWriteBacks, 0)}},
      {"a connection in the items",
       Looping("<PARAM id='$item_id$.z' max='0.4'/><PARAM_CONNECTION id1='$item_id$.z' id2='c.count'/>"
               "<PARAM_LINK from='$item_id$.m0' to='$item_id$.p'/>"),
       nullptr,
       2,
       {{"k", 2}, {"w", 2}, {"n", 3}},
       {Unsettled("c", 0, kWriteBacks, 2)}},
      {"a formula chain through root parameters",
       Looping("<PARAM_LINK from='$item_id$.m0' to='r'/>",
               "<PARAM id='r' max='2'/><PARAM_LINK from='c.count' to='r'/>"
               "<FORMULA_PARAM id='r2' formula='r * 0.1' max='2'/><PARAM_LINK from='r2' to='c.count'/>"),
       nullptr,
       0,
       {{"k", 0}, {"w", 0}, {"n", 3}, {"r", 0}},
       {Unsettled("c", 2, kWriteBacks, 0)}},
      {"two collections writing each other's counts",
       twoCollections,
       nullptr,
       0,
       {{"d.count", 2}, {"k", 0}, {"w", 0}, {"n", 3}, {"n2", 3}},
       {Unsettled("c", 2, kWriteBacks, 0)}},
      // The glide is the root's: each tick's write is taken, and what its
      // change sets off is refused, at once once the count is known to loop.
      {"a loop at every tick of a glide",
       Looping(kLink, glide, "g * 0.001"),
       ticks,
       0,
       {{"k", 0}, {"w", 0}, {"n", 3}},
       {Unsettled("c", 2, kWriteBacks, 0)}},
  };
  for (const Scene& scene : scenes) Check(scene);
  // The glide ticks every 50 ms, 20 times in the second; once the loop is
  // known, a tick costs no round of the count's items: what the glide
  // writes is taken (and changes nothing while it asks for what the count
  // holds), what the loop writes back is refused at once.
  EXPECT_LE(changes, (8 + 2) + 20) << "the bound and the refusal at the first tick, then a change a tick at the most";
}

// Items that write 0 into their count as they are built, and a connection
// both ways that puts 2 back before the build ends (as the skin loads and
// when a write from outside removes an item): the count settles at 2,
// and every holder shows 2, those that heard 0 while it was written back
// included (a text, a FOREACH, a link's mirror, a connection's other end):
// the skin draws what it draws without the items' writes.
TEST_F(CountsWrittenBackTest, EveryHolderShowsWhatTheCountHolds) {
  const auto skin = [](bool itemsWrite) {
    return std::string(
               "<SKIN width='300' height='200'><COLUMN><ROW><COLLECTION id='c' count='2' max_count='2'><COLUMN>"
               "<PARAM id='$item_id$.m0' default='0'/>") +
           (itemsWrite ? "<PARAM_LINK from='$item_id$.m0' to='c.count'/>" : "<PARAM_LINK from='$item_id$.m0' to='y'/>") +
           "<IMAGE image='k.bmp' width='10' height='10'/></COLUMN></COLLECTION></ROW>"
           "<ROW><PARAM_TEXT param_id='c.count' width='40' height='14'/></ROW>"
           "<ROW><FOREACH id='f' collection_id='c'><IMAGE image='k.bmp' width='6' height='6'/></FOREACH></ROW>"
           "<ROW><COLLECTION id='m' count='0' max_count='4'><IMAGE image='k.bmp' width='8' height='8'/></COLLECTION>"
           "</ROW></COLUMN><MODEL><PARAM id='y'/><PARAM id='n' min='3' default='3' max='4'/>" +
           kBothWays + std::string(kFollowers) + "<PARAM_LINK from='c.count' to='m.count'/></MODEL></SKIN>";
  };
  Win32TestDriver::BitmapPixels pictures[2];
  for (const bool itemsWrite : {false, true}) {
    SCOPED_TRACE(itemsWrite ? "the items write their count" : "they do not");
    ASSERT_TRUE(Load(skin(itemsWrite)));
    // Once the skin shows, a write of 1 from outside: the connection puts 2
    // back, and the item built then writes 0 as it is built.
    {
      const Pollux::Core::CDispatchScope input;
      Param("c.count")->SetValue(1);
    }
    Tests::Pump();
    EXPECT_EQ(Param("c.count")->GetValue(), 2);
    EXPECT_EQ(Items("c"), 2);
    const auto* forEach = Pollux::AppEngine::GetObjectAs<Pollux::DataModel::IConstCollection>(
        window->GetSkinUI().GetSkinModel().GetObjects(), "f", false);
    ASSERT_NE(forEach, nullptr);
    EXPECT_EQ(forEach->GetCount(), 2);
    for (const char* id : {"k", "w", "m.count"}) {
      const auto* param = Pollux::AppEngine::GetObjectAs<Pollux::DataModel::IConstCaptureParam>(
          window->GetSkinUI().GetSkinModel().GetObjects(), id, false);
      ASSERT_NE(param, nullptr) << id;
      EXPECT_EQ(param->GetValue(), 2) << id;
    }
    InvalidateRect(host, nullptr, TRUE);
    UpdateWindow(host);
    Tests::Pump();
    ASSERT_TRUE(Win32TestDriver::ReadWindowPixels(host, pictures[itemsWrite]));
    window.reset();
    Tests::Pump();
  }
  EXPECT_EQ(pictures[true].pixels, pictures[false].pixels) << "the skin draws the same";
}

}  // namespace
