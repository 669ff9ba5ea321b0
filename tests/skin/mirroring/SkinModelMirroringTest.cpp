#include "skin/mirroring/SkinModelMirroring.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/events/CallCommand.h"
#include "datamodel/capture/CaptureFunction.h"
#include "datamodel/capture/CaptureParam.h"
#include "datamodel/capture/CaptureProperty.h"
#include "datamodel/capture/CaptureString.h"
#include "datamodel/proxies/CaptureValueMTProxy.h"
#include "math/functions/ConstantFunction.h"
#include "skin/model/ObjectLookup.h"
#include "tests/skin/support/EntryListener.h"
#include "tests/support/CrossThreadTestSupport.h"

using namespace Pollux;
using namespace Pollux::AppEngine;
using namespace Pollux::DataModel;
using namespace Pollux::DataModel::Objects;

namespace {

// A source model on a thread of its own exposing one object of every kind,
// and a target model on the test's thread.
class SkinModelMirroringTest : public ::testing::Test {
 protected:
  SkinModelMirroringTest() {
    gain.GetParamInfo().SetMax(10.0);
    meter.GetParamInfo().SetMax(10.0);
    source.SetId("plugin");
    source.AddParam("gain", &gain, 0x01, 0);
    source.AddConstParam("meter", &meter, 0x01, 0);
    source.AddCurve("out", &curve, 0x01, 0);
    source.AddConstSurface("map", &surface, 0x01, 0);
    source.AddString("name", &text, 0x01, 0);
    source.AddProperty("prop", &property, 0x01, 0);
    source.AddParam("hidden", &hidden, 0x01, 0);
    for (const char* id : {"gain", "meter", "out", "map", "name", "prop"}) source.Expose(id);
  }
  ~SkinModelMirroringTest() override {
    target.Clear();  // the proxies go first, while the source thread runs
    source.Clear();
  }

  template <class I>
  I* Find(const char* id) {
    return GetObjectAs<I>(target.GetObjects(), id, false);
  }

  Testing::CSourceThread sourceThread;
  Testing::CTickInvoker targetInvoker;
  CCaptureParam gain, meter, hidden;
  CCaptureCurve curve;
  CConstCaptureSurface surface;
  CCaptureString text;
  CCaptureProperty property;
  CSkinModel source{nullptr, &sourceThread.Loop(), nullptr};
  CSkinModel target{nullptr, &targetInvoker, nullptr};
};

TEST_F(SkinModelMirroringTest, ProxiesEveryExposedValueUnderTheModelIdWithTheWritableKindFirst) {
  ASSERT_TRUE(ProxySkinModelObjects(target, source, nullptr));

  EXPECT_NE(Find<ICaptureParam>("plugin.gain"), nullptr);
  EXPECT_NE(Find<IConstCaptureParam>("plugin.meter"), nullptr);
  EXPECT_EQ(Find<ICaptureParam>("plugin.meter"), nullptr) << "a read-only source gets a read-only proxy";
  EXPECT_NE(Find<ICaptureCurve>("plugin.out"), nullptr);
  EXPECT_NE(Find<IConstCaptureSurface>("plugin.map"), nullptr);
  EXPECT_NE(Find<ICaptureString>("plugin.name"), nullptr);
  EXPECT_EQ(target.GetObjects().GetObject("plugin.prop"), nullptr) << "custom properties are not mirrored";
  EXPECT_EQ(target.GetObjects().GetObject("plugin.hidden"), nullptr) << "not exposed";
  EXPECT_NE(target.GetObjects().GetObject("plugin.gain.info"), nullptr);
  EXPECT_NE(target.GetObjects().GetObject("plugin.gain.default"), nullptr);
  EXPECT_EQ(target.GetTrackedObjects().size(), 5u);

  // The proxies follow the source at the target's ticks and write back.
  sourceThread.Run([this] { gain.SetValue(4.0); });
  EXPECT_EQ(Find<ICaptureParam>("plugin.gain")->GetValue(), 0.0);
  targetInvoker.Tick();
  EXPECT_EQ(Find<ICaptureParam>("plugin.gain")->GetValue(), 4.0);
  Find<ICaptureString>("plugin.name")->SetValue("scope");
  EXPECT_STREQ(text.GetValue(), "scope");

  // Twice: every key is taken.
  EXPECT_FALSE(ProxySkinModelObjects(target, source, nullptr));
}

TEST_F(SkinModelMirroringTest, AFilterChoosesTheObjectsAndTheirFlags) {
  source.SetId("");
  CSkinModelExposure filter;
  filter.AddReference("gain");
  filter.AddReference("name");
  target.GetObjects().AddObject("out", new Runtime::CDynamicObject, true);
  filter.AddReference("out");

  EXPECT_FALSE(ProxySkinModelObjects(target, source, &filter)) << "the key out is taken";
  EXPECT_NE(Find<ICaptureParam>("gain"), nullptr) << "an empty model id adds no prefix";
  EXPECT_EQ(target.GetObjects().GetObject("gain.info"), nullptr) << "the mask of gain holds the object only";
  EXPECT_NE(Find<ICaptureString>("name"), nullptr);
  EXPECT_EQ(target.GetObjects().GetObject("meter"), nullptr) << "a zero mask skips";
  EXPECT_EQ(target.GetObjects().GetObject("map"), nullptr);
}

TEST_F(SkinModelMirroringTest, SharingAddsTheSourceObjectsThemselvesUnowned) {
  CSkinModel sameThreadSource(nullptr, nullptr, nullptr);
  sameThreadSource.SetId("shared");
  CCaptureParam level;
  CCaptureCurve shape;
  sameThreadSource.AddParam("level", &level, 0x01, 0);
  sameThreadSource.AddCurve("shape", &shape, 0x01, 0);
  sameThreadSource.Expose("level");
  sameThreadSource.Expose("shape");
  CSkinModelExposure filter;
  filter.AddReference("shared.shape");

  {
    CSkinModel model(nullptr, nullptr, nullptr);
    EXPECT_TRUE(ShareSkinModelObjects(model, sameThreadSource, &filter));
    EXPECT_EQ(model.GetObjects().GetObject("shared.shape"), sameThreadSource.GetObjects().GetObject("shape"));
    EXPECT_EQ(model.GetObjects().GetObject("shared.level"), nullptr);
    EXPECT_FALSE(ShareSkinModelObjects(model, sameThreadSource, nullptr)) << "shared.shape is taken";
    EXPECT_NE(model.GetObjects().GetObject("shared.level"), nullptr);
  }
  // The source still owns its objects.
  EXPECT_NE(GetObjectAs<ICaptureCurve>(sameThreadSource.GetObjects(), "shape", false), nullptr);
}

// An object that leaves the source (an object of a collection item, when
// the item goes) tells its proxy on the source thread before it is freed:
// from then on the proxy reaches nothing of it, and takes no writes.
TEST_F(SkinModelMirroringTest, AProxyWhoseSourceLeavesReachesItNoMore) {
  auto* leaving = new CCaptureParam;
  leaving->GetParamInfo().SetMax(10.0);
  leaving->SetValue(2.0);
  sourceThread.Run([&] {
    source.AddParam("item", leaving, 0x01, 0);
    source.Expose("item");
  });
  ASSERT_TRUE(ProxySkinModelObjects(target, source, nullptr));
  auto* proxy = Find<ICaptureParam>("plugin.item");
  ASSERT_NE(proxy, nullptr);
  proxy->Capture();
  sourceThread.Run([&] {
    source.RemoveObject("item");
    delete leaving;
  });
  proxy->SetValue(7.0);
  EXPECT_EQ(proxy->GetValue(), 2.0);
  EXPECT_EQ(proxy->GetInfo().GetMax(), 10.0);
  proxy->Release();
  // The other proxies still follow and write.
  Find<ICaptureParam>("plugin.gain")->SetValue(5.0);
  EXPECT_EQ(gain.GetValue(), 5.0);
}  // the fixture clears the target: the proxy goes without reaching the source

// Objects may leave the source while their proxies are made (its thread
// takes out a collection item as the editor opens). Here a listener of the
// target's added event takes two items out when the first of their proxies
// is registered: that one's source leaves after the proxy connected, the
// other's before. Either proxy is lost from the start of its life in the
// target: writes and gestures change nothing and reach nothing, nor does
// its destruction, and the one that connected keeps the value it took.
TEST_F(SkinModelMirroringTest, ProxiesWhoseSourcesLeaveWhileTheyAreMadeNeverReachThem) {
  std::unique_ptr<CCaptureParam> first, second;
  sourceThread.Run([&] {
    first.reset(new CCaptureParam);
    second.reset(new CCaptureParam);
    for (CCaptureParam* param : {first.get(), second.get()}) {
      param->GetParamInfo().SetMax(10.0);
      param->SetValue(2.0);
    }
    source.AddParam("first", first.get(), 0x01, 0);
    source.AddParam("second", second.get(), 0x01, 0);
    source.Expose("first");
    source.Expose("second");
  });
  std::string connected;  // the key whose proxy connected before its source left
  Tests::CEntryListener takeOut(target.GetObjects().GetObjectAddedEvent(), [&](Tests::CEntryListener::Entry& added) {
    const std::string key = added.id;
    if (!connected.empty() || (key != "plugin.first" && key != "plugin.second")) return;
    connected = key;
    sourceThread.Run([&] {
      source.RemoveObject("first");
      source.RemoveObject("second");
      first.reset();
      second.reset();
    });
  });

  ASSERT_TRUE(ProxySkinModelObjects(target, source, nullptr));
  ASSERT_FALSE(connected.empty());
  for (const char* key : {"plugin.first", "plugin.second"}) {
    SCOPED_TRACE(key);
    auto* proxy = Find<ICaptureParam>(key);
    ASSERT_NE(proxy, nullptr);
    EXPECT_TRUE(dynamic_cast<CMTProxyBase&>(*proxy).HasLostSource());
    const double kept = key == connected ? 2.0 : 0.0;
    EXPECT_EQ(proxy->GetValue(), kept);
    proxy->Capture();
    proxy->SetValue(7.0);
    proxy->Release();
    EXPECT_EQ(proxy->GetValue(), kept);
  }
  // The other proxies still follow and write.
  Find<ICaptureParam>("plugin.gain")->SetValue(5.0);
  EXPECT_EQ(gain.GetValue(), 5.0);
}  // the fixture clears the target: the proxies go without reaching the sources

TEST_F(SkinModelMirroringTest, ASharedObjectThatLeavesTheSourceLeavesTheTargetWithWhatBoundIt) {
  CSkinModel sameThreadSource(nullptr, nullptr, nullptr);
  sameThreadSource.SetId("shared");
  CCaptureParam level;
  sameThreadSource.AddParam("level", &level, 0x01, 0);
  sameThreadSource.Expose("level");
  CSkinModel model(nullptr, nullptr, nullptr);
  ASSERT_TRUE(ShareSkinModelObjects(model, sameThreadSource, nullptr));
  int letGo = 0;
  std::unique_ptr<CObjectWatch> binding(
      model.GetObjects().WatchEntry("shared.level", Core::MakeCallCommand([&letGo] { ++letGo; })));

  sameThreadSource.RemoveObject("level");
  EXPECT_EQ(model.GetObjects().GetObject("shared.level"), nullptr);
  EXPECT_EQ(letGo, 1);
  model.Clear();
}

}  // namespace
