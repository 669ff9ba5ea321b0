/*
 * Checks that a critical section counts its owner's acquisitions and that the scoped lock gives
 * back what it took, even when an exception leaves the scope. Ownership is probed from a second
 * thread, since the owning thread could simply enter again.
 */
#include "core/threads/AutoLock.h"
#include "core/threads/CriticalSection.h"
#include "core/threads/Thread.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using Pollux::Core::CAutoLock;
using Pollux::Core::ILock;
using Pollux::System::CCriticalSection;
using Pollux::System::CThread;

namespace {

// Runs a function on a CThread and gives its result.
bool OnOtherThread(std::function<bool()> body) {
  // The thread gets the address of the local body, so the Wait below must finish before this
  // function returns. A true result arrives as exit code 1.
  CThread thread([](void* user) { return (*static_cast<std::function<bool()>*>(user))(); }, &body, true);
  thread.Wait(INFINITE);
  DWORD code = 0;
  GetExitCodeThread(thread.GetHandle(), &code);
  return code == 1;
}

class CountingLock : public ILock {
 public:
  void Lock() override { ++locks; }
  void Unlock() override { ++unlocks; }
  int locks = 0;
  int unlocks = 0;
};

}  // namespace

TEST(CriticalSection, OwnerReentersAndTryLockMustBeMatchedByAnUnlock) {
  CCriticalSection section;
  auto othersCanTake = [&] {
    return OnOtherThread([&] {
      if (!section.TryLock()) return false;
      section.Unlock();
      return true;
    });
  };
  section.Lock();
  section.Lock();
  // The third acquisition: two Lock calls plus this TryLock. The two Unlocks that follow leave
  // one, so another thread is still refused until the last Unlock.
  EXPECT_TRUE(section.TryLock()) << "the owner takes it again";
  section.Unlock();
  section.Unlock();
  EXPECT_FALSE(othersCanTake()) << "one Lock is still outstanding";
  section.Unlock();
  EXPECT_TRUE(othersCanTake());
}

TEST(AutoLock, ReleasesOnNormalExitAndDuringUnwinding) {
  CountingLock lock;
  { CAutoLock scoped(lock); }
  EXPECT_EQ(lock.locks, 1);
  EXPECT_EQ(lock.unlocks, 1);
  try {
    CAutoLock scoped(lock);
    throw std::runtime_error("boom");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(lock.locks, 2);
  EXPECT_EQ(lock.unlocks, 2);

  CCriticalSection section;
  try {
    CAutoLock scoped(section);
    throw std::runtime_error("boom");
  } catch (const std::runtime_error&) {
  }
  // A lock left held by the unwinding would make TryLock fail on this other thread.
  EXPECT_TRUE(OnOtherThread([&] {
    if (!section.TryLock()) return false;
    section.Unlock();
    return true;
  }));
}
