// A fresh library's object service against the host stand-in's: the host
// callback set (or not) and the service record empty.
#pragma once

#include <gtest/gtest.h>

#include "hostdriver/Engine.h"
#include "hostdriver/PlugInObjects.h"
#include "host/library/group/ProcessGroupInterface.h"
#include "host/library/objects/HostPlugInObjectService.h"
#include "tests/host/library/support/TestGroups.h"

class ObjectServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { UseHostCallback(true); }
  void TearDown() override { UseHostCallback(false); }

  void UseHostCallback(bool use) {
    RecordingGroup group;
    group.SetHostCallback(use ? HostTestDriver::HostCallback() : nullptr);
    HostLibraryTesting::ForgetHostPlugInObjectService();
    HostTestDriver::ResetObjectService();
  }

  // The published messages' first words per object, in order, with the kind
  // the host knows each object by.
  static std::vector<std::pair<int32_t, uintptr_t>> Publications() {
    std::vector<std::pair<int32_t, uintptr_t>> out;
    for (const auto& call : HostTestDriver::ObjectServiceCalls()) {
      if (call.call == HostTestDriver::ObjectCall::kPublish) out.emplace_back(call.kind, call.words.at(0));
    }
    return out;
  }
};
