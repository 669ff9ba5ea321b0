// What tests of file writing look at and set up: the names in a folder, and
// a write that fails half way under a lowered file-size limit.
#pragma once

#include <dirent.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

namespace Tests {

// The names in a folder, "." and ".." left out, sorted.
inline std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* listing = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(listing)) {
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) names.push_back(entry->d_name);
    }
    closedir(listing);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Lowers the process's file-size limit for its lifetime, with the signal the
// limit raises ignored (as the host program ignores it), so that a write past
// the limit fails instead of ending the process.
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(rlim_t bytes) : m_handler(std::signal(SIGXFSZ, SIG_IGN)) {
    m_set = getrlimit(RLIMIT_FSIZE, &m_previous) == 0;
    rlimit lowered = m_previous;
    lowered.rlim_cur = bytes;
    m_set = m_set && setrlimit(RLIMIT_FSIZE, &lowered) == 0;
  }
  ~ScopedFileSizeLimit() {
    if (m_set) setrlimit(RLIMIT_FSIZE, &m_previous);
    std::signal(SIGXFSZ, m_handler);
  }
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;
  // Whether the limit is in force.
  bool IsSet() const { return m_set; }

 private:
  void (*m_handler)(int);
  rlimit m_previous{};
  bool m_set = false;
};

}  // namespace Tests
