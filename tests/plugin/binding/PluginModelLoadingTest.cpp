/*
 * Checks how a plug-in's skin model is loaded from an XML file against a table of plug-in
 * connections. The tests write a small document into a scratch folder, load it, then look up ids
 * in the resulting model and count the messages in a memory log. Between them they cover the
 * constants made from the table, which plug-in and shared-model objects are bound, and which
 * folders an include may reach. The table, the log and the shared model are passed as plain
 * addresses, so the order in which things are declared and cleared matters here.
 */
#include "plugin/binding/PluginModelLoading.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/NamedAttributes.h"
#include "core/system/DataFolders.h"
#include "core/system/MemMessageLog.h"
#include "datamodel/capture/CaptureParam.h"
#include "dsp/descriptions/ProcessInfo.h"
#include "dsp/descriptions/ProductInfo.h"
#include "plugin/binding/PluginConstants.h"
#include "plugin/settings/AudioPluginFilePaths.h"
#include "skin/model/ObjectLookup.h"
#include "testdriver/Paths.h"
#include "tests/plugin/support/PluginConnectionsFakes.h"
#include "tests/support/ManualTimerProvider.h"

using namespace Pollux;
using namespace Pollux::AppEngine;
using namespace Pollux::Audio::Plugin;
using namespace Pollux::DataModel;
using Tests::TPointerVector;

namespace {

// A connections table with a product, an I/O configuration of 2 inputs and
// 1 output, 3 input parameters and 1 output parameter (no private ones).
struct CConnections {
  // The body runs once all members are built, so the addresses handed out are valid. They point
  // into this same object, so a copy of it would still refer to the original's parameters and
  // vectors. The table is declared last and is therefore destroyed first, before what it points
  // to.
  CConnections() {
    for (auto& param : inputs) {
      param.GetParamInfo().SetMax(10.0);
      inputVector.Add(&param);
    }
    outputVector.Add(&output);
    table.SetProductInfo(&product);
    table.SetIOConfiguration(&io);
    table.SetInputParams(&inputVector);
    table.SetOutputParams(&outputVector);
  }
  Objects::CProductInfo product{"Tessaly", "Tracewell", "2.0.1", "(c) Tessaly", "An oscilloscope"};
  Audio::DSP::CProcessInfo io{2, 1, nullptr, nullptr};
  Objects::CCaptureParam inputs[3];
  Objects::CCaptureParam output;
  TPointerVector<IPluginGUIConnections::IParam> inputVector;
  TPointerVector<IPluginGUIConnections::IConstParam> outputVector;
  CGUIConnections table;
};

// The array comes back owned by the caller, so the unique_ptr frees it with delete[]. The returned
// string is built from it before that happens. The folder must not be null here, as a string can't
// be made from a null pointer.
std::string DataFolder() {
  std::unique_ptr<char[]> folder(CoreUtilities::GetPluginDataFolder());
  return folder.get();
}

TEST(PluginConstantsTest, DefinesTheConstantsWhoseSourcesExist) {
  CConnections connections;
  Containers::CNamedAttributes constants;
  // One attribute the call must overwrite and one it must leave alone: "old" has to give way to
  // the product's name, while OTHER has to come through unchanged.
  constants.SetAttribute("PLUGIN_NAME", "old");
  constants.SetAttribute("OTHER", "kept");
  DefinePluginConstants(connections.table, constants);

  const std::pair<const char*, std::string> expected[] = {
      {"PLUGIN_AUDIO_INPUTS_COUNT", "2"},  {"PLUGIN_AUDIO_OUTPUTS_COUNT", "1"},
      {"PLUGIN_NAME", "Tracewell"},        {"PLUGIN_VERSION", "2.0.1"},
      {"PLUGIN_COPYRIGHT", "(c) Tessaly"}, {"PLUGIN_MANUFACTURER", "Tessaly"},
      {"PLUGIN_DATA_PATH", DataFolder()},  {"PLUGIN_INPUT_PARAMS_COUNT", "3"},
      {"PLUGIN_OUTPUT_PARAMS_COUNT", "1"}, {"OTHER", "kept"},
  };
  for (const auto& entry : expected) {
    // Stops the test on an absent constant, so that the comparison below never reads through a
    // null pointer.
    ASSERT_NE(constants.GetAttribute(entry.first), nullptr) << entry.first;
    EXPECT_EQ(constants.GetAttribute(entry.first), entry.second) << entry.first;
  }
  // The table has no private output parameters set, so the constant is absent, not defined as "0".
  // A document can thus tell a missing source from an empty one.
  EXPECT_EQ(constants.GetAttribute("PLUGIN_PRIVATE_OUTPUT_PARAMS_COUNT"), nullptr);
  EXPECT_NE(DataFolder().find(" data"), std::string::npos);

  // An empty table gives the data folder alone.
  CGUIConnections empty;
  Containers::CNamedAttributes only;
  DefinePluginConstants(empty, only);
  EXPECT_EQ(only.GetCount(), 1);
  EXPECT_EQ(only.GetAttribute("PLUGIN_DATA_PATH"), DataFolder());
}

class PluginModelLoadingTest : public ::testing::Test {
 protected:
  // Writes through the Linux path and returns the Windows path of the same file, which is the form
  // the loader is given. The stream is a temporary, so it is flushed and closed at the end of its
  // statement, before a test can open the file. A second call in one test would replace the first
  // document.
  std::string WriteModel(const std::string& content) {
    std::ofstream(scratch.LinuxPath() + "/model.xml") << content;
    return scratch.WindowsPath() + "\\model.xml";
  }
  bool Has(const char* id) const { return model.GetObjects().GetObject(id) != nullptr; }
  // Looks for the prefix rather than for known ids, so an unexpected plug-in object is caught too.
  // Searching backwards from position 0 can match only at the start: "dsp.input1" counts,
  // "my.dsp.x" doesn't.
  bool HasAnyDspObject() const {
    std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(model.GetObjects().CreateIdIterator());
    for (ids->Reset(); !ids->IsDone(); ids->Next()) {
      if (std::string(ids->GetValue()).rfind("dsp.", 0) == 0) return true;
    }
    return false;
  }

  Win32TestDriver::ScratchFolder scratch;
  CConnections connections;
  CoreUtilities::CMemMessageLog log;
  Testing::CManualTimerProvider timers;
  // Declared after the timers, the log and the connections, so it is destroyed while everything it
  // was given still exists.
  CSkinModel model{&timers, nullptr, &log};
};

TEST_F(PluginModelLoadingTest, BindsOnlyReferencedPluginObjectsAndSeesTheConstants) {
  // The default is written as a constant: with three input parameters in the table it is replaced
  // by 3, which lies below the maximum of 100. Of the plug-in's objects the document names only
  // dsp.input1.
  const std::string path = WriteModel(
      "<MODEL>"
      "<PARAM id='inputs' max='100' default='$PLUGIN_INPUT_PARAMS_COUNT$'/>"
      "<EXPOSED_OBJECTS object_ids='dsp.input1'/>"
      "</MODEL>");
  ASSERT_TRUE(LoadPluginSkinModel(path.c_str(), model, connections.table, &log, nullptr, nullptr, nullptr));
  EXPECT_EQ(log.CountMessages(0), 0);
  ASSERT_NE(GetObjectAs<ICaptureParam>(model.GetObjects(), "inputs", false), nullptr);
  EXPECT_EQ(GetObjectAs<ICaptureParam>(model.GetObjects(), "inputs", false)->GetInfo().GetDefault(), 3.0);
  EXPECT_TRUE(Has("dsp.input1"));
  EXPECT_FALSE(Has("dsp.input0"));
  EXPECT_FALSE(Has("dsp.output0"));
  EXPECT_TRUE(model.IsEnabled());
}

TEST_F(PluginModelLoadingTest, AMissingFileFailsBeforeAnythingIsBound) {
  const std::string path = scratch.WindowsPath() + "\\missing.xml";
  EXPECT_FALSE(LoadPluginSkinModel(path.c_str(), model, connections.table, &log, nullptr, nullptr, nullptr));
  // The load has to fail before binding starts, so the model holds no plug-in object at all, not a
  // partly filled set.
  EXPECT_FALSE(HasAnyDspObject());
  EXPECT_GT(log.CountMessages(0), 0);
  // Without a log the messages go nowhere.
  EXPECT_FALSE(LoadPluginSkinModel(path.c_str(), model, connections.table, nullptr, nullptr, nullptr, nullptr));
}

TEST_F(PluginModelLoadingTest, ADocumentWithoutPluginReferencesBuildsOnlyItsOwnObjects) {
  const std::string path = WriteModel("<MODEL><PARAM id='own'/></MODEL>");
  ASSERT_TRUE(LoadPluginSkinModel(path.c_str(), model, connections.table, &log, nullptr, nullptr, nullptr));
  EXPECT_TRUE(Has("own"));
  EXPECT_FALSE(HasAnyDspObject());
}

TEST_F(PluginModelLoadingTest, TheSharedModelsReferencedObjectsAreReachableById) {
  CSkinModel shared(&timers, nullptr, nullptr);
  shared.SetId("shared");
  Objects::CCaptureParam level, other;
  shared.AddParam("level", &level, 0x01, 0);
  shared.AddParam("other", &other, 0x01, 0);
  // Both parameters are exposed, so the absence of "shared.other" later can only come from the
  // document not naming it.
  shared.Expose("level");
  shared.Expose("other");
  const std::string path = WriteModel("<MODEL><EXPOSED_OBJECTS object_ids='shared.level'/></MODEL>");

  ASSERT_TRUE(LoadPluginSkinModel(path.c_str(), model, connections.table, &log, nullptr, nullptr, &shared));
  // Compares addresses: the model refers to the shared model's own object and not to a copy, so a
  // change on either side is seen by both.
  EXPECT_EQ(GetObjectAs<ICaptureParam>(model.GetObjects(), "shared.level", false), &level);
  EXPECT_FALSE(Has("shared.other"));
  // The shared model and its parameters are locals and die before the fixture's model. Clearing it
  // here drops its references while they are still valid.
  model.Clear();
}

// Data paths with a factory model file and a user data folder.
class CDataPaths : public CAudioPluginFilePathsBase {
 public:
  CDataPaths(const std::string& modelFile, const std::string& userFolder) {
    m_modelFile = modelFile.c_str();
    m_userDataFolder = userFolder.c_str();
  }
};

TEST_F(PluginModelLoadingTest, TheModelFileIncludesOnlyFromThePluginsDataFolders) {
  // The parent comes before its child in the list, because mkdir doesn't create missing parents.
  for (const char* folder : {"/data", "/data/Model", "/user"}) mkdir((scratch.LinuxPath() + folder).c_str(), 0755);
  std::ofstream(scratch.LinuxPath() + "/data/common.model") << "<PART><PARAM id='common'/></PART>";
  std::ofstream(scratch.LinuxPath() + "/user/mine.model") << "<PART><PARAM id='mine'/></PART>";
  std::ofstream(scratch.LinuxPath() + "/outside.model") << "<PART><PARAM id='outside'/></PART>";
  // This local hides the fixture's model of the same name, which is why the load below says
  // this->model.
  const std::string model = scratch.WindowsPath() + "\\data\\Model\\model.model";
  // Relative includes start from the folder of the including file: from data/Model,
  // "../common.model" is data/common.model and "../../user/mine.model" is user/mine.model. Each
  // lands in one of the two allowed folders.
  std::ofstream(scratch.LinuxPath() + "/data/Model/model.model")
      << "<MODEL><INCLUDE file='../common.model'/><INCLUDE file='../../user/mine.model'/></MODEL>";
  CDataPaths paths(model, scratch.WindowsPath() + "\\user");
  // The first folder is the parent of the one holding the model file, with its trailing separator:
  // data\Model\model.model gives data\. The user folder is returned as it was set.
  EXPECT_EQ(GetPluginIncludeFolders(&paths),
            (std::vector<std::string>{scratch.WindowsPath() + "\\data\\", scratch.WindowsPath() + "\\user"}));
  EXPECT_TRUE(GetPluginIncludeFolders(nullptr).empty());
  connections.table.SetDataPaths(&paths);
  ASSERT_TRUE(LoadPluginSkinModel(model.c_str(), this->model, connections.table, &log, nullptr, nullptr, nullptr));
  EXPECT_TRUE(Has("common"));
  EXPECT_TRUE(Has("mine"));

  // From data/Model this path climbs to the scratch folder itself, which is neither the data
  // folder nor the user folder.
  std::ofstream(scratch.LinuxPath() + "/data/Model/model.model")
      << "<MODEL><INCLUDE file='../../outside.model'/></MODEL>";
  // A fresh model, so that nothing left by the successful load can affect the lookup.
  CSkinModel other{&timers, nullptr, &log};
  EXPECT_FALSE(LoadPluginSkinModel(model.c_str(), other, connections.table, &log, nullptr, nullptr, nullptr));
  EXPECT_EQ(other.GetObjects().GetObject("outside"), nullptr);
  // The successful load added nothing to this count and the log is shared by all three loads, so
  // the first refusal makes it 1 and the second makes it 2.
  ASSERT_EQ(log.CountMessages(0), 1);
  EXPECT_NE(std::string(log.GetEntries().back().text.GetCString()).find("outside.model: include refused"),
            std::string::npos);

  // A link inside the data folder to a file outside it leads out too: its
  // values never reach the model.
  ASSERT_EQ(symlink((scratch.LinuxPath() + "/outside.model").c_str(),
                    (scratch.LinuxPath() + "/data/linked.model").c_str()),
            0);
  // By its spelling the path stays inside the data folder. Only following the link shows the real
  // target, so a check on the path text alone would let it through.
  std::ofstream(scratch.LinuxPath() + "/data/Model/model.model")
      << "<MODEL><INCLUDE file='../linked.model'/></MODEL>";
  CSkinModel linked{&timers, nullptr, &log};
  EXPECT_FALSE(LoadPluginSkinModel(model.c_str(), linked, connections.table, &log, nullptr, nullptr, nullptr));
  EXPECT_EQ(linked.GetObjects().GetObject("outside"), nullptr);
  ASSERT_EQ(log.CountMessages(0), 2);
  const std::string refusal = log.GetEntries().back().text.GetCString();
  EXPECT_NE(refusal.find("linked.model: include refused"), std::string::npos) << refusal;
  EXPECT_NE(refusal.find("(it leads to "), std::string::npos) << refusal;
  // The paths object is a local while the table belongs to the fixture, so the table must not keep
  // its address after the test.
  connections.table.SetDataPaths(nullptr);
}

}  // namespace
