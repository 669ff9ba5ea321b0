/*
 * Checks two list adaptors that derive channel descriptions from existing ones. The first doubles
 * a range of descriptions into left and right copies, and the second swaps the channel markers in
 * the names for other labels. Both are templates over a concrete description and its read-only
 * interface, so they are tried with parameters and with curves. The adaptors can be stacked, the
 * result of the first being the source of the second.
 */
#include "core/containers/DynamicCollection.h"
#include "dsp/descriptions/CurveInfo.h"
#include "dsp/descriptions/MonoToStereoInfo.h"
#include "dsp/descriptions/ParamInfo.h"
#include "dsp/descriptions/StereoToMidSideInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Pollux;
using namespace Pollux::Audio::DSP;
using Pollux::DataModel::Objects::CCurveInfo;
using Pollux::DataModel::Objects::CParamInfo;
using Pollux::DataModel::Objects::IConstCurveInfo;
using Pollux::DataModel::Objects::IConstParamInfo;

namespace {

// The list stores CParamInfo objects but hands them out as IConstParamInfo through the vector
// interface, which is the form in which the adaptors take their source.
typedef CoreUtilities::TDynamicCollection<CParamInfo, IConstParamInfo, Containers::IConstVector<IConstParamInfo>>
    CParamList;

// The maximum is the position plus 1, so a copy can be traced to its source without its name: the
// second entry has the maximum 2.
CParamList Params(const std::vector<const char*>& names) {
  CParamList list;
  for (std::size_t i = 0; i < names.size(); ++i)
    list.Add(CParamInfo(2, 0.0, double(i + 1), 0.0, names[i], "u", nullptr, nullptr, nullptr));
  return list;
}

// A template, so that source lists and adaptors of either kind can be compared by name.
template <class List>
std::vector<std::string> Names(const List& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.GetCount(); ++i) names.push_back(list.GetAt(i)->GetName());
  return names;
}

}  // namespace

// The range includes both ends, and -1 as its end means the last entry. All left copies come
// first, then all right ones, in the place of the range; entries outside it keep their names and
// order. For 1..2 of a, b, c, d this gives a, the left b and c, the right b and c, then d.
TEST(MonoToStereoInfo, DoublesTheChosenRangeLeftThenRight) {
  const CParamList source = Params({"a", "b", "c", "d"});
  const struct {
    int first, last;
    std::vector<std::string> names;
  } cases[] = {
      {0, -1, {"a (L)", "b (L)", "c (L)", "d (L)", "a (R)", "b (R)", "c (R)", "d (R)"}},
      {1, 2, {"a", "b (L)", "c (L)", "b (R)", "c (R)", "d"}},
      {3, 3, {"a", "b", "c", "d (L)", "d (R)"}},
  };
  for (const auto& c : cases) {
    TMonoToStereoInfo<CParamInfo, IConstParamInfo> doubled(source, c.first, c.last);
    EXPECT_EQ(Names(doubled), c.names) << c.first << ".." << c.last;
  }

  // Everything but the name is copied: the right copy of "b" keeps its range.
  TMonoToStereoInfo<CParamInfo, IConstParamInfo> doubled(source);
  // Index 5 is the second right copy, as four left copies come before it.
  EXPECT_DOUBLE_EQ(doubled.GetAt(5)->GetMax(), 2.0);
  EXPECT_STREQ(doubled.GetAt(5)->GetUnit(), "u");

  // With no entries the default range has nothing to cover, and the result must be empty too.
  const CParamList empty;
  EXPECT_EQ((TMonoToStereoInfo<CParamInfo, IConstParamInfo>(empty).GetCount()), 0);
}

// One marker per name is replaced. A left marker is preferred even if a right one stands before
// it, as "x (R) (L)" shows, and a second left marker stays. Names without markers pass unchanged.
TEST(StereoToMidSideInfo, RelabelsTheFirstChannelMarkerOnly) {
  const CParamList source = Params({"Waveform (L)", "Histogram (R)", "View Mode", "x (R) (L)", "(L)(L)"});
  TStereoToMidSideInfo<CParamInfo, IConstParamInfo> relabelled(source, "(1)", "(2)");
  EXPECT_EQ(Names(relabelled),
            (std::vector<std::string>{"Waveform (1)", "Histogram (2)", "View Mode", "x (R) (1)", "(1)(L)"}));
  EXPECT_DOUBLE_EQ(relabelled.GetAt(1)->GetMax(), 2.0);
}

// Stacks both adaptors: "Waveform" becomes "Waveform (R)" and then "Waveform (2)". The axes and
// the default, here 0.25 taken from the value axis, must survive both copies.
TEST(StereoToMidSideInfo, CurveDescriptionsKeepTheirAxes) {
  CoreUtilities::TDynamicCollection<CCurveInfo, IConstCurveInfo, Containers::IConstVector<IConstCurveInfo>> curves;
  CParamInfo x(2, -1.0, 0.0, 0.0, "Time", "s", nullptr, nullptr, nullptr);
  CParamInfo y(2, -1.0, 1.0, 0.25, "Value", nullptr, nullptr, nullptr, nullptr);
  curves.Add(CCurveInfo("Waveform", nullptr, x, y, nullptr));
  TMonoToStereoInfo<CCurveInfo, IConstCurveInfo> stereo(curves);
  TStereoToMidSideInfo<CCurveInfo, IConstCurveInfo> midSide(stereo, "(1)", "(2)");
  ASSERT_EQ(midSide.GetCount(), 2);
  EXPECT_STREQ(midSide.GetAt(1)->GetName(), "Waveform (2)");
  EXPECT_STREQ(midSide.GetAt(1)->GetXInfo().GetUnit(), "s");
  EXPECT_DOUBLE_EQ(midSide.GetAt(1)->GetDefaultValue().Evaluate(-0.5), 0.25);
}
