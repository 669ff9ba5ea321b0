// Points the special folders at a scratch folder for the whole test program,
// so that no test touches the real home folder.
#include "testdriver/Paths.h"
#include "testdriver/Shell.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class SpecialFoldersEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    root_ = std::make_unique<Win32TestDriver::ScratchFolder>();
    Win32TestDriver::RedirectSpecialFolders(root_->LinuxPath());
  }
  void TearDown() override { root_.reset(); }

 private:
  std::unique_ptr<Win32TestDriver::ScratchFolder> root_;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new SpecialFoldersEnvironment);

}  // namespace
