/*
 * Checks how the skin model registers objects under text ids, derives companion entries from them,
 * and later disconnects, removes or destroys them. Each test gets a fresh model from the fixture,
 * fills it through the Add calls, looks entries up again by id and interface, and compares the
 * journal, the log or a listener count with the expected outcome. The last argument of the Add
 * calls settles ownership: heap objects go in with 1 and are deleted by the model, while locals go
 * in with 0 and stay with the test. The flags before it select which entries an object gets.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/system/MemMessageLog.h"
#include "datamodel/capture/CaptureFunction.h"
#include "datamodel/capture/CaptureParam.h"
#include "datamodel/factories/MTCaptureObjectFactory.h"
#include "datamodel/proxies/CaptureObjectTimerProxy.h"
#include "datamodel/proxies/CaptureParamTimerProxy.h"
#include "skin/model/ObjectLookup.h"
#include "skin/model/SkinModel.h"
#include "tests/support/ManualTimerProvider.h"

using namespace Pollux;
using namespace Pollux::AppEngine;
using namespace Pollux::DataModel;
using namespace Pollux::DataModel::Objects;
using Strings = std::vector<std::string>;

namespace {

// Objects that write their destruction into a shared journal.
struct CJournal {
  // Kept in the order things happened. Tests compare the whole list, so a missing entry, an extra
  // one or a changed order fails.
  Strings entries;
};

// Reports its own deletion, so a test can tell when the model let go of an object it owns. The
// journal is held by reference and has to outlive the parameter.
class CJournaledParam : public CCaptureParam {
 public:
  // The default range of 0 to 10 is what the companion tests read back, for example 10 as the
  // value of the ".max" entry.
  CJournaledParam(CJournal& journal, const char* name, double min = 0, double max = 10)
      : m_journal(journal), m_name(name) {
    GetParamInfo().SetName(name);
    GetParamInfo().SetMin(min);
    GetParamInfo().SetMax(max);
  }
  ~CJournaledParam() override { m_journal.entries.push_back(std::string("~") + m_name); }

 private:
  CJournal& m_journal;
  std::string m_name;
};

// A link or disconnectable object that records what the model does to it.
class CRecordingLink : public IDisconnectAndPause {
 public:
  CRecordingLink(CJournal& journal, const char* name) : m_journal(journal), m_name(name) {}
  // The flag is the new paused state, so Pause(false) is journaled as "resumed".
  void Pause(bool paused) override { m_journal.entries.push_back(m_name + (paused ? " paused" : " resumed")); }
  void Disconnect() override { m_journal.entries.push_back(m_name + " disconnected"); }

 private:
  CJournal& m_journal;
  std::string m_name;
};

// Listeners are passed by reference, and the fixture's model outlives the locals of a test body. A
// test therefore removes its counter from the model's events before the counter goes out of scope.
class CCount : public Core::ICommand {
 public:
  void Execute() override { ++count; }
  int count = 0;
};

struct SkinModelFixture : public ::testing::Test {
  // Member order matters here: the model is declared last and so destroyed first, while the timer,
  // the log and the journal that its objects still use are alive.
  Testing::CManualTimerProvider timer;
  CoreUtilities::CMemMessageLog log;
  CJournal journal;
  std::unique_ptr<CSkinModel> model{new CSkinModel(&timer, nullptr, &log)};

  // Asks only whether the id is taken, whatever kind of object stands behind it.
  bool Has(const char* id) { return model->GetObjects().GetObject(id) != nullptr; }
  template <class I>
  I* Find(const char* id) {
    // The false keeps a failed lookup out of the log, so tests that count messages can search
    // freely.
    return GetObjectAs<I>(model->GetObjects(), id, false);
  }
  // The entry of any interface, also of those that are not lookup kinds.
  template <class I>
  I* Entry(const char* id) {
    Runtime::IDynamicObject* object = model->GetObjects().GetObject(id);
    // The cast is not checked at run time. It is right only if the pointer stored under an
    // interface's id was stored as that same interface, because the bases of one object can lie at
    // different addresses.
    return object != nullptr ? static_cast<I*>(object->GetProperty(InterfaceIdOf<I>())) : nullptr;
  }
};

}  // namespace

// The flags 0x1F have five bits set, and five ids appear: the parameter itself and its info,
// default, min and max companions. All of them depend on one object, which must still be deleted
// just once.
TEST_F(SkinModelFixture, AParameterWithEveryCompanionIsDestroyedAfterThemOnce) {
  auto* gain = new CJournaledParam(journal, "Gain");
  EXPECT_TRUE(model->AddParam("dsp.gain", gain, 0x1F, 1));
  for (const char* id : {"dsp.gain", "dsp.gain.info", "dsp.gain.default", "dsp.gain.min", "dsp.gain.max"})
    EXPECT_TRUE(Has(id)) << id;
  EXPECT_EQ(gain, Find<ICaptureParam>("dsp.gain"));
  EXPECT_EQ(static_cast<IConstCaptureParam*>(gain), Find<IConstCaptureParam>("dsp.gain"));
  EXPECT_EQ(&gain->GetInfo(), Find<const IConstParamInfo>("dsp.gain.info"));
  // The info entry holds a description and no parameter, so asking for the wrong interface yields
  // null instead of a wrongly cast pointer.
  EXPECT_EQ(nullptr, Find<ICaptureParam>("dsp.gain.info"));
  // A plain AddParam stores no refresh interface; AddTimedParam does, as a later test shows.
  EXPECT_EQ(nullptr, Entry<Core::IRefreshTime>("dsp.gain"));

  // The companions follow and write the description.
  ICaptureParam* max = Find<ICaptureParam>("dsp.gain.max");
  ASSERT_NE(nullptr, max);
  EXPECT_STREQ("Gain Max", max->GetInfo().GetName());
  EXPECT_EQ(10.0, max->GetValue());
  // The new value lies above the old maximum of 10. It goes through unclipped, because the
  // companion of a writable parameter is not limited by the number it currently shows.
  max->SetValue(20.0);
  EXPECT_EQ(20.0, gain->GetInfo().GetMax());

  model->Clear();
  // One entry for five ids: the companions do not delete the parameter they describe.
  EXPECT_EQ(Strings{"~Gain"}, journal.entries);
  EXPECT_FALSE(Has("dsp.gain"));
}

TEST_F(SkinModelFixture, ClearingForgetsWhatTheSkinReferredTo) {
  model->GetExposure().AddReference("dsp.gain");
  // The id tested below only begins with "Show_", so both the exact reference and the one ending
  // in a star have to be forgotten.
  model->GetExposure().AddReference("Show_*");
  model->Clear();
  EXPECT_FALSE(model->GetExposure().IsReferenced("dsp.gain"));
  EXPECT_FALSE(model->GetExposure().IsReferenced("Show_dsp.input0_ControlSetup"));
}

TEST_F(SkinModelFixture, ADuplicateIdIsReportedAndStillAdoptsTheObject) {
  model->AddParam("dsp.gain", new CJournaledParam(journal, "first"), 0x1F, 1);
  // False means that the id was refused, not that ownership stayed with the caller. The caller
  // must not delete the object after a failed call.
  EXPECT_FALSE(model->AddParam("dsp.gain", new CJournaledParam(journal, "second"), 0x1F, 1));
  // One message, although the flags also ask for four companion ids that are taken as well.
  EXPECT_EQ(1u, log.GetEntries().size());
  EXPECT_STREQ("'dsp.gain' : this object identifier already exists, use another identifier.",
               log.GetEntries()[0].text.GetCString());
  // The companions still describe the first object; the refused one has not replaced any of them.
  EXPECT_STREQ("first Max", Find<IConstCaptureParam>("dsp.gain.max")->GetInfo().GetName());
  model->Clear();
  EXPECT_EQ((Strings{"~second", "~first"}), journal.entries);  // the last adopted first
}

// A collection whose id is taken still lives, with its items and their
// links: it is disconnected with the model like the one found by the id.
TEST_F(SkinModelFixture, ACollectionUnderATakenIdIsDisconnectedWithTheModel) {
  struct CCollection : ICollection {
    explicit CCollection(CJournal& journal, const char* name) : journal(journal), name(name) {}
    int GetCount() const override { return 0; }
    void SetCount(int) override {}
    Core::TIArgEventProvider<int>& GetCountChangingEvent() const override { return changing; }
    Core::IEventProvider& GetCountChangedEvent() const override { return changed; }
    void Disconnect() override { journal.entries.push_back(name + " disconnected"); }
    CJournal& journal;
    std::string name;
    // The getters are const yet hand out event providers that can be changed, hence mutable.
    mutable Core::TArgEventProvider<int> changing;
    mutable Core::CEventProvider changed;
  };
  EXPECT_TRUE(model->AddCollection("c", new CCollection(journal, "first"), 1));
  EXPECT_FALSE(model->AddCollection("c", new CCollection(journal, "second"), 1));
  // The second collection cannot be reached through its id, so going through the dictionary alone
  // would miss it. Both are disconnected in the order they were added.
  model->DisconnectAll();
  EXPECT_EQ((Strings{"first disconnected", "second disconnected"}), journal.entries);
}

// Without flags there is no id to find the object by, so an owned object is deleted before
// AddParam returns. The call still counts as a success, and the caller's pointer is dead
// afterwards.
TEST_F(SkinModelFixture, NoFlagsWithOwnershipDestroysAtOnce) {
  EXPECT_TRUE(model->AddParam("unused", new CJournaledParam(journal, "unused"), 0, 1));
  EXPECT_EQ(Strings{"~unused"}, journal.entries);
  EXPECT_FALSE(Has("unused"));
  // Not found: the lookup reports it.
  EXPECT_EQ(nullptr, GetObjectAs<ICaptureParam>(model->GetObjects(), "unused", true));
  EXPECT_STREQ("unused: Unknown identifier (object does not exist).", log.GetEntries().back().text.GetCString());
}

// A writable parameter's companion accepts the full range of double. A read-only one can hold just
// its present value, so its minimum, maximum and default are all equal: 0 for "r.min" and 10 for
// "r.max".
TEST_F(SkinModelFixture, CompanionDescriptionsOfWritableAndReadOnlyParameters) {
  CJournaledParam writable(journal, "W", 0, 10), readOnly(journal, "R", 0, 10);
  model->AddParam("w", &writable, 0x1F, 0);
  model->AddConstParam("r", &readOnly, 0x1F, 0);

  const IConstParamInfo& wMin = Find<IConstCaptureParam>("w.min")->GetInfo();
  EXPECT_EQ(0.0, wMin.GetDefault());
  // lowest() is the most negative double; min() would be the smallest positive normal one.
  EXPECT_EQ(std::numeric_limits<double>::lowest(), wMin.GetMin());
  EXPECT_EQ(std::numeric_limits<double>::max(), wMin.GetMax());
  const IConstParamInfo& rMin = Find<IConstCaptureParam>("r.min")->GetInfo();
  EXPECT_EQ(0.0, rMin.GetMin());
  EXPECT_EQ(0.0, rMin.GetMax());
  EXPECT_EQ(0.0, rMin.GetDefault());
  const IConstParamInfo& rMax = Find<IConstCaptureParam>("r.max")->GetInfo();
  EXPECT_EQ(10.0, rMax.GetMin());
  EXPECT_EQ(10.0, rMax.GetDefault());
  EXPECT_EQ(nullptr, Find<ICaptureParam>("r.max"));  // read-only companions of a read-only parameter

  // A companion announces the description's changes.
  CCount changed;
  Find<IConstCaptureParam>("r.max")->GetValueChangedEvent().AppendListener(changed);
  // The change is made on the description itself, not through the companion, and still reaches the
  // companion's listeners, once.
  readOnly.GetParamInfo().SetMax(12);
  EXPECT_EQ(1, changed.count);
  EXPECT_EQ(12.0, Find<IConstCaptureParam>("r.max")->GetValue());
  Find<IConstCaptureParam>("r.max")->GetValueChangedEvent().RemoveListener(changed);
  model.reset();  // the companions go before the parameters they follow
}

TEST_F(SkinModelFixture, AxisCompanionsStopAtTheFirstTakenId) {
  CCaptureCurve taken, curve;
  // Occupies the id that the x axis companion of "c" will need.
  model->AddCurve("c.x_info", &taken, 0x01, 0);
  // The flags 0x03 ask for the axis descriptions too. "c" is entered first and stays, "c.x_info"
  // is refused, and "c.y_info" is then not attempted, so false can mean a partial registration.
  EXPECT_FALSE(model->AddCurve("c", &curve, 0x03, 0));
  EXPECT_TRUE(Has("c"));
  EXPECT_FALSE(Has("c.y_info"));

  CCaptureSurface surface;
  EXPECT_TRUE(model->AddConstSurface("s", &surface, 0x03, 0));
  EXPECT_EQ(&surface.GetInfo().GetZInfo(), Find<const IConstParamInfo>("s.z_info"));
  // Registration through a Const call leaves the object out of reach for writing lookups, even
  // though the surface itself is writable.
  EXPECT_EQ(nullptr, Find<ICaptureSurface>("s"));
  EXPECT_NE(nullptr, Find<IConstCaptureSurface>("s"));
}

TEST_F(SkinModelFixture, PersistenceReportsChangesOnceAndEndsWithRemoval) {
  CJournaledParam param(journal, "p");
  model->AddParam("p", &param, 0x01, 0);
  CCount changed, notified;
  model->GetPersistentChangedEvent().AppendListener(changed);
  model->GetPersistentNotifyEvent().AppendListener(notified);
  EXPECT_FALSE(model->MakePersistent("missing", false));
  EXPECT_TRUE(model->MakePersistent("p", true));
  // Repeating either request returns false and adds no second subscription, so the single SetValue
  // below counts as one and not two.
  EXPECT_FALSE(model->MakePersistent("p", true));
  EXPECT_TRUE(model->Expose("p"));
  EXPECT_FALSE(model->Expose("p"));
  param.SetValue(3);
  EXPECT_EQ(1, changed.count);
  EXPECT_EQ(1, notified.count);

  // Removal takes the id out of the main, the persistent and the exposed dictionary together.
  EXPECT_TRUE(model->RemoveObject("p"));
  EXPECT_EQ(nullptr, model->GetObjects().GetObject("p"));
  EXPECT_EQ(nullptr, model->GetPersistentObjects().GetObject("p"));
  EXPECT_EQ(nullptr, model->GetExposedObjects().GetObject("p"));
  // The parameter was added without ownership, so it survives its removal and can still change.
  // The count staying at 1 shows that the model no longer listens to it.
  param.SetValue(4);
  EXPECT_EQ(1, changed.count);
  EXPECT_FALSE(model->RemoveObject("p"));
  model->GetPersistentChangedEvent().RemoveListener(changed);
  model->GetPersistentNotifyEvent().RemoveListener(notified);
}

TEST_F(SkinModelFixture, TheEnabledStatePausesLinksAndDisconnectAllCutsThemLast) {
  CCount enabledChanged;
  model->GetEnabledChangedEvent().AppendListener(enabledChanged);
  auto* link = new CRecordingLink(journal, "link");
  CRecordingLink disconnectable(journal, "object");
  model->AddLink(link, 1);
  model->AddDisconnectable(&disconnectable, 0);
  EXPECT_TRUE(journal.entries.empty());  // adding does not pause
  // A new model is already disabled, so this changes nothing and raises no event.
  model->SetEnabled(false);
  EXPECT_EQ(0, enabledChanged.count);
  model->SetEnabled(true);
  // Setting the same state again neither raises the event nor resumes the link a second time.
  model->SetEnabled(true);
  EXPECT_EQ(1, enabledChanged.count);
  model->DisconnectAll();
  EXPECT_FALSE(model->IsEnabled());
  // DisconnectAll first disables the model, which pauses the link, then cuts the disconnectable
  // objects and the links last. The plain object gets no pause or resume entry, since only links
  // follow the enabled state.
  EXPECT_EQ((Strings{"link resumed", "link paused", "object disconnected", "link disconnected"}), journal.entries);
  model->GetEnabledChangedEvent().RemoveListener(enabledChanged);
}

TEST_F(SkinModelFixture, TimedAndTrackedRegistrations) {
  CCaptureParam source;
  auto* proxy = new CCaptureParamTimerProxy(source, timer);
  EXPECT_TRUE(model->AddTimedParam("dsp.input0", proxy, 0x01, 1));
  // The proxy is reached through two interfaces, and the casts pick the base address that each
  // entry must hold.
  EXPECT_EQ(static_cast<Core::IRefreshTime*>(proxy), Entry<Core::IRefreshTime>("dsp.input0"));
  EXPECT_EQ(static_cast<ICaptureParam*>(proxy), Find<ICaptureParam>("dsp.input0"));

  Audio::Plugin::CMTStringFactory text;
  auto* textProxy = new CConstCaptureStringTimerProxy(text, timer);
  EXPECT_TRUE(model->AddTrackedConstString("dsp.output_string0", textProxy, 0x01, 1));
  ASSERT_EQ(1u, model->GetTrackedObjects().size());
  EXPECT_EQ(static_cast<IProxyValueUpdate*>(textProxy), model->GetTrackedObjects()[0]);
  EXPECT_EQ(nullptr, Find<ICaptureString>("dsp.output_string0"));
  // The proxies were built on the locals source and text, so they are destroyed here while both
  // still exist.
  model->Clear();
  EXPECT_EQ(0u, timer.Count());  // both proxies destroyed
}

// The GetMissing calls return references, so code without a real object needs no null check. The
// description names the kind that was not found, and a question mark stands in for names, units
// and text.
TEST_F(SkinModelFixture, PlaceholdersDescribeWhatIsMissing) {
  EXPECT_STREQ("?", model->GetMissingParam().GetInfo().GetName());
  EXPECT_STREQ("?", model->GetMissingParam().GetInfo().GetUnit());
  EXPECT_STREQ("Parameter not found", model->GetMissingParam().GetInfo().GetDescription());
  EXPECT_EQ(0.0, model->GetMissingParam().GetValue());
  EXPECT_STREQ("Curve not found", model->GetMissingCurve().GetInfo().GetDescription());
  EXPECT_STREQ("?", model->GetMissingCurve().GetInfo().GetXInfo().GetUnit());
  EXPECT_STREQ("Surface not found", model->GetMissingSurface().GetInfo().GetDescription());
  EXPECT_STREQ("?", model->GetMissingSurface().GetInfo().GetZInfo().GetName());
  EXPECT_STREQ("?", model->GetMissingString().GetValue());
  EXPECT_STREQ("String not found", model->GetMissingString().GetInfo().GetDescription());
  EXPECT_STREQ("?", model->GetMissingAction().GetActionInfo().GetName());
  EXPECT_STREQ("Action not found", model->GetMissingAction().GetActionInfo().GetDescription());
  // The placeholder action reports itself as enabled.
  EXPECT_TRUE(model->GetMissingAction().IsEnabled());
  EXPECT_EQ(&timer, model->GetTimerProvider());
}

TEST_F(SkinModelFixture, TypedLookupsReportTheWrongKindInTheSkinsWords) {
  CCaptureParam param;
  CConstCaptureCurve curve;
  CAction action;
  model->AddParam("p", &param, 0x01, 0);
  model->AddConstCurve("c", &curve, 0x01, 0);
  model->AddAction("a", &action, 0);

  EXPECT_NE(nullptr, GetObjectAs<IConstCaptureParam>(model->GetObjects(), "p", true));
  // The id exists but belongs to another kind. The message names the kind asked for, here a curve,
  // and not the kind that was found.
  EXPECT_EQ(nullptr, GetObjectAs<ICaptureCurve>(model->GetObjects(), "p", true));
  EXPECT_STREQ("p: Unknown curve identifier (wrong object type).", log.GetEntries().back().text.GetCString());
  EXPECT_EQ(nullptr, GetObjectAs<ICaptureParam>(model->GetObjects(), "c", true));
  EXPECT_STREQ("c: Unknown parameter identifier (wrong object type).", log.GetEntries().back().text.GetCString());
  EXPECT_EQ(nullptr, GetObjectAs<ICollection>(model->GetObjects(), "a", true));
  EXPECT_STREQ("a: Unknown collection identifier (wrong object type).", log.GetEntries().back().text.GetCString());
  EXPECT_EQ(nullptr, GetObjectAs<IConstCaptureString>(model->GetObjects(), "a", true));
  EXPECT_STREQ("a: Unknown read only string identifier (wrong object type).",
               log.GetEntries().back().text.GetCString());
  EXPECT_EQ(static_cast<IConstAction*>(&action), GetObjectAs<IConstAction>(model->GetObjects(), "a", true));
  // Six lookups, four messages: the two that succeed, "p" as a read-only parameter and "a" as a
  // read-only action, log nothing.
  EXPECT_EQ(4u, log.GetEntries().size());

  // Without reporting, and in the persistent dictionary (no log), silence.
  EXPECT_EQ(nullptr, GetObjectAs<ICaptureCurve>(model->GetObjects(), "p", false));
  EXPECT_EQ(nullptr, GetObjectAs<ICaptureCurve>(model->GetObjects(), "nothing", false));
  EXPECT_EQ(nullptr, GetObjectAs<ICaptureCurve>(model->GetPersistentObjects(), "p", true));
  // A null id is answered with null, like an unknown one.
  EXPECT_EQ(nullptr, GetObjectAs<ICaptureCurve>(model->GetObjects(), nullptr, false));
  EXPECT_EQ(4u, log.GetEntries().size());
}
