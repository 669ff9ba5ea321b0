// tracewell-host render streams its audio: the peak memory of a long render
// is that of a short one, whatever the length.
#include "tests/support/ScratchFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the host program with those arguments (output thrown away) and
// answers its peak resident size in KiB, -1 when it failed.
long PeakResidentKiB(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), TRACEWELL_HOST_PROGRAM);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(&argument[0]);
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss;
}

TEST(RenderMemory, TenMinutesOfGeneratedAudioPeakWithin64MiBOfTenSeconds) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's own memory grows with the work done";
#endif
  const char* base = std::getenv("TMPDIR");
  const std::string folder = std::string(base ? base : "/tmp") + "/tw-render-memory-" + std::to_string(getpid());
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  const long shortPeak = PeakResidentKiB({"render", "--signal", "sine", "--seconds", "10", folder + "/short.wav"});
  const long longPeak = PeakResidentKiB({"render", "--signal", "sine", "--seconds", "600", folder + "/long.wav"});
  for (const std::string& name : Tests::FolderEntries(folder)) std::remove((folder + "/" + name).c_str());
  rmdir(folder.c_str());
  ASSERT_GT(shortPeak, 0);
  ASSERT_GT(longPeak, 0);
  EXPECT_LE(longPeak, shortPeak + 64 * 1024) << "10 s peaked at " << shortPeak << " KiB, 600 s at " << longPeak;
}

}  // namespace
