// The library's resource file for tests: written beside this test program
// (the library's module here) from a list of resources, with the library
// opened so that its file specification names the program; removed after.
#pragma once

#include "host/library/entry/LibraryEntry.h"
#include "platform/host/resources/ResourceContainer.h"
#include "testdriver/Paths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

class ScratchPlugInResources {
 public:
  explicit ScratchPlugInResources(const std::vector<HostResources::Resource>& resources) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(HostResources::WriteContainer(resources, bytes, error)) << error;
    char program[1024];
    GetModuleFileNameA(nullptr, program, sizeof program);
    windowsPath_ = std::string(program) + ".rsr";
    linuxPath_ = Win32TestDriver::ToLinuxPath(windowsPath_);
    FILE* file = std::fopen(linuxPath_.c_str(), "wb");
    EXPECT_NE(file, nullptr);
    if (file != nullptr) {
      std::fwrite(bytes.data(), 1, bytes.size(), file);
      std::fclose(file);
    }
    EXPECT_EQ(OpenPlugInLibrary(), 0);
  }
  ~ScratchPlugInResources() {
    ClosePlugInLibrary();
    std::remove(linuxPath_.c_str());
  }
  ScratchPlugInResources(const ScratchPlugInResources&) = delete;
  ScratchPlugInResources& operator=(const ScratchPlugInResources&) = delete;

  const std::string& Path() const { return windowsPath_; }

 private:
  std::string windowsPath_;
  std::string linuxPath_;
};
