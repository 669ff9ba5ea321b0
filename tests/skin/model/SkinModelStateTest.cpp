/*
 * Saves the persistent values of a skin model and puts them back, through a CState or through a
 * data stream. CStatefulModel supplies the objects, and the tests either round-trip a saved
 * document, damage one, or build one by hand with AddState and AddNamedInt. Two distinctions run
 * through the checks: an incremental state or stream leaves alone what it cannot supply, while a
 * plain one resets it to its default, and collection counts take effect before the item values
 * that depend on them. The last test exercises the counted-list reader on its own, without a
 * model.
 */
#include "skin/model/SkinModelState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/serialization/ObjectFactory.h"
#include "core/serialization/StdContainerSerializer.h"
#include "datamodel/capture/CaptureFunction.h"
#include "datamodel/capture/CaptureParam.h"
#include "datamodel/capture/CaptureProperty.h"
#include "datamodel/capture/CaptureString.h"
#include "math/functions/ConstantFunction.h"
#include "skin/model/ObjectLookup.h"
#include "tests/support/TestDataStream.h"

using namespace Pollux;
using namespace Pollux::AppEngine;
using namespace Pollux::DataModel;
using namespace Pollux::DataModel::Objects;
using Tests::CTestDataStream;

namespace {

// A custom property value holding one number.
class CNumberValue : public virtual IDynamicPropertyValue {
 public:
  // This id is stored as the "type" of a saved property value, and a reader picks the class to
  // create by it.
  static const char* ClassId() { return "{6A0E2C11-3B7D-4F52-9C1E-0D5B7A3E9F20}"; }
  explicit CNumberValue(double number = 0) : number(number) {}
  const void* GetProperty(const char*) const override { return nullptr; }
  void* GetProperty(const char*) override { return nullptr; }
  const char* GetClassId() const override { return ClassId(); }
  // Reading and writing must agree on the name "n"; the hand-made document of the version test
  // uses it too.
  bool Serialize(Serialization::IWriteDataStream& stream) const override { return stream.WriteDouble("n", number); }
  bool DeSerialize(Serialization::IReadDataStream& stream) override { return stream.ReadDouble("n", number); }
  IDynamicPropertyValue* Clone() const override { return new CNumberValue(number); }
  // A value of another class makes the cast give null, so it compares unequal instead of being
  // misread.
  bool Equals(const IDynamicPropertyValue& other) const override {
    auto* value = dynamic_cast<const CNumberValue*>(&other);
    return value != nullptr && value->number == number;
  }
  double number;
};

// Gives -1 for a value of another class, which differs from the numbers the tests store (1, 5 and
// 42), so a wrong class shows up as a failed comparison.
double NumberOf(const IDynamicPropertyValue& value) {
  auto* number = dynamic_cast<const CNumberValue*>(&value);
  return number != nullptr ? number->number : -1;
}

// A resizable collection that registers one persistent parameter
// "<id>[i].gain" per item in its model, holding at most 8 items.
class CGainCollection : public virtual ICollection {
 public:
  CGainCollection(CSkinModel& model, const char* id) : m_model(model), m_id(id) {}
  int GetCount() const override { return static_cast<int>(m_items.size()); }
  // Clamps first, so listeners hear the count that will really be reached: 100 is announced as 8
  // and -4 as 0. A request that clamps to the present count returns without any event. Otherwise
  // the changing event precedes the first item change and the changed event follows the last.
  void SetCount(int count) override {
    count = std::max(0, std::min(count, 8));
    if (count == GetCount()) return;
    m_changing.Notify(count);
    // Items leave from the end, so the indices of the remaining ones stay valid. Each is
    // unregistered before pop_back destroys it, because the model was given a bare pointer to it.
    while (GetCount() > count) {
      m_model.RemoveObject(ItemId(GetCount() - 1).c_str());
      m_items.pop_back();
    }
    // The item is appended before its id is built, so GetCount() - 1 is its own index: the first
    // one becomes "items[0].gain" when the collection's id is "items".
    while (GetCount() < count) {
      m_items.emplace_back(new CCaptureParam);
      m_items.back()->GetParamInfo().SetMax(10.0);
      const std::string id = ItemId(GetCount() - 1);
      m_model.AddParam(id.c_str(), m_items.back().get(), 0x01, 0);
      m_model.MakePersistent(id.c_str(), false);
    }
    m_changed.Notify();
  }
  // The providers are mutable because these const getters hand out non-const references to them.
  Core::TIArgEventProvider<int>& GetCountChangingEvent() const override { return m_changing; }
  Core::IEventProvider& GetCountChangedEvent() const override { return m_changed; }
  void Disconnect() override {}

 private:
  std::string ItemId(int index) const { return m_id + "[" + std::to_string(index) + "].gain"; }

  CSkinModel& m_model;
  std::string m_id;
  std::vector<std::unique_ptr<CCaptureParam>> m_items;
  mutable Core::TArgEventProvider<int> m_changing;
  mutable Core::CEventProvider m_changed;
};

// A model with one persistent object of every kind (registered in reverse
// order of their ids), a persistent read-only parameter and a persistent
// collection "items".
struct CStatefulModel {
  // Gives gain, title and property a default and a matching value, so a reset can be told from a
  // value left behind by Change(). No default is set for level, which the reset test expects to
  // return to 0.0.
  CStatefulModel() {
    gain.GetParamInfo().SetMax(10.0);
    gain.GetParamInfo().SetDefault(2.0);
    gain.SetValue(2.0);
    level.GetParamInfo().SetMax(10.0);
    meter.GetParamInfo().SetMax(10.0);
    title.GetStringInfo().SetDefaultValue("untitled");
    title.SetValue("untitled");
    property.GetPropertyInfo().SetDefaultValue(CNumberValue(1.0));
    property.SetValue(CNumberValue(1.0));
    model.AddParam("gain", &gain, 0x01, 0);
    model.AddParam("b.level", &level, 0x01, 0);
    model.AddConstParam("meter", &meter, 0x01, 0);
    model.AddString("title", &title, 0x01, 0);
    model.AddCurve("shape", &shape, 0x01, 0);
    model.AddProperty("prop", &property, 0x01, 0);
    model.AddCollection("items", &items, 0);
    // Registering an object does not by itself put it in the saved state; each id is marked
    // persistent here, including the read-only meter, whose absence from the saved list is then
    // due to its being read-only.
    for (const char* id : {"gain", "b.level", "meter", "title", "shape", "prop", "items"})
      model.MakePersistent(id, false);
  }
  // Members are destroyed in reverse order, so the objects go before the model. Clearing it here
  // drops its registrations while the objects, collection items included, are still alive.
  ~CStatefulModel() { model.Clear(); }

  CCaptureParam* Item(int index) {
    const std::string id = "items[" + std::to_string(index) + "].gain";
    return dynamic_cast<CCaptureParam*>(GetObjectAs<ICaptureParam>(model.GetObjects(), id.c_str(), false));
  }
  // Moves each value away from the one set at construction, for example gain from 2.0 to 7.5. The
  // collection is left alone; tests size it themselves.
  void Change() {
    gain.SetValue(7.5);
    level.SetValue(3.0);
    meter.SetValue(9.0);
    title.SetValue("loud");
    shape.SetValue(Math::CConstantFunction(0.25));
    property.SetValue(CNumberValue(42.0));
  }

  // Declared ahead of items, which takes a reference to it when constructed.
  CSkinModel model{nullptr, nullptr, nullptr};
  CCaptureParam gain;
  CCaptureParam level;
  CCaptureParam meter;
  CCaptureString title;
  CCaptureCurve shape;
  CCaptureProperty property;
  CGainCollection items{model, "items"};
};

// A "state" level holding the given version and empty lists, for
// hand-made documents.
CTestDataStream& AddState(CTestDataStream& document, int version) {
  // A negative version writes no version item at all, which is how the version test makes an
  // unversioned document.
  CTestDataStream& state = document.AddChild("state");
  if (version >= 0) state.WriteInt("version", version);
  const std::pair<const char*, const char*> lists[] = {{"params", "p"},           {"curves", "c"},
                                                       {"surfaces", "s"},         {"strings", "s"},
                                                       {"collectionCounts", "c"}, {"properties", "p"}};
  // Every list gets an explicit count of 0, since a plain reader treats a missing count as an
  // incomplete state. "params" with prefix "p" yields "pCount".
  for (const auto& list : lists) state.AddChild(list.first).WriteInt((std::string(list.second) + "Count").c_str(), 0);
  return state;
}

// Sets the list's count to index + 1, so elements have to be added in ascending order from 0;
// adding a lower index later would shrink the count and hide the higher ones.
void AddNamedInt(CTestDataStream& list, const char* prefix, int index, const char* name, int value) {
  list.WriteInt((std::string(prefix) + "Count").c_str(), index + 1);
  CTestDataStream& element = list.AddChild((std::string(prefix) + std::to_string(index)).c_str());
  element.WriteString("name", name);
  element.WriteInt("value", value);
}

// gain is registered before b.level but has to come out after it, which shows that the lists are
// sorted by id and not by registration. With two items the parameters run b.level, gain,
// items[0].gain, items[1].gain.
TEST(SkinModelStateTest, WritesEveryListCountedAndSortedWithoutReadOnlyValues) {
  CStatefulModel source;
  source.Change();
  source.items.SetCount(2);
  CTestDataStream document;
  ASSERT_TRUE(source.model.Serialize(document));

  CTestDataStream* state = document.Child("state");
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->Find("version")->i, 3);
  CTestDataStream* params = state->Child("params");
  ASSERT_EQ(params->Find("pCount")->i, 4) << "gain, b.level and two items; not the read-only meter";
  EXPECT_EQ(params->Child("p0")->Find("name")->text, "b.level");
  EXPECT_EQ(params->Child("p1")->Find("name")->text, "gain");
  EXPECT_EQ(params->Child("p1")->Find("value")->d, 7.5);
  EXPECT_EQ(params->Child("p2")->Find("name")->text, "items[0].gain");

  CTestDataStream* curve = state->Child("curves")->Child("c0");
  EXPECT_EQ(curve->Find("name")->text, "shape");
  // A polymorphic value is saved in its own level, with a null flag and the class id beside its
  // content.
  EXPECT_FALSE(curve->Child("value")->Find("isNull")->b);
  EXPECT_EQ(curve->Child("value")->Find("type")->text, Math::CConstantFunction::ClassId());
  EXPECT_EQ(state->Child("surfaces")->Find("sCount")->i, 0);
  EXPECT_EQ(state->Child("strings")->Child("s0")->Find("value")->text, "loud");
  CTestDataStream* count = state->Child("collectionCounts")->Child("c0");
  // The count is saved under the collection's id with ".count" appended, not under the id itself.
  EXPECT_EQ(count->Find("name")->text, "items.count");
  EXPECT_EQ(count->Find("value")->i, 2);
  EXPECT_EQ(state->Child("properties")->Find("pCount")->i, 1);
}

TEST(SkinModelStateTest, AFreshModelTakesTheSavedValuesWithCollectionItemsCreatedFirst) {
  CStatefulModel source;
  source.Change();
  source.items.SetCount(3);
  // The target starts with no items, so "items[2].gain" exists there only after the saved count of
  // 3 has been applied. Were parameters applied first, this 7.0 would find no object to go to.
  source.Item(2)->SetValue(7.0);
  CTestDataStream document;
  source.model.Serialize(document);

  CStatefulModel target;
  ASSERT_TRUE(target.model.DeSerialize(document));
  EXPECT_TRUE(target.model.IsEnabled());
  EXPECT_EQ(target.gain.GetValue(), 7.5);
  EXPECT_EQ(target.level.GetValue(), 3.0);
  EXPECT_EQ(target.meter.GetValue(), 0.0) << "read-only values are not restored";
  EXPECT_STREQ(target.title.GetValue(), "loud");
  EXPECT_EQ(target.shape.GetValue().Evaluate(0.9), 0.25);
  EXPECT_EQ(NumberOf(target.property.GetValue()), 42.0);
  ASSERT_EQ(target.items.GetCount(), 3);
  EXPECT_EQ(target.Item(2)->GetValue(), 7.0);
}

TEST(SkinModelStateTest, AStateWithoutAnEntryResetsItOnlyWhenNotIncremental) {
  CStatefulModel model;
  model.Change();
  CSkinModel::CState empty;

  // The second argument selects an incremental state. With nothing in the state, every value
  // stays, so gain keeps 7.5.
  model.model.SetState(empty, true);
  EXPECT_EQ(model.gain.GetValue(), 7.5);
  EXPECT_TRUE(model.model.IsEnabled());

  // The same empty state taken as complete sends each writable value back to its default.
  model.model.SetState(empty, false);
  EXPECT_TRUE(model.model.IsEnabled());
  EXPECT_EQ(model.gain.GetValue(), 2.0);
  EXPECT_EQ(model.level.GetValue(), 0.0);
  EXPECT_EQ(model.meter.GetValue(), 9.0) << "read-only values stay";
  EXPECT_STREQ(model.title.GetValue(), "untitled");
  EXPECT_EQ(model.shape.GetValue().Evaluate(0.5), model.shape.GetInfo().GetDefaultValue().Evaluate(0.5));
  EXPECT_EQ(NumberOf(model.property.GetValue()), 1.0);
}

// A value that is no number is no value: read as a missing one, and never
// saved, so that a NaN does not come back with every save.
TEST(SkinModelStateTest, AParameterThatIsNoNumberIsNoValue) {
  CStatefulModel model;
  model.Change();
  CSkinModel::CState state;
  // The NaN entry counts as absent, so what happens to gain depends on the incremental flag, while
  // the ordinary entry for b.level is applied beside it.
  state.params.emplace_back("gain", std::nan(""));
  state.params.emplace_back("b.level", 4.0);
  model.model.SetState(state, true);
  EXPECT_EQ(model.gain.GetValue(), 7.5) << "an incremental state leaves it as it was";
  EXPECT_EQ(model.level.GetValue(), 4.0);
  model.model.SetState(state, false);
  EXPECT_EQ(model.gain.GetValue(), 2.0) << "a complete state gives it its default";

  // The NaN is now in the live parameter, so this checks the saving side: GetState has to leave it
  // out.
  model.gain.SetValue(std::nan(""));
  CSkinModel::CState saved;
  model.model.GetState(saved);
  for (const auto& element : saved.params)
    EXPECT_FALSE(std::isnan(element.GetValue())) << element.GetName().GetCString();
}

TEST(SkinModelStateTest, APlainReaderWithoutACompleteStateResetsEverything) {
  struct Case {
    const char* what;
    void (*damage)(CTestDataStream& document);
  };
  // Each case spoils one spot of an otherwise complete document. A single bad element is enough to
  // fail the whole read, even when, as with the curve class, the parameters are intact.
  const Case cases[] = {
      {"no state", [](CTestDataStream& document) { document.Remove("state"); }},
      {"no pCount", [](CTestDataStream& document) { document.Child("state")->Child("params")->Remove("pCount"); }},
      {"element without value",
       [](CTestDataStream& document) { document.Child("state")->Child("params")->Child("p0")->Remove("value"); }},
      {"unknown curve class",
       [](CTestDataStream& document) {
         document.Child("state")->Child("curves")->Child("c0")->Child("value")->WriteString("type", "{nothing}");
       }},
  };
  for (const Case& c : cases) {
    CStatefulModel source;
    source.Change();
    CTestDataStream document;
    source.model.Serialize(document);
    c.damage(document);

    CStatefulModel target;
    target.Change();
    // 5.0 differs from both the saved 7.5 and the default 2.0, so finding 2.0 afterwards proves a
    // reset, and neither a partial restore nor an untouched value.
    target.gain.SetValue(5.0);
    EXPECT_FALSE(target.model.DeSerialize(document)) << c.what;
    EXPECT_EQ(target.gain.GetValue(), 2.0) << c.what;
    EXPECT_STREQ(target.title.GetValue(), "untitled") << c.what;
    EXPECT_TRUE(target.model.IsEnabled()) << c.what;
  }
}

TEST(SkinModelStateTest, AnIncrementalReaderAppliesWhatItCanAndSkipsTheRest) {
  CStatefulModel model;
  model.Change();
  // The argument makes the stream incremental, unlike the default-constructed ones elsewhere.
  CTestDataStream document(true);
  CTestDataStream& state = AddState(document, 3);
  state.Remove("curves");
  // A curve of an unknown class, a string saved under a parameter's id, and
  // a parameter saved under a string's id.
  CTestDataStream& curve = state.AddChild("curves");
  curve.WriteInt("cCount", 1);
  CTestDataStream& c0 = curve.AddChild("c0");
  c0.WriteString("name", "shape");
  CTestDataStream& value = c0.AddChild("value");
  value.WriteBool("isNull", false);
  value.WriteString("type", "{00000000-0000-0000-0000-000000000000}");
  CTestDataStream& strings = *state.Child("strings");
  strings.WriteInt("sCount", 1);
  CTestDataStream& s0 = strings.AddChild("s0");
  // gain names a parameter, so this string entry matches no string and is skipped; gain stays at
  // 7.5. The entry for title below is the reverse mix-up.
  s0.WriteString("name", "gain");
  s0.WriteString("value", "text");
  CTestDataStream& params = *state.Child("params");
  params.WriteInt("pCount", 2);
  CTestDataStream& p0 = params.AddChild("p0");
  p0.WriteString("name", "b.level");
  p0.WriteDouble("value", 6.0);
  CTestDataStream& p1 = params.AddChild("p1");
  p1.WriteString("name", "title");
  p1.WriteDouble("value", 1.0);

  // Skipped entries do not make an incremental read fail: it returns true and the one usable
  // entry, b.level, becomes 6.0.
  EXPECT_TRUE(model.model.DeSerialize(document));
  EXPECT_EQ(model.level.GetValue(), 6.0);
  EXPECT_EQ(model.gain.GetValue(), 7.5);
  EXPECT_STREQ(model.title.GetValue(), "loud");
  EXPECT_EQ(model.shape.GetValue().Evaluate(0.5), 0.25) << "an unknown class leaves the curve as it was";
}

TEST(SkinModelStateTest, OlderVersionsHaveNoCountsOrPropertiesForAPlainReader) {
  // The same document is read under each version. Counts are honoured from version 2 and
  // properties from version 3, so version 2 gives two items but leaves the property at 1.0. For
  // older versions the extra lists are ignored without failing the read.
  for (int version : {-1, 1, 2, 3}) {
    CStatefulModel model;
    CTestDataStream document;
    CTestDataStream& state = AddState(document, version);
    AddNamedInt(*state.Child("collectionCounts"), "c", 0, "items.count", 2);
    CTestDataStream& properties = *state.Child("properties");
    properties.WriteInt("pCount", 1);
    CTestDataStream& p0 = properties.AddChild("p0");
    p0.WriteString("name", "prop");
    CTestDataStream& value = p0.AddChild("value");
    value.WriteBool("isNull", false);
    value.WriteString("type", CNumberValue::ClassId());
    value.AddChild("content").WriteDouble("n", 5.0);

    EXPECT_TRUE(model.model.DeSerialize(document)) << version;
    EXPECT_EQ(model.items.GetCount(), version >= 2 ? 2 : 0) << version;
    EXPECT_EQ(NumberOf(model.property.GetValue()), version >= 3 ? 5.0 : 1.0) << version;
  }
}

TEST(SkinModelStateTest, TheCountWalkEndsOnContradictoryAndClampedCounts) {
  CStatefulModel model;
  CSkinModel::CState state;
  // Two entries for one collection could pull its count back and forth between 3 and 5; letting
  // the first one win makes the walk end.
  state.collectionCounts.emplace_back("items.count", 3);
  state.collectionCounts.emplace_back("items.count", 5);
  state.collectionCounts.emplace_back("items", 6);  // not a count
  model.model.SetState(state, true);
  EXPECT_EQ(model.items.GetCount(), 3) << "the first of two entries wins";

  state.Clear();
  // The collection stops at 8, so the requested 100 is never reached; the walk must not wait for
  // the count to equal the saved one.
  state.collectionCounts.emplace_back("items.count", 100);
  model.model.SetState(state, true);
  EXPECT_EQ(model.items.GetCount(), 8);
  state.Clear();
  state.collectionCounts.emplace_back("items.count", -4);
  model.model.SetState(state, true);
  EXPECT_EQ(model.items.GetCount(), 0);
}

TEST(SkinModelStateTest, TrackedProxiesAreUpdatedBeforeTheStateIsApplied) {
  // A proxy whose update takes a pending value.
  class CPendingProxy : public CCaptureParam, public virtual TICaptureObjectProxy<IConstCaptureParam, ICaptureParam> {
   public:
    void UpdateValue() override { SetValue(pending); }
    double pending = 0;
  };
  CStatefulModel model;
  CPendingProxy proxy;
  proxy.GetParamInfo().SetMax(10.0);
  model.model.AddTrackedParam("remote", &proxy, 0x01, 0);
  model.model.MakePersistent("remote", false);
  // Not yet visible through GetValue(): the proxy takes it over in UpdateValue(). GetState
  // therefore saves 0.0, and SetState first updates the proxy to 4.0 and then applies the saved
  // 0.0. The opposite order would leave 4.0.
  proxy.pending = 4.0;
  CSkinModel::CState state;
  model.model.GetState(state);
  // These are gain, b.level and remote; the meter is read-only and the collection has no items.
  EXPECT_EQ(state.params.size(), 3u);
  model.model.SetState(state, true);
  EXPECT_EQ(proxy.GetValue(), 0.0) << "the saved value is applied after the update";
  // The proxy is declared after the model and so destroyed before it; its registration has to be
  // dropped while it still exists.
  model.model.Clear();
}

// Counted lists read into a list that already holds three elements.
TEST(StdContainerDeSerializerTest, ReadsCountedListsIntoExistingLists) {
  using List = std::vector<Serialization::TSerializableNamedValue<int>>;
  struct Case {
    const char* what;
    bool incremental;
    int count;  // -2: no count item
    int elements;
    bool result;
    std::vector<int> values;
  };
  // A valid count resizes the list, so 1 cuts the three old elements to one. With a count of 5 but
  // four elements, the read fails yet keeps the four it got. Without a count, an incremental read
  // overlays what it finds on the old elements, giving 10, 11, 3, while a plain read fails and
  // leaves the list alone, as does a negative count.
  const Case cases[] = {
      {"shorter, incremental", true, 1, 1, true, {10}},
      {"shorter, plain", false, 1, 1, true, {10}},
      {"longer", false, 4, 4, true, {10, 11, 12, 13}},
      {"longer, one element missing", false, 5, 4, false, {10, 11, 12, 13}},
      {"no count, incremental", true, -2, 2, true, {10, 11, 3}},
      {"no count, plain", false, -2, 3, false, {1, 2, 3}},
      {"negative count", false, -1, 0, false, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    List list;
    for (int i = 1; i <= 3; ++i) list.emplace_back("old", i);
    CTestDataStream stream(c.incremental);
    if (c.count != -2) stream.WriteInt("pCount", c.count);
    for (int i = 0; i < c.elements; ++i) {
      CTestDataStream& element = stream.AddChild(("p" + std::to_string(i)).c_str());
      element.WriteString("name", "new");
      element.WriteInt("value", 10 + i);
    }
    // The prefix must match the names written above: it leads to "pCount" and to "p0", "p1" and so
    // on.
    Serialization::TStdContainerDeSerializer<List> reader(list, "p");
    EXPECT_EQ(reader.DeSerialize(stream), c.result) << c.what;
    std::vector<int> values;
    for (const auto& element : list) values.push_back(element.GetValue());
    EXPECT_EQ(values, c.values) << c.what;
  }
}

}  // namespace

// Instantiates the factory for CNumberValue, so that a reader can create one from its class id;
// the tests that restore "prop" from a document depend on it.
template class Pollux::Runtime::TStaticFactory<CNumberValue, IDynamicPropertyValue>;
