// A skin's widget section, as the editor shows it: the input is written as a
// skin file and loaded into a skin window of a fixed 320 x 240 inside the
// host window, with the plug-in's objects bound as the editor binds them
// (fuzz/SkinHost.h), then drawn once and unloaded.
//
// The virtual clock runs and never advances, so no timer fires; a modal call
// finds no answer and fails at once, as nothing can answer it.

#include "fuzz/SkinHost.h"
#include "testdriver/ModalScript.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The skin window's own size: what the host window's client area shows.
constexpr int kWidth = 320;
constexpr int kHeight = 240;

FuzzSupport::CSkinHost g_host;

void Teardown() { g_host.Stop(); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_host.Start(kWidth, kHeight, "SkinWidgetsFuzzHost");
  std::atexit(Teardown);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 18)) return 0;
  Win32TestDriver::ResetModalScript();
  {
    Pollux::AppEngine::CGUISkinWindow window;
    if (g_host.LoadSkin(window, std::string(reinterpret_cast<const char*>(data), size), kWidth, kHeight)) {
      InvalidateRect(g_host.GetHost(), nullptr, TRUE);
      g_host.Pump();
    }
  }
  g_host.Pump();
  Win32TestDriver::ResetModalScript();
  return 0;
}
