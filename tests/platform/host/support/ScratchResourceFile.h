// Resource files for the host stand-in's tests: written to the temporary
// folder from a list of resources and removed afterwards.
#pragma once

#include "DigiExt.h"
#include "platform/host/resources/ResourceContainer.h"
#include "testdriver/Paths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

// A file in the temporary folder holding the bytes, removed afterwards; its Windows path.
class ScratchResourceFile {
 public:
  explicit ScratchResourceFile(const std::vector<uint8_t>& bytes, const std::string& suffix = "") {
    std::string pattern = "/tmp/tracewell-resources-XXXXXX" + suffix;
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int file = mkstemps(name.data(), static_cast<int>(suffix.size()));
    EXPECT_GE(file, 0);
    EXPECT_EQ(write(file, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(file);
    linuxPath_ = name.data();
    windowsPath_ = Win32TestDriver::ToWindowsPath(linuxPath_);
  }
  ~ScratchResourceFile() { unlink(linuxPath_.c_str()); }
  ScratchResourceFile(const ScratchResourceFile&) = delete;
  ScratchResourceFile& operator=(const ScratchResourceFile&) = delete;
  const char* Path() const { return windowsPath_.c_str(); }

 private:
  std::string linuxPath_;
  std::string windowsPath_;
};

inline std::vector<uint8_t> Container(const std::vector<HostResources::Resource>& resources) {
  std::vector<uint8_t> file;
  std::string error;
  EXPECT_TRUE(HostResources::WriteContainer(resources, file, error)) << error;
  return file;
}

// The file specification of a file whose resource file is the one given.
inline HostFileSpec SpecFor(const char* resourcePath) {
  std::string path = resourcePath;
  path.resize(path.size() - 4);  // without ".rsr"
  HostFileSpec spec{};
  spec.name[0] = static_cast<unsigned char>(path.size());
  std::memcpy(spec.name + 1, path.data(), path.size());
  return spec;
}

// A resource file of these resources, open and current while this lives.
class CurrentResources {
 public:
  explicit CurrentResources(const std::vector<HostResources::Resource>& resources)
      : file_(Container(resources), ".rsr") {
    const HostFileSpec spec = SpecFor(file_.Path());
    reference_ = DigiExt::OpenResourceFileBySpec()(&spec, 1);
    EXPECT_GT(reference_, 0);
    DigiExt::UseResourceFile()(reference_);
  }
  ~CurrentResources() { DigiExt::CloseResourceFileByReference()(reference_); }
  CurrentResources(const CurrentResources&) = delete;
  CurrentResources& operator=(const CurrentResources&) = delete;

 private:
  ScratchResourceFile file_;
  int16_t reference_ = 0;
};
