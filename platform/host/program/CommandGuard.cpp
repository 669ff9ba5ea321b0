/*
 * Runs a command and turns a failed allocation or a system error into a message on stderr and
 * status 1. Other exceptions pass through to the caller.
 */
#include "platform/host/program/CommandGuard.h"

#include <cstdio>
#include <new>
#include <system_error>

int RunCommandGuarded(const char* name, const std::function<int()>& command) {
  try {
    return command();
  } catch (const std::bad_alloc&) {
    // Printed straight from a literal and a C string, so no new string has to be allocated here.
    std::fprintf(stderr, "tracewell-host %s: out of memory: the command needs more memory than it could get\n", name);
    return 1;
  } catch (const std::system_error& failure) {
    // A thread that cannot be started for want of memory or of threads.
    if (failure.code() == std::errc::resource_unavailable_try_again ||
        failure.code() == std::errc::not_enough_memory) {
      std::fprintf(stderr, "tracewell-host %s: out of memory: a thread could not be started (%s)\n", name,
                   failure.what());
    } else {
      std::fprintf(stderr, "tracewell-host %s: failed: %s\n", name, failure.what());
    }
    return 1;
  }
}
