/*
 * Checks the walk through a folder, a preset file named after its path, and the presets a filter
 * holds as lists of values. Presets call back into FakeOwner to load a file or mark the current
 * preset, and it logs those calls as strings for the tests to compare. Legacy presets also write
 * into its parameters, where the first is the bypass and a preset's values begin at the second.
 * The folder test creates entries through the scratch folder's Linux path and walks them through
 * its Windows path.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "dsp/filters/LegacyPresets.h"
#include "plugin/params/MTCaptureParam.h"
#include "plugin/presets/AudioPluginLegacyPresets.h"
#include "plugin/presets/DirectoryWalker.h"
#include "plugin/presets/XMLPresetFile.h"
#include "testdriver/Paths.h"

using namespace Pollux;
using Pollux::Audio::Plugin::CAudioPluginLegacyPreset;
using Pollux::Audio::Plugin::CAudioPluginLegacyPresets;
using Pollux::Audio::Plugin::CInputCaptureParam;
using Pollux::Audio::Plugin::CXMLPresetFile;
using Pollux::DataModel::Objects::CMTCaptureParam;

namespace {

std::vector<std::string> Walk(System::CDirectoryWalker& walker) {
  std::vector<std::string> names;
  // Reset() has to come first, since a walker without a search counts as done. The loop leaves the
  // walker done again.
  for (walker.Reset(); !walker.IsDone(); walker.Next()) names.push_back(walker.GetValue());
  return names;
}

// Input parameters "Bypass" then three filter parameters ranging 0 to 10,
// and a filter with the given legacy presets.
class FakeOwner : public Audio::Plugin::IPresetOwner {
 public:
  explicit FakeOwner(std::vector<Audio::DSP::CLegacyPresetRecord> records)
      : legacy(static_cast<int>(records.size()), records.data()) {
    for (int i = 0; i < 4; ++i) {
      params.items.push_back(std::make_unique<CMTCaptureParam>());
      // The bypass starts on at 1 and the others at 5, so both a cleared bypass and an untouched
      // parameter can be recognized. The range comes before the value, which would otherwise be
      // clamped to 0.
      params.items.back()->GetParamInfo().SetMax(i == 0 ? 1.0 : 10.0);
      params.items.back()->SetValue(i == 0 ? 1.0 : 5.0);
    }
  }

  void SetCurrentPreset(int index) override { calls.push_back("current " + std::to_string(index)); }
  bool LoadPreset(const char* path) override {
    calls.push_back(std::string("load ") + path);
    return true;
  }
  bool LoadListedPreset(int index, const char* path) override {
    // Logs the index as well, which tells this call apart from LoadPreset() in the expected
    // strings.
    calls.push_back("load " + std::to_string(index) + " " + path);
    return true;
  }
  const Audio::DSP::ILegacyPresets& GetLegacyPresets() const override { return legacy; }
  Containers::IVector<CInputCaptureParam>* GetInputCaptureParams() override { return &params; }

  double Value(int i) const { return params.items[i]->GetValue(); }

  struct Params : public Containers::IVector<CInputCaptureParam> {
    int GetCount() const override { return static_cast<int>(items.size()); }
    const CInputCaptureParam* GetAt(int i) const override { return items[i].get(); }
    CInputCaptureParam* GetAt(int i) override { return items[i].get(); }
    std::vector<std::unique_ptr<CMTCaptureParam>> items;
  };

  Audio::DSP::CLegacyPresets legacy;
  Params params;
  std::vector<std::string> calls;
};

}  // namespace

TEST(DirectoryWalker, ListsEveryEntryAndIsDoneAtTheEnd) {
  Win32TestDriver::ScratchFolder scratch;
  System::CDirectoryWalker empty(scratch.WindowsPath().c_str());
  EXPECT_TRUE(empty.IsDone()) << "no search before Reset";
  // Even an empty folder yields the "." and ".." entries; the walker does not filter them out.
  EXPECT_EQ(Walk(empty), (std::vector<std::string>{".", ".."}));
  EXPECT_TRUE(empty.IsDone());

  mkdir((scratch.LinuxPath() + "/Sub").c_str(), 0777);
  // The folder may be given with a trailing backslash, as here, or without one, as above.
  System::CDirectoryWalker walker((scratch.WindowsPath() + "\\").c_str());
  walker.Reset();
  // Leaves the walker in the middle of its search, so a copy that took the search over would not
  // be done.
  walker.Next();
  System::CDirectoryWalker copy(walker);
  EXPECT_TRUE(copy.IsDone()) << "a copy takes the folder, not the search";
  EXPECT_EQ(Walk(copy), (std::vector<std::string>{".", "..", "Sub"}));
  walker.Stop();
  EXPECT_TRUE(walker.IsDone());
  walker.Next();  // harmless when done
  EXPECT_TRUE(walker.IsDone());

  System::CDirectoryWalker missing((scratch.WindowsPath() + "\\missing").c_str());
  // A folder that cannot be searched ends the walk at once.
  missing.Reset();
  EXPECT_TRUE(missing.IsDone());
}

TEST(XMLPresetFile, IsNamedAfterItsFileAndLoadsThroughItsOwner) {
  FakeOwner owner({});
  CXMLPresetFile preset;
  preset.Load();  // without an owner: nothing
  // The name runs from the last backslash to the last dot, so the dot in the folder "pads.v2" does
  // not cut it short.
  preset.Set(7, "Z:\\presets\\pads.v2\\Warm Pad.preset");
  EXPECT_STREQ(preset.GetName(), "Warm Pad");
  preset.SetOwner(&owner);
  preset.Load();
  // The single entry also shows that the first Load(), made before there was an owner, left no
  // trace.
  EXPECT_EQ(owner.calls, (std::vector<std::string>{"load 7 Z:\\presets\\pads.v2\\Warm Pad.preset"}));
}

TEST(LegacyPresets, ApplyTheirValuesByKind) {
  const double plain[] = {1.0, 2.0, 3.0};
  const double noMask[] = {0.0, 0.0, 0.0};
  const double mask[] = {0.0, 1.0, 0.0};
  const double shortList[] = {9.0};
  // The leading number is the kind. Kind 0 sets its values; kind 1 reads them as a mask, where 0
  // keeps a parameter and 1 gives it a random value; kind 2 changes no filter parameter. The last
  // record has one value for three parameters, so the other two keep their 5.
  FakeOwner owner({{0, "Plain", "", 3, plain},
                   {1, "All kept", "", 3, noMask},
                   {1, "Random second", "", 3, mask},
                   {2, "Other kind", "", 3, plain},
                   {0, "Short", "", 1, shortList}});
  CAudioPluginLegacyPresets presets(owner);
  ASSERT_EQ(presets.GetCount(), 5);
  EXPECT_STREQ(presets.GetAt(0)->GetName(), "Plain");

  struct Case {
    int index;
    double expected[3];  // -1: a random value in the parameter's range
  };
  const Case cases[] = {
      {0, {1.0, 2.0, 3.0}}, {1, {5.0, 5.0, 5.0}}, {2, {5.0, -1.0, 5.0}}, {3, {5.0, 5.0, 5.0}}, {4, {9.0, 5.0, 5.0}},
  };
  for (const Case& c : cases) {
    // Presets leave parameters alone that they do not cover, so without this reset one case's
    // values would leak into the next.
    for (int i = 0; i < 4; ++i) owner.params.items[i]->SetValue(i == 0 ? 1.0 : 5.0);
    owner.calls.clear();
    presets.GetAt(c.index)->Load();
    EXPECT_EQ(owner.calls, std::vector<std::string>{"current " + std::to_string(c.index)});
    // The bypass goes off for all five presets, even those that change no filter parameter.
    EXPECT_EQ(owner.Value(0), 0.0) << "bypass off, preset " << c.index;
    for (int i = 0; i < 3; ++i) {
      const double value = owner.Value(i + 1);
      // A random result can be checked only against the parameter's range.
      if (c.expected[i] < 0) {
        EXPECT_TRUE(value >= 0.0 && value <= 10.0) << c.index;
      } else {
        EXPECT_EQ(value, c.expected[i]) << "preset " << c.index << " parameter " << i;
      }
      // A capture begun for the change must have been released again.
      EXPECT_FALSE(owner.params.items[i + 1]->IsCaptured());
    }
  }
}

TEST(LegacyPresets, OutOfRangeOrOwnerlessPresetsAreEmpty) {
  const double plain[] = {1.0, 2.0, 3.0};
  // The list holds one preset, so index 1 below lies just past its end. The null name must read as
  // an empty string.
  FakeOwner owner({{0, nullptr, "", 3, plain}});
  EXPECT_STREQ(CAudioPluginLegacyPresets(owner).GetAt(0)->GetName(), "") << "a preset without a name";
  for (const CAudioPluginLegacyPreset& preset : {CAudioPluginLegacyPreset(&owner, 1), CAudioPluginLegacyPreset()}) {
    EXPECT_STREQ(preset.GetName(), "");
    preset.Load();
  }
  EXPECT_TRUE(owner.calls.empty());
  // Loading an empty preset must not touch the bypass, which a real preset would have switched
  // off.
  EXPECT_EQ(owner.Value(0), 1.0);
}
