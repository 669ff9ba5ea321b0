/*
 * Checks how plug-in parameter values become the host's 32-bit control values, and how values and
 * gestures pass between the two sides. Requests made on an adapter wait there until ServiceHost
 * hands them, in order, to the host interface, which a recording class implements by logging each
 * call as a string. Values coming from the host enter through SetHostValue and cause no call back
 * to it. The collection tests cover setup from descriptions and the change flags, and the last
 * test makes requests on two threads while a third services the adapter.
 */
#include "host/adapter/params/RTASParamAdapter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/containers/DynamicCollection.h"
#include "datamodel/params/ParamValueCurve.h"
#include "host/adapter/params/ParamConversion.h"
#include "host/adapter/params/RTASParamsAdapter.h"
#include "plugin/midi/MIDICCSetting.h"
#include "tests/plugin/support/CountingCommand.h"

namespace {

using namespace PolluxExt::RTASPlugin;
using Pollux::Audio::Plugin::CMIDICCSetting;
using Pollux::DataModel::Objects::CParamInfo;
using Pollux::DataModel::Objects::IConstParamInfo;

// Records what reaches the host, in order.
class CRecordingHost : public IRTASControlHost {
 public:
  // The two value calls get different words because the adapter uses both: SetValue arrives as
  // "record", SendValueToHost as "value".
  void SetControlHostValue(int32_t index, int32_t value) override { Add("record", index, " " + std::to_string(value)); }
  void SetControlValue(int32_t index, int32_t value) override { Add("value", index, " " + std::to_string(value)); }
  void BeginControlTouch(int32_t index) override { Add("touch", index, ""); }
  void EndControlTouch(int32_t index) override { Add("release", index, ""); }

  std::vector<std::string> calls;

 private:
  // A value comes with its own leading space and a gesture passes an empty string, so the entries
  // read "value 3 0" and "touch 3".
  void Add(const char* what, int32_t index, const std::string& value) {
    calls.push_back(std::string(what) + " " + std::to_string(index) + value);
  }
};

CMIDICCSetting MakeSetting(double min, double max, int curve) {
  CMIDICCSetting setting(true);
  setting.SetMin(min);
  setting.SetMax(max);
  setting.SetCurve(curve);
  return setting;
}

const int kLinear = Pollux::DataModel::Objects::kParamValueCurveLinear;

TEST(ParamConversionTest, AutomationRangeIsTheSettingsSubRangeShapedByItsCurve) {
  const CParamInfo info(2, 0.0, 10.0, 0.0, "Gain", "", "", nullptr, nullptr);
  const CMIDICCSetting full = MakeSetting(0.0, 10.0, kLinear);
  const CMIDICCSetting upper = MakeSetting(5.0, 10.0, kLinear);
  const CMIDICCSetting square = MakeSetting(0.0, 10.0, Pollux::DataModel::Objects::kParamValueCurveSquare);
  // Minimum equals maximum, so the span to divide by is zero; the conversion must answer 0.0 even
  // for 9.0, which lies above the range.
  const CMIDICCSetting degenerate = MakeSetting(4.0, 4.0, kLinear);

  EXPECT_DOUBLE_EQ(0.25, ConvertValueToNormalized(info, &full, 2.5));
  EXPECT_DOUBLE_EQ(0.25, ConvertValueToNormalized(info, nullptr, 2.5));
  // The position is taken within the setting's range, not the description's: (7.5 - 5) / (10 - 5)
  // = 0.5.
  EXPECT_DOUBLE_EQ(0.5, ConvertValueToNormalized(info, &upper, 7.5));
  EXPECT_DOUBLE_EQ(0.0, ConvertValueToNormalized(info, &upper, 2.5));  // below the range clamps
  EXPECT_DOUBLE_EQ(1.0, ConvertValueToNormalized(info, &upper, 20.0));
  EXPECT_DOUBLE_EQ(0.0, ConvertValueToNormalized(info, &degenerate, 9.0));
  EXPECT_DOUBLE_EQ(7.5, ConvertNormalizedToValue(info, &upper, 0.5));
  // 5 + 1.5 * 5 = 12.5, which is beyond the maximum of both the setting and the description.
  EXPECT_DOUBLE_EQ(12.5, ConvertNormalizedToValue(info, &upper, 1.5));  // from the host: not clamped

  // The curve and its inverse round-trip, and shape the position.
  for (double value : {0.0, 1.0, 3.3, 7.0, 10.0})
    EXPECT_NEAR(value, ConvertNormalizedToValue(info, &square, ConvertValueToNormalized(info, &square, value)), 1e-9);
  // The round trip alone would also pass if both directions ignored the curve; this shows that the
  // square curve moves the position.
  EXPECT_NE(ConvertValueToNormalized(info, &full, 3.3), ConvertValueToNormalized(info, &square, 3.3));
}

class RTASParamAdapterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    adapter.SetParamInfo(CParamInfo(2, 0.0, 1.0, 0.5, "Level", "", "", nullptr, nullptr));
    adapter.SetMIDICCSetting(&setting);
    adapter.SetControlIndex(3);
    adapter.GetValueChangedEvent().AddListener(changed);
    adapter.GetCapturedEvent().AddListener(captured);
    adapter.GetReleasedEvent().AddListener(released);
  }

  // The adapter is given this object's address. Members are destroyed in reverse order, so
  // declaring the setting first keeps it alive for as long as the adapter.
  CMIDICCSetting setting = MakeSetting(0.0, 1.0, kLinear);
  CRTASParamAdapter adapter;
  CRecordingHost host;
  Tests::CCountingCommand changed, captured, released;
};

TEST_F(RTASParamAdapterTest, ControlValuesOfALinearParameter) {
  // The normalized range 0 to 1 spreads over the whole signed 32-bit range: -2147483648 + 0.25 *
  // 4294967296 = -1073741824. Values outside the parameter's range end at the integer limits
  // instead of wrapping.
  EXPECT_EQ(-1073741824, adapter.ValueToHostValue(0.25));
  EXPECT_NEAR(0.25, adapter.HostValueToValue(-1073741824), 1e-9);
  EXPECT_EQ(INT32_MAX, adapter.ValueToHostValue(1.5));
  EXPECT_EQ(INT32_MIN, adapter.ValueToHostValue(-1.0));
  EXPECT_DOUBLE_EQ(0.5, adapter.GetValue());  // the description's default
}

TEST_F(RTASParamAdapterTest, HostValuesNotifyOnlyWhenTheyDiffer) {
  // The value is already the default 0.5, so its host form changes nothing and no listener runs.
  adapter.SetHostValue(adapter.ValueToHostValue(0.5));
  EXPECT_EQ(0, changed.Count());
  adapter.SetHostValue(-1073741824);
  EXPECT_NEAR(0.25, adapter.GetValue(), 1e-9);
  EXPECT_EQ(1, changed.Count());
  adapter.ServiceHost(host);
  EXPECT_TRUE(host.calls.empty());  // nothing goes back to the host
}

TEST_F(RTASParamAdapterTest, PlugInValuesReachTheHostAtServiceAndTheirEchoIsAbsorbed) {
  // Only the first call changes the value, from 0.5 to 0.25; the repeat neither notifies nor
  // queues a second request.
  adapter.SetValue(0.25);
  adapter.SetValue(0.25);
  EXPECT_EQ(1, changed.Count());
  EXPECT_TRUE(host.calls.empty());
  adapter.SendValueToHost(0.75);
  EXPECT_EQ(2, changed.Count());

  adapter.ServiceHost(host);
  // Every request, in order: none is merged with a later one.
  ASSERT_EQ((std::vector<std::string>{"record 3 -1073741824",
                                      "value 3 " + std::to_string(adapter.ValueToHostValue(0.75))}),
            host.calls);

  // The host answers with the value it was sent.
  adapter.SetHostValue(adapter.ValueToHostValue(0.75));
  // The echo equals the value already held, so the count stays at the two changes made above.
  EXPECT_EQ(2, changed.Count());

  // Returning to 0.25 is a new change from 0.75 and so a third request, although the same number
  // was sent before.
  adapter.SetValue(0.25);
  adapter.ServiceHost(host);
  EXPECT_EQ("record 3 -1073741824", host.calls.back());
  adapter.ServiceHost(host);
  EXPECT_EQ(3u, host.calls.size());  // each request once
}

TEST_F(RTASParamAdapterTest, GesturesReachTheHostOncePerEdgeAndBracketTheirValue) {
  // The doubled calls must collapse: a second touch or release reaching the host would leave its
  // pairs unbalanced.
  adapter.Capture();
  adapter.Capture();
  adapter.SetValue(0.25);
  adapter.Release();
  adapter.Release();
  EXPECT_EQ(1, captured.Count());
  EXPECT_EQ(1, released.Count());
  adapter.ServiceHost(host);
  EXPECT_EQ((std::vector<std::string>{"touch 3", "record 3 -1073741824", "release 3"}), host.calls);

  // A gesture still under way at the service ends at a later one.
  host.calls.clear();
  // The first service sends only the touch. The second finds a release and a new touch waiting and
  // must send both, in that order, rather than let them cancel out. The third sends the last
  // release.
  adapter.Capture();
  adapter.ServiceHost(host);
  adapter.Release();
  adapter.Capture();
  adapter.ServiceHost(host);
  adapter.Release();
  adapter.ServiceHost(host);
  EXPECT_EQ((std::vector<std::string>{"touch 3", "release 3", "touch 3", "release 3"}), host.calls);
}

TEST_F(RTASParamAdapterTest, NothingReachesTheHostBeforeTheControlHasAnIndex) {
  // Index 0 stands for no control yet and replaces the 3 given in SetUp. Requests made meanwhile
  // are kept, not dropped.
  adapter.SetControlIndex(0);
  adapter.Capture();
  adapter.SetValue(0.1);
  adapter.ServiceHost(host);
  EXPECT_TRUE(host.calls.empty());
  adapter.SetControlIndex(1);
  adapter.ServiceHost(host);
  // The touch and the recorded value, both made while the index was 0.
  EXPECT_EQ(2u, host.calls.size());
}

TEST(RTASParamsAdapterTest, SetupGivesEachAdapterItsDescriptionSettingAndIndex) {
  Pollux::CoreUtilities::TDynamicCollection<CParamInfo, IConstParamInfo,
                                            Pollux::Containers::IConstVector<IConstParamInfo>>
      descriptions;
  // The slots must exist before the assignments below write into them.
  descriptions.GetVector().SetSize(2, false);
  descriptions.GetItem(0) = CParamInfo(3, 0.0, 1.0, 1.0, "Bypass", "", "", nullptr, nullptr);
  descriptions.GetItem(1) = CParamInfo(2, -10.0, 10.0, 2.0, "Offset", "", "", nullptr, nullptr);
  Pollux::CoreUtilities::TDynamicCollection<CMIDICCSetting, Pollux::Audio::Plugin::IMIDICCSetting> settings;
  settings.Add(MakeSetting(0.0, 1.0, kLinear));  // only the first has one

  CRTASParamsAdapter inputs;
  // The last argument is the control index of the first adapter; the others count up from it, so
  // adapter 1 gets 2. A setting is matched by position, and an adapter past the end of the
  // settings gets null.
  inputs.Setup(descriptions, &settings, 1);
  ASSERT_EQ(2, inputs.GetCount());
  EXPECT_STREQ("Offset", inputs.GetAt(1)->GetInfo().GetName());
  EXPECT_DOUBLE_EQ(2.0, inputs.GetAt(1)->GetValue());
  EXPECT_EQ(2, inputs.GetAdapter(1).GetControlIndex());
  EXPECT_EQ(settings.GetAt(0), inputs.GetAdapter(0).GetMIDICCSetting());
  EXPECT_EQ(nullptr, inputs.GetAdapter(1).GetMIDICCSetting());
  EXPECT_EQ(nullptr, inputs.GetAt(2));

  CConstRTASParamsAdapter outputs;
  outputs.Setup(descriptions, nullptr, 10);
  outputs.GetAdapter(0).SendValueToHost(0.0);
  outputs.GetAdapter(1).SendValueToHost(0.0);
  CRecordingHost host;
  outputs.ServiceHost(host);
  // Without settings the description's range applies: 0.0 is the bottom of 0 to 1, giving the
  // lowest integer, but the middle of -10 to 10, giving 0.
  EXPECT_EQ((std::vector<std::string>{"value 10 -2147483648", "value 11 0"}), host.calls);
}

// The audio thread reads only the values the collection flagged: every way a
// value changes flags its parameter, an equal value does not.
TEST(RTASParamsAdapterTest, EveryChangeOfAValueFlagsItsParameter) {
  Pollux::CoreUtilities::TDynamicCollection<CParamInfo, IConstParamInfo,
                                            Pollux::Containers::IConstVector<IConstParamInfo>>
      descriptions;
  descriptions.GetVector().SetSize(2, false);
  descriptions.GetItem(0) = CParamInfo(3, 0.0, 1.0, 0.0, "Bypass", "", "", nullptr, nullptr);
  descriptions.GetItem(1) = CParamInfo(2, 0.0, 10.0, 2.0, "Delay", "", "", nullptr, nullptr);
  CRTASParamsAdapter params;
  std::atomic<uint64_t>& flags = params.GetChangeFlags();
  params.Setup(descriptions, nullptr, 1);
  // The exchange reads and clears in one step, so each later check sees only the flags of its own
  // change. All 64 bits start set, though there are just two parameters.
  EXPECT_EQ(~uint64_t(0), flags.exchange(0)) << "new adapters: every value is new";
  CRTASParamAdapter& delay = params.GetAdapter(1);

  struct Change {
    const char* how;
    std::function<void()> apply;
    // The expected outcome, not the atomic of the same name outside: true if the change must flag
    // the parameter.
    bool flags;
  };
  // The rows depend on their order: each "same" row repeats the value left by the row before it.
  // Parameter 1 owns bit 1, hence the expected mask 2.
  for (const Change& c :
       std::vector<Change>{{"plug-in value", [&] { delay.SetValue(3.0); }, true},
                           {"the same plug-in value", [&] { delay.SetValue(3.0); }, false},
                           {"host value", [&] { delay.SetHostValue(delay.ValueToHostValue(7.0)); }, true},
                           {"the same host value", [&] { delay.SetHostValue(delay.ValueToHostValue(7.0)); }, false},
                           {"value sent to the host", [&] { delay.SendValueToHost(1.0); }, true},
                           {"description", [&] { delay.SetParamInfo(descriptions.GetItem(1)); }, true}}) {
    c.apply();
    EXPECT_EQ(c.flags ? uint64_t(2) : uint64_t(0), flags.exchange(0)) << c.how;
  }
}

}  // namespace

// The plug-in side sets values and gestures on its threads while the host's
// main thread services the adapter: every gesture the host sees is closed
// and alternates, and the last value reaches it.
TEST(RTASParamAdapterThreadsTest, RequestsFromOtherThreadsReachTheHostInOrder) {
  CRTASParamAdapter adapter;
  adapter.SetParamInfo(CParamInfo(2, 0.0, 1.0, 0.0, "Level", "", "", nullptr, nullptr));
  adapter.SetControlIndex(1);
  CRecordingHost host;
  std::atomic<bool> done{false};

  std::thread audio([&] {
    // The last step sends exactly 1.0, the maximum, which is why the final value expected below is
    // INT32_MAX.
    for (int i = 1; i <= 2000; ++i) adapter.SendValueToHost(i / 2000.0);
  });
  std::thread model([&] {
    for (int i = 0; i < 2000; ++i) {
      adapter.Capture();
      adapter.Release();
    }
  });
  // Only this thread services the adapter while the others run, so the recording vector needs no
  // lock.
  std::thread main([&] {
    while (!done.load()) adapter.ServiceHost(host);
  });
  audio.join();
  model.join();
  done.store(true);
  main.join();
  // The loop may have ended after a service that began before the last requests were made; this
  // call, after every join, delivers what is left.
  adapter.ServiceHost(host);

  bool touched = false;
  std::string lastValue;
  for (const std::string& call : host.calls) {
    if (call == "touch 1") {
      EXPECT_FALSE(touched);
      touched = true;
    } else if (call == "release 1") {
      EXPECT_TRUE(touched);
      touched = false;
    } else {
      // Each value overwrites the one before, so only the final one is checked and the number of
      // values recorded does not matter.
      lastValue = call;
    }
  }
  EXPECT_FALSE(touched);
  EXPECT_EQ("value 1 " + std::to_string(INT32_MAX), lastValue);
}
