/*
 * Checks how inputs and outputs cross between the host's threads and the audio thread around a
 * filter. The first fixtures wire an exchange to a recording filter by hand, while the later ones
 * build a whole plug-in instance with a timer ticked by the test. On the way in, a test changes a
 * host parameter or text, prepares a block and looks at the values and change flags the filter
 * would get, then flips so that the next block starts from there. On the way out, it publishes the
 * filter's texts and private values, and listeners hear of them in a separate step. Worker threads
 * hold a lock or write parameters to play the other side.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/containers/DynamicCollection.h"
#include "core/objects/Dirty.h"
#include "core/timers/TimerSerializer.h"
#include "dsp/descriptions/FilterProductInfo.h"
#include "dsp/filters/BaseCoreDSPFilter.h"
#include "dsp/filters/FilterProperties.h"
#include "dsp/filters/ParamsValues.h"
#include "plugin/exchange/AudioThreadExchange.h"
#include "plugin/exchange/ParamsChangeFlags.h"
#include "plugin/instance/AudioPluginInternals.h"
#include "tests/plugin/support/CountingCommand.h"
#include "tests/plugin/support/InstanceFixtures.h"
#include "tests/support/ManualTimerProvider.h"

using namespace Pollux;
using namespace Pollux::Audio;
using namespace Pollux::Audio::Plugin;
using DataModel::Objects::CMTCaptureParam;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::CStringInfo;
using DataModel::Objects::IConstParamInfo;
using DataModel::Objects::IConstStringInfo;

namespace {

template <class C, class I>
using Infos = CoreUtilities::TDynamicCollection<C, I, Containers::IConstVector<I>>;

// Two parameters (0 to 10), an input text and, when asked, an output text and
// a private output whose values the test sets before SyncOutputs.
class ExchangeFilter : public DSP::CBaseCoreDSPFilter {
 public:
  // The fourth number is the default, so A starts at 1 and B at 2. The connected parameters below
  // start at 0, which lets a test tell defaults from host values.
  explicit ExchangeFilter(bool outputs, int moreParams = 0) {
    Infos<CParamInfo, IConstParamInfo> params;
    params.Add(CParamInfo(2, 0, 10, 1.0, "A", nullptr, nullptr, nullptr, nullptr));
    params.Add(CParamInfo(2, 0, 10, 2.0, "B", nullptr, nullptr, nullptr, nullptr));
    for (int i = 0; i < moreParams; ++i) params.Add(CParamInfo(2, 0, 10, 0.0, "P", nullptr, nullptr, nullptr, nullptr));
    AddInputParamsInfo(params);
    Infos<CStringInfo, IConstStringInfo> strings;
    strings.Add(CStringInfo("Label", nullptr, "first"));
    AddInputStringsInfo(strings);
    if (outputs) AddOutputStringsInfo(strings);
    // Texts and dirty flags are sized together because SyncOutputs writes index 0 of both. Without
    // outputs both stay empty.
    m_outputTexts.SetCount(outputs ? 1 : 0);
    m_outputDirty.SetCount(outputs ? 1 : 0);
  }

  IFilter* Clone() const override { return nullptr; }
  const DSP::IProcessInfo* GetProcessInfo() const override { return nullptr; }
  const DSP::IConstFilterProductInfo& GetProductInfo() const override {
    // Static, because the function returns a reference that has to outlive the call.
    static const DSP::CFilterProductInfo info("Tests", "Exchange", "1.0", "", "", 1, "");
    return info;
  }
  void UpdateInputs(const DSP::IConstFilterProperties& properties) override {
    ++updates;
    // Cleared first, so received holds the values of the latest call alone, while updates counts
    // the calls.
    received.clear();
    for (int i = 0; i < properties.GetParamsValues().GetCount(); ++i)
      received.push_back(properties.GetParamsValues().GetValue(i));
    DSP::CBaseCoreDSPFilter::UpdateInputs(properties);
  }
  void SyncOutputs() override {
    // Without an output text there is no index 0 to write.
    if (m_outputTexts.GetCount() == 0) return;
    m_outputTexts.SetValue(0, pendingText.c_str());
    // Set on each call, even when the text is the same as before.
    m_outputDirty.GetItem(0).SetDirty();
  }
  const IStringsValues& GetOutputStringsValues() const override { return m_outputTexts; }
  IDirtyFlags& GetOutputStringsDirty() override { return m_outputDirty; }
  const IParamsValues& GetPrivateOutputParamsValues() const override { return privateValues; }

  std::string pendingText = "out";
  DSP::CParamsValues privateValues{1};
  int updates = 0;
  std::vector<double> received;

 private:
  Containers::ValueVector<const char*, Core::CCharString> m_outputTexts;
  CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty> m_outputDirty;
};

// Plain host parameters without change flags, so the exchange has to find changes by their values.
// The items sit behind unique_ptr, which keeps their addresses fixed while the vector grows.
struct Params : public Containers::IVector<IExchangeParam> {
  explicit Params(int count) {
    for (int i = 0; i < count; ++i) {
      items.push_back(std::make_unique<CMTCaptureParam>());
      // Matches the upper end of the filter's own parameters.
      items.back()->GetParamInfo().SetMax(10.0);
    }
  }
  int GetCount() const override { return static_cast<int>(items.size()); }
  const IExchangeParam* GetAt(int i) const override { return items[i].get(); }
  IExchangeParam* GetAt(int i) override { return items[i].get(); }
  std::vector<std::unique_ptr<CMTCaptureParam>> items;
};

// Parameters that flag their changes, as the host adapter's do.
struct FlaggingParams : public Params, public IParamsChangeFlags {
  explicit FlaggingParams(int count) : Params(count) {}
  // The accessor is const but hands out a reference the exchange can clear bits through, hence the
  // mutable member.
  std::atomic<uint64_t>& GetChangeFlags() const override { return flags; }
  // Stores the value before raising its flag. The release order makes the stored value visible to
  // a thread that reads the flag with acquire order; the other way round, a block could take the
  // flag and still read the old value. The fetch_or leaves the flags of other parameters standing.
  void Set(int index, double value) {
    items[static_cast<size_t>(index)]->SetValue(value);
    flags.fetch_or(FlagOf(index), std::memory_order_release);
  }
  mutable std::atomic<uint64_t> flags{0};
};

struct PrivateParams : public Containers::IVector<CMTCaptureParam> {
  // Leaves room for the 42 the tests publish.
  PrivateParams() { item.GetParamInfo().SetMax(100.0); }
  int GetCount() const override { return 1; }
  const CMTCaptureParam* GetAt(int) const override { return &item; }
  CMTCaptureParam* GetAt(int) override { return &item; }
  CMTCaptureParam item;
};

// An instance's worth of parts around one filter.
struct Instance {
  // Members are built in the order they are declared, not in the order of this list. The filter
  // and the locks therefore stand before the string collections that take them here, and the
  // exchange comes last, so it is destroyed before the parts it points to.
  explicit Instance(bool outputs)
      : filter(outputs),
        inputStrings(filter.GetInputStringsInfo(), &inputLock),
        outputStrings(filter.GetOutputStringsInfo(), filter.GetOutputStringsValues(), &outputLock) {
    CAudioThreadExchangeParts parts;
    parts.filter = &filter;
    parts.properties = &properties;
    parts.inputLock = &inputLock;
    parts.outputLock = &outputLock;
    parts.inputStrings = &inputStrings;
    parts.outputStrings = &outputStrings;
    parts.privateOutputParams = &privateParams;
    parts.ownOutputSync = &ownSync;
    exchange = std::make_unique<CAudioThreadExchange>(parts);
    // The parameters are not among the parts but are set afterwards, so a test can put another
    // collection in their place.
    exchange->SetInputParams(&params);
  }

  ExchangeFilter filter;
  DSP::CFilterPropertiesVariations properties;
  System::CCriticalSection inputLock, outputLock;
  CExchangeInputStrings inputStrings;
  CExchangeOutputStrings outputStrings;
  // The filter knows nothing of the bypass, so host index k is filter index k - 1: items[2] is the
  // filter's B at index 1.
  Params params{3};  // "Bypass" first
  PrivateParams privateParams;
  DSP::COutputDataSync ownSync;
  std::unique_ptr<CAudioThreadExchange> exchange;
};

// Takes over an array the caller received from GetValue and frees it with delete[]. Null gives an
// empty text.
std::string Text(char* owned) {
  std::string text = owned ? owned : "";
  delete[] owned;
  return text;
}

}  // namespace

TEST(AudioThreadExchange, GathersOnlyChangedInputsOnceApplied) {
  Instance instance(false);
  // Gathers without calling the filter: the update count is still 1 after ApplyAllInputs below.
  const DSP::IConstFilterProperties* first = instance.exchange->UpdateInputs();
  ASSERT_NE(first, nullptr) << "before inputs are applied every input counts";
  EXPECT_TRUE(DSP::HasAnyFlagSet(first->GetChanges(DSP::kParamsGroup)));
  instance.exchange->ApplyAllInputs();
  EXPECT_TRUE(instance.exchange->AreInputsApplied());
  EXPECT_EQ(instance.filter.updates, 1);
  EXPECT_STREQ(instance.properties.GetStartProperties().GetStringsValues().GetValue(0)->GetValue(), "first");

  EXPECT_EQ(instance.properties.GetStartProperties().GetParamsValues().GetValue(0), 0.0)
      << "the connected parameters' values replace the defaults";
  EXPECT_EQ(instance.exchange->PrepareBlockInputs(64), nullptr) << "nothing changed";

  instance.params.items[0]->SetValue(1.0);  // the bypass never reaches the filter
  EXPECT_EQ(instance.exchange->PrepareBlockInputs(64), nullptr);

  // Host index 2 arrives as filter index 1, so index 0 must stay unflagged.
  instance.params.items[2]->SetValue(6.4);
  const DSP::IConstFilterPropertiesVariations* variations = instance.exchange->PrepareBlockInputs(64);
  ASSERT_NE(variations, nullptr);
  const DSP::IConstFilterProperties& end = variations->GetEndProperties();
  EXPECT_FALSE(end.GetChanges(DSP::kParamsGroup).GetAt(0)->IsDirty());
  EXPECT_TRUE(end.GetChanges(DSP::kParamsGroup).GetAt(1)->IsDirty());
  EXPECT_EQ(end.GetParamsValues().GetValue(1), 6.4);
  EXPECT_FALSE(end.GetChanges(DSP::kStringsGroup).GetAt(0)->IsDirty());
  // Ends the block: its end values become the start of the next one.
  instance.properties.Flip();

  // A new text reaches the filter as the element's own item, not a copy.
  instance.inputStrings.GetAt(0)->SetValue("second");
  variations = instance.exchange->PrepareBlockInputs(64);
  ASSERT_NE(variations, nullptr);
  Core::IRefCountItem<const char*>* item = variations->GetEndProperties().GetStringsValues().GetValue(0);
  System::CCriticalSection& lock = instance.inputLock;
  // The text element was built with this lock, so its current item is read under it. The
  // comparison is of pointers, not of characters.
  lock.Lock();
  EXPECT_EQ(item, instance.inputStrings.GetElement(0).GetCurrentItem());
  lock.Unlock();
  EXPECT_STREQ(item->GetValue(), "second");
  EXPECT_TRUE(variations->GetEndProperties().GetChanges(DSP::kStringsGroup).GetAt(0)->IsDirty());
}

TEST(AudioThreadExchange, FlaggingParametersAreReadOnlyWhenFlagged) {
  Instance instance(false);
  FlaggingParams flagging(3);
  // Replaces the plain parameters the fixture connected. From here on the flags decide which
  // values are looked at.
  instance.exchange->SetInputParams(&flagging);
  instance.exchange->ApplyAllInputs();
  EXPECT_EQ(instance.exchange->PrepareBlockInputs(64), nullptr);

  // Goes around Set, so the value changes and no flag is raised.
  flagging.items[1]->SetValue(4.0);  // not flagged: not looked at
  EXPECT_EQ(instance.exchange->PrepareBlockInputs(64), nullptr);
  flagging.Set(2, 5.0);
  const DSP::IConstFilterPropertiesVariations* variations = instance.exchange->PrepareBlockInputs(64);
  ASSERT_NE(variations, nullptr);
  // Filter index 0 still shows 0 although its host parameter already holds 4. The block took the
  // flagged parameter and left the other alone.
  EXPECT_EQ(variations->GetEndProperties().GetParamsValues().GetValue(0), 0.0);
  EXPECT_EQ(variations->GetEndProperties().GetParamsValues().GetValue(1), 5.0);
  instance.exchange->FlipBlockInputs();
  // Stores the same 4 again. The flag is what is new, and the value differs from the 0 the filter
  // last got.
  flagging.Set(1, 4.0);  // now flagged, though the value was stored before
  variations = instance.exchange->PrepareBlockInputs(64);
  ASSERT_NE(variations, nullptr);
  EXPECT_EQ(variations->GetEndProperties().GetParamsValues().GetValue(0), 4.0);
  instance.exchange->FlipBlockInputs();

  // Changes made on another thread while blocks run: the block after the
  // last one holds the last values.
  std::atomic<bool> done{false};
  std::thread writer([&] {
    // Odd k writes host index 2 and even k index 1. The last two steps are k = 1999, which sets
    // index 2 to 9, and k = 2000, which sets index 1 to 0. The check for 9 at the end relies on
    // this.
    for (int k = 1; k <= 2000; ++k) flagging.Set(1 + k % 2, k % 10);
    done = true;
  });
  while (!done) {
    // Null means no change, and then there is no block to flip.
    if (instance.exchange->PrepareBlockInputs(64) != nullptr) instance.exchange->FlipBlockInputs();
  }
  writer.join();
  // The writer may have flagged something after the loop's last block, so one more block is needed
  // once it has finished. After the flip the result stands in the start properties.
  if (instance.exchange->PrepareBlockInputs(64) != nullptr) instance.exchange->FlipBlockInputs();
  const auto& values = instance.properties.GetStartProperties().GetParamsValues();
  EXPECT_EQ(values.GetValue(0), flagging.items[1]->GetValue());
  EXPECT_EQ(values.GetValue(1), flagging.items[2]->GetValue());
  EXPECT_EQ(values.GetValue(1), 9.0);
}

// Past 63 parameters one flag stands for all the rest.
TEST(AudioThreadExchange, TheLastFlagCoversEveryParameterFromItOn) {
  ExchangeFilter filter(false, 70);
  DSP::CFilterPropertiesVariations properties;
  CAudioThreadExchangeParts parts;
  parts.filter = &filter;
  parts.properties = &properties;
  CAudioThreadExchange exchange(parts);
  FlaggingParams flagging(73);  // "Bypass", A, B and the 70
  exchange.SetInputParams(&flagging);
  exchange.ApplyAllInputs();
  EXPECT_EQ(exchange.PrepareBlockInputs(32), nullptr);
  // Index 70 has no flag of its own and shares the last one, so the exchange has to search the
  // range behind it. It arrives as filter index 69.
  flagging.Set(70, 7.0);
  const DSP::IConstFilterPropertiesVariations* variations = exchange.PrepareBlockInputs(32);
  ASSERT_NE(variations, nullptr);
  EXPECT_EQ(variations->GetEndProperties().GetParamsValues().GetValue(69), 7.0);
}

// One block takes every flagged parameter, scattered below the last flag and
// on both sides of it, and none that changed unflagged; flags past the
// filter's parameters are read as nothing.
TEST(AudioThreadExchange, OneBlockTakesEveryFlaggedParameterAndNoOther) {
  ExchangeFilter filter(false, 70);  // 72 parameters
  DSP::CFilterPropertiesVariations properties;
  CAudioThreadExchangeParts parts;
  parts.filter = &filter;
  parts.properties = &properties;
  CAudioThreadExchange exchange(parts);
  FlaggingParams flagging(80);  // "Bypass", the 72 and seven beyond the filter's
  exchange.SetInputParams(&flagging);
  exchange.ApplyAllInputs();
  ASSERT_EQ(exchange.PrepareBlockInputs(32), nullptr);

  // The values k % 9 + 1 lie between 1 and 9, so they differ from the initial 0 and fit the range:
  // 40 gives 5, 62 gives 9 and 63 gives 1. Indexes 62, 63 and 64 straddle the start of the shared
  // flag, 72 is the filter's last parameter and 75 lies beyond it.
  const int flagged[] = {1, 2, 40, 62, 63, 64, 72, 75};
  for (const int k : flagged) flagging.Set(k, k % 9 + 1.0);
  // Index 30 is below the shared flag and so has its own. Nothing else can cause it to be read.
  flagging.items[30]->SetValue(9.5);  // unflagged: waits for its flag
  const DSP::IConstFilterPropertiesVariations* variations = exchange.PrepareBlockInputs(32);
  ASSERT_NE(variations, nullptr);
  const auto& values = variations->GetEndProperties().GetParamsValues();
  const auto& changes = variations->GetEndProperties().GetChanges(DSP::kParamsGroup);
  // The same list without 75, which has no counterpart in the filter.
  for (const int k : {1, 2, 40, 62, 63, 64, 72}) {
    EXPECT_EQ(values.GetValue(k - 1), k % 9 + 1.0) << "parameter " << k;
    EXPECT_TRUE(changes.GetAt(k - 1)->IsDirty()) << "parameter " << k;
  }
  EXPECT_NE(values.GetValue(29), 9.5);
  EXPECT_FALSE(changes.GetAt(29)->IsDirty());
  // Filter index 64 is host index 65, whose flag was raised by its neighbours. Being looked at is
  // not enough to be marked dirty; the value must differ too.
  EXPECT_FALSE(changes.GetAt(64)->IsDirty()) << "under the last flag, but unchanged";
  exchange.FlipBlockInputs();
  // The flags were used up by the block before, including the one raised for index 75.
  EXPECT_EQ(exchange.PrepareBlockInputs(32), nullptr);
}

TEST(AudioThreadExchange, InputObjectsWaitForABlockWhoseLockIsFree) {
  Instance instance(false);
  instance.exchange->ApplyAllInputs();
  instance.inputStrings.GetAt(0)->SetValue("second");

  // Another thread holds the input lock: the block goes on without the text.
  std::promise<void> locked, done;
  // The lock has to be held by a thread other than the one preparing the block, or the two would
  // not compete for it.
  std::thread holder([&] {
    instance.inputLock.Lock();
    locked.set_value();
    done.get_future().wait();
    instance.inputLock.Unlock();
  });
  // Without this wait the block could be prepared before the holder has the lock, and would then
  // take the text.
  locked.get_future().wait();
  EXPECT_EQ(instance.exchange->PrepareBlockInputs(64), nullptr);
  // Lets the holder unlock. The join after it makes sure the lock is free before the next block.
  done.set_value();
  holder.join();

  // The change stayed flagged and comes with the next block.
  const DSP::IConstFilterPropertiesVariations* variations = instance.exchange->PrepareBlockInputs(64);
  ASSERT_NE(variations, nullptr);
  EXPECT_STREQ(variations->GetEndProperties().GetStringsValues().GetValue(0)->GetValue(), "second");
}

TEST(AudioThreadExchange, WithoutOutputObjectsNothingIsPublished) {
  Instance instance(false);
  instance.filter.privateValues.SetValue(0, 42.0);
  // True although the private value stays where it was: with no output objects there is nothing
  // left to deliver.
  EXPECT_TRUE(instance.exchange->PublishOutputs(false));
  EXPECT_EQ(instance.privateParams.item.GetValue(), 0.0);
}

TEST(AudioThreadExchange, PublishesOutputsWithoutWaitingForTheLock) {
  Instance instance(true);
  Tests::CCountingCommand changed;
  // Counts notifications, which are checked apart from the values because publishing and
  // announcing are two steps.
  instance.outputStrings.GetAt(0)->GetValueChangedEvent().AddListener(changed);
  instance.filter.privateValues.SetValue(0, 42.0);

  // Another thread holds the output lock: the audio side skips.
  std::promise<void> locked, done;
  std::thread holder([&] {
    instance.outputLock.Lock();
    locked.set_value();
    done.get_future().wait();
    instance.outputLock.Unlock();
  });
  locked.get_future().wait();
  // False tells the caller that nothing was delivered. The private value is held back as well, as
  // the check for 0 after the join shows.
  EXPECT_FALSE(instance.exchange->PublishOutputs(false));
  done.set_value();
  holder.join();
  EXPECT_EQ(instance.privateParams.item.GetValue(), 0.0);

  ASSERT_TRUE(instance.exchange->PublishOutputs(false));
  EXPECT_EQ(Text(instance.outputStrings.GetAt(0)->GetValue()), "out");
  EXPECT_EQ(instance.privateParams.item.GetValue(), 42.0);
  EXPECT_EQ(changed.Count(), 0) << "no listener runs on the audio thread";
  // Runs the listeners for what was published since the last call. A second call finds nothing
  // pending, so the count stays at 1.
  instance.exchange->NotifyOutputChanges();
  EXPECT_EQ(changed.Count(), 1);
  instance.exchange->NotifyOutputChanges();
  EXPECT_EQ(changed.Count(), 1);

  instance.filter.pendingText = "again";
  // Forced: the same call publishes and runs the listeners, with no NotifyOutputChanges after it.
  ASSERT_TRUE(instance.exchange->PublishOutputs(true));
  EXPECT_EQ(changed.Count(), 2) << "a forced publication notifies at once";
  EXPECT_EQ(Text(instance.outputStrings.GetAt(0)->GetValue()), "again");
}

TEST(AudioThreadExchange, AdvancesItsOwnSyncOnlyWithoutTheFilters) {
  Instance instance(false);
  instance.ownSync.SetSampleRate(1000.0);
  // A sample rate of 1000 divided by 10 refreshes a second gives the 100 samples. 99 are one
  // short, and the single sample after them completes the frame.
  instance.exchange->SetOutputRefreshRate(10.0);  // 100 samples per frame
  instance.ownSync.Reset();
  instance.exchange->AdvanceOutputDataSync(99);
  EXPECT_FALSE(instance.exchange->GetOutputDataSync().IsReady());
  instance.exchange->AdvanceOutputDataSync(1);
  EXPECT_TRUE(instance.exchange->GetOutputDataSync().IsReady());
  // The filter here brings no sync of its own, so the exchange hands out the one from its parts.
  EXPECT_EQ(&instance.exchange->GetOutputDataSync(), &instance.ownSync);
}

// A whole instance around the filter, ticking by hand.
struct TickedInstance {
  // refreshTimer: another provider of the refresh ticks than timer.
  explicit TickedInstance(System::ITimerProvider* refreshTimer = nullptr) : filter(new ExchangeFilter(true)) {
    Audio::Plugin::CAudioPluginDescription description;
    description.filter = filter;
    description.refreshTimer = refreshTimer != nullptr ? refreshTimer : &timer;
    instance = std::make_unique<CAudioPluginInternalsBase>(description, settings);
    // Made from the instance's own list, which has the bypass in front, so indexes 1 and 2 are the
    // filter's A and B.
    params = std::make_unique<Tests::CHostParams>(instance->GetInputParamsInfo());
    instance->ConnectGUI(params.get(), &noOutputs, nullptr);
  }
  Testing::CManualTimerProvider timer;
  Tests::CTestStaticSettings settings;
  Tests::CNoOutputParams noOutputs;
  ExchangeFilter* filter;  // owned by the instance
  std::unique_ptr<CAudioPluginInternalsBase> instance;
  std::unique_ptr<Tests::CHostParams> params;
};

TEST(AudioPluginInstanceExchange, SampleRateChangeHandsTheFilterTheHostsParameterValues) {
  // Both ways end in exactly one filter update. Keeping the state hands over the host's 7 and 4;
  // applying defaults hands over A's 1 and B's 2.
  for (const bool applyDefaults : {false, true}) {
    TickedInstance t;
    (*t.params)[1].SetValue(7.0);
    (*t.params)[2].SetValue(4.0);
    DSP::CFilterSetup setup;
    setup.applyDefaults = applyDefaults;
    t.instance->SetSampleRate(48000.0, setup);
    EXPECT_TRUE(t.instance->AreInputsApplied());
    ASSERT_EQ(t.filter->updates, 1);
    const std::vector<double> expected = applyDefaults ? std::vector<double>{1.0, 2.0} : std::vector<double>{7.0, 4.0};
    EXPECT_EQ(t.filter->received, expected) << "defaults " << applyDefaults;
    EXPECT_EQ(t.instance->UpdateInputs(), nullptr) << "nothing left pending for the first block";
  }
}

TEST(AudioPluginInstanceExchange, OutputsPublishedOnTheAudioThreadAreAnnouncedAtTheNextRefreshTick) {
  TickedInstance t;
  Tests::CCountingCommand changed;
  t.instance->SetSampleRate(44100.0, DSP::CFilterSetup());
  EXPECT_EQ(t.timer.Count(), 1u);
  // The interval is the refresh period in whole milliseconds, rounded to the nearest: a rate of 30
  // gives 33.3 + 0.5, cut to 33.
  EXPECT_EQ(t.timer.Intervals(),
            std::vector<int>{static_cast<int>(1000.0 / t.settings.GetDefaultSettings().GetOutputRefreshRate() + 0.5)});
  t.instance->GetConnections().GetOutputStrings()->GetAt(0)->GetValueChangedEvent().AddListener(changed);

  t.filter->pendingText = "from the audio thread";
  // Published from a second thread, as in a running host, and unforced. The listener must
  // therefore wait for the timer.
  std::thread audio([&] { EXPECT_TRUE(t.instance->PublishOutputs(false)); });
  audio.join();
  EXPECT_EQ(changed.Count(), 0);
  t.timer.Tick();
  EXPECT_EQ(changed.Count(), 1);
  t.timer.Tick();
  EXPECT_EQ(changed.Count(), 1) << "announced once";

  // Taken out while the output strings still exist, since the next line destroys the instance.
  t.instance->GetConnections().GetOutputStrings()->GetAt(0)->GetValueChangedEvent().RemoveListener(changed);
  t.instance.reset();
  EXPECT_EQ(t.timer.Count(), 0u) << "the instance stops its refresh timer";
}

TEST(AudioPluginInstanceExchange, ARefreshRateChangeLeavesOneRegistrationOfTheRefreshTimer) {
  // The serializer keeps a second registration of a command beside the first.
  Testing::CManualTimerProvider clock;
  // Sits between the clock and the instance, and its period shows which registrations it holds.
  // Clock and serializer are declared before the instance, so they outlive it.
  System::CTimerSerializer serializer(&clock);
  TickedInstance t(&serializer);
  t.settings.GetDefaultSettings().SetOutputRefreshRate(25.0);
  // A rate of 25 means a tick of 40 ms and a rate of 10 one of 100 ms. The period must follow the
  // second, with no trace of the first registration.
  t.settings.GetDefaultSettings().SetOutputRefreshRate(10.0);
  EXPECT_EQ(serializer.GetPeriod(), 100) << "the new rate alone sets the tick";
  t.instance.reset();
  EXPECT_EQ(serializer.GetPeriod(), -1) << "nothing of the destroyed instance is left to run";
  EXPECT_EQ(clock.Count(), 0u);
  // A registration left behind would be called here, after its instance was destroyed.
  clock.Tick();
}
