/*
 * Binds a plug-in's connection table into a skin model and checks which objects turn up there, how
 * they describe themselves and when values cross between the two sides. The ids a document or test
 * refers to have to be in the model's exposure before BindPluginObjects runs, because binding uses
 * them to choose what to create. Writes made through the model are expected on the plug-in side at
 * once, while changes made on the plug-in side wait for a tick of the harness's manual timers. One
 * test uses the product's DSP object with a parsed document, the fixture tests use small fakes,
 * and the last one drives the MIDI message proxy without a model.
 */
#include "plugin/binding/PluginModelBinding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/objects/Value.h"
#include "datamodel/capture/CaptureParam.h"
#include "datamodel/capture/ParamsAdapter.h"
#include "datamodel/factories/MTCaptureObjectFactory.h"
#include "dsp/scope/ScopePluginDescription.h"
#include "plugin/midi/MIDICCSetting.h"
#include "plugin/binding/MIDICCMessageTimerProxy.h"
#include "tests/dsp/support/ScopeTestSupport.h"
#include "tests/skin/support/ModelFactoryHarness.h"
#include "tests/plugin/support/PluginConnectionsFakes.h"

using namespace Pollux;
using namespace Pollux::AppEngine;
using namespace Pollux::Audio::Plugin;
using namespace Pollux::DataModel;
using Strings = std::vector<std::string>;
using Tests::CModelFactoryHarness;
using Tests::TPointerVector;

namespace {

// Stands in for a listener so that a test can assert exact notification counts. The count is a
// plain int without a lock, so tests that start a second thread join it before reading.
class CCounter : public Core::ICommand {
 public:
  void Execute() override { ++count; }
  int count = 0;
};

// Sorting makes the result independent of the dictionary's own order, so it can be compared with a
// literal list written in alphabetical order. The caller owns the iterator, which the unique_ptr
// frees.
Strings Ids(const ISkinDynamicObjectsDictionary& objects) {
  Strings ids;
  std::unique_ptr<Containers::IConstValueIterator<const char*>> it(objects.CreateIdIterator());
  for (it->Reset(); !it->IsDone(); it->Next()) ids.push_back(it->GetValue());
  std::sort(ids.begin(), ids.end());
  return ids;
}

// ValueToText hands back an array that the caller must release with delete[], hence the copy into
// a string first. A null text becomes an empty string, so two infos that both give no text compare
// as equal.
std::string Text(const Objects::IConstParamInfo& info, double value) {
  char* text = nullptr;
  info.GetValueToText()->ValueToText(value, text);
  std::string result = text != nullptr ? text : "";
  delete[] text;
  return result;
}

// TEST_READ params="..." curves="...": the document reads these objects;
// the link phase looks each one up.
struct CReads {
  // Both lists hold borrowed pointers in the order the link phase connects them. The product test
  // relies on that order: params[0] is "dsp.input1" and params[1] is "midi.last_message.channel".
  std::vector<IConstCaptureParam*> params;
  std::vector<IConstCaptureCurve*> curves;
  void AddParam(IConstCaptureParam* param) { params.push_back(param); }
  void AddCurve(IConstCaptureCurve* curve) { curves.push_back(curve); }
};

// Cuts a list at its semicolons: "a;b" calls f with "a", then with "b", and the missing separator
// after "b" empties the rest and ends the loop. A null or empty list makes no call and a trailing
// semicolon adds none, but two semicolons in a row pass an empty id. As f is a plain function
// pointer, the lambdas given to it cannot capture, so the factory travels as an argument.
void ForEachId(const char* list, void (*f)(CSkinModelFactory&, const std::string&), CSkinModelFactory& factory) {
  std::string rest = list != nullptr ? list : "";
  while (!rest.empty()) {
    const size_t end = rest.find(';');
    f(factory, rest.substr(0, end));
    rest = end == std::string::npos ? "" : rest.substr(end + 1);
  }
}

// Announces the ids during the pre-parse pass, before the plug-in's objects exist. Without this,
// binding would not know that the document wants them and the later lookups would find nothing.
bool PreParseTestRead(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  factory.AddReferencedIdList(attributes.GetAttribute("params"));
  factory.AddReferencedIdList(attributes.GetAttribute("curves"));
  return true;
}
// Queues one lookup per id instead of searching now. The member function passed to ConnectLater
// decides whether the object found lands in params or in curves. Its target is the factory's own
// CReads state, the same object the test reads after parsing.
bool BuildTestRead(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  ForEachId(
      attributes.GetAttribute("params"),
      [](CSkinModelFactory& f, const std::string& id) {
        f.ConnectLater(&f.GetElementState<CReads>(), &CReads::AddParam, id.c_str());
      },
      factory);
  ForEachId(
      attributes.GetAttribute("curves"),
      [](CSkinModelFactory& f, const std::string& id) {
        f.ConnectLater(&f.GetElementState<CReads>(), &CReads::AddCurve, id.c_str());
      },
      factory);
  return true;
}
// The element takes part in two passes, and both registrations are needed: the first collects ids
// for the binding, the second queues the connections. Being namespace-scope objects, they are
// constructed before the tests run.
const CModelElementRegistration s_readPre(EModelPass::kPreParse, "TEST_READ", &PreParseTestRead);
const CModelElementRegistration s_read(EModelPass::kParse, "TEST_READ", &BuildTestRead);

// The product's DSP object behind a connections table filled by hand, as
// the plug-in instance fills it: host parameters through the parameter
// adapter, output curves through thread-safe factories, a sample rate and
// a MIDI controller with one setting per parameter.
class CProductConnections {
 public:
  CProductConnections() : dsp(CreatePluginDSP()), sampleRate(44100.0) {
    Audio::DSP::CFilterSetup setup;
    setup.maxBlockSize = kBlock;
    setup.mode = 1;
    dsp->Initialize(44100.0, setup);
    inputParams.reset(new CParamsAdapter(dsp->GetInputParamsInfo()));
    outputParams.reset(new CConstParamsAdapter(dsp->GetOutputParamsInfo()));
    const auto& curveInfos = dsp->GetOutputCurvesInfo();
    // One factory is made per curve the DSP object describes, at the same index, so curve 0 of the
    // table is curve 0 of the DSP object. The vector holds unique_ptrs so that the raw pointers
    // given to curveVector stay valid when it grows.
    for (int i = 0; i < curveInfos.GetCount(); ++i) {
      curves.emplace_back(new CMTCurveFactory());
      curves.back()->SetInfo(*curveInfos.GetAt(i));
      curveVector.Add(curves.back().get());
    }
    for (int i = 0; i < inputParams->GetCount(); ++i) midi.AddInput(new CMIDICCSetting());
    for (int i = 0; i < outputParams->GetCount(); ++i) midi.AddOutput(new CMIDICCSetting());
    table.SetInputParams(inputParams.get());
    table.SetOutputParams(outputParams.get());
    table.SetOutputCurves(&curveVector);
    table.SetSampleRate(&sampleRate);
    table.SetMIDIController(&midi);
  }

  // Runs a second of a 441 Hz sine through the DSP object and publishes its
  // first curve, as the audio side does.
  void ProcessAndPublish() {
    // The phase is computed from done + i, so the sine runs on smoothly from block to block. At
    // 441 Hz and 44100 samples a second a period is 100 samples: sample 25 is a quarter period in,
    // giving 0.8 on channel 0 and -0.8 on channel 1.
    TestSupport::CChannelBuffers block(2, kBlock);
    for (int done = 0; done < 44100; done += kBlock) {
      for (int i = 0; i < kBlock; ++i) {
        const float v = static_cast<float>(0.8 * std::sin(2 * M_PI * 441.0 * (done + i) / 44100.0));
        block.At(0, i) = v;
        block.At(1, i) = -v;
      }
      dsp->Process(TestSupport::MakeBlock(&block.Streams(), nullptr, kBlock));
    }
    // The curve is read after both output calls, once the whole second has been processed.
    // SetValue then leaves it in the factory, where the model picks it up at its next tick.
    dsp->UpdateOutputs();
    dsp->SyncOutputs();
    curves[0]->SetValue(dsp->GetOutputCurvesValues().GetValue(0));
  }

  // 441 divides 44100 exactly, so the processing loop runs 100 full blocks and ends on the second.
  // It is also the maximum block size given to Initialize, so no block exceeds what the DSP object
  // was set up for.
  static const int kBlock = 441;
  // Declaration order matters: members are destroyed in reverse, so the table goes first, then
  // what it points to, and the DSP object last, after the adapters built from its descriptions.
  std::unique_ptr<Audio::DSP::IFilter> dsp;
  std::unique_ptr<CParamsAdapter> inputParams;
  std::unique_ptr<CConstParamsAdapter> outputParams;
  std::vector<std::unique_ptr<CMTCurveFactory>> curves;
  TPointerVector<IConstCurveFactory> curveVector;
  Core::TValue<double> sampleRate;
  Tests::CFakeMIDIController midi;
  CGUIConnections table;
};

TEST(PluginModelBinding, ProductObjectsReachAModelThroughItsReferences) {
  CProductConnections plugin;
  CModelFactoryHarness h;
  CCounter change, nonTrigger;
  const char* doc =
      "<MODEL midi.last_message_refresh_time='20'>"
      "<PARAM id='zoom' min='1' max='8' default='2'/>"
      "<TEST_READ params='dsp.input1;midi.last_message.channel' curves='dsp.output_curve0'/>"
      "</MODEL>";
  // The order of these three calls is essential. Pre-parsing collects the referenced ids, binding
  // creates the objects for them, and the full parse links the document to those objects.
  ASSERT_TRUE(h.factory.PreParseText(doc));
  BindPluginObjects(plugin.table, h.model, &h.model.GetExposure(), &change, &nonTrigger, nullptr, nullptr);
  ASSERT_TRUE(h.factory.ParseText(doc, true)) << testing::PrintToString(h.Messages());

  // Of the plug-in's objects only those the document refers to; "midi.last_message" is always there.
  Strings pluginIds;
  // Keeps ids that start with one of the two plug-in prefixes, since rfind with position 0 can
  // match at the start alone. Objects the document defines itself, such as "zoom", are thereby
  // left out of the comparison.
  for (const auto& id : Ids(h.model.GetObjects())) {
    if (id.rfind("dsp.", 0) == 0 || id.rfind("midi.", 0) == 0) pluginIds.push_back(id);
  }
  EXPECT_EQ(pluginIds, (Strings{"dsp.input1", "dsp.output_curve0", "midi.last_message", "midi.last_message.channel"}));
  EXPECT_TRUE(h.Has("zoom"));
  const CReads& reads = h.factory.GetElementState<CReads>();
  ASSERT_EQ(reads.params.size(), 2u);
  ASSERT_EQ(reads.curves.size(), 1u);

  // The product's own description, seen through the proxy.
  const Objects::IConstParamInfo& product = *plugin.dsp->GetInputParamsInfo().GetAt(1);
  const Objects::IConstParamInfo& seen = reads.params[0]->GetInfo();
  EXPECT_STREQ(seen.GetName(), product.GetName());
  EXPECT_EQ(seen.GetMin(), product.GetMin());
  EXPECT_EQ(seen.GetMax(), product.GetMax());
  EXPECT_EQ(seen.GetDefault(), product.GetDefault());
  // Compares the texts at every step of one from minimum to maximum. The literal check for "Flow"
  // below is needed as well, because two missing texts would also compare as equal.
  for (double v = product.GetMin(); v <= product.GetMax(); v += 1) EXPECT_EQ(Text(seen, v), Text(product, v));
  EXPECT_EQ(Text(seen, 0), "Flow");
  EXPECT_STREQ(reads.params[1]->GetInfo().GetName(), "Channel");
  // Turning one side into a std::string makes this compare characters; two bare char pointers
  // would be compared by address.
  EXPECT_EQ(reads.curves[0]->GetInfo().GetName(), std::string(plugin.dsp->GetOutputCurvesInfo().GetAt(0)->GetName()));

  // A write from the skin reaches the host parameter at once.
  auto* writable = h.Find<ICaptureParam>("dsp.input1");
  ASSERT_NE(writable, nullptr);
  writable->SetValue(2);
  EXPECT_EQ(plugin.inputParams->GetAt(1)->GetValue(), 2);
  // An ordinary parameter notifies both listeners, and does so during SetValue, as no tick has
  // been made yet.
  EXPECT_EQ(change.count, 1);
  EXPECT_EQ(nonTrigger.count, 1);

  // "midi.last_message" took the refresh time the document gave it.
  auto* refresh = static_cast<Core::IRefreshTime*>(
      h.model.GetObjects().GetObject("midi.last_message")->GetProperty(InterfaceIdOf<Core::IRefreshTime>()));
  ASSERT_NE(refresh, nullptr);
  EXPECT_EQ(refresh->GetRefreshTime(), 20);

  // Audio processed on another thread reaches the curve at the next tick.
  CCounter curveChanged;
  reads.curves[0]->GetValueChangedEvent().AddListener(curveChanged);
  std::thread audio([&plugin] { plugin.ProcessAndPublish(); });
  audio.join();
  // The join guarantees that publishing is finished, so a count of 0 shows that the notification
  // waits for the tick and is not merely late.
  EXPECT_EQ(curveChanged.count, 0);
  h.timers.Tick();
  EXPECT_EQ(curveChanged.count, 1);
  const Math::IFunction& published = plugin.dsp->GetOutputCurvesValues().GetValue(0);
  // The peak guards against an empty success: a curve that is zero at all sampled points would
  // match on both sides, yet prove nothing about the audio.
  double peak = 0;
  for (double x : {-0.9, -0.5, -0.25, -0.1, -0.01, 0.0}) {
    EXPECT_DOUBLE_EQ(reads.curves[0]->GetValue().Evaluate(x), published.Evaluate(x)) << x;
    peak = std::max(peak, std::fabs(published.Evaluate(x)));
  }
  EXPECT_GT(peak, 0.0);
  // The counter is declared after the harness and so is destroyed before it. Removing it by hand
  // keeps the curve's event from holding a dangling listener.
  reads.curves[0]->GetValueChangedEvent().RemoveListener(curveChanged);
}

// A small plug-in of fakes: two input parameters (the second momentary),
// one output parameter, one output curve.
class PluginModelBindingTest : public ::testing::Test {
 protected:
  PluginModelBindingTest() {
    for (int i = 0; i < 2; ++i) {
      inputs.emplace_back(new Objects::CCaptureParam());
      inputs.back()->GetParamInfo().SetName(i == 0 ? "Gain" : "Reset");
      // This maximum shows up again in the MIDI test, where the range of "midi.input0.min" is
      // expected to be Gain's own, 0 to 10.
      inputs.back()->GetParamInfo().SetMax(10);
      inputVector.Add(inputs.back().get());
    }
    // Type 3 is what makes "Reset" momentary; "Gain" keeps its default type, so the two can be
    // compared in the listener test.
    inputs[1]->GetParamInfo().SetType(3);
    output.GetParamInfo().SetName("Level");
    outputVector.Add(&output);
    curve.SetInfo(Objects::CCurveInfo("Trace"));
    curveVector.Add(&curve);
    midi.AddInput(new CMIDICCSetting());
    midi.AddInput(new CMIDICCSetting());
    midi.AddOutput(new CMIDICCSetting());
    table.SetInputParams(&inputVector);
    table.SetOutputParams(&outputVector);
    table.SetOutputCurves(&curveVector);
    table.SetSampleRate(&sampleRate);
    table.SetMIDIController(&midi);
  }
  // Binds with the references given (none: no exposure at all).
  void Bind(const Strings& references, bool withExposure = true) {
    // References go in before the binding reads them. With withExposure false the binding gets a
    // null exposure, which stands for no filtering, so all objects are published.
    for (const auto& id : references) h.model.GetExposure().AddReference(id.c_str());
    BindPluginObjects(table, h.model, withExposure ? &h.model.GetExposure() : nullptr, &change, &nonTrigger, &midiInput,
                      &midiOutput);
  }

  std::vector<std::unique_ptr<Objects::CCaptureParam>> inputs;
  TPointerVector<ICaptureParam> inputVector;
  Objects::CCaptureParam output;
  TPointerVector<IConstCaptureParam> outputVector;
  CMTCurveFactory curve;
  TPointerVector<IConstCurveFactory> curveVector;
  Core::TValue<double> sampleRate{48000.0};
  Tests::CFakeMIDIController midi;
  CGUIConnections table;
  CCounter change, nonTrigger, midiInput, midiOutput;
  // Declared last so that the model is destroyed first, while the parameters, curve, table and
  // counters handed to the binding still exist.
  CModelFactoryHarness h;
};

TEST_F(PluginModelBindingTest, WithoutExposureEveryObjectIsPublishedWithInfoDefaultAndPaused) {
  Bind({}, false);
  const Strings ids = Ids(h.model.GetObjects());
  for (const char* id : {"dsp.sample_rate",
                         "dsp.sample_rate.info",
                         "dsp.sample_rate.default",
                         "dsp.input0",
                         "dsp.input0.info",
                         "dsp.input0.default",
                         "dsp.input0.paused",
                         "dsp.input1.paused",
                         "dsp.output0",
                         "dsp.output0.paused",
                         "dsp.output_curve0",
                         "dsp.output_curve0.x_info",
                         "dsp.output_curve0.paused",
                         "midi.last_message",
                         "midi.last_message.channel",
                         "midi.last_message.cc",
                         "midi.input0.channel",
                         "midi.input1.enabled",
                         "midi.output0.cc",
                         "midi.output0.min",
                         "midi.output0.max"}) {
    // Checks that the listed ids are present, not that they are the only ones; the two ids that
    // must be absent are tested separately below.
    EXPECT_TRUE(std::find(ids.begin(), ids.end(), id) != ids.end()) << id;
  }
  EXPECT_FALSE(h.Has("dsp.sample_rate.paused"));
  EXPECT_FALSE(h.Has("dsp.input0.min"));
  auto* rate = h.Find<IConstCaptureParam>("dsp.sample_rate");
  ASSERT_NE(rate, nullptr);
  // No tick has been made, so the sample rate must already be right when binding returns.
  EXPECT_EQ(rate->GetValue(), 48000.0);
  EXPECT_STREQ(rate->GetInfo().GetName(), "Sample Rate");
  EXPECT_STREQ(rate->GetInfo().GetUnit(), "Hz");
}

TEST_F(PluginModelBindingTest, OnlyReferencedObjectsAreCreatedAndEmptyFamiliesAreNotRead) {
  TPointerVector<IConstCaptureParam> empty;
  table.SetPrivateOutputParams(&empty);
  Bind({"dsp.output_curve0"});
  EXPECT_EQ(Ids(h.model.GetObjects()), (Strings{"dsp.output_curve0", "midi.last_message"}));
  // The read counters prove more than the id list does: neither the empty family nor the inputs,
  // which no reference names, were even looked at during binding.
  EXPECT_EQ(empty.reads, 0);
  EXPECT_EQ(inputVector.reads, 0);
}

// Referring to the companion alone must still create the proxy behind it, though "dsp.input1"
// itself stays out of the model. The 5 set while paused is not lost: the first tick reports
// nothing, and the first tick after unpausing reports it once.
TEST_F(PluginModelBindingTest, PausedCompanionAloneKeepsAWorkingProxy) {
  Bind({"dsp.input1.paused"});
  EXPECT_FALSE(h.Has("dsp.input1"));
  auto* paused = h.Find<ICaptureParam>("dsp.input1.paused");
  ASSERT_NE(paused, nullptr);
  EXPECT_EQ(paused->GetValue(), 0);
  EXPECT_STREQ(paused->GetInfo().GetName(), "dsp.input1.paused");
  EXPECT_EQ(paused->GetInfo().GetType(), 0);
  paused->SetValue(1);
  EXPECT_EQ(paused->GetValue(), 1);
  inputs[1]->SetValue(5);
  h.timers.Tick();  // frozen: the change is not taken
  EXPECT_EQ(change.count, 0);
  paused->SetValue(0);
  h.timers.Tick();
  EXPECT_EQ(change.count, 1);
}

// Writing 3 to "Gain" brings both counters to 1. Writing 1 to "Reset" then raises change to 2 and
// leaves nonTrigger at 1.
TEST_F(PluginModelBindingTest, MomentaryInputsFireOnlyTheChangeListener) {
  Bind({"dsp.input0", "dsp.input1"});
  h.Find<ICaptureParam>("dsp.input0")->SetValue(3);
  EXPECT_EQ(change.count, 1);
  EXPECT_EQ(nonTrigger.count, 1);
  h.Find<ICaptureParam>("dsp.input1")->SetValue(1);
  EXPECT_EQ(change.count, 2);
  EXPECT_EQ(nonTrigger.count, 1);
}

TEST_F(PluginModelBindingTest, MIDISettingsArePublishedWithTheirParameterNames) {
  inputs[0]->GetParamInfo().SetUnit("dB");
  Bind({"midi.input0.channel", "midi.input0.cc", "midi.input0.min", "midi.input0.enabled", "midi.output0.max"});
  struct Expected {
    const char* id;
    const char* name;
    double min, max, defaultValue;
    // Names are the parameter's name plus a suffix, so "Gain" gives "Gain Channel". The min and
    // max settings take their range from the parameter: 0 to 10 for Gain, and 0 to 0 for Level,
    // whose maximum the fixture leaves unset.
    int type;
  } expected[] = {{"midi.input0.channel", "Gain Channel", 0, 16, 0, 1},
                  {"midi.input0.cc", "Gain CC", 0, 127, 65, 1},
                  {"midi.input0.min", "Gain min", 0, 10, 0, 2},
                  {"midi.input0.enabled", "Gain Enabled", 0, 1, 0, 0},
                  {"midi.output0.max", "Level max", 0, 0, 0, 2}};
  for (const Expected& e : expected) {
    auto* param = h.Find<ICaptureParam>(e.id);
    ASSERT_NE(param, nullptr) << e.id;
    const Objects::IConstParamInfo& info = param->GetInfo();
    EXPECT_STREQ(info.GetName(), e.name);
    EXPECT_EQ(info.GetMin(), e.min) << e.id;
    EXPECT_EQ(info.GetMax(), e.max) << e.id;
    EXPECT_EQ(info.GetDefault(), e.defaultValue) << e.id;
    EXPECT_EQ(info.GetType(), e.type) << e.id;
  }
  EXPECT_STREQ(h.Find<ICaptureParam>("midi.input0.min")->GetInfo().GetUnit(), "dB");
  EXPECT_EQ(Text(h.Find<ICaptureParam>("midi.input0.enabled")->GetInfo(), 1), "On");

  // Writes go to the setting at once; the setting listener follows.
  h.Find<ICaptureParam>("midi.input0.channel")->SetValue(7);
  EXPECT_EQ(midi.inputs.GetAt(0)->GetChannel(), 7);
  h.Find<ICaptureParam>("midi.input0.enabled")->SetValue(1);
  EXPECT_TRUE(midi.inputs.GetAt(0)->IsMIDIEnabled());
  // The two writes above, channel and enabled, count one each. Inputs and outputs have separate
  // listeners, so the output counter stays at 0.
  EXPECT_EQ(midiInput.count, 2);
  EXPECT_EQ(midiOutput.count, 0);
  // A change made on the plug-in side shows at the next tick.
  midi.inputs.GetAt(0)->SetNumber(12);
  h.timers.Tick();
  EXPECT_EQ(h.Find<ICaptureParam>("midi.input0.cc")->GetValue(), 12);
}

TEST_F(PluginModelBindingTest, SettingsBeyondTheParameterCountAreLeftOut) {
  midi.AddOutput(new CMIDICCSetting());  // two output settings, one output parameter
  // The wildcard asks for settings of all outputs, so the absence of "midi.output1.cc" comes from
  // the missing second parameter and not from a missing reference.
  Bind({"midi.output*"});
  EXPECT_TRUE(h.Has("midi.output0.cc"));
  EXPECT_FALSE(h.Has("midi.output1.cc"));
}

TEST(MIDICCMessageTimerProxy, CoalescesMessagesPerTickAndFollowsItsRefreshTime) {
  Tests::CFakeMIDIMessage source;
  Testing::CManualTimerProvider timers;
  CCounter received, changed;
  {
    // The proxy lives in its own block so that its destructor has run before the checks at the
    // end.
    CConstMIDICCMessageTimerProxy proxy(source, timers);
    proxy.GetReceivedEvent().AddListener(received);
    proxy.GetChangedEvent().AddListener(changed);
    EXPECT_EQ(timers.Intervals(), (std::vector<int>{50}));
    std::thread audio([&source] {
      // Ten messages with values 0 to 9 arrive before one tick. They collapse into one received
      // and one changed notification, and the proxy shows the last value, 9.
      for (int i = 0; i < 10; ++i) source.Receive(3, 7, i);
    });
    audio.join();
    EXPECT_EQ(received.count, 0);
    timers.Tick();
    EXPECT_EQ(received.count, 1);
    EXPECT_EQ(changed.count, 1);
    EXPECT_EQ(proxy.GetValue(), 9);
    EXPECT_EQ(proxy.GetChannel(), 3);
    // A tick with no new message must stay silent, so the count does not move.
    timers.Tick();
    EXPECT_EQ(received.count, 1);

    proxy.SetRefreshTime(20);
    // The list holds a single entry, which shows that the 50 ms timer was replaced and not joined
    // by a second one.
    EXPECT_EQ(timers.Intervals(), (std::vector<int>{20}));
    source.Receive(3, 7, 9);  // same fields: received only
    timers.Tick();
    EXPECT_EQ(received.count, 2);
    EXPECT_EQ(changed.count, 1);
  }
  // Destroying the proxy must also give up its timer, or a later tick would call into a dead
  // object.
  EXPECT_EQ(timers.Count(), 0u);
  source.Receive(1, 1, 1);  // no listener of the proxy is left behind
}

}  // namespace
