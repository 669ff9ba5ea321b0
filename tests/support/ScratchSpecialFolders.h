// A test environment that points the special folders at a scratch folder for
// the whole test program, so that no test touches the real home folder.
// Each test folder registers it once with AddGlobalTestEnvironment.
#pragma once

#include "testdriver/Paths.h"
#include "testdriver/Shell.h"

#include <gtest/gtest.h>

#include <memory>

class ScratchSpecialFolders : public ::testing::Environment {
 public:
  void SetUp() override {
    root_ = std::make_unique<Win32TestDriver::ScratchFolder>();
    Win32TestDriver::RedirectSpecialFolders(root_->LinuxPath());
  }
  void TearDown() override { root_.reset(); }

  // The Linux folder the special folders lie in.
  const std::string& Root() const { return root_->LinuxPath(); }

 private:
  std::unique_ptr<Win32TestDriver::ScratchFolder> root_;
};
