// The DSP manager library: one manager object, present and answering its
// interface unless a test makes it refuse.
#include "DSPManager.h"
#include "hostdriver/DSPManager.h"
#include "platform/host/LibraryName.h"

#include <atomic>
#include <map>
#include <mutex>

namespace {

std::atomic<bool> g_refuse{false};
std::atomic<int> g_getCalls{0};
std::atomic<int> g_references{0};

struct CallState {
  std::mutex mutex;
  std::vector<HostTestDriver::DSPManagerCall> calls;
  std::map<std::string, int32_t> results;
  void* acquired = nullptr;
};

CallState& Calls() {
  static CallState* state = new CallState;  // outlives every plug-in's static destructors
  return *state;
}

int32_t Record(const char* call, void* object) {
  std::lock_guard<std::mutex> lock(Calls().mutex);
  Calls().calls.push_back({call, object});
  auto it = Calls().results.find(call);
  return it == Calls().results.end() ? 0 : it->second;
}

struct Manager : IDSPManagerInterface {
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (g_refuse || iid != IID_DSPManagerInterface) return E_NOINTERFACE;
    *object = static_cast<IDSPManagerInterface*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return static_cast<ULONG>(++g_references); }
  ULONG Release() override { return static_cast<ULONG>(--g_references); }

  int32_t AddProcess(IUnknown* process) override { return Record("add", process); }
  int32_t RemoveProcess(IUnknown* process) override { return Record("remove", process); }
  int32_t PlaceProcess(IUnknown* process) override { return Record("place", process); }
  int32_t UnplaceProcess(IUnknown* process) override { return Record("unplace", process); }
  int32_t AcquireDSP(IUnknown* group, void** dsp) override {
    const int32_t result = Record("acquire", group);
    if (dsp != nullptr) {
      std::lock_guard<std::mutex> lock(Calls().mutex);
      *dsp = result == 0 ? Calls().acquired : nullptr;
    }
    return result;
  }
  int32_t ReleaseDSP(void* dsp) override { return Record("release", dsp); }
};

Manager g_manager;

struct NameAtLoad {
  NameAtLoad() { HostStandIn::MapOwnName(kDSPManagerLibraryName, &g_manager); }
} nameAtLoad;

}  // namespace

extern "C" __attribute__((visibility("default"))) IUnknown* GetDSPManager() {
  ++g_getCalls;
  g_manager.AddRef();
  return &g_manager;
}

namespace HostTestDriver {

void RefuseDSPManagerInterface(bool refuse) { g_refuse = refuse; }
int DSPManagerGetCount() { return g_getCalls; }
int DSPManagerReferenceCount() { return g_references; }

std::vector<DSPManagerCall> DSPManagerCalls() {
  std::lock_guard<std::mutex> lock(Calls().mutex);
  return Calls().calls;
}

void SetDSPManagerResult(const std::string& call, int32_t result) {
  std::lock_guard<std::mutex> lock(Calls().mutex);
  Calls().results[call] = result;
}

void SetAcquiredDSP(void* dsp) {
  std::lock_guard<std::mutex> lock(Calls().mutex);
  Calls().acquired = dsp;
}

void ResetDSPManager() {
  g_refuse = false;
  g_getCalls = 0;
  std::lock_guard<std::mutex> lock(Calls().mutex);
  Calls().calls.clear();
  Calls().results.clear();
  Calls().acquired = nullptr;
}

}  // namespace HostTestDriver
