#include "platform/host/program/CommandGuard.h"

#include <cstdio>
#include <new>

int RunCommandGuarded(const char* name, const std::function<int()>& command) {
  try {
    return command();
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "tracewell-host %s: out of memory: the command needs more memory than it could get\n", name);
    return 1;
  }
}
