/*
 * Parses small model texts and checks the action elements built from them: OpenUrl function
 * actions and custom actions made by a registered factory. Opened addresses are read back from the
 * test driver's recorded shell calls, while fake actions write their connects, disconnects and
 * runs into a journal. Parsing with a pre-parse first drops elements nothing refers to and
 * connects a short-lived probe action to learn what it needs. Parsing without it builds every
 * element directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datamodel/actions/Action.h"
#include "skin/actions/CustomActionFactories.h"
#include "skin/actions/CustomActionWrapper.h"
#include "skin/actions/OpenUrlCommand.h"
#include "testdriver/Shell.h"
#include "tests/skin/support/ModelFactoryHarness.h"

using namespace Pollux;
using namespace Pollux::AppEngine;
using Tests::CModelFactoryHarness;

namespace {

// Lives outside the actions, so their number and last entries can still be read after they are
// destroyed.
struct ActionJournal {
  std::vector<std::string> entries;
  int alive = 0;
};

// Asks for the object named by its "needs" attribute when it connects.
class FakeAction : public ICustomAction {
 public:
  // A missing attribute arrives as null, which std::string cannot be built from, so it becomes an
  // empty name.
  FakeAction(ActionJournal& journal, const char* needs) : m_journal(journal), m_needs(needs ? needs : "") {
    ++m_journal.alive;
  }
  ~FakeAction() override { --m_journal.alive; }
  // Hands back the log set before, so a caller can restore it.
  Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override {
    Core::IMessageLog* previous = m_log;
    m_log = log;
    return previous;
  }
  // The entry tells the outcome, the name asked for and whether a log was set at that moment, for
  // example "connect found target logged". The result is returned too, so a missing object makes
  // the connect fail.
  bool Connect(IAppModelConnect& model) override {
    const bool found = model.GetObject(m_needs.c_str()) != nullptr;
    m_journal.entries.push_back(std::string(found ? "connect found " : "connect missing ") + m_needs +
                                (m_log != nullptr ? " logged" : ""));
    return found;
  }
  void Disconnect() override { m_journal.entries.push_back("disconnect"); }
  void Execute() override { m_journal.entries.push_back("execute"); }

 private:
  ActionJournal& m_journal;
  std::string m_needs;
  Core::IMessageLog* m_log = nullptr;
};

class FakeActionFactory : public ICustomActionFactory {
 public:
  explicit FakeActionFactory(ActionJournal& journal) : m_journal(journal) {}
  Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override {
    // After the swap the parameter holds the previous log, which is returned.
    std::swap(log, m_log);
    return log;
  }
  ICustomAction* CreateAction(const Containers::IConstNamedAttributes& attributes) override {
    // The attribute's presence decides, whatever its value.
    if (attributes.GetAttribute("refuse") != nullptr) return nullptr;
    return new FakeAction(m_journal, attributes.GetAttribute("needs"));
  }
  Core::IMessageLog* m_log = nullptr;

 private:
  ActionJournal& m_journal;
};

class ActionElementsTest : public ::testing::Test {
 protected:
  // The recorded calls belong to the driver and not to the fixture, so those of an earlier test
  // would otherwise show up in Opened().
  void SetUp() override { Win32TestDriver::ClearShellExecuteCalls(); }
  bool Parse(const std::string& body, bool preParseFirst) {
    return h.factory.ParseText(("<MODEL>" + body + "</MODEL>").c_str(), preParseFirst);
  }
  DataModel::Objects::IConstAction* Action(const char* id) { return h.Find<DataModel::Objects::IConstAction>(id); }
  std::vector<std::string> Opened() {
    std::vector<std::string> files;
    for (const auto& call : Win32TestDriver::GetShellExecuteCalls()) files.push_back(call.file);
    return files;
  }

  CModelFactoryHarness h;
};

TEST_F(ActionElementsTest, OpenUrlOpensTheLiteralOrTheStringTextAtRunTime) {
  // Inner single quotes mark a literal address; without them arg_url is the id of a string object.
  // That string stands after the action here, so the reference must also resolve forwards.
  ASSERT_TRUE(
      Parse("<FUNCTION_INVOKE_ACTION id='site' function='OpenUrl' arg_url=\"'https://example.org/a b'\"/>"
            "<FUNCTION_INVOKE_ACTION id='help' function='OpenUrl' arg_url='help_url'/>"
            "<STRING id='help_url' default='http://example.org/old'/>",
            false));
  Action("site")->Execute();  // a space inside: refused
  Action("help")->Execute();
  // Changed after the build: the second run must read the string's present text and not a copy
  // from parse time.
  h.Find<DataModel::ICaptureString>("help_url")->SetValue("mailto:someone@example.org");
  Action("help")->Execute();
  // Three runs leave two calls, as the refused address never reaches the shell.
  EXPECT_EQ((std::vector<std::string>{"http://example.org/old", "mailto:someone@example.org"}), Opened());
  EXPECT_TRUE(h.Logged(
      "https://example.org/a b: not opened, only http, https and mailto addresses and existing documents that are "
      "not programs can be opened."));
}

TEST_F(ActionElementsTest, OnlyWebAndMailAddressesAndDocumentsAreOpenable) {
  struct Case {
    const char* address;
    bool openable;
  } cases[] = {
      {"http://example.org", true},
      {"HTTPS://example.org/x?y=1", true},
      {"mailto:a@b.c", true},
      {"http://", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"C:\\Windows\\notepad.exe", false},
      {"-option", false},
      {"", false},
      {"http://a\nb", false},
      {"Z:\\nowhere\\missing.pdf", false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.openable, IsOpenableAddress(c.address)) << c.address;
}

TEST_F(ActionElementsTest, OpenUrlErrorsAndUnreferencedActions) {
  struct Case {
    const char* element;
    const char* message;
  } cases[] = {
      {"<FUNCTION_INVOKE_ACTION function='OpenUrl' arg_url=\"'x'\"/>", "Cannot create action, id field is empty."},
      {"<FUNCTION_INVOKE_ACTION id='a' arg_url=\"'x'\"/>", "Cannot create action, 'function' field is empty."},
      {"<FUNCTION_INVOKE_ACTION id='a' function='Open' arg_url=\"'x'\"/>", "Open: unkown function"},
      {"<FUNCTION_INVOKE_ACTION id='a' function='OpenUrl'/>", "Cannot create action, 'arg_url' field is empty."},
      {"<ACTION type='Nothing' id='a'/>", "Nothing: unkown action type"},
  };
  for (const Case& c : cases) {
    // A new harness for each case, so a message logged by an earlier one cannot satisfy the check.
    CModelFactoryHarness fresh;
    EXPECT_FALSE(fresh.factory.ParseText((std::string("<MODEL>") + c.element + "</MODEL>").c_str(), false));
    EXPECT_TRUE(fresh.Logged(c.message)) << c.element;
  }
  // Referenced by nothing: not built.
  ASSERT_TRUE(Parse("<FUNCTION_INVOKE_ACTION id='lonely' function='OpenUrl' arg_url=\"'http://x'\"/>", true));
  EXPECT_FALSE(h.Has("lonely"));
}

TEST_F(ActionElementsTest, CustomActionConnectsInTheLinkStepToWhatItAskedForInThePreParse) {
  ActionJournal journal;
  auto* factory = new FakeActionFactory(journal);
  ASSERT_TRUE(AddCustomActionFactory(h.factory, "Probe", factory, true));
  EXPECT_EQ(&h.log, factory->m_log);
  ActionJournal other;
  // The type name is taken; the first factory goes on serving it, as the entries in its journal
  // show below.
  EXPECT_FALSE(AddCustomActionFactory(h.factory, "Probe", new FakeActionFactory(other), true));

  // Nothing but the action refers to "target", and "button" refers to the
  // action.
  ASSERT_TRUE(
      Parse("<ACTION type='Probe' id='act' needs='target' enabled='false' name='Go'/>"
            "<PARAM id='target'/><PARAM id='unused'/><PERSISTENT_OBJECTS object_ids='act'/>",
            true));
  // Kept only because the probe asked for it while connecting; "unused" was asked for by nobody
  // and is dropped.
  EXPECT_TRUE(h.Has("target"));
  EXPECT_FALSE(h.Has("unused"));
  // The first two entries are the probe's: it has no log and finds nothing, as no object is built
  // yet. The third is the built action's, connected once "target" exists.
  EXPECT_EQ((std::vector<std::string>{"connect missing target", "disconnect", "connect found target logged"}),
            journal.entries);
  EXPECT_EQ(1, journal.alive);  // the probe is gone, the built action lives

  DataModel::Objects::IConstAction* action = Action("act");
  ASSERT_NE(nullptr, action);
  EXPECT_STREQ("Go", action->GetActionInfo().GetName());
  action->Execute();  // disabled
  // Still the three entries from the parse, so the run was not passed on.
  EXPECT_EQ(3u, journal.entries.size());
  dynamic_cast<Core::IEnable*>(action)->SetEnabled(true);
  action->Execute();
  EXPECT_EQ("execute", journal.entries.back());

  // The fixture's model outlives the local journal, and the action's destructor writes to that
  // journal, so the action has to go before the test body ends.
  h.model.Clear();
  EXPECT_EQ("disconnect", journal.entries.back());
  EXPECT_EQ(0, journal.alive);
}

TEST_F(ActionElementsTest, CustomActionFailuresAndDroppedActions) {
  ActionJournal journal;
  AddCustomActionFactory(h.factory, "Probe", new FakeActionFactory(journal), true);
  EXPECT_FALSE(Parse("<ACTION type='Probe' needs='x'/>", false));
  EXPECT_TRUE(h.Logged("Cannot create action of type Probe: id field is empty."));
  EXPECT_EQ(0, journal.alive);  // the wrapper did not leak the action

  CModelFactoryHarness unreferenced;
  AddCustomActionFactory(unreferenced.factory, "Probe", new FakeActionFactory(journal), true);
  // The journal is shared by the harnesses of this test, so earlier entries are cleared before an
  // exact comparison.
  journal.entries.clear();
  ASSERT_TRUE(unreferenced.factory.ParseText("<MODEL><ACTION type='Probe' id='act'/></MODEL>", true));
  EXPECT_FALSE(unreferenced.Has("act"));
  // Without a needs attribute the probe looks up an empty name and fails to connect, yet the parse
  // succeeds: a failed connect is no error during the pre-parse.
  EXPECT_EQ((std::vector<std::string>{"connect missing ", "disconnect"}), journal.entries);  // the probe only
  EXPECT_EQ(0, journal.alive);

  CModelFactoryHarness failing;
  AddCustomActionFactory(failing.factory, "Probe", new FakeActionFactory(journal), true);
  // Here the connect of the built action fails, which fails the parse, but the action already
  // added stays in the model.
  EXPECT_FALSE(failing.factory.ParseText("<MODEL><ACTION type='Probe' id='act' needs='nowhere'/></MODEL>", false));
  EXPECT_TRUE(failing.Has("act"));

  CModelFactoryHarness refusing;
  AddCustomActionFactory(refusing.factory, "Probe", new FakeActionFactory(journal), true);
  EXPECT_FALSE(refusing.factory.ParseText("<MODEL><ACTION type='Probe' id='act' refuse='1'/></MODEL>", true));
  // Said once, by the pre-parse that met it.
  EXPECT_EQ(refusing.Messages(0),
            (std::vector<std::string>{"Cannot create action of type Probe: its factory made none.",
                                      "Fatal error: model parsing failed"}));
  // Without a pre-parse the build itself meets the refusal and has to report it.
  CModelFactoryHarness refusingAtOnce;
  AddCustomActionFactory(refusingAtOnce.factory, "Probe", new FakeActionFactory(journal), true);
  EXPECT_FALSE(refusingAtOnce.factory.ParseText("<MODEL><ACTION type='Probe' id='act' refuse='1'/></MODEL>", false));
  EXPECT_TRUE(refusingAtOnce.Logged("Cannot create action of type Probe: its factory made none."));
}

TEST(CustomActionWrapperTest, WithoutAnActionEverythingIsHarmless) {
  CCustomActionWrapper wrapper(nullptr);
  wrapper.Execute();
  wrapper.Disconnect();
  EXPECT_EQ(nullptr, wrapper.GetCustomAction());
}

}  // namespace
