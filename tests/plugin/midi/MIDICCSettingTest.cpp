/*
 * Exercises the setting that ties a MIDI controller to a value range: change notification,
 * copying, comparison and the versioned record it is stored in. Configured() supplies a setting
 * whose values differ from a fresh one's, so a lost field shows in a comparison, and FillRecord()
 * supplies a stored record with other values again. Notifications are counted by a
 * CCountingCommand added to the changed event. Reading goes field by field: a bad entry makes
 * DeSerialize() return false while the remaining entries still take effect.
 */
#include "plugin/midi/MIDICCSetting.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/containers/DynamicCollection.h"
#include "core/serialization/XmlDataObject.h"
#include "tests/plugin/support/CountingCommand.h"
#include "tests/support/TestDataStream.h"

using Pollux::Audio::Plugin::CInputMIDICCSetting;
using Pollux::Audio::Plugin::CMIDICCSetting;
using Pollux::Audio::Plugin::IMIDICCSetting;
using Tests::CCountingCommand;
using Tests::CTestDataStream;

namespace {

// Counts as a change each time a setter receives it, but is refused when a record holds it.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A record as a file of that version holds it.
void FillRecord(CTestDataStream& record, int version) {
  record.WriteInt("version", version);
  record.WriteInt("channel", 3);
  record.WriteInt("number", 74);
  // Version 3 holds separate flags for MIDI and automation; versions 1 and 2 hold a single one,
  // which the reader takes as the MIDI flag.
  if (version > 2) {
    record.WriteBool("midiEnabled", true);
    record.WriteBool("automationEnabled", false);
  } else {
    record.WriteBool("enabled", true);
  }
  // Names in the record stand for numbers in the setting: "Exp2" reads back as curve 11 and "Note"
  // below as type 2.
  record.WriteString("curve", "Exp2");
  record.WriteDouble("min", -12.0);
  record.WriteDouble("max", 6.0);
  if (version > 1) record.WriteString("type", "Note");
}

// The seven setters all move away from the starting values (channel 0, number 0, MIDI off, curve
// 6, range 0 to 0, type 0). Automation keeps its default, so copying this into a fresh output
// setting makes seven changes, not eight.
CMIDICCSetting Configured() {
  CMIDICCSetting setting;
  setting.SetChannel(5);
  setting.SetNumber(7);
  setting.SetMIDIEnabled(true);
  setting.SetCurve(8);
  setting.SetMin(0.25);
  setting.SetMax(0.75);
  setting.SetType(1);
  return setting;
}

}  // namespace

TEST(MIDICCSetting, StartsUnmappedAndNotifiesOnlyChanges) {
  CMIDICCSetting output;
  CInputMIDICCSetting input;
  EXPECT_FALSE(output.IsAutomationEnabled());
  EXPECT_TRUE(input.IsAutomationEnabled());
  EXPECT_EQ(output.GetChannel(), 0);
  EXPECT_EQ(output.GetNumber(), 0);
  EXPECT_FALSE(output.IsMIDIEnabled());
  EXPECT_EQ(output.GetCurve(), 6);
  EXPECT_EQ(output.GetType(), 0);
  EXPECT_EQ(output.GetMin(), 0.0);
  EXPECT_EQ(output.GetMax(), 0.0);

  CCountingCommand changed;
  output.GetChangedEvent().AddListener(changed);
  // Setting the value already held must stay silent, for all eight setters.
  output.SetChannel(0);
  output.SetNumber(0);
  output.SetMIDIEnabled(false);
  output.SetAutomationEnabled(false);
  output.SetCurve(6);
  output.SetMin(0);
  output.SetMax(0);
  output.SetType(0);
  EXPECT_EQ(changed.Count(), 0);
  // Eight setters with new values give eight notifications; changes are not merged.
  output.SetChannel(2);
  output.SetNumber(9);
  output.SetMIDIEnabled(true);
  output.SetAutomationEnabled(true);
  output.SetCurve(1);
  output.SetMin(-1);
  output.SetMax(1);
  output.SetType(2);
  EXPECT_EQ(changed.Count(), 8);
  // SetMax() stores a NaN as it is, unlike DeSerialize(), which refuses one.
  output.SetMax(kNaN);
  output.SetMax(kNaN);  // a NaN never equals itself
  EXPECT_EQ(changed.Count(), 10);
}

TEST(MIDICCSetting, CopiesCompareEveryFieldButTheAutomationDefault) {
  const CMIDICCSetting setting = Configured();
  CMIDICCSetting copy(setting);
  EXPECT_TRUE(copy == setting);
  CCountingCommand changed;
  copy.GetChangedEvent().AddListener(changed);
  // Built with a default of true so that the assignment has a different value, false, to
  // overwrite.
  CMIDICCSetting assigned(true);
  assigned = setting;  // takes the default too
  EXPECT_FALSE(assigned.GetDefaultAutomationEnabled());
  EXPECT_TRUE(assigned == setting);

  CInputMIDICCSetting input;
  CMIDICCSetting output;
  output.SetAutomationEnabled(true);
  EXPECT_TRUE(input == output);  // the defaults differ, the values do not

  // The cast picks the constructor that takes the interface instead of the ordinary copy
  // constructor.
  const CMIDICCSetting viaInterface(static_cast<const IMIDICCSetting&>(setting));
  EXPECT_TRUE(viaInterface == setting);
  copy.SetMin(0.5);
  EXPECT_FALSE(copy == setting);
  // The one notification comes from SetMin() above, as nothing else changed the copy after the
  // listener was added.
  EXPECT_EQ(changed.Count(), 1);
}

TEST(MIDICCSetting, WritesTheCurrentRecord) {
  CTestDataStream record;
  EXPECT_TRUE(Configured().Serialize(record));
  // The names are compared in alphabetical order. The older single "enabled" flag must not appear
  // beside the two newer ones.
  EXPECT_EQ(record.Names(), (std::vector<std::string>{"automationEnabled", "channel", "curve", "max", "midiEnabled",
                                                      "min", "number", "type", "version"}));
  EXPECT_EQ(record.Find("version")->i, 3);
  EXPECT_EQ(record.Find("channel")->i, 5);
  // Curve 8 and type 1 are stored by name, so the numbering inside the program is not part of the
  // stored form.
  EXPECT_EQ(record.Find("curve")->text, "Square");
  EXPECT_EQ(record.Find("type")->text, "NoteOnOff");
  EXPECT_EQ(record.TypeOf("min"), CTestDataStream::Double);
  EXPECT_EQ(record.TypeOf("midiEnabled"), CTestDataStream::Bool);

  CMIDICCSetting badCurve = Configured();
  // Curves run from 0 to 12, so 13 has no name to write. Serialize() returns false and leaves the
  // entry out, but still writes others such as the type.
  badCurve.SetCurve(13);
  CTestDataStream withoutCurve;
  EXPECT_FALSE(badCurve.Serialize(withoutCurve));
  EXPECT_FALSE(withoutCurve.Has("curve"));
  EXPECT_TRUE(withoutCurve.Has("type"));

  CMIDICCSetting badType = Configured();
  // Types run from 0 to 2, so 3 is the first value without a name.
  badType.SetType(3);
  CTestDataStream withoutType;
  EXPECT_FALSE(badType.Serialize(withoutType));
  EXPECT_FALSE(withoutType.Has("type"));
  EXPECT_TRUE(withoutType.Has("max"));
}

TEST(MIDICCSetting, EveryCurveAndTypeNameReadsBackThroughXml) {
  for (int curve = 0; curve <= 12; ++curve) {
    CMIDICCSetting setting = Configured();
    setting.SetCurve(curve);
    // Cycles through the three types alongside the thirteen curves; curve 7, for example, is
    // paired with type 1.
    setting.SetType(curve % 3);
    Pollux::Serialization::CXmlDataObject xml("setting", 0);
    ASSERT_TRUE(setting.Serialize(xml));
    // A new object on each pass keeps the previous pass's curve and type from hiding a name that
    // failed to read.
    CMIDICCSetting read;
    EXPECT_TRUE(read.DeSerialize(xml)) << curve;
    EXPECT_TRUE(read == setting) << curve;
  }
}

TEST(MIDICCSetting, ReadsOlderRecords) {
  struct Case {
    int version;
    bool input;
    bool automation;
    int type;
  };
  // Version 2 takes the automation flag from the construction default; version
  // 1 keeps the current type.
  const Case cases[] = {{3, true, false, 2}, {2, true, true, 2}, {2, false, false, 2}, {1, true, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    CTestDataStream record;
    FillRecord(record, c.version);
    CMIDICCSetting output;
    CInputMIDICCSetting input;
    // The class decides the construction default that version 2 and 1 records fall back on: true
    // for the input setting, false for the output one.
    CMIDICCSetting& setting = c.input ? static_cast<CMIDICCSetting&>(input) : output;
    // Type 1 and the opposite automation flag are set first, so a reader that leaves either
    // untouched is noticed. For version 1 the type must stay 1, because that record has no type
    // entry.
    setting.SetType(1);
    setting.SetAutomationEnabled(!c.automation);
    EXPECT_TRUE(setting.DeSerialize(record));
    EXPECT_TRUE(setting.IsMIDIEnabled());
    EXPECT_EQ(setting.IsAutomationEnabled(), c.automation);
    EXPECT_EQ(setting.GetType(), c.type);
    EXPECT_EQ(setting.GetChannel(), 3);
    EXPECT_EQ(setting.GetNumber(), 74);
    EXPECT_EQ(setting.GetCurve(), 11);
    EXPECT_EQ(setting.GetMin(), -12.0);
    EXPECT_EQ(setting.GetMax(), 6.0);
  }
}

TEST(MIDICCSetting, RefusesWhatARecordMustNotHold) {
  struct Case {
    const char* what;
    // Changes one entry of an otherwise valid version 3 record. Lambdas without captures convert
    // to this plain function pointer.
    void (*spoil)(CTestDataStream&);
    // Values expected after the read. A refused channel, number, bound or type keeps what the
    // setting had, whereas a refused or missing curve falls back to the starting curve: "linear"
    // gives 6, not the 8 from Configured().
    int channel, number, curve, type;
    double min, max;
  };
  // The setting starts as Configured(): channel 5, number 7, curve 8, type 1, range 0.25 to 0.75.
  const Case cases[] = {
      {"channel 17", [](CTestDataStream& r) { r.WriteInt("channel", 17); }, 5, 74, 11, 2, -12, 6},
      {"channel -1", [](CTestDataStream& r) { r.WriteInt("channel", -1); }, 5, 74, 11, 2, -12, 6},
      {"number 128", [](CTestDataStream& r) { r.WriteInt("number", 128); }, 3, 7, 11, 2, -12, 6},
      {"NaN minimum", [](CTestDataStream& r) { r.WriteDouble("min", kNaN); }, 3, 74, 11, 2, 0.25, 6},
      {"infinite maximum", [](CTestDataStream& r) { r.WriteDouble("max", std::numeric_limits<double>::infinity()); }, 3,
       74, 11, 2, -12, 0.75},
      {"curve in lower case", [](CTestDataStream& r) { r.WriteString("curve", "linear"); }, 3, 74, 6, 2, -12, 6},
      {"no curve", [](CTestDataStream& r) { r.Remove("curve"); }, 3, 74, 6, 2, -12, 6},
      {"unknown type", [](CTestDataStream& r) { r.WriteString("type", "Pitch"); }, 3, 74, 11, 1, -12, 6},
      {"no type", [](CTestDataStream& r) { r.Remove("type"); }, 3, 74, 11, 1, -12, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTestDataStream record;
    FillRecord(record, 3);
    c.spoil(record);
    CMIDICCSetting setting = Configured();
    // False reports the bad entry but does not undo the read. With number 128, the number stays 7
    // while the channel still becomes 3 and the curve 11.
    EXPECT_FALSE(setting.DeSerialize(record));
    EXPECT_EQ(setting.GetChannel(), c.channel);
    EXPECT_EQ(setting.GetNumber(), c.number);
    EXPECT_EQ(setting.GetCurve(), c.curve);
    EXPECT_EQ(setting.GetType(), c.type);
    EXPECT_EQ(setting.GetMin(), c.min);
    EXPECT_EQ(setting.GetMax(), c.max);
    EXPECT_TRUE(setting.IsMIDIEnabled());
  }
}

TEST(MIDICCSetting, ReadingNotifiesOnceWhenTheSettingChanged) {
  CMIDICCSetting setting = Configured();
  CCountingCommand changed;
  setting.GetChangedEvent().AddListener(changed);
  CTestDataStream same;
  // The record holds the setting's own values, so reading it back is a successful read without a
  // change.
  setting.Serialize(same);
  EXPECT_TRUE(setting.DeSerialize(same));
  EXPECT_EQ(changed.Count(), 0);

  // Replaces the stored 0.25, leaving one difference between record and setting.
  same.WriteDouble("min", 0.5);
  EXPECT_TRUE(setting.DeSerialize(same));
  EXPECT_EQ(setting.GetMin(), 0.5);
  EXPECT_EQ(changed.Count(), 1);
}

TEST(MIDICCSetting, AChangeSetLeavesAbsentItemsAsTheyAre) {
  CMIDICCSetting setting = Configured();
  // The true argument marks the stream as a set of changes, where a missing entry means
  // "unchanged". In a complete record a missing curve would reset it to 6.
  CTestDataStream changes(true);
  changes.WriteDouble("min", 0.5);
  setting.DeSerialize(changes);
  CMIDICCSetting expected = Configured();
  expected.SetMin(0.5);
  EXPECT_TRUE(setting == expected);  // the curve in particular stays
}

TEST(MIDICCSetting, CopySettingsGoesThroughTheSettersUpToTheSmallerCount) {
  typedef Pollux::CoreUtilities::TDynamicCollection<CMIDICCSetting, IMIDICCSetting> Settings;
  // The third source item, number 99, has no counterpart. It must be skipped, and the destination
  // must not grow to hold it.
  Settings source(3), destination(2);
  source.GetItem(0) = Configured();
  source.GetItem(1).SetNumber(12);
  source.GetItem(2).SetNumber(99);
  CCountingCommand changed;
  // Listening on the item itself also shows that copying updates it in place; a replaced item
  // would leave this listener without its notifications.
  destination.GetItem(0).GetChangedEvent().AddListener(changed);
  Pollux::Audio::Plugin::CopyMIDICCSettings(source, destination);
  EXPECT_TRUE(destination.GetItem(0) == Configured());
  EXPECT_EQ(changed.Count(), 7);  // every field but the unchanged automation flag
  EXPECT_EQ(destination.GetItem(1).GetNumber(), 12);
  EXPECT_EQ(destination.GetCount(), 2);
}
