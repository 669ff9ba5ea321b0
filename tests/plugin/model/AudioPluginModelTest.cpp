/*
 * Checks how a plugin instance loads its own model and a shared one from the files a connections
 * table names, and how it stores the own model's persistent objects. UseFiles() has to fill in the
 * paths before SetConnections(), which does the loading; a null table lets both models go.
 * Instances naming the same shared file get one object, with its users counted by path. The paths
 * and table are fixture members and outlive the models, which are locals of the tests.
 */
#include "plugin/model/AudioPluginModel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "core/serialization/IncrementalMemDataObject.h"
#include "core/serialization/XmlDataObject.h"
#include "datamodel/capture/CaptureParam.h"
#include "skin/model/ObjectLookup.h"
#include "testdriver/Paths.h"
#include "tests/plugin/support/InstanceFixtures.h"

using namespace Pollux;
using namespace Pollux::Audio::Plugin;

namespace {

class AudioPluginModelTest : public ::testing::Test {
 protected:
  // Writes a file into the scratch folder; returns its Windows path.
  std::string Write(const char* name, const std::string& content) {
    // The test writes through the Linux path and the model opens the same file through the Windows
    // path. The temporary stream closes at the end of this statement, so the content is written
    // before the path is returned.
    std::ofstream(scratch.LinuxPath() + "/" + name) << content;
    return scratch.WindowsPath() + "\\" + name;
  }
  void UseFiles(const std::string& model, const std::string& shared) {
    paths.SetModelFile(model);
    paths.SetSharedModelFile(shared);
    table.SetDataPaths(&paths);
  }
  std::string Save(const CAudioPluginModel& model) {
    Serialization::CXmlDataObject document("Preset", 0);
    EXPECT_TRUE(model.Serialize(document));
    // SaveText() allocates the text with new[] and hands it over, so it is copied and then freed
    // here.
    char* text = nullptr;
    document.SaveText(text);
    std::string result(text);
    delete[] text;
    return result;
  }
  // A null model gives null, so a failed load ends in a failed expectation instead of a crash.
  DataModel::ICaptureParam* Param(AppEngine::ISkinModel* model, const char* id) {
    return model != nullptr ? AppEngine::GetObjectAs<DataModel::ICaptureParam>(model->GetObjects(), id, false)
                            : nullptr;
  }

  // Members are destroyed in reverse order: the table goes before the paths it points to, and the
  // folder last.
  Win32TestDriver::ScratchFolder scratch;
  Tests::CTestDataPaths paths;
  CGUIConnections table;
};

TEST_F(AudioPluginModelTest, InstancesOfOneFolderShareTheSharedModelUntilTheLastLetsGo) {
  const std::string shared = Write("shared.model", "<MODEL id='shared'><PARAM id='common' max='10'/></MODEL>");
  UseFiles(Write("model.model", "<MODEL><PARAM id='own' max='10'/></MODEL>"), shared);
  CAudioPluginModel first, second;
  first.SetConnections(&table);
  second.SetConnections(&table);
  ASSERT_NE(first.GetSharedModel(), nullptr);
  EXPECT_EQ(first.GetSharedModel(), second.GetSharedModel());
  EXPECT_EQ(CAudioPluginModel::GetSharedModelUseCount(shared.c_str()), 2);
  ASSERT_NE(first.GetModel(), nullptr);
  // The own model is built per instance even though both read the same file.
  EXPECT_NE(first.GetModel(), second.GetModel());
  EXPECT_NE(Param(first.GetModel(), "own"), nullptr);
  // Connecting again rebuilds the own model and keeps the shared one.
  AppEngine::ISkinModel* sharedBefore = first.GetSharedModel();
  // The count must stay at 2 afterwards: an instance that connects again is not counted as a
  // second user.
  first.SetConnections(&table);
  EXPECT_EQ(first.GetSharedModel(), sharedBefore);
  EXPECT_EQ(CAudioPluginModel::GetSharedModelUseCount(shared.c_str()), 2);
  EXPECT_NE(Param(first.GetModel(), "own"), nullptr);

  // Letting go takes the count from 2 to 1, and the second instance's release below takes it to 0.
  first.SetConnections(nullptr);
  EXPECT_EQ(first.GetModel(), nullptr);
  EXPECT_EQ(first.GetSharedModel(), nullptr);
  EXPECT_EQ(CAudioPluginModel::GetSharedModelUseCount(shared.c_str()), 1);
  second.SetConnections(nullptr);
  EXPECT_EQ(CAudioPluginModel::GetSharedModelUseCount(shared.c_str()), 0);
}

TEST_F(AudioPluginModelTest, AFileWithErrorsGivesNoModelAndAMissingFileNone) {
  // The text stops inside a tag, so the file exists but does not parse. The failure leaves no use
  // count behind and does not keep the own model from loading.
  const std::string shared = Write("shared.model", "<MODEL><PARAM id='broken' max='oops'");
  UseFiles(Write("model.model", "<MODEL><PARAM id='own'/></MODEL>"), shared);
  CAudioPluginModel model;
  model.SetConnections(&table);
  EXPECT_EQ(model.GetSharedModel(), nullptr);
  EXPECT_EQ(CAudioPluginModel::GetSharedModelUseCount(shared.c_str()), 0);
  EXPECT_NE(model.GetModel(), nullptr);

  // The closing MODEL tag is missing. Connecting again must also drop the model loaded before, not
  // keep it in place of the broken one.
  UseFiles(Write("model.model", "<MODEL><PARAM id='own'/>"), "");
  model.SetConnections(&table);
  EXPECT_EQ(model.GetModel(), nullptr);
  EXPECT_TRUE(model.IsEnabled());
  // Saving without a model succeeds and leaves just the root element.
  EXPECT_EQ(Save(model), "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Preset />");

  UseFiles(scratch.WindowsPath() + "\\absent.model", "");
  model.SetConnections(&table);
  EXPECT_EQ(model.GetModel(), nullptr);
}

TEST_F(AudioPluginModelTest, PersistentObjectsAreStoredUnderTheModelIdAndResetByCompleteReaders) {
  struct Case {
    const char* document;
    const char* key;
  };
  // The stored entry is named after the model's id, or "model" when it has none.
  const Case cases[] = {
      {"<MODEL><PARAM id='level' max='10' persistent='true'/></MODEL>", "<model>"},
      {"<MODEL id='scope'><PARAM id='level' max='10' persistent='true'/></MODEL>", "<scope>"},
  };
  for (const Case& c : cases) {
    UseFiles(Write("model.model", c.document), "");
    CAudioPluginModel model;
    model.SetConnections(&table);
    DataModel::ICaptureParam* level = Param(model.GetModel(), "level");
    ASSERT_NE(level, nullptr) << c.document;
    level->SetValue(4.0);
    const std::string text = Save(model);
    EXPECT_NE(text.find(c.key), std::string::npos) << text;

    // Moves the value away from the saved 4, so that reading it back can be seen.
    level->SetValue(6.0);
    Serialization::CXmlDataObject document("Preset", 0);
    ASSERT_TRUE(document.LoadText(text.c_str()));
    EXPECT_TRUE(model.DeSerialize(document));
    EXPECT_EQ(level->GetValue(), 4.0);

    // An empty set of changes says nothing about the level and leaves it at 4, whereas the empty
    // complete document below means "not stored" and takes it back to 0.
    Serialization::CIncrementalMemDataObject changes(nullptr, true);
    EXPECT_TRUE(model.DeSerialize(changes));
    EXPECT_EQ(level->GetValue(), 4.0);
    Serialization::CXmlDataObject empty("Preset", 0);
    EXPECT_TRUE(model.DeSerialize(empty));
    EXPECT_EQ(level->GetValue(), 0.0);
  }
}

TEST_F(AudioPluginModelTest, EnablingReachesTheModelOnItsThread) {
  UseFiles(Write("model.model", "<MODEL><PARAM id='own'/></MODEL>"), "");
  CAudioPluginModel model;
  model.SetConnections(&table);
  ASSERT_NE(model.GetModel(), nullptr);
  int notified = 0;
  struct CCount : Core::ICommand {
    explicit CCount(int& n) : n(n) {}
    void Execute() override { ++n; }
    int& n;
  } count(notified);
  // The command is declared after the model and destroyed before it, so it has to be removed from
  // the event by the end of the test.
  model.GetEnabledChangedEvent().AddListener(count);
  model.SetEnabled(false);
  EXPECT_FALSE(model.IsEnabled());
  // The model's own flag has already followed by the time SetEnabled() returns.
  EXPECT_FALSE(model.GetModel()->IsEnabled());
  model.SetEnabled(true);
  EXPECT_TRUE(model.IsEnabled());
  EXPECT_EQ(notified, 2);
  model.GetEnabledChangedEvent().RemoveListener(count);
}

}  // namespace
