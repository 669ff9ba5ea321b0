// What the fuzz targets that meet the product as the host does share: the
// library opened as the host opens it, which makes the product's process
// group, with the library's resource file (the two pixel patterns its views
// read) written into a folder of the target's and handed to the host's
// extension. Aborts on a failure (FuzzChecks.h).
#pragma once

#include "fuzz/FuzzChecks.h"
#include "host/adapter/group/RTASProcessGroup.h"
#include "host/library/entry/LibraryEntry.h"
#include "hostdriver/Engine.h"
#include "hostdriver/Extension.h"
#include "platform/host/resources/ResourceContainer.h"
#include "testdriver/Paths.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace FuzzSupport {

// Opens the library with its resource file written into folder (a Linux
// path) and answers the product's group, which calls the host back.
inline PolluxExt::RTASPlugin::CRTASProcessGroup& OpenProductGroup(const std::string& folder) {
  std::vector<HostResources::Resource> resources(2);
  for (int i = 0; i < 2; ++i) {
    resources[i].type = MakeOSType('p', 'p', 'a', 't');
    resources[i].id = static_cast<int16_t>(1001 + i);
    resources[i].data = {0, 1, 0, 0, 0, 0, 0, 0x1C};
  }
  std::vector<uint8_t> bytes;
  std::string error;
  Check(HostResources::WriteContainer(resources, bytes, error), "the resource file is written");
  const std::string written = folder + "/Library.rsr";
  FILE* file = std::fopen(written.c_str(), "wb");
  Check(file != nullptr, "the resource file opens");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  char program[1024] = {};
  GetModuleFileNameA(nullptr, program, sizeof(program));
  HostTestDriver::RedirectResourceFile(std::string(program) + ".rsr", Win32TestDriver::ToWindowsPath(written));

  SetProcessGroupFactory(&PolluxExt::RTASPlugin::CreateProcessGroup);
  Check(OpenPlugInLibrary() == 0, "the library opens");
  auto* group = dynamic_cast<PolluxExt::RTASPlugin::CRTASProcessGroup*>(GetLibraryGroup());
  Check(group != nullptr, "the library makes the product's group");
  group->SetHostCallback(HostTestDriver::HostCallback());
  return *group;
}

}  // namespace FuzzSupport
