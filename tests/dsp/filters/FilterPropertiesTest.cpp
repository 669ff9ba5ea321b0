/*
 * Checks the values a filter is given for a block: a set of parameters, strings, curves and
 * surfaces with a dirty flag for each value, and a pair of such sets for the block's start and
 * end. A change is written to the end set and flagged, PrepareRamps turns the flagged differences
 * into per-sample increments, and Flip makes the end set the new start. Adapters show the slice of
 * a wider set that belongs to one channel. The order of change, PrepareRamps, reading and Flip
 * matters, since the increments describe only the pair as it stood when they were prepared.
 */
#include "dsp/filters/FilterProperties.h"

#include <gtest/gtest.h>

#include <utility>

#include <vector>

#include "dsp/filters/FilterPropertiesAdapter.h"
#include "dsp/filters/FilterPropertiesVariations.h"
#include "dsp/filters/FilterPropertiesVariationsAdapter.h"
#include "tests/dsp/support/ProbeFilter.h"

using namespace Pollux::Audio::DSP;
using Pollux::Containers::IConstValueVector;
using Pollux::Containers::IConstVector;
using Pollux::Core::IDirty;
using Pollux::DataModel::Objects::CCurveInfo;
using Pollux::DataModel::Objects::CParamInfo;
using Pollux::DataModel::Objects::CStringInfo;
using Pollux::DataModel::Objects::IConstCurveInfo;
using Pollux::DataModel::Objects::IConstParamInfo;
using Pollux::DataModel::Objects::IConstStringInfo;
using TestSupport::CProbeFilter;

namespace {

template <class C, class I>
using TList = Pollux::CoreUtilities::TDynamicCollection<C, I, IConstVector<I>>;

// A probe with the given parameter defaults and string and curve counts.
std::unique_ptr<CProbeFilter> MakeFilter(const std::vector<double>& defaults, int strings = 0, int curves = 0) {
  auto filter = std::make_unique<CProbeFilter>();
  TList<CParamInfo, IConstParamInfo> params;
  for (double value : defaults) params.Add(CParamInfo(2, 0, 10, value, "P", nullptr, nullptr, nullptr, nullptr));
  filter->AddInputParamsInfo(params);
  TList<CStringInfo, IConstStringInfo> texts;
  for (int i = 0; i < strings; ++i) texts.Add(CStringInfo("S", nullptr, ""));
  filter->AddInputStringsInfo(texts);
  // The curve list is built from a count, so its entries are default-made; parameters and strings
  // need arguments and are added one by one.
  filter->AddInputCurvesInfo(TList<CCurveInfo, IConstCurveInfo>(curves));
  return filter;
}

std::vector<double> ValuesOf(const IConstValueVector<double>& v) {
  std::vector<double> out;
  for (int i = 0; i < v.GetCount(); ++i) out.push_back(v.GetValue(i));
  return out;
}

std::vector<bool> FlagsOf(const IConstVector<IDirty>& flags) {
  std::vector<bool> out;
  for (int i = 0; i < flags.GetCount(); ++i) out.push_back(flags.GetAt(i)->IsDirty());
  return out;
}

// A value and its flag are stored separately, and PrepareRamps learns of a change through the
// flag, so a change needs both steps.
void Change(CFilterProperties& set, int index, double value) {
  set.GetParamsValues().SetValue(index, value);
  set.GetChanges(kParamsGroup).GetAt(index)->SetDirty();
}

TEST(FilterProperties, DefaultsOfAFilterFillEveryGroupWithFlagsSet) {
  auto filter = MakeFilter({0.0, 0.5, 1.0}, 1, 1);
  CFilterProperties set;
  CopyFilterProperties(set, *filter);

  EXPECT_EQ(ValuesOf(set.GetParamsValues()), (std::vector<double>{0.0, 0.5, 1.0}));
  ASSERT_EQ(set.GetStringsValues().GetCount(), 1);
  IStringItem* text = set.GetStringsValues().GetValue(0);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text->GetValue(), "");
  EXPECT_EQ(text->GetRefCount(), 1) << "the set holds the only reference";
  ASSERT_EQ(set.GetCurvesValues().GetCount(), 1);
  ICurveItem* curve = set.GetCurvesValues().GetValue(0);
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->GetValue().Evaluate(0.3), 0.0);
  EXPECT_NE(&curve->GetValue(), &filter->GetInputCurvesInfo().GetAt(0)->GetDefaultValue()) << "a clone";
  EXPECT_EQ(set.GetCount(kSurfacesGroup), 0);

  // Values just taken from a filter's defaults all count as changed. A group without entries has
  // no flags and so reports no changes.
  EXPECT_EQ(FlagsOf(set.GetChanges(kParamsGroup)), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(FlagsOf(set.GetChanges(kStringsGroup)), (std::vector<bool>{true}));
  EXPECT_TRUE(set.HasChanges(kCurvesGroup));
  EXPECT_FALSE(set.HasChanges(kSurfacesGroup));
  set.ClearChanges();
  EXPECT_FALSE(set.HasAnyChanges());
  EXPECT_EQ(FlagsOf(set.GetChanges(kParamsGroup)), (std::vector<bool>{false, false, false}));
}

TEST(FilterProperties, CopiesShareItemsAndReleaseThem) {
  auto filter = MakeFilter({1.0}, 2);
  CFilterProperties source;
  CopyFilterProperties(source, *filter);
  IStringItem* item = source.GetStringsValues().GetValue(1);

  // The item's reference count is 1 for the source alone, 2 with this copy, and 1 again after
  // ReleaseValues.
  CFilterProperties copy(source);
  EXPECT_EQ(copy.GetStringsValues().GetValue(1), item);
  EXPECT_EQ(item->GetRefCount(), 2);
  EXPECT_EQ(FlagsOf(copy.GetChanges(kStringsGroup)), (std::vector<bool>{true, true}));
  EXPECT_EQ(ValuesOf(copy.GetParamsValues()), (std::vector<double>{1.0}));

  copy.ReleaseValues();
  EXPECT_EQ(copy.GetStringsValues().GetValue(1), nullptr);
  EXPECT_EQ(copy.GetCount(kStringsGroup), 2) << "the slots stay, empty";
  EXPECT_EQ(item->GetRefCount(), 1);

  // Shrinking gives up the dropped items at once.
  copy = source;
  EXPECT_EQ(item->GetRefCount(), 2);
  copy.SetCount(kStringsGroup, 1);
  EXPECT_EQ(item->GetRefCount(), 1);
  // Growing again brings back neither the old item nor its flag, though both were set before the
  // shrink.
  copy.SetCount(kStringsGroup, 2);
  EXPECT_EQ(copy.GetStringsValues().GetValue(1), nullptr);
  EXPECT_FALSE(copy.GetChanges(kStringsGroup).GetAt(1)->IsDirty()) << "a new flag starts clear";
}

TEST(FilterProperties, GroupsOutsideTheFiveAreEmpty) {
  CFilterProperties set;
  set.SetCount(kParamsGroup, 2);
  // Group indices run from 0 to 4. Others, negative ones too, give an empty list, so the result
  // can be read without checking the index first.
  EXPECT_EQ(set.GetChanges(5).GetCount(), 0);
  EXPECT_EQ(set.GetChanges(-1).GetCount(), 0);
  EXPECT_FALSE(set.HasChanges(7));
  CFilterPropertiesVariations variations;
  EXPECT_EQ(variations.GetChanges(5).GetCount(), 0);
}

// Both sets begin with the defaults of five parameters, the third at 0.5, and one string, with no
// flag set. Whatever a test finds in the change lists therefore comes from its own change.
class FilterPropertiesVariationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    filter = MakeFilter({0.0, 0.0, 0.5, 0.0, 0.0}, 1);
    variations.SizeForFilter(*filter, 2);
    CopyFilterProperties(variations.GetStart(), *filter);
    // CopyFilterProperties leaves the flags set, so they are cleared before the end set is copied
    // from the start set. Otherwise the defaults themselves would count as changes.
    variations.GetStart().ClearChanges();
    variations.GetEnd().CopyFrom(variations.GetStart());
  }

  std::unique_ptr<CProbeFilter> filter;
  CFilterPropertiesVariations variations;
};

TEST_F(FilterPropertiesVariationsTest, RampsGiveThePerSampleIncrementOfChangedValuesOnly) {
  variations.PrepareRamps(64);
  for (int group = 0; group < kFilterPropertiesGroupCount; ++group) {
    EXPECT_EQ(variations.GetChanges(group).GetCount(), 0) << "no change, no vector: group " << group;
  }

  // (1.5 - 0.5) / 64 is 1/64, which a double holds exactly, so the list can be compared for
  // equality.
  Change(variations.GetEnd(), 2, 1.5);
  variations.PrepareRamps(64);
  const auto& params = variations.GetChanges(kParamsGroup);
  ASSERT_EQ(params.GetCount(), 1);
  EXPECT_EQ(ValuesOf(*params.GetAt(0)), (std::vector<double>{0, 0, 1.0 / 64, 0, 0}));
  EXPECT_EQ(variations.GetChanges(kStringsGroup).GetCount(), 0);

  // The flag alone gives the group a vector, even with the string left as it was, and its entry is
  // 0. With a block length of 0 the parameter increment is 0 too, not the result of a division by
  // zero.
  variations.GetEnd().GetChanges(kStringsGroup).GetAt(0)->SetDirty();
  variations.PrepareRamps(0);
  ASSERT_EQ(variations.GetChanges(kStringsGroup).GetCount(), 1);
  EXPECT_EQ(ValuesOf(*variations.GetChanges(kStringsGroup).GetAt(0)), (std::vector<double>{0.0}))
      << "a zero-length block ramps by 0";
  EXPECT_EQ(ValuesOf(*variations.GetChanges(kParamsGroup).GetAt(0)), (std::vector<double>{0, 0, 0, 0, 0}));
}

TEST_F(FilterPropertiesVariationsTest, FlipLeavesBothSetsAtTheEndValuesAndSwapsRoles) {
  // Flip exchanges the roles of the two sets, so the address of a set shows which role it has now.
  const IConstFilterProperties* formerEnd = &variations.GetEndProperties();
  Change(variations.GetEnd(), 2, 1.5);
  IStringItem* text = new CStringItem("new");
  variations.GetEnd().GetStringsValues().SetValue(0, text);
  // The set took a reference of its own, so the creator gives up the first one. After Flip both
  // sets hold the item, which makes the count of 2 below.
  text->Release();
  variations.GetEnd().GetChanges(kStringsGroup).GetAt(0)->SetDirty();
  variations.PrepareRamps(32);
  variations.Flip();

  EXPECT_EQ(&variations.GetStartProperties(), formerEnd);
  for (const IConstFilterProperties* set : {&variations.GetStartProperties(), &variations.GetEndProperties()}) {
    EXPECT_EQ(ValuesOf(set->GetParamsValues()), (std::vector<double>{0, 0, 1.5, 0, 0}));
    EXPECT_EQ(set->GetStringsValues().GetValue(0), text);
    EXPECT_FALSE(HasAnyFlagSet(set->GetChanges(kParamsGroup)));
    EXPECT_FALSE(HasAnyFlagSet(set->GetChanges(kStringsGroup)));
  }
  EXPECT_EQ(text->GetRefCount(), 2);
  EXPECT_EQ(variations.GetChanges(kParamsGroup).GetCount(), 0);

  // The next change accumulates in the other set and ramps from 1.5.
  Change(variations.GetEnd(), 2, 2.5);
  // (2.5 - 1.5) / 2 samples is 0.5, because the ramp starts at the value the former block ended
  // with.
  variations.PrepareRamps(2);
  EXPECT_EQ(variations.GetChanges(kParamsGroup).GetAt(0)->GetValue(2), 0.5);
}

TEST_F(FilterPropertiesVariationsTest, CopyTakesBothSetsAndTheChangeLists) {
  Change(variations.GetEnd(), 1, 4.0);
  variations.PrepareRamps(4);
  // Parameter 1 goes from 0 to 4 over 4 samples, an increment of 1. The copied sets point at the
  // same string items as the original.
  CFilterPropertiesVariations copy(variations);
  EXPECT_EQ(copy.GetEndProperties().GetParamsValues().GetValue(1), 4.0);
  EXPECT_EQ(copy.GetStartProperties().GetParamsValues().GetValue(1), 0.0);
  ASSERT_EQ(copy.GetChanges(kParamsGroup).GetCount(), 1);
  EXPECT_EQ(copy.GetChanges(kParamsGroup).GetAt(0)->GetValue(1), 1.0);
  EXPECT_EQ(copy.GetEndProperties().GetStringsValues().GetValue(0),
            variations.GetEndProperties().GetStringsValues().GetValue(0));
}

TEST(FilterPropertiesAdapter, SelectedChannelShowsItsSliceOfValuesAndFlags) {
  auto mono = MakeFilter({0, 0, 0, 0, 0});
  auto stereo = MakeFilter(std::vector<double>(10, 0.0));
  CFilterProperties set;
  SizeForFilter(set, *stereo);
  // Value i is i, so a slice shows its own offset. The mono filter has five parameters, so channel
  // 1 begins at 1 * 5, and flag 6 appears there at index 1.
  for (int i = 0; i < 10; ++i) set.GetParamsValues().SetValue(i, i);
  set.GetChanges(kParamsGroup).GetAt(6)->SetDirty();

  CFilterPropertiesAdapter adapter(&set);
  EXPECT_EQ(adapter.GetParamsValues().GetCount(), 10);
  adapter.SelectChannel(*mono, 1);
  EXPECT_EQ(ValuesOf(adapter.GetParamsValues()), (std::vector<double>{5, 6, 7, 8, 9}));
  EXPECT_EQ(FlagsOf(adapter.GetChanges(kParamsGroup)), (std::vector<bool>{false, true, false, false, false}));
  adapter.SelectChannel(*mono, 0);
  EXPECT_FALSE(HasAnyFlagSet(adapter.GetChanges(kParamsGroup)));

  CFilterProperties other;
  other.SetCount(kParamsGroup, 3);
  // Attach drops the channel selection, so SelectChannel has to be called again where a slice is
  // wanted.
  adapter.Attach(&other);
  EXPECT_EQ(adapter.GetParamsValues().GetCount(), 3) << "attaching shows the whole new source";
}

TEST(FilterPropertiesVariationsAdapter, ChannelWithoutChangesReportsNone) {
  auto mono = MakeFilter({0, 0, 0, 0, 0});
  auto stereo = MakeFilter(std::vector<double>(10, 0.0));
  CFilterPropertiesVariations variations;
  variations.SizeForFilter(*stereo, 2);
  Change(variations.GetEnd(), 3, 2.0);  // channel 0's parameter 3
  variations.PrepareRamps(8);

  CFilterPropertiesVariationsAdapter adapter(&variations);
  ASSERT_EQ(adapter.GetChanges(kParamsGroup).GetCount(), 1);
  EXPECT_EQ(adapter.GetChanges(kParamsGroup).GetAt(0)->GetCount(), 10);

  // Channel 1 covers parameters 5 to 9, none of which changed. The view then reports no vector at
  // all, not a vector of zeros, so an empty list still means that nothing moves.
  adapter.SelectChannel(*mono, 1);
  EXPECT_EQ(adapter.GetChanges(kParamsGroup).GetCount(), 0);
  EXPECT_EQ(adapter.GetEndProperties().GetParamsValues().GetCount(), 5);

  adapter.SelectChannel(*mono, 0);
  ASSERT_EQ(adapter.GetChanges(kParamsGroup).GetCount(), 1);
  // Parameter 3 rises by 2.0 over 8 samples, 0.25 for each.
  EXPECT_EQ(ValuesOf(*adapter.GetChanges(kParamsGroup).GetAt(0)), (std::vector<double>{0, 0, 0, 0.25, 0}));
  EXPECT_EQ(adapter.GetEndProperties().GetParamsValues().GetValue(3), 2.0);
  EXPECT_EQ(adapter.GetStartProperties().GetParamsValues().GetValue(3), 0.0);

  // After the block the source has no changes, and neither has the view
  // once it is pointed at the source again.
  variations.Flip();
  adapter.Attach(&variations);
  EXPECT_EQ(adapter.GetChanges(kParamsGroup).GetCount(), 0);
  // Without a source the list is empty, so it can be read before the first Attach.
  CFilterPropertiesVariationsAdapter unattached;
  EXPECT_EQ(unattached.GetChanges(kParamsGroup).GetCount(), 0);
}

// A view that keeps its ranges and follows the host's variations block after
// block shows what one attached and ranged afresh shows: the sets in their
// current roles (they trade them at every flip), their values and flags,
// and the change list of its slice.
TEST(FilterPropertiesVariationsAdapter, FollowingShowsWhatAttachingAndRangingAfreshShows) {
  auto mono = MakeFilter({0, 0, 0, 0, 0});
  auto stereo = MakeFilter(std::vector<double>(10, 0.0));
  CFilterPropertiesVariations variations;
  variations.SizeForFilter(*stereo, 2);
  CFilterPropertiesVariationsAdapter following;
  following.Attach(&variations);
  following.SelectChannel(*mono, 1);
  // Parameters 7, 9 and 6 lie in channel 1's slice, at places 2, 4 and 1; parameter 2 belongs to
  // channel 0. The value 1.0 + block is new in each block, so a view still showing an older set
  // would be noticed.
  const int changed[] = {7, 2, 9, -1, 6};  // -1: a block without a change
  for (int block = 0; block < 5; ++block) {
    SCOPED_TRACE(block);
    if (changed[block] >= 0) Change(variations.GetEnd(), changed[block], 1.0 + block);
    variations.PrepareRamps(4);
    // Follow comes after PrepareRamps, so that it finds this block's change list, and before Flip,
    // which exchanges the sets. The range chosen by SelectChannel above stays in force.
    following.Follow(&variations);
    CFilterPropertiesVariationsAdapter fresh(&variations);
    fresh.SelectChannel(*mono, 1);
    for (const auto& sets : {std::make_pair(&following.GetStartProperties(), &fresh.GetStartProperties()),
                             std::make_pair(&following.GetEndProperties(), &fresh.GetEndProperties())}) {
      EXPECT_EQ(ValuesOf(sets.first->GetParamsValues()), ValuesOf(sets.second->GetParamsValues()));
      EXPECT_EQ(FlagsOf(sets.first->GetChanges(kParamsGroup)), FlagsOf(sets.second->GetChanges(kParamsGroup)));
      // The answer is compared with the flags themselves, so a following view that kept an old
      // answer would fail here.
      EXPECT_EQ(sets.first->HasChanges(kParamsGroup), HasAnyFlagSet(sets.second->GetChanges(kParamsGroup)));
    }
    const auto& list = following.GetChanges(kParamsGroup);
    ASSERT_EQ(list.GetCount(), fresh.GetChanges(kParamsGroup).GetCount());
    if (list.GetCount() > 0) {
      EXPECT_EQ(ValuesOf(*list.GetAt(0)), ValuesOf(*fresh.GetChanges(kParamsGroup).GetAt(0)));
    }
    EXPECT_EQ(list.GetCount(), changed[block] >= 5 ? 1 : 0) << "only changes of channel 1's slice";
    EXPECT_EQ(following.GetEndProperties().HasChanges(kParamsGroup), changed[block] >= 5);
    // The end set has no flags after this, so the next block's list depends on that block's change
    // alone.
    variations.Flip();
  }
}

}  // namespace
