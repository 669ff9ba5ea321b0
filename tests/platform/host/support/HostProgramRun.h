// Runs the host program (TRACEWELL_HOST_PROGRAM) with arguments and collects
// what it prints (standard output and error together) and its exit status.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace Tests {

struct HostProgramRun {
  int status = -1;  // the exit status; -1 when it did not exit normally
  std::string output;
};

inline HostProgramRun RunHostProgram(std::vector<std::string> arguments) {
  HostProgramRun run;
  arguments.insert(arguments.begin(), TRACEWELL_HOST_PROGRAM);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(&argument[0]);
  argv.push_back(nullptr);
  // The program unloads the module with the module's thread-local storage,
  // which a sanitizer build's leak checker cannot walk (the instances' leaks
  // are checked in-process by the host tests).
  std::vector<std::string> variables;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    if (std::string(*variable).rfind("ASAN_OPTIONS=", 0) != 0) variables.push_back(*variable);
  }
  const char* asan = std::getenv("ASAN_OPTIONS");
  variables.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr && *asan != '\0' ? std::string(asan) + ":" : "") +
                      "detect_leaks=0");
  std::vector<char*> environment;
  for (std::string& variable : variables) environment.push_back(&variable[0]);
  environment.push_back(nullptr);
  int pipe[2];
  if (pipe2(pipe, O_CLOEXEC) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipe[1], 2);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environment.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipe[1]);
  if (spawned == 0) {
    char block[4096];
    for (;;) {
      const ssize_t count = read(pipe[0], block, sizeof block);
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) break;
      run.output.append(block, static_cast<size_t>(count));
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  }
  close(pipe[0]);
  return run;
}

}  // namespace Tests
