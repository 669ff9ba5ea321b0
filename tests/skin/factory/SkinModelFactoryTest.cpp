/*
 * Exercises the way a model document becomes linked objects: an optional pre-parse collects the
 * ids that are referred to, the parse builds objects and queues commands, and the link phase runs
 * those commands. Two extra elements, registered at file scope, plug into these passes through the
 * same registry as the regular ones. Their commands and targets append to one global journal, so a
 * test can compare the exact order of execution and destruction. The other tests look at the
 * resulting model, its references, persistent and exposed sets, and the log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/objects/DynamicObject.h"
#include "datamodel/capture/CaptureParam.h"
#include "skin/attributes/AttributeReaders.h"
#include "skin/factory/ModelVocabulary.h"
#include "tests/skin/support/ModelFactoryHarness.h"

using namespace Pollux;
using namespace Pollux::AppEngine;
using Tests::CModelFactoryHarness;
using Strings = std::vector<std::string>;

namespace {

// Global because commands are destroyed inside the factory, where a test can no longer ask them
// anything. The fixture empties it before each test.
Strings g_journal;

// A target that deferred commands connect to parameters.
class CTarget {
 public:
  explicit CTarget(std::string name) : m_name(std::move(name)) {}
  void Connect(DataModel::IConstCaptureParam* param) {
    connected = param;
    g_journal.push_back(m_name + " connected");
  }
  // Stays null until the link phase has found the parameter, so null after a parse means the
  // connection failed.
  DataModel::IConstCaptureParam* connected = nullptr;

 private:
  std::string m_name;
};

struct CTargets {
  // Held by pointer so that a target keeps its address when the vector grows; the queued
  // connections refer to the targets by raw pointer.
  std::vector<std::unique_ptr<CTarget>> targets;
};

// Leaves no trace when destroyed, unlike the link command, so "~count" does not appear in the
// expected journals.
class CJournalCommand : public Core::ICommand {
 public:
  explicit CJournalCommand(std::string text) : m_text(std::move(text)) {}
  void Execute() override { g_journal.push_back(m_text); }

 private:
  std::string m_text;
};

class CJournalLinkCommand : public CLinkCommand {
 public:
  explicit CJournalLinkCommand(std::string text) : m_text(std::move(text)) {}
  // The "~" entry shows when the factory frees the command, whether or not it was executed.
  ~CJournalLinkCommand() override { g_journal.push_back("~" + m_text); }
  bool Execute() override {
    g_journal.push_back(m_text);
    return true;
  }

 private:
  std::string m_text;
};

// TEST_CONNECT from="id": a target connected in the link phase.
bool BuildTestConnect(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  // The state belongs to the factory and is looked up by type, so the fixture's Target() reaches
  // the same list.
  auto& state = factory.GetElementState<CTargets>();
  // A missing name is replaced because a std::string must not be made from a null pointer.
  state.targets.emplace_back(new CTarget(attributes.GetAttribute("name") ? attributes.GetAttribute("name") : "?"));
  // Only queued here: the parameter may be declared further on in the document and not exist yet.
  factory.ConnectLater(state.targets.back().get(), &CTarget::Connect, attributes.GetAttribute("from"));
  return true;
}
bool PreParseTestConnect(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  // Without this reference, a parse with the pre-parse first would not build the parameter the
  // target needs.
  factory.AddReferencedIdFromAttribute(attributes, "from");
  return true;
}

// TEST_ORDER: one command of each list, queued link list first.
bool BuildTestOrder(CSkinModelFactory& factory, const IConstNamedAttributes&) {
  // Queued in the reverse of the order in which the lists run, so the journal proves that the list
  // decides and not the time of queueing.
  factory.AddLinkCommand(new CJournalLinkCommand("link"));
  factory.AddCollectionCountCommand(new CJournalCommand("count"));
  factory.AddPreLinkCommand(new CJournalLinkCommand("pre-link"));
  return true;
}

// These run during static initialization, before any test. One name can be registered once in each
// pass, so TEST_CONNECT has both a parse and a pre-parse handler.
const CModelElementRegistration s_connect(EModelPass::kParse, "TEST_CONNECT", &BuildTestConnect);
const CModelElementRegistration s_connectPre(EModelPass::kPreParse, "TEST_CONNECT", &PreParseTestConnect);
const CModelElementRegistration s_order(EModelPass::kParse, "TEST_ORDER", &BuildTestOrder);

class SkinModelFactoryTest : public ::testing::Test {
 protected:
  void SetUp() override { g_journal.clear(); }
  // Targets are numbered in document order, and an index past the last one throws.
  CTarget& Target(size_t index) { return *h.factory.GetElementState<CTargets>().targets.at(index); }

  CModelFactoryHarness h;
};

TEST_F(SkinModelFactoryTest, RegistryKeepsTheFirstHandlersOfANameInEachPass) {
  EXPECT_TRUE(s_connect.IsRegistered());
  EXPECT_TRUE(s_connectPre.IsRegistered());
  CModelElementRegistration again(EModelPass::kParse, "TEST_CONNECT", &BuildTestOrder);
  EXPECT_FALSE(again.IsRegistered());
  EXPECT_EQ(CModelElementRegistry::Get().Find(EModelPass::kParse, "TEST_CONNECT")->start, &BuildTestConnect);
  EXPECT_EQ(CModelElementRegistry::Get().Find(EModelPass::kPreParse, "MODEL"), nullptr);
}

TEST_F(SkinModelFactoryTest, PreParseFirstBuildsOnlyReferencedObjects) {
  const char* doc =
      "<MODEL><PARAM id='kept' persistent='true'/><PARAM id='unused'/><PARAM id='used'/>"
      "<TEST_CONNECT from='used'/></MODEL>";
  // "used" is built because the connection refers to it and "kept" because it is persistent;
  // "unused" has neither reason and is skipped.
  ASSERT_TRUE(h.factory.ParseText(doc, true));
  EXPECT_TRUE(h.Has("kept"));
  EXPECT_TRUE(h.Has("used"));
  EXPECT_FALSE(h.Has("unused"));
  EXPECT_FALSE(h.factory.IsPreParsed());  // the link phase starts afresh
}

TEST_F(SkinModelFactoryTest, ExplicitPreParseThenParseBuildsEveryDeclaredObject) {
  const char* doc = "<MODEL><PARAM id='a'/><STRING id='s'/><CURVE id='c'/></MODEL>";
  ASSERT_TRUE(h.factory.PreParseText(doc));
  EXPECT_FALSE(h.model.GetExposure().IsReferenced("a"));
  // Nothing refers to these objects, yet all three are built: after an explicit pre-parse, passing
  // true does not narrow the build as it does in the test above.
  ASSERT_TRUE(h.factory.ParseText(doc, true));
  EXPECT_TRUE(h.Has("a"));
  EXPECT_TRUE(h.Has("s"));
  EXPECT_TRUE(h.Has("c"));
}

TEST_F(SkinModelFactoryTest, LinkPhaseRunsTheListsInOrderAndConnectsObjectsDeclaredLater) {
  const char* doc =
      "<MODEL><TEST_ORDER/><TEST_CONNECT name='t' from='later'/>"
      "<PARAM id='later' min='0' max='5' default='3'/></MODEL>";
  ASSERT_TRUE(h.factory.ParseText(doc, false));
  // The pre-link command is freed before the count command runs, while the link command outlives
  // the whole link list: "~link" comes only after the target has connected.
  EXPECT_EQ(g_journal, (Strings{"pre-link", "~pre-link", "count", "link", "t connected", "~link"}));
  ASSERT_NE(Target(0).connected, nullptr);
  EXPECT_EQ(Target(0).connected->GetValue(), 3);
  EXPECT_EQ(h.Messages(2), (Strings{"Parsing the model...", "Pre-Linking objects (managing dynamic collections)...",
                                    "Setting up collections count...", "Linking objects...",
                                    "Storing objects information...", "Cleaning..."}));
  EXPECT_TRUE(h.model.IsEnabled());
  EXPECT_EQ(h.factory.GetPendingCommandCount(), 0u);
}

TEST_F(SkinModelFactoryTest, UnknownIdFailsTheParseButEverythingElseIsBuiltAndEnabled) {
  const char* doc =
      "<MODEL><TEST_CONNECT name='bad' from='nowhere'/><TEST_CONNECT name='good' from='p'/>"
      "<PARAM id='p'/></MODEL>";
  // The failed connection does not stop the link phase: the second target still connects and the
  // model is enabled, though the result is false.
  EXPECT_FALSE(h.factory.ParseText(doc, false));
  EXPECT_TRUE(h.Logged("nowhere: Unknown identifier (object does not exist)."));
  EXPECT_EQ(h.Messages(0).back(), "Fatal error: model parsing failed");
  EXPECT_EQ(Target(0).connected, nullptr);
  EXPECT_NE(Target(1).connected, nullptr);
  EXPECT_TRUE(h.model.IsEnabled());
}

TEST_F(SkinModelFactoryTest, PersistenceAndExposureRefusalsWarnWithoutFailing) {
  // The id is requested here and again by the persistent attribute, so one of the two requests is
  // refused with a warning. "missing" names no object at all, and neither refusal fails the parse.
  h.factory.AddPersistentId("p");
  h.factory.AddExposedId("missing");
  const char* doc = "<MODEL><PARAM id='p' persistent='true' exposed='true'/></MODEL>";
  ASSERT_TRUE(h.factory.ParseText(doc, false));
  EXPECT_EQ(h.Messages(1), (Strings{"p: cannot make object persistent (already persistent or unknown object).",
                                    "missing: cannot expose object (already exposed or unknown object)."}));
  EXPECT_NE(h.model.GetPersistentObjects().GetObject("p"), nullptr);
  EXPECT_NE(h.model.GetExposedObjects().GetObject("p"), nullptr);
}

TEST_F(SkinModelFactoryTest, ResetDropsPendingCommandsUnexecuted) {
  h.factory.AddLinkCommand(new CJournalLinkCommand("link"));
  h.factory.Reset();
  // Only the destructor entry appears: the command was freed without being executed.
  EXPECT_EQ(g_journal, (Strings{"~link"}));
  EXPECT_EQ(h.factory.GetPendingCommandCount(), 0u);
}

TEST_F(SkinModelFactoryTest, AliveFollowsTheModelWhenReferenced) {
  // "alive" is built here because the connection refers to it; the empty model below has no such
  // reference and goes without it.
  ASSERT_TRUE(h.factory.ParseText("<MODEL id='m'><TEST_CONNECT from='alive'/></MODEL>", true));
  EXPECT_STREQ(h.model.GetId(), "m");
  auto* alive = h.Find<DataModel::IConstCaptureParam>("alive");
  ASSERT_NE(alive, nullptr);
  EXPECT_EQ(alive->GetValue(), 1);
  EXPECT_TRUE(h.Has("alive.default"));
  char* text = nullptr;
  alive->GetInfo().GetValueToText()->ValueToText(0, text);
  EXPECT_STREQ(text, "asleep");
  delete[] text;
  // The parameter follows the enabled state directly, from 1 to 0, with no further parse.
  h.model.SetEnabled(false);
  EXPECT_EQ(alive->GetValue(), 0);

  CModelFactoryHarness other;
  ASSERT_TRUE(other.factory.ParseText("<MODEL/>", true));
  EXPECT_FALSE(other.Has("alive"));
}

class CRefreshTime : public Core::IRefreshTime {
 public:
  void SetRefreshTime(int ms) override { value = ms; }
  int GetRefreshTime() const override { return value; }
  // Starts at a value that no document here sets, so an unchanged 50 proves that nothing was
  // applied.
  int value = 50;
};

TEST_F(SkinModelFactoryTest, ModelRefreshTimesApplyToObjectsAlreadyInTheModel) {
  CRefreshTime own, shared, untouched;
  for (auto entry : {std::make_pair("own", &own), std::make_pair("shared", &shared)}) {
    auto* object = new Runtime::CDynamicObject();
    object->AddRefreshTimeProperty(entry.second, false);
    // The objects must be in the model before the parse, since the attributes of MODEL act on what
    // is already there.
    h.model.GetObjects().AddObject(entry.first, object, true);
  }
  ASSERT_TRUE(h.factory.ParseText("<MODEL refresh_time_ms='20' own_refresh_time='7'/>", false));
  // An attribute prefixed with an object's id wins over the general one: "own" gets 7, while
  // "shared" takes the common 20.
  EXPECT_EQ(own.value, 7);
  EXPECT_EQ(shared.value, 20);

  CModelFactoryHarness other;
  auto* object = new Runtime::CDynamicObject();
  object->AddRefreshTimeProperty(&untouched, false);
  other.model.GetObjects().AddObject("x", object, true);
  ASSERT_TRUE(other.factory.ParseText("<MODEL/>", false));
  EXPECT_EQ(untouched.value, 50);
}

TEST_F(SkinModelFactoryTest, PreParseRecordsReferencesOfLinksListsAndCollectionContent) {
  const char* doc =
      "<MODEL>"
      "<PARAM_LINK from='a' to='b'/><PARAM_LINK from='lonely'/>"
      "<PARAM_MULTI_LINK from='m1;m2' to='m3'/><PARAM_CONNECTION id1='c1' id2='c2'/>"
      "<PERSISTENT_PARAMS param_ids='p1;p2'/><EXPOSED_OBJECTS object_ids='e1'/>"
      "<FUNCTION_INVOKE_ACTION function='OpenUrl' arg_url='url_id'/>"
      "<FUNCTION_INVOKE_ACTION function='OpenUrl' arg_url=\"'http://x'\"/>"
      "<COLLECTION id='col' item_name='it'><PARAM_LINK from='$it$.v' to='b'/></COLLECTION>"
      "<FOREACH id='fe' collection_id='col'><PARAM_LINK from='$col_item_id$.w' to='b'/></FOREACH>"
      "</MODEL>";
  // The link without a target is logged as an error, yet the pre-parse still succeeds and records
  // no reference to "lonely".
  EXPECT_TRUE(h.factory.PreParseText(doc));
  // Lists separated by semicolons give one reference for each id, and item variables expand to
  // indexed ids such as col[4].v. A quoted argument is a literal and refers to nothing.
  for (const char* id : {"a", "b", "m1", "m2", "m3", "c1", "c2", "p1", "p2", "e1", "url_id", "col[4].v", "col[0].w"})
    EXPECT_TRUE(h.model.GetExposure().IsReferenced(id)) << id;
  EXPECT_FALSE(h.model.GetExposure().IsReferenced("lonely"));
  EXPECT_FALSE(h.model.GetExposure().IsReferenced("'http://x'"));
  EXPECT_EQ(h.Messages(0), (Strings{"PARAM_LINK: invalid link, missing to attribute."}));
}

TEST_F(SkinModelFactoryTest, PreParseOfFormulasRefersToTheNamesTheyRead) {
  const char* doc =
      "<MODEL>"
      "<FORMULA_PARAM id='f1' formula='gain*2+offset'/>"
      "<FORMULA_CURVE id='f2' formula='trace(x)*k' variable='t'/>"
      "<FORMULA_SURFACE id='f3' formula='field(x,y)+sin(x)' exposed='true'/>"
      "<FORMULA_PARAM formula='ignored'/>"
      "</MODEL>";
  EXPECT_TRUE(h.factory.PreParseText(doc));
  // The names a formula reads become references, but coordinates and built-in functions do not. f3
  // is here because it is exposed, and the formula without an id adds nothing.
  for (const char* id : {"gain", "offset", "trace", "k", "field", "f3"})
    EXPECT_TRUE(h.model.GetExposure().IsReferenced(id)) << id;
  for (const char* id : {"x", "t", "y", "sin", "ignored", "f1"})
    EXPECT_FALSE(h.model.GetExposure().IsReferenced(id)) << id;

  CModelFactoryHarness broken;
  // An incomplete formula already fails in the pre-parse, before any object is built.
  EXPECT_FALSE(broken.factory.PreParseText("<MODEL><FORMULA_PARAM id='f' formula='1+'/></MODEL>"));
  EXPECT_EQ(broken.Messages(0), std::vector<std::string>{"f:'1+' is an invalid formula."});
}

TEST_F(SkinModelFactoryTest, ConstantsReachTheDocumentAsVariables) {
  h.factory.GetConstants().SetAttribute("PLUGIN_MAX", "7");
  ASSERT_TRUE(h.factory.ParseText("<MODEL><PARAM id='p' max='$PLUGIN_MAX$' default='$PLUGIN_MAX$'/></MODEL>", false));
  // Both attributes must have been replaced to give 7: a default of 7 needs a maximum that reaches
  // it.
  EXPECT_EQ(h.Find<DataModel::IConstCaptureParam>("p")->GetValue(), 7);
}

TEST_F(SkinModelFactoryTest, ItemModelObjectsBecomeReachableFromTheOuterModel) {
  CModelFactoryHarness inner;
  // Set before the parse, because the objects are entered into the outer model while the inner
  // document is processed.
  inner.factory.SetOuterModel(&h.model);
  ASSERT_TRUE(inner.factory.ParseText("<MODEL><PARAM id='c[0].v' persistent='true'/></MODEL>", false));
  EXPECT_TRUE(h.model.GetExposure().IsReferenced("anything"));  // the "*" went to the outer model
  ASSERT_NE(h.model.GetObjects().GetObject("c[0].v"), nullptr);
  // Both models hold the same object, not a copy, and it is persistent in both.
  EXPECT_EQ(h.model.GetObjects().GetObject("c[0].v"), inner.model.GetObjects().GetObject("c[0].v"));
  EXPECT_NE(inner.model.GetPersistentObjects().GetObject("c[0].v"), nullptr);
  EXPECT_NE(h.model.GetPersistentObjects().GetObject("c[0].v"), nullptr);
  EXPECT_FALSE(inner.Has("alive"));
  h.model.RemoveObject("c[0].v");  // as a collection does before its item model goes
}

}  // namespace
