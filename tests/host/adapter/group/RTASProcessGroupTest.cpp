/*
 * Runs the product's process group against the host test driver. The tests create and initialize a
 * group, then query its names, effect types and sample rate as a host would, or go through the
 * library entry that installs and destroys the group. Driver and access-layer state is shared by
 * the whole program, so the fixture resets it around each test.
 */
#include "host/adapter/group/RTASProcessGroup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "dsp/scope/ScopePluginDescription.h"
#include "host/adapter/group/PlugInNames.h"
#include "host/library/entry/LibraryEntry.h"
#include "host/tdm/DSIAccess.h"
#include "hostdriver/Cards.h"
#include "hostdriver/DSPManager.h"
#include "hostdriver/Engine.h"
#include "skin/parser/XercesSupport.h"

namespace {

using namespace PolluxExt::RTASPlugin;

class RTASProcessGroupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDSIAccessLayer();
    HostTestDriver::ResetCards();
    HostTestDriver::ResetDSPManager();
  }
  void TearDown() override {
    HostTestDriver::ResetEngineServices();
    ResetDSIAccessLayer();
  }
};

TEST_F(RTASProcessGroupTest, TheProductsGroupRegistersStereoAndMonoTypes) {
  std::unique_ptr<CProcessGroupInterface> created(CreateProcessGroup());
  // The cast to a reference throws if the factory made another kind of group, which fails the
  // test.
  auto& group = dynamic_cast<CRTASProcessGroup&>(*created);
  ASSERT_EQ(0, group.Initialize());

  EXPECT_EQ(GetPluginMakerCode(), group.GetMakerID());
  EXPECT_EQ(1u, group.GetVersionNumber());
  char name[32];
  // The name comes back with its length in the first byte, so 31 characters fill the 32-byte
  // buffer. The length is read as unsigned because a plain char may be negative from 128 upwards.
  ASSERT_EQ(0, group.GetGroupNameOfLength(name, 31));
  EXPECT_EQ(std::string("Tessaly's Tracewell 2"), std::string(name + 1, static_cast<unsigned char>(name[0])));

  // Type 0 is stereo and type 1 mono, each with the same stem format on both sides.
  struct Expected {
    uint32_t id;
    int32_t in, out;
  } expected[] = {{0, 1, 1}, {1, 0, 0}};
  const std::string names = MakePlugInNames(GetPluginProductInfo()).GetCString();
  for (const Expected& e : expected) {
    auto& type = dynamic_cast<CEffectType&>(group.FindProcessType(e.id));
    EXPECT_EQ(GetPluginProductCode(), type.GetProductID());
    EXPECT_EQ(e.in, type.GetStemFormatValues().formats[0]) << e.id;
    EXPECT_EQ(e.out, type.GetStemFormatValues().formats[1]) << e.id;
    EXPECT_EQ(0, type.GetStemFormatValues().formats[2]);
    EXPECT_EQ(6, type.GetCardValue(-1));
    for (int32_t selector : {8, 29, 48, 55, 60}) EXPECT_TRUE(type.HasSelector(selector)) << selector;
    ASSERT_EQ(0, type.GetTypeName(31, name));
    EXPECT_EQ(names.substr(0, names.find('\n')), std::string(name + 1, static_cast<unsigned char>(name[0])));
  }
  // Ids 0 and 1 are the whole set: the lookup for the next one returns null.
  EXPECT_EQ(nullptr, group.LookupProcessType(2));
}

TEST_F(RTASProcessGroupTest, NewPlugInMakesTheProductsGroup) {
  ASSERT_EQ(0, NewPlugIn());
  EXPECT_NE(nullptr, dynamic_cast<CRTASProcessGroup*>(GetLibraryGroup()));
  // Removes the group that NewPlugIn installed in the library, so that it does not stay behind for
  // later tests.
  DestroyProcessGroup();
}

// A rate the scope would ignore is refused at set-up instead of being taken
// and then ignored.
TEST_F(RTASProcessGroupTest, SampleRatesTheScopeCannotTakeAreRefused) {
  std::unique_ptr<CProcessGroupInterface> created(CreateProcessGroup());
  ASSERT_EQ(0, created->Initialize());
  EXPECT_EQ(0, created->SetSampleRate(16777216));
  EXPECT_EQ(16777216, created->GetSampleRate());
  // A refusal returns -7400 and keeps the rate accepted before, which is why 16777216 is expected
  // after each attempt.
  for (int32_t refused : {16777217, INT32_MAX, 0, -44100}) {
    EXPECT_EQ(-7400, created->SetSampleRate(refused)) << refused;
    EXPECT_EQ(16777216, created->GetSampleRate()) << refused;
  }
}

// The skin parser's XML platform is up from the module's first open to its
// last close, and no longer: each load of the module once left its memory.
TEST_F(RTASProcessGroupTest, TheGroupKeepsTheXMLPlatformUpForItsLifetime) {
  // Later counts are compared with this one, as other users may already hold the platform.
  const int before = Pollux::AppEngine::GetXercesPlatformUsers();
  // Several rounds show a count that creeps up with each load.
  for (int cycle = 0; cycle < 3; ++cycle) {
    ASSERT_EQ(0, NewPlugIn());
    EXPECT_EQ(before + 1, Pollux::AppEngine::GetXercesPlatformUsers());
    DestroyProcessGroup();
    EXPECT_EQ(before, Pollux::AppEngine::GetXercesPlatformUsers());
  }
}

}  // namespace
