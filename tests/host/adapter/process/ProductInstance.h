// The product's process group for tests, opened as the module opens it,
// with one instance of a type at a time and the engine ready to render it.
#pragma once

#include <gtest/gtest.h>

#include "host/adapter/process/RTASEffectProcess.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "dsp/scope/ScopePluginDescription.h"
#include "host/adapter/group/RTASProcessGroup.h"
#include "host/library/controls/PluginControl.h"
#include "host/library/dsp/DSPManagerAccess.h"
#include "host/library/errors/DAEError.h"
#include "host/library/objects/HostPlugInObjectService.h"
#include "host/library/types/ProcessType.h"
#include "host/tdm/DSIAccess.h"
#include "hostdriver/Cards.h"
#include "hostdriver/DSPManager.h"
#include "hostdriver/Engine.h"
#include "hostdriver/MIDI.h"
#include "hostdriver/PlugInObjects.h"
#include "hostdriver/Render.h"
#include "tests/host/library/support/PlugInResources.h"
#include "tests/support/AllocationCounter.h"

namespace ProductTesting {

using PolluxExt::RTASPlugin::CRTASEffectProcess;
using PolluxExt::RTASPlugin::CRTASProcessGroup;

constexpr uint32_t kStereo = 0;
constexpr uint32_t kMono = 1;

// The product's process group as NewPlugIn makes it, with one instance of a
// type at a time and the engine ready to render it.
class ProductInstance : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDSIAccessLayer();
    HostTestDriver::ResetCards();
    HostTestDriver::ResetDSPManager();
    HostLibraryTesting::ForgetHostPlugInObjectService();
    HostTestDriver::ResetObjectService();
    // Opening the library makes the product's group, as NewPlugIn does in
    // the module; the views the instances open read their patterns.
    SetProcessGroupFactory(&PolluxExt::RTASPlugin::CreateProcessGroup);
    resources_ = std::make_unique<ScratchPlugInResources>(
        std::vector<HostResources::Resource>{PixelPatternResource(1001), PixelPatternResource(1002)});
    group_ = dynamic_cast<CRTASProcessGroup*>(GetLibraryGroup());
    ASSERT_NE(group_, nullptr);
    group_->SetHostCallback(HostTestDriver::HostCallback());
  }
  void TearDown() override {
    if (type_ != nullptr && reference_ != 0) {
      EXPECT_EQ(0, type_->DeleteInstance(reference_));
    }
    if (group_ != nullptr) group_->SetHostCallback(nullptr);
    resources_.reset();
    HostLibraryTesting::ForgetDSPManagerInterface();
    HostTestDriver::OfferVariableQuanta(0);
    HostTestDriver::ResetObjectService();
    HostTestDriver::ResetDirectMIDI();
    HostTestDriver::ResetEngineServices();
    ResetDSIAccessLayer();
  }

  CRTASEffectProcess& Create(uint32_t typeID) {
    type_ = &group_->FindProcessType(typeID);
    try {
      EXPECT_EQ(0, type_->CreateInstance(&reference_));
    } catch (const CDAEError& error) {
      ADD_FAILURE() << "creation threw " << error.GetCode();
      throw;
    }
    auto* process = dynamic_cast<CRTASEffectProcess*>(type_->FindProcess(reference_));
    if (process == nullptr) throw std::runtime_error("no instance");
    return *process;
  }

  std::unique_ptr<HostTestDriver::RTASRenderer> Renderer(int32_t maximum = 32) {
    HostTestDriver::PublishedWorker worker;
    EXPECT_TRUE(HostTestDriver::FindPublishedWorker(worker));
    return std::make_unique<HostTestDriver::RTASRenderer>(worker, maximum);
  }

  static std::string ControlName(CRTASEffectProcess& process, int32_t index) {
    char name[64] = {};
    process.GetControl(index)->GetNameOfLength(name, sizeof name, 0);
    return name;
  }

  std::unique_ptr<ScratchPlugInResources> resources_;
  CRTASProcessGroup* group_ = nullptr;
  CProcessType* type_ = nullptr;
  int32_t reference_ = 0;
};

}  // namespace ProductTesting
