/*
 * Checks that a table of plug-in connections stores each entry in its own place, copies them all
 * on assignment and goes back to its defaults when assigned null. One helper fills the table with
 * distinct made-up addresses and the other reads them back as a list, so whole tables can be
 * compared at once. Setters and getters must be called in the same order in both helpers, since an
 * entry is known only by its position in the list. A new connection has to be added to both at the
 * same position.
 */
#include "plugin/connections/PluginGUIConnections.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Pollux;
using Audio::Plugin::CGUIConnections;
using Audio::Plugin::CPluginOptionFlags;
using Audio::Plugin::IPluginGUIConnections;

namespace {

// Every entry as an untyped address, in accessor order.
std::vector<const void*> Entries(const IPluginGUIConnections& c) {
  // Typed pointers turn into untyped ones here, so entries of unrelated types fit one vector and
  // compare by address alone.
  return {c.GetProductInfo(),
          c.GetIOConfiguration(),
          c.GetInputParams(),
          c.GetInputStrings(),
          c.GetInputCurves(),
          c.GetInputSurfaces(),
          c.GetInputCustomProperties(),
          c.GetOutputParams(),
          c.GetPrivateOutputParams(),
          c.GetOutputStrings(),
          c.GetOutputCurves(),
          c.GetOutputSurfaces(),
          c.GetOutputCustomProperties(),
          c.GetPluginModel(),
          c.GetStateSerializable(),
          c.GetHistoryManager(),
          c.GetMIDIController(),
          c.GetDefaultSettings(),
          c.GetMIDIInputDefaultFlag(),
          c.GetMIDIOutputDefaultFlag(),
          c.GetPresetsManager(),
          c.GetDataPaths(),
          c.GetSampleRate()};
}

// A table whose entries are distinct addresses that are never followed.
void Fill(CGUIConnections& table, const unsigned char* base) {
  int i = 0;
  // The null argument only carries the pointer type; its value is never used. The first call
  // returns the base, the second base + 16, and so on. The const_cast is needed because many
  // setters take pointers to non-const objects.
  auto next = [&](auto* typed) {
    return reinterpret_cast<decltype(typed)>(const_cast<unsigned char*>(base) + 16 * i++);
  };
  table.SetProductInfo(next(static_cast<const DataModel::Objects::IConstProductInfo*>(nullptr)));
  table.SetIOConfiguration(next(static_cast<const Audio::DSP::IProcessInfo*>(nullptr)));
  table.SetInputParams(next(static_cast<IPluginGUIConnections::IParams*>(nullptr)));
  table.SetInputStrings(next(static_cast<IPluginGUIConnections::IStringFactories*>(nullptr)));
  table.SetInputCurves(next(static_cast<IPluginGUIConnections::ICurveFactories*>(nullptr)));
  table.SetInputSurfaces(next(static_cast<IPluginGUIConnections::ISurfaceFactories*>(nullptr)));
  table.SetInputCustomProperties(next(static_cast<IPluginGUIConnections::IPropertyFactories*>(nullptr)));
  table.SetOutputParams(next(static_cast<IPluginGUIConnections::IConstParams*>(nullptr)));
  table.SetPrivateOutputParams(next(static_cast<IPluginGUIConnections::IConstParams*>(nullptr)));
  table.SetOutputStrings(next(static_cast<IPluginGUIConnections::IConstStringFactories*>(nullptr)));
  table.SetOutputCurves(next(static_cast<IPluginGUIConnections::IConstCurveFactories*>(nullptr)));
  table.SetOutputSurfaces(next(static_cast<IPluginGUIConnections::IConstSurfaceFactories*>(nullptr)));
  table.SetOutputCustomProperties(next(static_cast<IPluginGUIConnections::IConstPropertyFactories*>(nullptr)));
  table.SetPluginModel(next(static_cast<Audio::Plugin::IAudioPluginModel*>(nullptr)));
  table.SetStateSerializable(next(static_cast<Serialization::ISerializable*>(nullptr)));
  table.SetHistoryManager(next(static_cast<Serialization::IHistoryManager*>(nullptr)));
  table.SetMIDIController(next(static_cast<Audio::Plugin::IMIDIController*>(nullptr)));
  table.SetDefaultSettings(next(static_cast<Audio::Plugin::IAudioPluginDefaultSettings*>(nullptr)));
  table.SetMIDIInputDefaultFlag(next(static_cast<Core::TIValue<bool>*>(nullptr)));
  table.SetMIDIOutputDefaultFlag(next(static_cast<Core::TIValue<bool>*>(nullptr)));
  table.SetPresetsManager(next(static_cast<Audio::Plugin::IPresetsManager*>(nullptr)));
  table.SetDataPaths(next(static_cast<const Audio::Plugin::IAudioPluginDataPath*>(nullptr)));
  table.SetSampleRate(next(static_cast<const Core::TIConstValue<double>*>(nullptr)));
  CPluginOptionFlags flags;
  // Both flags get the opposite of their defaults (false and true), so a copy that left them out
  // would be noticed.
  flags.reservedFlag = true;
  flags.stateSavingEnabled = false;
  table.SetOptionFlags(flags);
}

}  // namespace

TEST(GUIConnections, AssignCopiesEveryEntryAndNullResetsThem) {
  // The buffer has 32 slots of 16 bytes and the 23 entries use the first of them, up to offset
  // 352. It supplies addresses only; no object is ever built in it. The alignment and the spacing
  // keep each made-up pointer on a 16-byte boundary.
  alignas(16) static unsigned char storage[16 * 32];
  CGUIConnections master;
  // Kept as the picture of an untouched table, to compare with after the reset.
  const std::vector<const void*> empty = Entries(master);
  for (const void* entry : empty) EXPECT_EQ(entry, nullptr);
  EXPECT_FALSE(master.GetOptionFlags().reservedFlag);
  EXPECT_TRUE(master.GetOptionFlags().stateSavingEnabled);

  Fill(master, storage);
  const std::vector<const void*> filled = Entries(master);
  // Entry 5, for example, must be storage + 80. A setter that wrote to another entry's field, or a
  // getter that read one, shows up here with its index.
  for (size_t i = 0; i < filled.size(); ++i) EXPECT_EQ(filled[i], storage + 16 * i) << i;

  CGUIConnections copy;
  copy.Assign(&master);
  EXPECT_EQ(Entries(copy), filled);
  EXPECT_TRUE(copy.GetOptionFlags().reservedFlag);
  EXPECT_FALSE(copy.GetOptionFlags().stateSavingEnabled);

  // Null is a valid argument that means "no connections": it clears the earlier entries and
  // restores the default flags instead of leaving the table as it was.
  copy.Assign(nullptr);
  EXPECT_EQ(Entries(copy), empty);
  EXPECT_TRUE(copy.GetOptionFlags().stateSavingEnabled);
  EXPECT_FALSE(copy.GetOptionFlags().reservedFlag);
}
