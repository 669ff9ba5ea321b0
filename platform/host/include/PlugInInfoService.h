// The host's plug-in information service, answered by FicGestalt for 'pisi'
// as the address of this record. Its layout is ours (see platform/README.md).
// Version 1 offers unnamed locks, version 2 and later named ones: locks of
// the same name are one lock, shared by everyone who asked for that name.
// Locks are recursive: the thread holding one may take it again.
#pragma once

#include <cstdint>

struct SPlugInInfoService {
  int32_t version;
  // A lock of that name (null: an unnamed lock of its own); null when the
  // host cannot make one.
  void* (*newLock)(const char* name);
  void (*deleteLock)(void* lock);
  // Waits for the lock.
  void (*acquireLock)(void* lock);
  // Takes the lock when it is free or already held by this thread: 1, else 0.
  uint8_t (*tryAcquireLock)(void* lock);
  void (*releaseLock)(void* lock);
};
