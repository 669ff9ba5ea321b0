// The library's resource file for one test: a container holding the given
// resources in a scratch folder, opened by the host whenever the library opens
// its own resource file.
#pragma once

#include "hostdriver/Drawing.h"
#include "host/library/entry/LibraryEntry.h"
#include "platform/host/resources/ResourceContainer.h"
#include "testdriver/Paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

class RedirectedPlugInResources {
 public:
  explicit RedirectedPlugInResources(const std::vector<HostResources::Resource>& resources) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(HostResources::WriteContainer(resources, bytes, error)) << error;
    const std::string path = folder_.LinuxPath() + "/Library.rsr";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const HostFileSpec& library = GetLibraryFileSpec();
    HostTestDriver::RedirectResourceFork(std::string(reinterpret_cast<const char*>(library.name) + 1, library.name[0]),
                                         Win32TestDriver::ToWindowsPath(path));
  }

 private:
  Win32TestDriver::ScratchFolder folder_;
};

inline HostResources::Resource PixelPatternResource(int16_t id) {
  HostResources::Resource resource;
  resource.type = MakeOSType('p', 'p', 'a', 't');
  resource.id = id;
  resource.data = {0, 1, 0, 0, 0, 0, 0, 0x1C};
  return resource;
}
