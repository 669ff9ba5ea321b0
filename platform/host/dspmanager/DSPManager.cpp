// The DSP manager library: one manager object, present and answering its
// interface unless a test makes it refuse.
#include "DSPManager.h"
#include "hostdriver/DSPManager.h"
#include "platform/host/LibraryName.h"

#include <atomic>

namespace {

std::atomic<bool> g_refuse{false};
std::atomic<int> g_getCalls{0};
// ResetDSPManager leaves this count alone, so references still held across a reset stay counted.
std::atomic<int> g_references{0};

struct Manager : IUnknown {
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    // The null stored just before is what a refused caller gets. Any other identifier is refused
    // too, IUnknown's included.
    if (g_refuse || iid != IID_DSPManagerInterface) return E_NOINTERFACE;
    *object = this;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return static_cast<ULONG>(++g_references); }
  // Reaching 0 destroys nothing: the manager is a static object and can be fetched again.
  ULONG Release() override { return static_cast<ULONG>(--g_references); }
};

Manager g_manager;

// Its constructor runs during static initialization, after g_manager, which is defined above it.
struct NameAtLoad {
  NameAtLoad() { HostStandIn::MapOwnName(kDSPManagerLibraryName, &g_manager); }
} nameAtLoad;

}  // namespace

// Each call adds a reference that the caller has to release.
extern "C" __attribute__((visibility("default"))) IUnknown* GetDSPManager() {
  ++g_getCalls;
  g_manager.AddRef();
  return &g_manager;
}

namespace HostTestDriver {

void RefuseDSPManagerInterface(bool refuse) { g_refuse = refuse; }
int DSPManagerGetCount() { return g_getCalls; }
int DSPManagerReferenceCount() { return g_references; }

void ResetDSPManager() {
  g_refuse = false;
  g_getCalls = 0;
}

}  // namespace HostTestDriver
