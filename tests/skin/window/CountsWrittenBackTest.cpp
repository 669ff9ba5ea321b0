// A collection whose items write its count back as they are built, and
// again when the window says it is loaded, against connections that take
// it both ways to a parameter whose range it cannot reach: each change of
// the count removes the items that wrote it and builds new ones, which
// write it again. The load ends all the same, in bounded time and memory,
// its report says once which count did not settle, and the count keeps
// the value its items have. A chain that settles loads as it always did.
#include "skin/window/GUISkinWindow.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/skin/support/SkinWindowFixture.h"

namespace {

// The count's writer in each item and the followers of the count; n holds
// nothing below 3, c nothing above 2.
std::string Skin(const std::string& writer, const std::string& followers) {
  return R"(<SKIN><ROW><COLLECTION id='c' count='2' max_count='2'><COLUMN><PARAM id='$item_id$.p' default='0.5'/>
  <FORMULA_PARAM id='$item_id$.m0' formula='window.loaded * 0.5 + 0.25'/>)" +
         writer + R"(</COLUMN></COLLECTION></ROW>
<MODEL><PARAM id='k' max='8'/><PARAM_LINK from='c.count' to='k'/><PARAM id='n' min='3' default='3' max='4'/>)" +
         followers + "</MODEL></SKIN>";
}

const char kLink[] = "<PARAM_LINK from='$item_id$.m0' to='c.count'/>";
const char kMultiLink[] = "<PARAM_MULTI_LINK from='$item_id$.m0;$item_id$.p' to='c.count'/>";
const char kBothWays[] =
    "<PARAM_CONNECTION id1='n' id2='c.count'/><PARAM_CONNECTION id1='c.count' id2='n'/>";

struct Scene {
  const char* name;
  std::string skin;
  // Whether the count settles; then its value.
  bool settles;
  int count;
  // The collection whose items write c's count.
  const char* writers;
};

class CountsWrittenBackTest : public Tests::CSkinWindowFixture {
 protected:
  // The lines of the load's report that name a count that did not settle.
  static std::vector<std::string> Unsettled() {
    std::vector<std::string> lines;
    for (const auto& call : Win32TestDriver::GetModalCalls()) {
      std::istringstream text(call.text);
      for (std::string line; std::getline(text, line);)
        if (line.find("did not settle") != std::string::npos) lines.push_back(line);
    }
    return lines;
  }
  // The items of a collection there are, by the formula each holds.
  int Items(const char* collection) {
    int items = 0;
    const auto& objects = window->GetSkinUI().GetSkinModel().GetObjects();
    while (objects.GetObject((std::string(collection) + "[" + std::to_string(items) + "].m0").c_str()) != nullptr)
      ++items;
    return items;
  }
};

TEST_F(CountsWrittenBackTest, ACountItsItemsWriteBackEndsOnceAndAChainThatSettlesLoadsAsBefore) {
  const Scene scenes[] = {
      {"a link, connections both ways", Skin(kLink, kBothWays), false, 0, "c"},
      {"a multi-link, connections both ways", Skin(kMultiLink, kBothWays), false, 0, "c"},
      // The FOREACH's items go before the connections answer, and those
      // made then write while c's update runs: it settles.
      {"a FOREACH's items writing what it follows",
       R"(<SKIN><ROW><COLLECTION id='c' count='2' max_count='2'><PARAM id='$item_id$.p'/></COLLECTION>
  <FOREACH id='f' collection_id='c'><COLUMN><PARAM id='$item_id$.p'/>
    <FORMULA_PARAM id='$item_id$.m0' formula='window.loaded * 0.5 + 0.25'/>
    <PARAM_LINK from='$item_id$.m0' to='c.count'/></COLUMN></FOREACH></ROW>
<MODEL><PARAM id='n' min='3' default='3' max='4'/>)" +
           std::string(kBothWays) + "</MODEL></SKIN>",
       true, 2, "f"},
      // One connection does not send back what it wrote: the items go, and
      // nothing is left to write the count again.
      {"a link, one connection", Skin(kLink, "<PARAM_CONNECTION id1='n' id2='c.count'/>"), true, 0, "c"},
      {"a link alone", Skin(kLink, ""), true, 0, "c"},
  };
  for (const Scene& scene : scenes) {
    SCOPED_TRACE(scene.name);
    Win32TestDriver::ResetModalScript();
    Pollux::AppEngine::SSkinLimits limits;
    limits.rebuiltItems = 100;
    ASSERT_TRUE(Load(scene.skin, limits));
    ASSERT_TRUE(window->IsSkinLoaded());
    const int count = static_cast<int>(Param("c.count")->GetValue());
    if (scene.settles) {
      EXPECT_EQ(count, scene.count);
      EXPECT_TRUE(Unsettled().empty());
    } else {
      const std::vector<std::string> lines = Unsettled();
      ASSERT_EQ(lines.size(), 1u);
      const std::string bound = " is refused, past the skin's bound of 100 collection items rebuilt in one dispatch; "
                                "the count did not settle and keeps ";
      EXPECT_TRUE(lines[0].find(bound) != std::string::npos) << lines[0];
    }
    if (std::string(scene.writers) == "c") {
      EXPECT_EQ(Items("c"), count) << "the count keeps the value its items have";
    }
    // It shows and takes input as any skin.
    window->Destroy();
    Tests::Pump();
  }
}

}  // namespace
