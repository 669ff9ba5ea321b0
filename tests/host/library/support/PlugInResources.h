// The library's resource file for tests, from a list of resources: the host
// opens it whenever the library opens its own resource file (the path beside
// this test program, the library's module here), with the library opened for
// the fixture's lifetime. The file itself lives in a scratch folder of this
// test process, so that tests running side by side do not share it.
#pragma once

#include "host/library/entry/LibraryEntry.h"
#include "hostdriver/Extension.h"
#include "platform/host/resources/ResourceContainer.h"
#include "testdriver/Paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

class ScratchPlugInResources {
 public:
  explicit ScratchPlugInResources(const std::vector<HostResources::Resource>& resources) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(HostResources::WriteContainer(resources, bytes, error)) << error;
    const std::string written = folder_.LinuxPath() + "/Library.rsr";
    std::ofstream(written, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    char program[1024];
    GetModuleFileNameA(nullptr, program, sizeof program);
    windowsPath_ = std::string(program) + ".rsr";
    HostTestDriver::RedirectResourceFile(windowsPath_, Win32TestDriver::ToWindowsPath(written));
    EXPECT_EQ(OpenPlugInLibrary(), 0);
  }
  ~ScratchPlugInResources() {
    ClosePlugInLibrary();
    HostTestDriver::RedirectResourceFile(windowsPath_, "");
  }
  ScratchPlugInResources(const ScratchPlugInResources&) = delete;
  ScratchPlugInResources& operator=(const ScratchPlugInResources&) = delete;

  // The path the library opens its resource file by.
  const std::string& Path() const { return windowsPath_; }

 private:
  Win32TestDriver::ScratchFolder folder_;
  std::string windowsPath_;
};

// A pixel pattern resource ('ppat') with the given number.
inline HostResources::Resource PixelPatternResource(int16_t id) {
  HostResources::Resource resource;
  resource.type = MakeOSType('p', 'p', 'a', 't');
  resource.id = id;
  resource.data = {0, 1, 0, 0, 0, 0, 0, 0x1C};
  return resource;
}
