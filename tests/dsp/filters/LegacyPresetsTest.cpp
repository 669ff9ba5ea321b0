/*
 * Checks a list of presets built from a constant table, its count of plain presets and the depth
 * of its copies. Table records become preset objects, and a position outside the list gives null.
 * The copy tests alter the source afterwards or compare addresses, to show that nothing is shared.
 */
#include "dsp/filters/LegacyPresets.h"

#include <gtest/gtest.h>

#include <cstring>

using Pollux::Audio::DSP::CLegacyPreset;
using Pollux::Audio::DSP::CLegacyPresetRecord;
using Pollux::Audio::DSP::CLegacyPresets;
using Pollux::Audio::DSP::CParamsValues;
using Pollux::Audio::DSP::ILegacyPreset;

namespace {

const double kWarm[] = {0.25, 1.0};
const double kBright[] = {0.0, 0.5};

// The fields are kind, name, text, value count and values. Two records have kind 0, which is what
// counts as plain. The last two cover a preset without values and one without name and text.
const CLegacyPresetRecord kTable[] = {
    {0, "Warm", "soft", 2, kWarm},
    {1, "Brighter", nullptr, 2, kBright},
    {0, "Flat", "", 0, nullptr},
    {2, nullptr, nullptr, 2, kWarm},
};

TEST(LegacyPresets, BuiltFromATableCountsPlainPresets) {
  CLegacyPresets presets(4, kTable);
  EXPECT_EQ(presets.GetCount(), 4);
  EXPECT_EQ(presets.GetPlainCount(), 2);

  const ILegacyPreset* warm = presets.GetPreset(0);
  ASSERT_NE(warm, nullptr);
  EXPECT_STREQ(warm->GetName(), "Warm");
  EXPECT_STREQ(warm->GetText(), "soft");
  ASSERT_EQ(warm->GetValues().GetCount(), 2);
  EXPECT_EQ(warm->GetValues().GetValue(0), 0.25);
  EXPECT_EQ(presets.GetPreset(1)->GetKind(), 1);
  EXPECT_EQ(presets.GetPreset(1)->GetText(), nullptr);
  EXPECT_EQ(presets.GetPreset(2)->GetValues().GetCount(), 0);
  EXPECT_EQ(presets.GetPreset(3)->GetName(), nullptr);

  EXPECT_EQ(presets.GetPreset(4), nullptr);
  EXPECT_EQ(presets.GetPreset(-1), nullptr);
}

TEST(LegacyPresets, NullTableOrNoCountIsEmpty) {
  // A count without a table and a zero or negative count with one all give an empty list.
  EXPECT_EQ(CLegacyPresets(5, nullptr).GetCount(), 0);
  EXPECT_EQ(CLegacyPresets(0, kTable).GetCount(), 0);
  EXPECT_EQ(CLegacyPresets(-3, kTable).GetPlainCount(), 0);
}

TEST(LegacyPresets, CopiesOwnTheirTextsAndValues) {
  char name[] = "Mutable";
  CLegacyPreset original(0, CParamsValues(2, kWarm), name, "text");
  // Overwriting the caller's buffer shows that the constructor copied the characters and did not
  // keep the pointer.
  std::strcpy(name, "Changed");
  EXPECT_STREQ(original.GetName(), "Mutable");

  // The cast selects construction from the interface instead of the class's copy constructor.
  CLegacyPreset copied(static_cast<const ILegacyPreset&>(original));
  original.SetName("Renamed");
  original.SetText(nullptr);
  original.SetKind(2);
  original.GetValues().SetValue(0, 9.0);
  EXPECT_STREQ(copied.GetName(), "Mutable");
  EXPECT_STREQ(copied.GetText(), "text");
  EXPECT_EQ(copied.GetKind(), 0);
  EXPECT_EQ(copied.GetValues().GetValue(0), 0.25);
  EXPECT_EQ(original.GetText(), nullptr);

  CLegacyPresets source(4, kTable);
  CLegacyPresets fromInterface(static_cast<const Pollux::Audio::DSP::ILegacyPresets&>(source));
  CLegacyPresets copy(source);
  CLegacyPresets assigned(0, nullptr);
  assigned = source;
  for (const CLegacyPresets* list : {&fromInterface, &copy, &assigned}) {
    EXPECT_EQ(list->GetCount(), 4);
    EXPECT_EQ(list->GetPlainCount(), 2);
    // Different addresses with equal contents mean that each list has presets of its own.
    EXPECT_NE(list->GetPreset(0), source.GetPreset(0));
    EXPECT_STREQ(list->GetPreset(1)->GetName(), "Brighter");
    EXPECT_EQ(list->GetPreset(1)->GetValues().GetValue(1), 0.5);
  }
}

}  // namespace
