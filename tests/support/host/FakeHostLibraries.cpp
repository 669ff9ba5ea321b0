// The host's libraries as tests need them, mapped under their names: the
// engine's gestalt query answers what the test set, and GetDSPManager hands
// out one manager object that answers the DSP manager interface only while
// told to. Both count their calls.
#include <unknwn.h>

#include <cstdint>

namespace {

const IID kInterface = {0x27B87CA0, 0x2294, 0x11D2, {0x81, 0x7A, 0x01, 0x60, 0x08, 0x9A, 0x89, 0x16}};

int g_getCalls = 0;
int g_references = 0;
bool g_answers = false;

struct Manager : IUnknown {
  HRESULT QueryInterface(REFIID iid, void** object) override {
    *object = nullptr;
    if (!g_answers || iid != kInterface) return E_NOINTERFACE;
    *object = this;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return static_cast<ULONG>(++g_references); }
  ULONG Release() override { return static_cast<ULONG>(--g_references); }
};

Manager g_manager;

}  // namespace

extern "C" __attribute__((visibility("default"))) IUnknown* GetDSPManager() {
  ++g_getCalls;
  g_manager.AddRef();
  return &g_manager;
}

extern "C" __attribute__((visibility("default"))) void FakeDSPManagerAnswer(bool answers) { g_answers = answers; }
extern "C" __attribute__((visibility("default"))) int FakeDSPManagerGetCalls() { return g_getCalls; }
extern "C" __attribute__((visibility("default"))) int FakeDSPManagerReferences() { return g_references; }

namespace {
int g_gestaltCalls = 0;
int16_t g_gestaltResult = -1;
intptr_t g_gestaltAnswer = 0;
}  // namespace

extern "C" __attribute__((visibility("default"))) int16_t FicGestalt(uint32_t /*selector*/, intptr_t* response) {
  ++g_gestaltCalls;
  if (g_gestaltResult == 0) *response = g_gestaltAnswer;
  return g_gestaltResult;
}

extern "C" __attribute__((visibility("default"))) void FakeGestaltAnswer(int16_t result, intptr_t answer) {
  g_gestaltResult = result;
  g_gestaltAnswer = answer;
}
extern "C" __attribute__((visibility("default"))) int FakeGestaltCalls() { return g_gestaltCalls; }
