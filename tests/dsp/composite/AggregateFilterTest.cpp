// Building an aggregate: members, switches, parameter and output mapping,
// descriptions and copies. The chain serves as the concrete aggregate.
#include "dsp/composite/AggregateFilter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dsp/composite/FilterChain.h"
#include "dsp/descriptions/CurveInfo.h"
#include "dsp/descriptions/ParamInfo.h"
#include "tests/dsp/support/MemberFilter.h"
#include "tests/dsp/support/ScopeTestSupport.h"

using namespace Pollux::Audio::DSP;
using Pollux::DataModel::Objects::CCurveInfo;
using Pollux::DataModel::Objects::CParamInfo;
using Pollux::DataModel::Objects::IConstParamInfo;
using TestSupport::CMemberFilter;
using TestSupport::InitializeFilter;
using TestSupport::RunConstantBlock;
using TestSupport::UpdateInputsWithDefaults;

namespace {

std::vector<std::string> Names(const IFilter::IParamsInfo& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.GetCount(); ++i) names.push_back(list.GetAt(i)->GetName());
  return names;
}

// The converter allocates the text and the caller frees it with delete[]. Starting from null makes
// a converter that supplies nothing give an empty string, and delete[] accepts null.
std::string ValueText(const IConstParamInfo& info, double value) {
  char* text = nullptr;
  info.GetValueToText()->ValueToText(value, text);
  std::string result = text != nullptr ? text : "";
  delete[] text;
  return result;
}

}  // namespace

// A switch belongs to the member added last. AddBypassParam returns the index of the new
// parameter, or -1 when there is no member yet or the member already has a switch; in both cases
// the list of inputs stays as it was.
TEST(AggregateFilter, BypassParamNeedsAMemberWithoutOne) {
  CFilterChain chain(2);
  EXPECT_EQ(chain.AddBypassParam("Early", true), -1);
  EXPECT_EQ(chain.GetInputParamsInfo().GetCount(), 0);

  chain.AddFilter(new CMemberFilter(1, 1), true);
  EXPECT_EQ(chain.AddBypassParam("A On", true), 0);
  EXPECT_EQ(chain.AddBypassParam("A On Again", true), -1);
  chain.SetBypassParam(0);  // the member has its switch already: nothing
  EXPECT_EQ(chain.GetInputParamsInfo().GetCount(), 1);
}

// A parameter that is not mapped keeps the member's default, here a gain of 0.5, unless
// SetParamValue fixes it: 3 * 2 = 6 instead of 0.5 * 2 = 1. Neither way does it appear among the
// chain's inputs.
TEST(AggregateFilter, AMemberAddedAloneExposesNothingAndRunsWithItsDefaultsOrConstants) {
  const struct {
    bool setConstant;
    float expected;
  } cases[] = {{false, 0.5f * 2.0f}, {true, 3.0f * 2.0f}};
  for (const auto& c : cases) {
    CFilterChain chain(1);
    chain.AddFilter(new CMemberFilter(1, 1, 0.5), true);
    if (c.setConstant) chain.SetParamValue(0, 3.0);
    chain.SetParamValue(2, 9.0);   // beyond the member's two parameters
    chain.SetParamValue(-1, 9.0);
    EXPECT_EQ(chain.GetInputParamsInfo().GetCount(), 0);
    InitializeFilter(chain);
    UpdateInputsWithDefaults(chain, false);
    EXPECT_FLOAT_EQ(RunConstantBlock(chain, 2.0f), c.expected) << c.setConstant;
  }
}

// Mapping applies to the member added last, so each member is mapped before the next is added.
// Without a prefix or suffix the chain lists the member's own description object; a new name needs
// a copy, because the member's description must keep its name.
TEST(AggregateFilter, MapAllInputParamsExposesTheMembersOwnOrRenamedDescriptions) {
  // The chain owns members added with true. These pointers serve only for comparison and are valid
  // as long as the chain lives.
  CMemberFilter* plain = new CMemberFilter(1, 1);
  CMemberFilter* renamed = new CMemberFilter(1, 1);
  CFilterChain chain(3);
  chain.AddFilter(plain, true);
  chain.MapAllInputParams();
  chain.AddFilter(renamed, true);
  chain.MapAllInputParams("A ", nullptr);
  chain.AddFilter(new CMemberFilter(1, 1), true);
  chain.MapAllInputParams(nullptr, " (R)");

  const IFilter::IParamsInfo& inputs = chain.GetInputParamsInfo();
  EXPECT_EQ(Names(inputs),
            (std::vector<std::string>{"Gain", "Offset", "A Gain", "A Offset", "Gain (R)", "Offset (R)"}));
  EXPECT_EQ(inputs.GetAt(0), plain->GetInputParamsInfo().GetAt(0));
  EXPECT_EQ(inputs.GetAt(1), plain->GetInputParamsInfo().GetAt(1));
  EXPECT_NE(inputs.GetAt(2), renamed->GetInputParamsInfo().GetAt(0));
  EXPECT_STREQ(renamed->GetInputParamsInfo().GetAt(0)->GetName(), "Gain");
  // A renamed copy keeps everything else.
  EXPECT_EQ(inputs.GetAt(2)->GetMax(), 4.0);
  EXPECT_EQ(inputs.GetAt(3)->GetMin(), -1.0);
}

// Parameters and switches share one numbering, and each successful call takes the next index:
// Offset 0, A On 1, Spread 2, Gain 3, B On 4. The two calls with an index outside the member's
// range take none, otherwise B On would not be 4.
TEST(AggregateFilter, ParametersAndSwitchesTakeIndicesInTheOrderOfTheCalls) {
  CParamInfo spread(2, -100.0, 0.0, 0.0, "Spread", "%", "", nullptr, nullptr);
  CFilterChain chain(3);
  chain.AddFilter(new CMemberFilter(1, 1), true);
  chain.MapInputParam(1);
  EXPECT_EQ(chain.AddBypassParam("A On", false), 1);
  chain.MapInputParam(0, &spread);
  chain.MapInputParam(2);   // beyond the member's parameters: nothing
  chain.MapInputParam(-1);
  chain.AddFilter(new CMemberFilter(1, 1), true);
  chain.MapInputParam(0);
  EXPECT_EQ(chain.AddBypassParam("B On", true), 4);

  EXPECT_EQ(Names(chain.GetInputParamsInfo()),
            (std::vector<std::string>{"Offset", "A On", "Spread", "Gain", "B On"}));
  EXPECT_STREQ(chain.GetInputParamsInfo().GetAt(2)->GetUnit(), "%");
  EXPECT_EQ(chain.GetInputParamsInfo().GetAt(2)->GetMin(), -100.0);
  // The chain keeps a copy of the description passed in, so the caller's object need not outlive
  // the call.
  EXPECT_NE(chain.GetInputParamsInfo().GetAt(2), &spread);
}

// The flag given to AddBypassParam only sets the default; range, type and texts are the same for
// both values.
TEST(AggregateFilter, ASwitchIsAnOffOnParameter) {
  for (const bool on : {true, false}) {
    CFilterChain chain(1);
    chain.AddFilter(new CMemberFilter(1, 1), true);
    chain.AddBypassParam("Analysis", on);
    const IConstParamInfo& info = *chain.GetInputParamsInfo().GetAt(0);
    EXPECT_STREQ(info.GetName(), "Analysis");
    EXPECT_EQ(info.GetType(), 0);
    EXPECT_EQ(info.GetMin(), 0.0);
    EXPECT_EQ(info.GetMax(), 1.0);
    EXPECT_EQ(info.GetDefault(), on ? 1.0 : 0.0);
    EXPECT_EQ(ValueText(info, 0.0), "Off");
    EXPECT_EQ(ValueText(info, 1.0), "On");
  }
}

// The widest member decides, separately for inputs and outputs: the inputs 2, 1, 1 and the outputs
// 0, 1, 2 both give 2. Adding them up would give 4 and 3. An empty chain already has a process
// description, with no inputs.
TEST(AggregateFilter, ChannelsAndProductFollowTheWidestMember) {
  CFilterChain chain(3);
  EXPECT_EQ(chain.GetCurrentIOConfiguration(), chain.GetProcessInfo());
  EXPECT_EQ(chain.GetProcessInfo()->GetInputs().GetCount(), 0);
  chain.AddFilter(new CMemberFilter(2, 0), true);
  chain.AddFilter(new CMemberFilter(1, 1), true);
  chain.AddFilter(new CMemberFilter(1, 2), true);
  EXPECT_EQ(chain.GetProcessInfo()->GetInputs().GetCount(), 2);
  EXPECT_EQ(chain.GetCurrentIOConfiguration()->GetOutputs().GetCount(), 2);
  EXPECT_EQ(chain.GetProcessInfo()->GetAlternativeConfigurations().GetCount(), 0);

  EXPECT_STREQ(chain.GetProductInfo().GetName(), "");
  EXPECT_EQ(chain.GetProductInfo().GetKind(), 7);
  chain.SetProductInfo(CFilterProductInfo("Tessaly Audio", "Varnholm", "1.0", "", "Spectrum Shaper", 7, ""));
  EXPECT_STREQ(chain.GetProductInfo().GetName(), "Varnholm");
  EXPECT_STREQ(chain.GetProductInfo().GetManufacturer(), "Tessaly Audio");
  EXPECT_EQ(chain.GetLegacyPresets().GetCount(), 0);
  // Two chains return the same address, so the list is shared and not held by each chain.
  EXPECT_EQ(&chain.GetLegacyPresets(), &CFilterChain(1).GetLegacyPresets());
  EXPECT_EQ(chain.GetOutputDataSync(), nullptr);
}

TEST(AggregateFilter, OutputsAreGatheredInTheOrderOfTheCalls) {
  CMemberFilter* a = new CMemberFilter(1, 1);
  CMemberFilter* b = new CMemberFilter(1, 1);
  a->GetShape().SetValue(0.25);
  // Must be set before the output is mapped, because the chain reads the value at that moment and
  // the check below expects 0.5 without any processing.
  a->SetLevel(0.5);
  CCurveInfo gain("Gain Curve");
  CFilterChain chain(2);
  chain.AddFilter(a, true);
  chain.MapAllOutputCurves("A ", nullptr);
  chain.MapOutputParam(0);
  chain.MapOutputParam(1);  // beyond the member's one output: nothing
  chain.AddFilter(b, true);
  // The description passed in replaces only the name the chain shows; the value still refers to
  // the curve of member b.
  chain.MapOutputCurve(0, &gain);
  chain.MapAllOutputParams(nullptr, " B");
  chain.MapAllPrivateOutputParams();  // the member has none
  chain.MapAllOutputStrings("x");

  EXPECT_EQ(Names(chain.GetOutputParamsInfo()), (std::vector<std::string>{"Level", "Level B"}));
  EXPECT_EQ(chain.GetOutputParamsInfo().GetAt(0), a->GetOutputParamsInfo().GetAt(0));
  EXPECT_EQ(chain.GetOutputParamsValues().GetCount(), 2);
  EXPECT_EQ(chain.GetOutputParamsValues().GetValue(0), 0.5);  // read when mapped
  ASSERT_EQ(chain.GetOutputCurvesInfo().GetCount(), 2);
  EXPECT_STREQ(chain.GetOutputCurvesInfo().GetAt(0)->GetName(), "A Shape");
  EXPECT_STREQ(chain.GetOutputCurvesInfo().GetAt(1)->GetName(), "Gain Curve");
  // A curve refers to the member's value from the start.
  EXPECT_EQ(&chain.GetOutputCurvesValues().GetValue(0), &a->GetOutputCurvesValues().GetValue(0));
  EXPECT_EQ(&chain.GetOutputCurvesValues().GetValue(1), &b->GetOutputCurvesValues().GetValue(0));
  EXPECT_EQ(chain.GetOutputCurvesDirty().GetCount(), 2);
  EXPECT_EQ(chain.GetPrivateOutputParamsInfo().GetCount(), 0);
  EXPECT_EQ(chain.GetOutputStringsInfo().GetCount(), 0);
  EXPECT_EQ(chain.GetInputCurvesInfo().GetCount(), 0);
  EXPECT_EQ(chain.GetInputStringsInfo().GetCount(), 0);
}

// Room was asked for three members and a fourth is added. Entries handed out earlier must keep
// their addresses, because callers hold pointers to them.
TEST(AggregateFilter, MembersBeyondTheReservedRoomLeaveEveryEntryValid) {
  CFilterChain chain(3);
  std::vector<const IConstParamInfo*> before;
  for (int m = 0; m < 3; ++m) {
    chain.AddFilter(new CMemberFilter(1, 1), true);
    chain.MapAllInputParams();
    // Maps the gain a second time, with a description taken from the very list that is being
    // extended. Each of the three members thus adds three inputs, 9 in all, and the fourth brings
    // the count to 11.
    chain.MapInputParam(0, chain.GetInputParamsInfo().GetAt(0));
    chain.MapAllOutputCurves();
  }
  for (int i = 0; i < chain.GetInputParamsInfo().GetCount(); ++i) before.push_back(chain.GetInputParamsInfo().GetAt(i));
  const Pollux::Math::IFunction* firstCurve = &chain.GetOutputCurvesValues().GetValue(0);

  chain.AddFilter(new CMemberFilter(1, 1), true);
  chain.MapAllInputParams("D ");
  chain.MapAllOutputCurves();

  ASSERT_EQ(chain.GetInputParamsInfo().GetCount(), 11);
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(chain.GetInputParamsInfo().GetAt(int(i)), before[i]);
  // The first entry still reads correctly, and the fourth member's gain follows directly after the
  // nine earlier inputs, at index 9.
  EXPECT_EQ(Names(chain.GetInputParamsInfo())[0], "Gain");
  EXPECT_EQ(Names(chain.GetInputParamsInfo())[9], "D Gain");
  EXPECT_EQ(&chain.GetOutputCurvesValues().GetValue(0), firstCurve);
  InitializeFilter(chain);
  UpdateInputsWithDefaults(chain, false);
  EXPECT_FLOAT_EQ(RunConstantBlock(chain, 1.0f), 1.0f);
}

// The source mixes a member it does not own with one it does. The clone needs its own copy of
// both, as well as its own descriptions, because source and embedded member change or vanish
// before the clone is used.
TEST(AggregateFilter, AClonesListsReferToItsOwnMembersAndOutliveTheSource) {
  CMemberFilter embedded(1, 1);
  embedded.GetShape().SetValue(0.75);
  CParamInfo renamed(2, 0.0, 8.0, 2.0, "Drive", "", "", nullptr, nullptr);
  auto source = std::make_unique<CFilterChain>(2);
  // False leaves ownership with the test. The member is declared before the chain and so outlives
  // it.
  source->AddFilter(&embedded, false);
  source->MapAllInputParams();
  source->MapAllOutputCurves();
  source->AddBypassParam("A On", true);
  source->AddFilter(new CMemberFilter(1, 1), true);
  source->MapInputParam(0, &renamed);
  // The second member joins the switch at index 2, so A On turns both members on and off and no
  // further parameter is added.
  source->SetBypassParam(2);
  InitializeFilter(*source);

  std::unique_ptr<IFilter> clone(source->Clone());
  const IFilter::IParamsInfo& inputs = clone->GetInputParamsInfo();
  ASSERT_EQ(inputs.GetCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_NE(inputs.GetAt(i), source->GetInputParamsInfo().GetAt(i)) << i;
  EXPECT_NE(inputs.GetAt(0), embedded.GetInputParamsInfo().GetAt(0));
  EXPECT_NE(&clone->GetOutputCurvesValues().GetValue(0), &embedded.GetOutputCurvesValues().GetValue(0));
  EXPECT_EQ(clone->GetOutputCurvesValues().GetValue(0).Evaluate(0.0), 0.75);
  EXPECT_EQ(clone->GetProcessInfo()->GetInputs().GetCount(), 1);

  // From here on the clone stands alone. Its names, ranges and curve value must stay the same
  // although the source is gone and the embedded curve is set to 0.
  source.reset();
  embedded.GetShape().SetValue(0.0);
  EXPECT_EQ(Names(inputs), (std::vector<std::string>{"Gain", "Offset", "A On", "Drive"}));
  EXPECT_EQ(inputs.GetAt(3)->GetMax(), 8.0);
  EXPECT_EQ(clone->GetOutputCurvesValues().GetValue(0).Evaluate(0.0), 0.75);

  // The clone runs on its own members, the shared switch included.
  TestSupport::CInputValues values(*clone);
  // With the switch on, the gains 2 and 2 multiply to 4. With it off both members are bypassed and
  // the input of 1 comes through; a switch that reached only one of them would leave 2.
  values.Set(0, 2.0);
  values.Set(2, 1.0);
  values.Set(3, 2.0);
  EXPECT_FLOAT_EQ(RunConstantBlock(*clone, 1.0f), 4.0f);
  values.Set(2, 0.0);
  EXPECT_FLOAT_EQ(RunConstantBlock(*clone, 1.0f), 1.0f);
}
