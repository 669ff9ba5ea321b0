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
    OpenLibrary();
    ASSERT_NE(group_, nullptr);
    // The host sets the control a plug-in value was asked for at its idle.
    HostTestDriver::AnswerValueTokensWith([this](uint32_t name, int32_t value) {
      CProcess* process = type_ != nullptr ? type_->FindProcess(reference_) : nullptr;
      if (process == nullptr) return;
      for (int32_t index = 1; index <= process->CountControls(); ++index) {
        if (process->GetControlNameId(index) == name) group_->SetControlValue(typeID_, reference_, index, value);
      }
    });
  }
  void TearDown() override {
    if (type_ != nullptr && reference_ != 0) Delete();
    CloseLibrary();
    HostLibraryTesting::ForgetDSPManagerInterface();
    HostTestDriver::OfferVariableQuanta(0);
    HostTestDriver::ResetObjectService();
    HostTestDriver::ResetDirectMIDI();
    HostTestDriver::ResetSharedDataService();
    HostTestDriver::ResetEngineServices();
    ResetDSIAccessLayer();
  }

  // The host opens the library (its group made and given the host's
  // callback) and closes it again.
  void OpenLibrary() {
    resources_ = std::make_unique<ScratchPlugInResources>(
        std::vector<HostResources::Resource>{PixelPatternResource(1001), PixelPatternResource(1002)});
    group_ = dynamic_cast<CRTASProcessGroup*>(GetLibraryGroup());
    if (group_ != nullptr) group_->SetHostCallback(HostTestDriver::HostCallback());
  }
  void CloseLibrary() {
    if (group_ != nullptr) group_->SetHostCallback(nullptr);
    resources_.reset();
    group_ = nullptr;
    type_ = nullptr;
    reference_ = 0;
  }

  // Through the group, as the host's routine does.
  CRTASEffectProcess& Create(uint32_t typeID) {
    typeID_ = typeID;
    type_ = &group_->FindProcessType(typeID);
    try {
      EXPECT_EQ(0, group_->CreateInstance(typeID, &reference_));
    } catch (const CDAEError& error) {
      ADD_FAILURE() << "creation threw " << error.GetCode();
      throw;
    }
    auto* process = dynamic_cast<CRTASEffectProcess*>(type_->FindProcess(reference_));
    if (process == nullptr) throw std::runtime_error("no instance");
    return *process;
  }

  // The host's idle: the instance's, then the host's own.
  void Idle(CRTASEffectProcess& process) {
    EventRecord event{};
    process.Idle(&event);
    HostTestDriver::RunHostIdle();
  }

  void Delete() {
    EXPECT_EQ(0, group_->DeleteInstance(typeID_, reference_));
    reference_ = 0;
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
  uint32_t typeID_ = 0;
  CProcessType* type_ = nullptr;
  int32_t reference_ = 0;
};

}  // namespace ProductTesting
