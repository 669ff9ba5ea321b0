/*
 * Checks the translation between control changes and parameter values in both directions. On
 * input, the setting at an index drives the parameter at the same index: ApplyMIDIInput() moves
 * the parameters whose settings are enabled and match, and fills a record of the message. On
 * output, MakeMIDIOutputMessage() turns a value into a controller value and compares it with the
 * last one, which the caller keeps between calls. Params and Settings put plain storage behind the
 * vector interfaces these functions take.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "datamodel/params/ParamValueCurve.h"
#include "plugin/midi/MIDICCSetting.h"
#include "plugin/midi/MIDIMapping.h"
#include "plugin/params/MTCaptureParam.h"
#include "tests/plugin/support/CountingCommand.h"

using namespace Pollux;
using namespace Pollux::Audio::Plugin;
using Pollux::Audio::MIDI::CMIDIEvent;
using Pollux::DataModel::Objects::CMTCaptureParam;

namespace {

// The channel in a status byte counts from 0 while settings count from 1, so 0xB4 belongs to a
// setting with channel 5.
CMIDIEvent Event(unsigned char status, unsigned char number, unsigned char value) {
  CMIDIEvent event;
  const unsigned char bytes[3] = {status, number, value};
  event.Assign(bytes, 3);
  return event;
}

CMIDICCSetting Setting(int channel, int number, double min, double max,
                       int curve = DataModel::Objects::kParamValueCurveLinear) {
  CMIDICCSetting setting;
  // A fresh setting has MIDI off and would take part in neither direction.
  setting.SetMIDIEnabled(true);
  setting.SetChannel(channel);
  setting.SetNumber(number);
  setting.SetMin(min);
  setting.SetMax(max);
  setting.SetCurve(curve);
  return setting;
}

struct Params : public Containers::IVector<IMIDIMappedParam> {
  explicit Params(int count) {
    for (int i = 0; i < count; ++i) {
      items.push_back(std::make_unique<CMTCaptureParam>());
      // The default description ranges from 0 to 0 and would clamp every value to 0.
      items.back()->GetParamInfo().SetMax(10.0);
    }
  }
  int GetCount() const override { return static_cast<int>(items.size()); }
  const IMIDIMappedParam* GetAt(int i) const override { return items[i].get(); }
  IMIDIMappedParam* GetAt(int i) override { return items[i].get(); }
  std::vector<std::unique_ptr<CMTCaptureParam>> items;
};

struct Settings : public Containers::IConstVector<IMIDICCSetting> {
  int GetCount() const override { return static_cast<int>(items.size()); }
  // Points into the vector's own storage, so a pointer obtained here goes stale once items grows.
  const IMIDICCSetting* GetAt(int i) const override { return &items[i]; }
  std::vector<CMIDICCSetting> items;
};

}  // namespace

TEST(MIDIMapping, ControlChangesMoveEveryMatchingParameter) {
  Settings settings;
  // Channel 0 accepts any channel. The third setting has a reversed range, and the fourth listens
  // to another number.
  settings.items = {Setting(0, 7, 0, 10), Setting(5, 7, 0, 10), Setting(0, 7, 10, 0), Setting(0, 8, 0, 10)};
  settings.items.push_back(Setting(0, 7, 0, 10));
  // Matches like the first setting but is off, so the fifth parameter must stay at 0.
  settings.items.back().SetMIDIEnabled(false);
  Params params(5);
  CMIDICCRecord record;

  // Value 127 stands for a range's far end: 10 for the first two settings, but 0 for the reversed
  // third.
  ASSERT_TRUE(ApplyMIDIInput(settings, &params, Event(0xB4, 7, 127), record));  // channel 5
  EXPECT_EQ(record.channel, 5);
  EXPECT_EQ(record.number, 7);
  EXPECT_EQ(record.value, 127);
  const double afterChannel5[] = {10, 10, 0, 0, 0};
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(params.items[i]->GetValue(), afterChannel5[i]) << i;

  // Value 0 takes the first parameter down to 0 and the reversed third up to 10. The second keeps
  // its 10, because its setting wants channel 5.
  ASSERT_TRUE(ApplyMIDIInput(settings, &params, Event(0xB0, 7, 0), record));  // channel 1
  const double afterChannel1[] = {0, 10, 10, 0, 0};
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(params.items[i]->GetValue(), afterChannel1[i]) << i;

  // A control change matching nothing still counts as received.
  EXPECT_TRUE(ApplyMIDIInput(settings, &params, Event(0xB2, 99, 5), record));
  EXPECT_EQ(record.channel, 3);
  EXPECT_FALSE(ApplyMIDIInput(settings, &params, Event(0x90, 7, 100), record)) << "a note is no control change";
  // Without parameters even a control change returns false. The first parameter still holds the 0
  // set above.
  EXPECT_FALSE(ApplyMIDIInput(settings, nullptr, Event(0xB0, 7, 100), record));
  EXPECT_DOUBLE_EQ(params.items[0]->GetValue(), 0.0);
}

TEST(MIDIMapping, AUsersGestureStaysOpen) {
  Settings settings;
  settings.items = {Setting(0, 1, 0, 10), Setting(0, 1, 0, 10)};
  Params params(2);
  Tests::CCountingCommand captured, released;
  params.items[1]->GetCapturedEvent().AddListener(captured);
  params.items[1]->GetReleasedEvent().AddListener(released);
  // Stands for a user already holding this control. The message may move its value but must not
  // end the capture.
  params.items[0]->Capture();
  CMIDICCRecord record;
  ApplyMIDIInput(settings, &params, Event(0xB0, 1, 127), record);
  EXPECT_TRUE(params.items[0]->IsCaptured());
  EXPECT_DOUBLE_EQ(params.items[0]->GetValue(), 10.0);
  EXPECT_FALSE(params.items[1]->IsCaptured());
  // The parameter nobody holds is captured and released once around its change, so the move forms
  // a complete gesture of its own.
  EXPECT_EQ(captured.Count(), 1);
  EXPECT_EQ(released.Count(), 1);
}

TEST(MIDIMapping, OutputValuesBecomeControlChangesOnlyWhenTheyChange) {
  CMTCaptureParam param;
  param.GetParamInfo().SetMax(10.0);
  struct Case {
    int channel;
    double value;
    bool sent;
    unsigned char status, number, midiValue;
  };
  // In the range 0 to 10, the value 5.0 lies at 63.5 of 127 and rounds to 64; 5.01 lies near 63.6
  // and gives 64 as well, so nothing new is sent. The NaN sends nothing either.
  const Case cases[] = {
      {0, 5.0, true, 0xB0, 9, 64},  // channel 0 sends on channel 1
      {0, 5.01, false},             // the same controller value
      {16, 5.01, true, 0xBF, 9, 64},
      {3, 99.0, true, 0xB2, 9, 127},  // clamped
      {3, -1.0, true, 0xB2, 9, 0},
      {3, NAN, false},
  };
  // Carries the last sent controller value from case to case. As -1 is no controller value, the
  // first output differs from it and is sent.
  int last = -1;
  for (const Case& c : cases) {
    CMIDICCSetting setting = Setting(c.channel, 9, 0, 10);
    CMIDIEvent event;
    // A time other than 0 lets the check below see that a message made here is stamped with 0.
    event.SetTime(77);
    if (c.channel == 16) last = -1;  // a new state: every output is sent again
    ASSERT_EQ(MakeMIDIOutputMessage(setting, param.GetInfo(), c.value, last, event), c.sent) << c.value;
    if (!c.sent) continue;
    ASSERT_EQ(event.GetSize(), 3);
    const unsigned char* bytes = static_cast<const unsigned char*>(event.GetConstData());
    EXPECT_EQ(bytes[0], c.status);
    EXPECT_EQ(bytes[1], c.number);
    EXPECT_EQ(bytes[2], c.midiValue);
    EXPECT_EQ(event.GetTime(), 0);
  }
  CMIDICCSetting off = Setting(0, 9, 0, 10);
  off.SetMIDIEnabled(false);
  CMIDIEvent event;
  // With no last value to match, the switched-off setting is the one reason left for sending
  // nothing.
  last = -1;
  EXPECT_FALSE(MakeMIDIOutputMessage(off, param.GetInfo(), 3.0, last, event));
}

TEST(MIDIMapping, CurvesRoundTripEveryControllerValue) {
  CMTCaptureParam param;
  param.GetParamInfo().SetMin(-20.0);
  param.GetParamInfo().SetMax(20.0);
  for (int curve : {DataModel::Objects::kParamValueCurveLinear, DataModel::Objects::kParamValueCurveExp2,
                    DataModel::Objects::kParamValueCurveLog}) {
    const CMIDICCSetting setting = Setting(0, 1, 10.0, -10.0, curve);  // a reversed range
    EXPECT_DOUBLE_EQ(MIDIValueToParamValue(setting, param.GetInfo(), 0), 10.0);
    EXPECT_DOUBLE_EQ(MIDIValueToParamValue(setting, param.GetInfo(), 127), -10.0);
    // All 128 values must survive the way to a double and back, so the inverse has to undo the
    // curve and round: cutting off a result of 63.999 would give 63 instead of 64.
    for (int m = 0; m <= 127; ++m) {
      const double value = MIDIValueToParamValue(setting, param.GetInfo(), m);
      EXPECT_EQ(ParamValueToMIDIValue(setting, param.GetInfo(), value), m) << "curve " << curve;
    }
  }
  const CMIDICCSetting flat = Setting(0, 1, 2.0, 2.0);
  EXPECT_EQ(ParamValueToMIDIValue(flat, param.GetInfo(), 2.0), 0) << "an empty range divides by nothing";
}
