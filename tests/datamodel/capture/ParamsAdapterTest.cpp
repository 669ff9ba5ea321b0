/*
 * Builds adapters from a list of parameter descriptions and checks that each description becomes a
 * parameter with its own copy of the range, starting at the default. The writable adapter also
 * returns its current values as one list in the same order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "datamodel/capture/ParamsAdapter.h"

using namespace Pollux::DataModel::Objects;
using Pollux::Audio::Plugin::CConstParamsAdapter;
using Pollux::Audio::Plugin::CParamsAdapter;

namespace {

// Holds plain pointers and owns none of the descriptions.
class CInfos : public Pollux::Containers::IConstVector<IConstParamInfo> {
 public:
  int GetCount() const override { return static_cast<int>(infos.size()); }
  const IConstParamInfo* GetAt(int index) const override { return infos[index]; }
  std::vector<const IConstParamInfo*> infos;
};

}  // namespace

TEST(ParamsAdapter, MakesOneParameterPerDescriptionAtItsDefault) {
  // The numbers are minimum, maximum and default, so the gain starts at 6.
  CParamInfo gain(kParamTypeReal, -24, 24, 6, "Gain", "dB", "", nullptr, nullptr);
  CParamInfo mode(kParamTypeInteger, 0, 2, 1, "Mode", "", "", nullptr, nullptr);
  CInfos infos;
  infos.infos = {&gain, &mode};

  CParamsAdapter adapter(infos);
  ASSERT_EQ(2, adapter.GetCount());
  EXPECT_STREQ("Gain", adapter.GetAt(0)->GetInfo().GetName());
  EXPECT_EQ(24.0, adapter.GetAt(0)->GetInfo().GetMax());
  EXPECT_NE(&gain, &adapter.GetAt(0)->GetInfo());
  EXPECT_EQ((std::vector<double>{6, 1}), adapter.Values());

  // 5 lies above the maximum of 2, so 2 is stored.
  adapter.GetAt(1)->SetValue(5);  // clamped to the copied range
  adapter.GetAt(0)->SetValue(-3);
  EXPECT_EQ((std::vector<double>{-3, 2}), adapter.Values());

  CConstParamsAdapter readOnly(infos);
  ASSERT_EQ(2, readOnly.GetCount());
  EXPECT_EQ(1.0, readOnly.GetAt(1)->GetValue());
  EXPECT_STREQ("Mode", readOnly.GetAt(1)->GetInfo().GetName());
}
