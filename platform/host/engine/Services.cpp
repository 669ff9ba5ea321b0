// The engine's plug-in information service with its locks, and the shared-data
// service's server and objects.
#include "DAE.h"
#include "hostdriver/Engine.h"
#include "platform/host/engine/Engine.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

// These two selectors must equal the ones NewEngineState fills in, or offering and withdrawing a
// service here would not affect the answer given from the start.
constexpr OSType kPisi = MakeOSType('p', 'i', 's', 'i');
constexpr OSType kSharedData = MakeOSType('h', 's', 'd', 's');

// The recursive mutex lets the thread that holds the lock take it again, with one release for each
// time. The holder count is a separate matter: it is guarded by the service state's mutex and
// decides when the lock is deleted.
struct Lock {
  std::string name;  // empty: unnamed
  int holders = 0;   // how many asked for it and have not deleted it
  std::recursive_mutex mutex;
};

struct ServiceState {
  std::mutex mutex;
  std::map<std::string, Lock*> named;
  std::set<Lock*> live;
  std::vector<std::string> requested;
  int acquisitions = 0;
  bool refuse = false;
  std::set<void*> sharedData;
  bool alive = true;
  bool failServer = false;
};

ServiceState& State() {
  static ServiceState* state = new ServiceState;  // outlives the plug-ins' static destructors
  return *state;
}

// Asking twice for the same name gives the same lock with two holders, while a null name makes a
// new lock every time.
void* NewLock(const char* name) {
  std::lock_guard<std::mutex> guard(State().mutex);
  // Recorded before the refusal, so a refused request is still listed; a null name is listed as an
  // empty string.
  State().requested.push_back(name != nullptr ? name : "");
  if (State().refuse) return nullptr;
  Lock* lock = nullptr;
  if (name != nullptr) {
    auto it = State().named.find(name);
    if (it != State().named.end()) lock = it->second;
  }
  if (lock == nullptr) {
    lock = new Lock;
    lock->name = name != nullptr ? name : "";
    if (name != nullptr) State().named[name] = lock;
    State().live.insert(lock);
  }
  ++lock->holders;
  return lock;
}

// Null or unknown locks are ignored, where the real host would crash.
Lock* Known(void* handle) {
  std::lock_guard<std::mutex> guard(State().mutex);
  Lock* lock = static_cast<Lock*>(handle);
  // The set is searched by address alone, so an unknown handle is never dereferenced.
  return State().live.count(lock) ? lock : nullptr;
}

void DeleteLock(void* handle) {
  std::lock_guard<std::mutex> guard(State().mutex);
  Lock* lock = static_cast<Lock*>(handle);
  // The test for a live lock comes first and keeps an unknown handle from being read. With two
  // holders the first call only lowers the count to 1; the second reaches 0 and deletes the lock.
  if (!State().live.count(lock) || --lock->holders > 0) return;
  State().live.erase(lock);
  if (!lock->name.empty()) State().named.erase(lock->name);
  delete lock;
}

void AcquireLock(void* handle) {
  if (Lock* lock = Known(handle)) {
    // Waits without holding the state's mutex. ReleaseLock needs that mutex to look up its handle,
    // so waiting with it held would keep the owner from ever releasing the lock.
    lock->mutex.lock();
    std::lock_guard<std::mutex> guard(State().mutex);
    ++State().acquisitions;
  }
}

// Returns 0 both for an unknown handle and for a lock held by another thread; only a success adds
// to the acquisition count.
uint8_t TryAcquireLock(void* handle) {
  Lock* lock = Known(handle);
  if (lock == nullptr || !lock->mutex.try_lock()) return 0;
  std::lock_guard<std::mutex> guard(State().mutex);
  ++State().acquisitions;
  return 1;
}

// Must be called by the thread that holds the lock, as the standard mutex requires.
void ReleaseLock(void* handle) {
  if (Lock* lock = Known(handle)) lock->mutex.unlock();
}

void* NewSharedData() {
  std::lock_guard<std::mutex> guard(State().mutex);
  void* object = new char;
  State().sharedData.insert(object);
  return object;
}

}  // namespace

namespace HostEngine {

SPlugInInfoService* InfoService() {
  // The one record is built on first use. Its entries must stay in the order in which the
  // structure declares them.
  static SPlugInInfoService service{2, &NewLock, &DeleteLock, &AcquireLock, &TryAcquireLock, &ReleaseLock};
  return &service;
}

}  // namespace HostEngine

extern "C" uint8_t FicIsAlive() {
  std::lock_guard<std::mutex> guard(State().mutex);
  return State().alive ? 1 : 0;
}

extern "C" void* FicNewServer() {
  {
    std::lock_guard<std::mutex> guard(State().mutex);
    if (State().failServer) return nullptr;
  }
  // The block above ends first because NewSharedData takes the same mutex, which is not recursive.
  return NewSharedData();
}

// The returned type is the number itself in pointer form, 56 or 57, and not an address to read.
// FicNewObject turns it back into the number.
extern "C" void* FicFindStandardType(void* server, int32_t standardType) {
  {
    std::lock_guard<std::mutex> guard(State().mutex);
    if (!State().sharedData.count(server) || (standardType != 56 && standardType != 57)) return nullptr;
  }
  // A type belongs to its server; the stand-in keeps none apart.
  return reinterpret_cast<void*>(static_cast<intptr_t>(standardType));
}

extern "C" void* FicNewObject(void* server, void* type) {
  {
    std::lock_guard<std::mutex> guard(State().mutex);
    if (!State().sharedData.count(server) || type == nullptr) return nullptr;
  }
  void* object = NewSharedData();
  HostEngine::SharedDataObjectMade(object, static_cast<int32_t>(reinterpret_cast<intptr_t>(type)));
  return object;
}

extern "C" void FicDelete(void* object) {
  {
    std::lock_guard<std::mutex> guard(State().mutex);
    // Erasing decides who deletes: a null, unknown or already deleted object stops here.
    if (State().sharedData.erase(object) == 0) return;
  }
  // Told before the memory is freed, so that a new object cannot get the same address while the
  // old one is still on the shared-data service's books. Servers pass through here as well.
  HostEngine::SharedDataObjectDeleted(object);
  delete static_cast<char*>(object);
}

namespace HostTestDriver {

// Version 0 withdraws only the gestalt answer; the record keeps its last version. Any other
// version is written into the single shared record, so a plug-in that already holds its address
// sees the change.
void OfferPlugInInfoService(int32_t version) {
  if (version == 0) {
    RemoveGestaltAnswer(kPisi);
    return;
  }
  HostEngine::InfoService()->version = version;
  SetGestaltAnswer(kPisi, reinterpret_cast<LONG_PTR>(HostEngine::InfoService()));
}

const SPlugInInfoService* PlugInInfoService() { return HostEngine::InfoService(); }

void OfferSharedDataService(bool offered) {
  if (offered) {
    SetGestaltAnswer(kSharedData, 1);
  } else {
    RemoveGestaltAnswer(kSharedData);
  }
}

std::vector<std::string> RequestedLockNames() {
  std::lock_guard<std::mutex> guard(State().mutex);
  return State().requested;
}

int LiveLockCount() {
  std::lock_guard<std::mutex> guard(State().mutex);
  return static_cast<int>(State().live.size());
}

int LockAcquisitionCount() {
  std::lock_guard<std::mutex> guard(State().mutex);
  return State().acquisitions;
}

void RefuseLocks(bool refuse) {
  std::lock_guard<std::mutex> guard(State().mutex);
  State().refuse = refuse;
}

int LiveSharedDataObjectCount() {
  std::lock_guard<std::mutex> guard(State().mutex);
  return static_cast<int>(State().sharedData.size());
}

void SetEngineAlive(bool alive) {
  std::lock_guard<std::mutex> guard(State().mutex);
  State().alive = alive;
}

void FailNewServer(bool fail) {
  std::lock_guard<std::mutex> guard(State().mutex);
  State().failServer = fail;
}

// Locks and shared-data objects are not cleared by the assignments below, so locks a plug-in still
// holds remain in LiveLockCount.
void ResetEngineServices() {
  ResetSharedDataService();
  OfferPlugInInfoService(2);
  OfferSharedDataService(true);
  std::lock_guard<std::mutex> guard(State().mutex);
  State().requested.clear();
  State().acquisitions = 0;
  State().refuse = false;
  State().alive = true;
  State().failServer = false;
}

}  // namespace HostTestDriver
