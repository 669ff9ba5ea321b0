/*
 * Records each ShellExecuteA call and, once allowed, opens the target with a Linux program. The
 * calls, the permission, the opener's name and the count of running programs sit in one ShellState
 * under one mutex, which the test driver functions below read and change. Each started program
 * gets a detached thread that reaps it and lowers the count WaitForShellOpeners waits on.
 */
#include "PathMapping.h"

#include <shellapi.h>
#include <windows.h>

#include "testdriver/Shell.h"

#include <cctype>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

struct ShellState {
  std::mutex mutex;
  std::vector<Win32TestDriver::ShellExecuteCall> calls;
  bool allowed = false;
  std::string opener = "xdg-open";
  int running = 0;  // started programs not yet reaped
  std::condition_variable ended;
};

// Never destroyed: a reaper may still finish while the process exits.
ShellState& State() {
  static ShellState* state = new ShellState;
  return *state;
}

std::string Text(const char* text) { return text ? text : ""; }

// "http://...", "mailto:..." and the like: a scheme of two or more letters
// (one letter followed by ':' is a drive).
bool IsAddress(const std::string& target) {
  // For "mailto:x" i stops at 6, on the ':'; for "Z:\a" it stops at 1, too short for a scheme.
  size_t i = 0;
  while (i < target.size() && (std::isalnum(static_cast<unsigned char>(target[i])) || target[i] == '+' ||
                               target[i] == '-' || target[i] == '.')) {
    ++i;
  }
  return i >= 2 && i < target.size() && target[i] == ':' && std::isalpha(static_cast<unsigned char>(target[0]));
}

HINSTANCE Result(INT_PTR value) { return reinterpret_cast<HINSTANCE>(value); }

}  // namespace

HINSTANCE ShellExecuteA(HWND, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT showCommand) {
  ShellState& state = State();
  std::string opener;
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    // Recorded before any check, so refused and failing calls are listed too.
    state.calls.push_back({Text(operation), Text(file), Text(parameters), Text(directory), showCommand});
    // ShellExecute callers take a value above 32 as success, so a call that opens nothing still
    // looks done.
    if (!state.allowed) return Result(42);
    // Copied under the lock, as SetShellOpener may change it during the spawn.
    opener = state.opener;
  }
  const std::string verb = Text(operation);
  if (!verb.empty() && verb != "open") return Result(SE_ERR_NOASSOC);
  std::string target = Text(file);
  if (target.empty()) return Result(SE_ERR_FNF);
  if (!IsAddress(target)) {
    std::string windowsTarget = target;
    if (!Win32Paths::IsFullyQualified(target.c_str()) && target[0] != '\\' && target[0] != '/' && directory &&
        *directory) {
      windowsTarget = std::string(directory) + "\\" + target;
    }
    if (!Win32Paths::ToLinux(windowsTarget.c_str(), target, nullptr)) return Result(SE_ERR_PNF);
  }

  // The target is one argument of the opener: no command shell sees it.
  std::vector<char*> arguments = {const_cast<char*>(opener.c_str()), const_cast<char*>(target.c_str()), nullptr};
  pid_t child;
  if (posix_spawnp(&child, opener.c_str(), nullptr, nullptr, arguments.data(), environ) != 0) {
    return Result(SE_ERR_FNF);
  }
  {
    // Counted before the reaper starts; otherwise its decrement could come first and make the
    // count negative.
    std::lock_guard<std::mutex> lock(state.mutex);
    ++state.running;
  }
  // child is copied because this call may return before the thread runs; state can be a reference
  // as it is never destroyed.
  std::thread([child, &state] {
    int status;
    waitpid(child, &status, 0);
    std::lock_guard<std::mutex> lock(state.mutex);
    --state.running;
    state.ended.notify_all();
  }).detach();
  return Result(42);
}

namespace Win32TestDriver {

std::vector<ShellExecuteCall> GetShellExecuteCalls() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().calls;
}

void ClearShellExecuteCalls() {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().calls.clear();
}

void AllowShellExecute(bool allowed) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().allowed = allowed;
}

void SetShellOpener(const std::string& program) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().opener = program;
}

void WaitForShellOpeners() {
  std::unique_lock<std::mutex> lock(State().mutex);
  // The wait releases the mutex, which the reapers need to lower the count.
  State().ended.wait(lock, [] { return State().running == 0; });
}

}  // namespace Win32TestDriver
