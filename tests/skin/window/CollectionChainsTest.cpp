// Collections nest as deep as the skin nests them, not as deep as their
// builds run inside each other: a chain of sibling collections, each item of
// one writing the next one's count, builds whole, as the skin loads and when
// its first count is written later, however long the chain, while
// collections nested in the skin deeper than the bound are still refused.
#include "skin/window/GUISkinWindow.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "core/threads/DispatchScope.h"
#include "skin/parser/XercesSupport.h"
#include "tests/skin/support/SkinWindowFixture.h"

namespace {

// Collections c0 to c(n - 1), each in a row of its own; each item holds a
// parameter that a link carries into the next collection's count (the
// last one's into a parameter of the root). c0 starts
// with one item, or with none and then n drives it.
std::string Chain(int collections, bool driven) {
  std::string rows;
  for (int i = 0; i < collections; ++i) {
    const std::string id = "c" + std::to_string(i);
    const std::string next = "c" + std::to_string(i + 1);
    rows += "<ROW><COLLECTION id='" + id + "' count='" + (i == 0 && !driven ? "1" : "0") +
            "' max_count='4'><COLUMN><PARAM id='$item_id$.v' default='1' max='4'/>";
    rows += "<PARAM_LINK from='$item_id$.v' to='" + (i + 1 < collections ? next + ".count" : std::string("end")) + "'/>";
    rows += "<IMAGE image='k.bmp' width='4' height='4'/></COLUMN></COLLECTION></ROW>";
  }
  return "<SKIN width='300' height='200'><COLUMN>" + rows + "</COLUMN><MODEL><PARAM id='end' max='4'/>" +
         (driven ? "<PARAM id='n' max='4'/><PARAM_LINK from='n' to='c0.count'/>" : "") + "</MODEL></SKIN>";
}

class CollectionChainsTest : public Tests::CSkinWindowFixture {
 protected:
  const Pollux::AppEngine::CXercesPlatformHold xml;

  // The lines the skin window reported (each begins with "- ").
  static std::vector<std::string> Reported() { return ReportedLines("- ", true); }
  // The items of collection i there are, by the parameter each holds.
  int Items(int i) {
    int items = 0;
    while (Param(("c" + std::to_string(i) + "[" + std::to_string(items) + "].v").c_str()) != nullptr) ++items;
    return items;
  }
  const Pollux::DataModel::IConstCollection* Collection(const std::string& id) {
    return Pollux::AppEngine::GetObjectAs<Pollux::DataModel::IConstCollection>(
        window->GetSkinUI().GetSkinModel().GetObjects(), id.c_str(), false);
  }
  void ExpectOneItemEach(int collections) {
    for (int i = 0; i < collections; ++i) {
      EXPECT_EQ(Items(i), 1) << "c" << i;
      ASSERT_NE(Collection("c" + std::to_string(i)), nullptr);
      EXPECT_EQ(Collection("c" + std::to_string(i))->GetCount(), 1) << "c" << i;
    }
  }
};

TEST_F(CollectionChainsTest, AChainOfSiblingCollectionsBuildsWholeAtLoadAndLater) {
  for (const int collections : {2, 10, 40}) {
    SCOPED_TRACE(collections);
    Win32TestDriver::ResetModalScript();
    ASSERT_TRUE(Load(Chain(collections, false)));
    ASSERT_TRUE(window->IsSkinLoaded());
    ExpectOneItemEach(collections);
    EXPECT_TRUE(Reported().empty());
    window.reset();
    Tests::Pump();

    // Driven later: n writes the first count in a dispatch of its own, as a
    // control, a timer or the host does, and the chain follows.
    ASSERT_TRUE(Load(Chain(collections, true)));
    EXPECT_EQ(Items(0), 0);
    EXPECT_EQ(Items(collections - 1), 0);
    {
      const Pollux::Core::CDispatchScope input;
      Param("n")->SetValue(1);
    }
    Tests::Pump();
    ExpectOneItemEach(collections);
    EXPECT_TRUE(Reported().empty());
    window.reset();
    Tests::Pump();
  }
}

// Nine collections, each inside the items of the one before: the ninth's
// items are left empty, which refuses the skin, as nesting that deep always
// did; eight load.
TEST_F(CollectionChainsTest, CollectionsNestedInTheSkinPastTheBoundAreStillRefused) {
  for (const int collections : {8, 9}) {
    SCOPED_TRACE(collections);
    std::string nested = "<PARAM id='$l" + std::to_string(collections - 1) + "$.v'/>";
    for (int level = collections - 1; level >= 0; --level) {
      const std::string outerId = level == 0 ? "" : "$l" + std::to_string(level - 1) + "$.";
      nested = "<COLLECTION id='" + outerId + "n" + std::to_string(level) + "' item_name='l" +
               std::to_string(level) + "' count='1' max_count='1'>" + nested + "</COLLECTION>";
    }
    Win32TestDriver::ResetModalScript();
    const bool loaded = Load("<SKIN><MODEL>" + nested + "</MODEL></SKIN>");
    bool said = false;
    for (const std::string& line : Reported()) said = said || line.find("nested too deeply") != std::string::npos;
    EXPECT_EQ(loaded, collections == 8);
    EXPECT_EQ(said, collections == 9);
    window.reset();
    Tests::Pump();
  }
}

}  // namespace
