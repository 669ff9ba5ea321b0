// COLLECTION and FOREACH in the widget section: each item builds the
// recorded content with its own skin data, continuing the layout where the
// previous item ended, and again when the count changes; items that go take
// their objects out of the skin's model.
#include <map>
#include <string>
#include <vector>

#include "gui/layout/GroupLayoutCell.h"
#include "skin/builder/SkinUICollectionItemFactory.h"
#include "skin/builder/UIElementRegistry.h"
#include "skin/collections/SkinCollection.h"
#include "testdriver/ModalScript.h"
#include "tests/skin/builder/support/ElementsHandlerHarness.h"

namespace {

using namespace BuilderTest;
using Pollux::AppEngine::CSkinUICollectionItemFactory;
using Pollux::AppEngine::CUIElementRegistration;
using Pollux::AppEngine::EUIPass;
using Pollux::AppEngine::GetObjectAs;
using Pollux::DataModel::ICollection;
using Pollux::Layout::ILayoutCell;

// TEST_CELL records the current group under its name (the innermost open
// ROW or COLUMN) and counts its runs.
std::map<std::string, ILayoutCell*> g_cells;
int g_builds = 0;
bool StartCellProbe(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  const char* name = attributes.GetAttribute("name");
  g_cells[name != nullptr ? name : ""] = handler.GetCurrentGroupCell();
  ++g_builds;
  return true;
}
const CUIElementRegistration s_cellProbe(EUIPass::kParse, "TEST_CELL", &StartCellProbe);

// A group that counts the layouts it computes for itself, and how often its
// automatic layout is switched (each switch walks its whole tree).
class CCountingGroup : public Pollux::Layout::CGroupLayoutCell {
 public:
  CCountingGroup() : CGroupLayoutCell(0, 0, 0, 0, 0, Pollux::Layout::kVertical) {}
  void ComputeSize() override {
    ++layouts;
    CGroupLayoutCell::ComputeSize();
  }
  void EnableAutoLayout(bool enable) override {
    ++switches;
    CGroupLayoutCell::EnableAutoLayout(enable);
  }
  int layouts = 0;
  int switches = 0;
};

// A handler whose base state is a counting group (which outlives it).
struct CCountingGroupHarness {
  CCountingGroupHarness() {
    CSkinUIElementsHandler::CHandlerState state;
    state.groupCell = &group;
    harness.handler.SetBaseState(state);
  }
  CCountingGroup group;
  CHandlerHarness harness;
};

class UICollections : public ::testing::Test {
 protected:
  void SetUp() override {
    g_cells.clear();
    g_builds = 0;
    Win32TestDriver::ResetModalScript();
  }
  void TearDown() override {
    h.reset();
    g_cells.clear();
    Win32TestDriver::ResetModalScript();
  }
  ICollection* Collection(const char* id) { return GetObjectAs<ICollection>(h->Model().GetObjects(), id, false); }
  int Y(const std::string& name) { return g_cells.at(name)->GetPosition().GetY(); }

  std::unique_ptr<CFactoryHarness> h{new CFactoryHarness};
};

// Rows of 10 pixels in a column, the collection between two of them.
const char* const kBands =
    "<SKIN><COLUMN><TEST_CELL name='column'/><ROW height='10' width='10'><TEST_CELL name='before'/></ROW>"
    "<COLLECTION id='bands' count='3'><ROW height='10' width='10'><TEST_CELL name='$item_id$'/></ROW>"
    "<PARAM id='$item_id$.gain'/></COLLECTION>"
    "<ROW height='10' width='10'><TEST_CELL name='after'/></ROW></COLUMN></SKIN>";

TEST_F(UICollections, ItemsFollowOneAnotherInTheGroupOfTheElementAndAGrowthAppends) {
  for (const char* id : {"bands[0].gain", "bands[1].gain", "bands[2].gain"}) h->Refer(id);
  ASSERT_TRUE(h->Load(kBands));
  ILayoutCell* column = g_cells.at("column");
  for (const char* name : {"bands[0]", "bands[1]", "bands[2]"}) {
    ASSERT_EQ(g_cells.count(name), 1u) << name;
    EXPECT_EQ(g_cells[name]->GetParent(), column) << name;
  }
  EXPECT_EQ(Y("bands[0]"), Y("before") + 10);
  EXPECT_EQ(Y("bands[1]"), Y("bands[0]") + 10);
  EXPECT_EQ(Y("bands[2]"), Y("bands[1]") + 10);
  EXPECT_EQ(Y("after"), Y("bands[2]") + 10);
  EXPECT_TRUE(h->Model().GetObjects().GetObject("bands[2].gain") != nullptr);

  // A grab inside an item is a grab of the whole skin.
  auto* items = dynamic_cast<CSkinUICollectionItemFactory*>(
      dynamic_cast<Pollux::AppEngine::CSkinCollectionBase*>(Collection("bands"))->GetItemFactory());
  ASSERT_NE(items, nullptr);
  items->GetItemSkinData(1)->Capture();
  EXPECT_TRUE(h->window.skinUI.IsCaptured());
  items->GetItemSkinData(1)->Release();
  EXPECT_FALSE(h->window.skinUI.IsCaptured());

  Collection("bands")->SetCount(4);
  ASSERT_EQ(g_cells.count("bands[3]"), 1u);
  EXPECT_EQ(g_cells["bands[3]"]->GetParent(), column);
  EXPECT_EQ(Y("bands[3]"), Y("bands[2]") + 10);
  EXPECT_EQ(Y("after"), Y("bands[3]") + 10);
}

TEST_F(UICollections, AShrinkRemovesTheLastItemsAndTheirIds) {
  for (const char* id : {"bands[0].gain", "bands[1].gain", "bands[2].gain"}) h->Refer(id);
  ASSERT_TRUE(h->Load(kBands));
  Collection("bands")->SetCount(1);
  for (const char* gone : {"bands[1].gain", "bands[2].gain"})
    EXPECT_EQ(h->Model().GetObjects().GetObject(gone), nullptr) << gone;
  EXPECT_NE(h->Model().GetObjects().GetObject("bands[0].gain"), nullptr);
  EXPECT_EQ(Y("after"), Y("bands[0]") + 10);
  // Growing again continues after the kept item.
  g_cells.erase("bands[1]");
  Collection("bands")->SetCount(2);
  EXPECT_EQ(Y("bands[1]"), Y("bands[0]") + 10);
  EXPECT_EQ(Y("after"), Y("bands[1]") + 10);
}

TEST_F(UICollections, AnItemWhoseContentLogsAnErrorIsKeptAndItsReportShownWithoutOwner) {
  Win32TestDriver::ScriptMessageBoxAnswer(IDOK);
  EXPECT_TRUE(h->Load(
      "<SKIN><COLUMN><COLLECTION id='c' count='1'><ROW height='5'><TEST_CELL name='$item_id$'/></ROW>"
      "<COLLECTION count='1'/></COLLECTION></COLUMN></SKIN>"));
  EXPECT_EQ(g_cells.count("c[0]"), 1u);
  const auto calls = Win32TestDriver::GetModalCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].owner, 0u);
  EXPECT_NE(calls[0].text.find("Cannot create collection, id field is empty."), std::string::npos) << calls[0].text;
}

TEST_F(UICollections, AForEachWithoutSourcesBuildsNothingAndKeepsNoFactory) {
  CHandlerHarness harness;
  EXPECT_FALSE(harness.Parse("<FOREACH id='f'><ROW><TEST_CELL name='x'/></ROW></FOREACH>"));
  EXPECT_TRUE(harness.Logged("Cannot create \"foreach\" collection, collection_id field is empty."));
  EXPECT_EQ(harness.handler.GetPendingItemFactoryCount(), 0u);
  EXPECT_EQ(g_builds, 0);
}

TEST_F(UICollections, AForEachFollowsItsSourceCollection) {
  ASSERT_TRUE(h->Load(
      "<SKIN><MODEL><COLLECTION id='src' count='2'/></MODEL><COLUMN><FOREACH id='f' collection_id='src'>"
      "<ROW height='4'><TEST_CELL name='$item_id$:$src_item_id$'/></ROW></FOREACH></COLUMN></SKIN>"));
  EXPECT_EQ(g_cells.count("f[0]:src[0]"), 1u);
  EXPECT_EQ(g_cells.count("f[1]:src[1]"), 1u);
  Collection("src")->SetCount(3);
  EXPECT_EQ(g_cells.count("f[2]:src[2]"), 1u);
}

TEST_F(UICollections, NestedCollectionsShareTheSkinsItemBudget) {
  Pollux::AppEngine::SSkinLimits limits;
  limits.collectionItems = 10;
  h->Bound(limits);
  // The skin goes on without the items past the bound.
  EXPECT_TRUE(h->Load(
      "<SKIN><COLUMN><COLLECTION id='outer' count='3'><COLLECTION id='$item_id$.inner' item_name='band' count='4'>"
      "<ROW height='1' width='1'><TEST_CELL name='$band$'/></ROW></COLLECTION></COLLECTION></COLUMN></SKIN>"));
  // 3 outer items, 4 in the first one's collection, none past the bound of 10.
  EXPECT_EQ(g_builds, 4);
  EXPECT_EQ(g_cells.count("outer[0].inner[3]"), 1u);
  EXPECT_EQ(Collection("outer[1].inner")->GetCount(), 0);
  EXPECT_EQ(Collection("outer[2].inner")->GetCount(), 0);
  // Said once, for the first collection refused.
  EXPECT_EQ(h->Messages(1), std::vector<std::string>{"outer[1].inner: a count of 4 is refused, past the skin's bound "
                                                     "of 10 collection items; the collection keeps 0 items."});
  EXPECT_TRUE(h->Messages(0).empty());
}

TEST_F(UICollections, ItemsAndNestedCollectionsLeaveTheGroupsLayoutSwitchToTheOuterResize) {
  CCountingGroupHarness counted;
  CHandlerHarness& harness = counted.harness;
  CCountingGroup& group = counted.group;
  ASSERT_TRUE(harness.Parse(
      "<COLLECTION id='outer' count='6'><COLLECTION id='$item_id$.inner' item_name='band' count='3'>"
      "<ROW height='1'><TEST_CELL/></ROW></COLLECTION></COLLECTION>"));
  ASSERT_TRUE(harness.handler.FinishSkin());
  EXPECT_EQ(g_builds, 18);
  EXPECT_EQ(group.switches, 1);  // on, once the skin is complete

  group.switches = 0;
  GetObjectAs<ICollection>(harness.skinUI.GetSkinModel().GetObjects(), "outer", false)->SetCount(8);
  EXPECT_EQ(g_builds, 24);
  EXPECT_EQ(group.switches, 2);  // off and on again, whatever the items hold
}

TEST_F(UICollections, AResizeBuildsOnlyTheNewSlotsAndLaysOutOnce) {
  CCountingGroupHarness counted;
  CHandlerHarness& harness = counted.harness;
  CCountingGroup& group = counted.group;
  ASSERT_TRUE(harness.Parse("<COLLECTION id='bands' count='8'><ROW height='3'><TEST_CELL/></ROW></COLLECTION>"));
  ASSERT_TRUE(harness.handler.FinishSkin());
  EXPECT_EQ(g_builds, 8);
  auto* bands = GetObjectAs<ICollection>(harness.skinUI.GetSkinModel().GetObjects(), "bands", false);
  ASSERT_NE(bands, nullptr);
  auto* items = dynamic_cast<CSkinUICollectionItemFactory*>(
      dynamic_cast<Pollux::AppEngine::CSkinCollectionBase*>(bands)->GetItemFactory());
  ASSERT_NE(items, nullptr);

  g_builds = 0;
  group.layouts = 0;
  bands->SetCount(12);
  EXPECT_EQ(g_builds, 4);
  EXPECT_EQ(group.layouts, 1);
  EXPECT_EQ(items->GetCount(), 12);

  group.layouts = 0;
  bands->SetCount(3);
  EXPECT_EQ(g_builds, 4);
  EXPECT_EQ(group.layouts, 1);
  EXPECT_EQ(items->GetCount(), 3);
  harness.skinUI.Clear();
}

}  // namespace
