#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/threads/DispatchScope.h"
#include "datamodel/capture/CaptureParam.h"
#include "datamodel/capture/CaptureString.h"
#include "datamodel/links/LinkInterfaces.h"
#include "skin/bounds/SkinBounds.h"
#include "skin/collections/SkinModelCollectionItemFactory.h"
#include "testdriver/Paths.h"
#include "tests/skin/support/ModelFactoryHarness.h"

using namespace Pollux;
using namespace Pollux::AppEngine;
using Tests::CModelFactoryHarness;

namespace {

class CollectionElementsTest : public ::testing::Test {
 protected:
  bool Parse(const std::string& body, bool preParseFirst = false) {
    return h.factory.ParseText(("<MODEL>" + body + "</MODEL>").c_str(), preParseFirst);
  }
  DataModel::ICaptureParam* Param(const char* id) { return h.Find<DataModel::ICaptureParam>(id); }

  CModelFactoryHarness h;
};

TEST_F(CollectionElementsTest, CollectionBuildsOneSubModelPerItemAndFollowsItsCountParameter) {
  ASSERT_TRUE(Parse(
      "<COLLECTION id='bands' count='3' max_count='8'><PARAM id='$item_id$.gain' max='10' default='2'/></COLLECTION>"));
  for (const char* id : {"bands[0].gain", "bands[1].gain", "bands[2].gain"}) EXPECT_TRUE(h.Has(id)) << id;
  EXPECT_FALSE(h.Has("bands[3].gain"));
  DataModel::ICaptureParam* count = Param("bands.count");
  ASSERT_NE(nullptr, count);
  EXPECT_DOUBLE_EQ(3.0, count->GetValue());
  EXPECT_DOUBLE_EQ(8.0, count->GetInfo().GetMax());

  count->SetValue(1);
  EXPECT_TRUE(h.Has("bands[0].gain"));
  EXPECT_FALSE(h.Has("bands[1].gain"));
  EXPECT_FALSE(h.Has("bands[2].gain"));
  count->SetValue(50);  // clamped to max_count
  EXPECT_DOUBLE_EQ(8.0, count->GetValue());
  EXPECT_TRUE(h.Has("bands[7].gain"));
  EXPECT_DOUBLE_EQ(2.0, Param("bands[7].gain")->GetValue());
}

// Each item's link carries r to the count; r at 0 makes the first item's
// link remove every item, itself among them, while it runs. Inside a
// dispatch the items leave the model at once and go when it ends; their
// links run no more (the sanitizers tell that nothing freed is read).
TEST_F(CollectionElementsTest, ItemsRemovedByTheirOwnLinksGoWhenTheDispatchEnds) {
  ASSERT_TRUE(Parse("<PARAM id='r' min='0' max='2' default='2'/><COLLECTION id='m' count='2' max_count='2'>"
                    "<PARAM id='$item_id$.v' default='1'/><PARAM_LINK from='r' to='m.count'/></COLLECTION>"));
  ASSERT_TRUE(h.Has("m[1].v"));
  {
    const Pollux::Core::CDispatchScope dispatch;
    Param("r")->SetValue(0);
    EXPECT_DOUBLE_EQ(0.0, Param("m.count")->GetValue());
    EXPECT_FALSE(h.Has("m[0].v"));
    EXPECT_FALSE(h.Has("m[1].v"));
  }
  EXPECT_DOUBLE_EQ(0.0, Param("r")->GetValue());
  EXPECT_DOUBLE_EQ(0.0, Param("m.count")->GetValue());
}

// Under a long dispatch whose nested loop serves the changes (a message box
// that a timer's ticks glide the count under), each item a change removes
// goes when that change's dispatch ends, unless it was made before the loop:
// the items the collections hold, the removed ones' nested items among
// them, stay those of the items shown and the one waiting.
TEST_F(CollectionElementsTest, ItemsRemovedUnderANestedLoopGoWhenItsDispatchEnds) {
  auto bounds = std::make_shared<CSkinBounds>();
  h.parser.SetBounds(bounds);
  ASSERT_TRUE(
      Parse("<COLLECTION id='m' count='2' max_count='2'><COLLECTION id='$item_id$.n' count='3'/></COLLECTION>"));
  ASSERT_EQ(bounds->GetCollectionItems(), 2 + 2 * 3);
  {
    const Pollux::Core::CDispatchScope opener;
    const Pollux::Core::CNestedLoopScope loop;
    for (int i = 0; i < 200; ++i) {
      for (const double count : {1.0, 2.0}) {
        const Pollux::Core::CDispatchScope tick;
        Param("m.count")->SetValue(count);
      }
      ASSERT_LE(bounds->GetCollectionItems(), 2 + 2 * 3 + 3) << "after " << i + 1 << " removals";
    }
  }
  EXPECT_EQ(bounds->GetCollectionItems(), 2 + 2 * 3);
  EXPECT_TRUE(h.Has("m[1].n"));
}

TEST_F(CollectionElementsTest, ItemsBuildOnlyWhatTheDocumentRefersToThroughTheItemVariable) {
  ASSERT_TRUE(
      Parse("<COLLECTION id='bands' count='2'><PARAM id='$item_id$.gain' max='10'/>"
            "<PARAM id='$item_id$.unused'/><PARAM_LINK from='$item_id$.gain' to='master'/></COLLECTION>"
            "<PARAM id='master' max='10'/>",
            true));
  EXPECT_TRUE(h.Has("bands[1].gain"));
  EXPECT_FALSE(h.Has("bands[1].unused"));
  Param("bands[1].gain")->SetValue(4.0);  // the item's link reaches the outer parameter
  EXPECT_DOUBLE_EQ(4.0, Param("master")->GetValue());
}

TEST_F(CollectionElementsTest, InitialCountIsClampedIntoItsBounds) {
  ASSERT_TRUE(
      Parse("<COLLECTION id='a' count='5' max_count='3'><PARAM id='$item_id$'/></COLLECTION>"
            "<COLLECTION id='b' count='-2'><PARAM id='$item_id$'/></COLLECTION>"));
  EXPECT_TRUE(h.Has("a[2]"));
  EXPECT_FALSE(h.Has("a[3]"));
  EXPECT_FALSE(h.Has("b[0]"));
  EXPECT_EQ(0, h.Find<DataModel::IConstCollection>("b")->GetCount());
}

TEST_F(CollectionElementsTest, CollectionWithEmptyIdBuildsItemsButCannotBeFound) {
  ASSERT_TRUE(Parse("<COLLECTION id='' count='2'><PARAM id='x$item_id$'/></COLLECTION>"));
  EXPECT_TRUE(h.Has("x[0]"));
  EXPECT_TRUE(h.Has("x[1]"));
  EXPECT_FALSE(h.Has(""));
}

TEST_F(CollectionElementsTest, ForEachItemsSeeEverySourceInOrder) {
  ASSERT_TRUE(
      Parse("<COLLECTION id='bands' count='4'/>"
            "<COLLECTION id='gains' count='2'/>"
            "<FOREACH id='each' collection_id='gains;bands'>"
            "<STRING id='$item_id$.src' default='$bands_item_id$/$gains_item_id$'/></FOREACH>"));
  auto* each = h.Find<DataModel::IConstCollection>("each");
  ASSERT_NE(nullptr, each);
  EXPECT_EQ(2, each->GetCount());
  auto* text = h.Find<DataModel::IConstCaptureString>("each[1].src");
  ASSERT_NE(nullptr, text);
  EXPECT_STREQ("bands[1]/gains[1]", text->GetValue());

  h.Find<DataModel::ICollection>("gains")->SetCount(5);
  EXPECT_EQ(4, each->GetCount());
  EXPECT_TRUE(h.Has("each[3].src"));
  h.Find<DataModel::ICollection>("bands")->SetCount(1);
  EXPECT_FALSE(h.Has("each[1].src"));
}

TEST_F(CollectionElementsTest, ItemObjectWhoseIdIsTakenNeverRemovesTheOuterObject) {
  // The item's own c[0] is refused by the outer model, which reports it.
  Parse(
      "<PARAM id='c[0]' max='10' default='7'/>"
      "<COLLECTION id='c' count='1'><PARAM id='$item_id$' default='1'/></COLLECTION>");
  DataModel::ICaptureParam* outer = Param("c[0]");
  ASSERT_NE(nullptr, outer);
  EXPECT_DOUBLE_EQ(7.0, outer->GetValue());
  h.Find<DataModel::ICollection>("c")->SetCount(0);
  EXPECT_EQ(outer, Param("c[0]"));
}

// A collection or FOREACH under an id already taken (a REPEAT of one, say)
// is reported and makes no items: they would carry the first one's item ids
// and their links would bind to its items' objects, which go when it
// shrinks (the sanitizers tell that nothing freed is read as the model goes).
TEST_F(CollectionElementsTest, ACollectionUnderATakenIdMakesNoItems) {
  const std::string items = "<PARAM id='$item_id$.v' default='1'/><PARAM_LINK from='$item_id$.v' to='o'/>";
  ASSERT_FALSE(Parse("<PARAM id='r' min='0' max='2' default='2'/><PARAM id='o'/>"
                     "<COLLECTION id='c' count='2' max_count='2'>" + items + "<PARAM_LINK from='r' to='c.count'/>"
                     "</COLLECTION><COLLECTION id='c' count='2' max_count='2'>" + items + "</COLLECTION>"
                     "<FOREACH id='e' collection_id='c'><PARAM id='$item_id$.w'/></FOREACH>"
                     "<FOREACH id='e' collection_id='c'><PARAM id='$item_id$.x'/></FOREACH>"));
  EXPECT_TRUE(h.Logged("'c' : this object identifier already exists, use another identifier."));
  EXPECT_TRUE(h.Logged("'e' : this object identifier already exists, use another identifier."));
  EXPECT_TRUE(h.Has("c[1].v"));
  EXPECT_TRUE(h.Has("e[1].w"));
  EXPECT_FALSE(h.Has("e[0].x"));
  {
    const Pollux::Core::CDispatchScope dispatch;
    Param("r")->SetValue(0);
  }
  EXPECT_FALSE(h.Has("c[0].v"));
  EXPECT_EQ(0, h.Find<DataModel::IConstCollection>("e")->GetCount());
}

TEST_F(CollectionElementsTest, MissingIdsAreReported) {
  EXPECT_FALSE(Parse("<COLLECTION count='2'><PARAM id='p$item_id$'/></COLLECTION>"));
  EXPECT_TRUE(h.Logged("Cannot create collection, id field is empty."));
  EXPECT_FALSE(h.Has("p[0]"));
  EXPECT_FALSE(Parse("<FOREACH id='f'><PARAM id='q$item_id$'/></FOREACH>"));
  EXPECT_TRUE(h.Logged("Cannot create \"foreach\" collection, collection_id field is empty."));
  EXPECT_FALSE(Parse("<FOREACH id='g' collection_id='nowhere'/>"));
  EXPECT_TRUE(h.Logged("nowhere: Unknown identifier (object does not exist)."));
}

TEST_F(CollectionElementsTest, PersistenceListsTakeParamIdsFirst) {
  ASSERT_TRUE(
      Parse("<PARAM id='a'/><PARAM id='b'/><PARAM id='c'/>"
            "<PERSISTENT_PARAMS param_ids='a' object_ids='b'/>"
            "<PERSISTENT_OBJECTS object_ids='c;'/>"
            "<EXPOSED_OBJECTS object_ids='b'/>"));
  EXPECT_NE(nullptr, h.model.GetPersistentObjects().GetObject("a"));
  EXPECT_EQ(nullptr, h.model.GetPersistentObjects().GetObject("b"));
  EXPECT_NE(nullptr, h.model.GetPersistentObjects().GetObject("c"));
  EXPECT_NE(nullptr, h.model.GetExposedObjects().GetObject("b"));
  EXPECT_TRUE(h.Logged(": cannot make object persistent (already persistent or unknown object)."));
}

TEST_F(CollectionElementsTest, ContentIncludingItselfStopsAtTheNestingBound) {
  Win32TestDriver::ScratchFolder scratch;
  const std::string path = scratch.LinuxPath() + "/collection_loop.xml";
  {
    std::ofstream file(path);
    file << "<MODEL><COLLECTION id='$item_id$.n' count='1'><INCLUDE file='" << path
         << "'/><PARAM id='$item_id$.p'/></COLLECTION></MODEL>";
  }
  // The included document's MODEL root lands inside an item, where it is an
  // ordinary element; the nesting bound ends the recursion.
  Parse("<COLLECTION id='top' count='1'><INCLUDE file='" + path + "'/></COLLECTION>");
  bool reported = false;
  for (const std::string& message : h.Messages(0))
    reported = reported || message.find("collection items are nested too deeply") != std::string::npos;
  EXPECT_TRUE(reported);
}

TEST_F(CollectionElementsTest, NestedCountsShareOneItemBudgetAndARefusedCountIsKept) {
  SSkinLimits limits;
  limits.collectionItems = 10;
  h.parser.SetBounds(std::make_shared<CSkinBounds>(limits, &h.log));
  Parse(
      "<COLLECTION id='outer' count='3'><COLLECTION id='$item_id$.inner' item_name='band' count='4'>"
      "<PARAM id='$band$.p'/></COLLECTION></COLLECTION>");
  const auto count = [this](const char* id) { return h.Find<DataModel::ICollection>(id)->GetCount(); };
  // 3 outer items and 4 in the first one's collection; the next two would pass 10.
  EXPECT_EQ(count("outer"), 3);
  EXPECT_EQ(count("outer[0].inner"), 4);
  EXPECT_TRUE(h.Has("outer[0].inner[3].p"));
  for (const char* id : {"outer[1].inner", "outer[2].inner"}) EXPECT_EQ(count(id), 0) << id;
  EXPECT_FALSE(h.Has("outer[1].inner[0].p"));
  // The skin goes on without them: one warning, for the first refusal.
  const std::vector<std::string> said{
      "outer[1].inner: a count of 4 is refused, past the skin's bound of 10 collection items; the collection keeps 0 "
      "items."};
  EXPECT_EQ(h.Messages(1), said);
  EXPECT_TRUE(h.Messages(0).empty());

  // Items that go give their share back.
  auto* outer = h.Find<DataModel::ICollection>("outer");
  outer->SetCount(0);
  outer->SetCount(2);
  EXPECT_EQ(count("outer[1].inner"), 4);
  outer->SetCount(3);
  EXPECT_EQ(count("outer"), 2);
  EXPECT_EQ(h.Messages(1), said);
}

}  // namespace
