// A skin's widget section, as the editor shows it: the input is written as a
// skin file and loaded into a skin window of a fixed 320 x 240 inside a host
// window, with the plug-in's parameters, curves and the rest of its objects
// bound into the skin model as the editor binds them (one live instance of
// the product, made once per process), then drawn once and unloaded.
//
// Every file call of the product is confined to a scratch folder, which holds
// the skin and a few pictures a skin may name: "strip.png" (a film strip of
// eight 16 x 16 frames), "pic.png" (24 x 24 with a soft edge) and "pic.bmp"
// (8 x 8). The virtual clock runs and never advances, so no timer fires; a
// modal call finds no answer and fails at once, as nothing can answer it.

#include "core/system/MessageLog.h"
#include "dsp/scope/ScopePluginDescription.h"
#include "fuzz/SkinFuzzLimits.h"
#include "plugin/binding/PluginConstants.h"
#include "plugin/binding/PluginModelBinding.h"
#include "plugin/instance/AudioPluginInternals.h"
#include "plugin/settings/AudioPluginDefaultSettings.h"
#include "plugin/settings/AudioPluginFilePaths.h"
#include "skin/window/GUISkinWindow.h"
#include "gui/widgets/AdapterRegistry.h"
#include "gui/widgets/WidgetAdapter.h"
#include "testdriver/Clock.h"
#include "testdriver/Gdi.h"
#include "testdriver/ModalScript.h"
#include "testdriver/Paths.h"
#include "tests/plugin/support/HostParams.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Pollux::Audio::Plugin::CAudioPluginInternalsBase;
using Pollux::Audio::Plugin::IPluginGUIConnections;
using Tests::CHostParams;
using Tests::CNoOutputParams;

// The skin window's own size: what the host window's client area shows.
constexpr int kWidth = 320;
constexpr int kHeight = 240;
// Messages handled per input at the most: a widget that invalidates itself
// while it paints would otherwise keep the pump going.
constexpr int kMostMessages = 20000;
HINSTANCE const kInstance = reinterpret_cast<HINSTANCE>(0x5F17);
constexpr char kHostClass[] = "SkinWidgetsFuzzHost";

// No data files: no model file, settings, presets or default skin.
class CNoFilesSettings : public CAudioPluginInternalsBase::IStaticSettings {
 public:
  CNoFilesSettings() : m_defaults(&m_paths) {}
  void Load(const CAudioPluginInternalsBase::IParamsInfo& inputs,
            const CAudioPluginInternalsBase::IParamsInfo& outputs) override {
    if (m_loaded) return;
    m_defaults.Initialize(inputs, outputs);
    m_defaults.Load();
    m_loaded = true;
  }
  Pollux::Audio::Plugin::CAudioPluginDefaultSettings& GetDefaultSettings() override { return m_defaults; }
  const Pollux::Audio::Plugin::IAudioPluginDataPath& GetDataPaths() const override { return m_paths; }

 private:
  bool m_loaded = false;
  Pollux::Audio::Plugin::CAudioPluginFilePathsBase m_paths;
  Pollux::Audio::Plugin::CAudioPluginDefaultSettings m_defaults;
};

struct CPlugin {
  CNoFilesSettings settings;
  std::unique_ptr<CAudioPluginInternalsBase> instance;
  std::unique_ptr<CHostParams> inputs;
  CNoOutputParams outputs;
};

CPlugin* g_plugin = nullptr;
HWND g_host = nullptr;
std::string g_scratch;

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

void Pump() {
  MSG msg;
  for (int i = 0; i < kMostMessages && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) DispatchMessageA(&msg);
}

void WritePicture(const char* name, int width, int height, uint32_t (*pixel)(int x, int y)) {
  Win32TestDriver::BitmapPixels picture;
  picture.width = width;
  picture.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.pixels.push_back(pixel(x, y));
  if (!Win32TestDriver::WritePixelsPng(picture, g_scratch + "/" + name)) std::abort();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

// An 8 x 8 opaque 32-bit BMP, bottom-up, of one grey.
std::string SmallBmp() {
  std::string bytes(54, '\0');
  const auto put = [&bytes](size_t offset, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, 8, 4);
  put(22, 8, 4);
  put(26, 1, 2);
  put(28, 32, 2);
  bytes.append(8 * 8 * 4, '\x80');
  put(2, static_cast<uint32_t>(bytes.size()), 4);
  return bytes;
}

void Teardown() {
  Win32TestDriver::ConfineFilesTo("");
  if (g_host != nullptr) DestroyWindow(g_host);
  Pollux::GUI::ReleaseRegisteredAdapters();
  delete g_plugin;
  g_plugin = nullptr;
  if (!g_scratch.empty()) Win32TestDriver::RemoveFolderTree(g_scratch);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_scratch = Win32TestDriver::MakeScratchFolder();
  WritePicture("strip.png", 16, 16 * 8, [](int x, int y) { return 0xFF000000u | (y * 2u << 16) | (x * 16u); });
  WritePicture("pic.png", 24, 24, [](int x, int y) {
    const uint32_t alpha = x == 0 || y == 0 || x == 23 || y == 23 ? 0x40u : 0xFFu;
    return alpha << 24 | (alpha * 3 / 4) << 8;
  });
  WriteFile(g_scratch + "/pic.bmp", SmallBmp());
  Win32TestDriver::UseVirtualClock(true);

  g_plugin = new CPlugin;
  Pollux::Audio::Plugin::CAudioPluginDescription description;
  description.filter = CreatePluginDSP();
  description.productInfo = &GetPluginProductInfo();
  description.packageInfo = &GetPluginPackageInfo();
  GetPluginOptions(description.optionFlags);
  g_plugin->instance.reset(new CAudioPluginInternalsBase(description, g_plugin->settings));
  g_plugin->instance->GetFilter().Initialize(44100.0, Pollux::Audio::DSP::CFilterSetup());
  g_plugin->inputs.reset(new CHostParams(g_plugin->instance->GetInputParamsInfo()));
  g_plugin->instance->ConnectGUI(g_plugin->inputs.get(), &g_plugin->outputs, nullptr);
  g_plugin->instance->SetSampleRate(44100.0, Pollux::Audio::DSP::CFilterSetup());

  WNDCLASSA wc{};
  wc.lpfnWndProc = &HostProc;
  wc.hInstance = kInstance;
  wc.lpszClassName = kHostClass;
  RegisterClassA(&wc);
  RECT frame{0, 0, kWidth, kHeight};
  AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
  g_host = CreateWindowExA(0, kHostClass, "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, frame.right - frame.left,
                           frame.bottom - frame.top, nullptr, nullptr, kInstance, nullptr);
  if (g_host == nullptr || Pollux::GUI::GetWidgetForWindow(g_host) == nullptr) std::abort();
  Win32TestDriver::ConfineFilesTo(g_scratch);
  std::atexit(Teardown);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 18)) return 0;
  WriteFile(g_scratch + "/skin.xml", std::string(reinterpret_cast<const char*>(data), size));
  const std::string path = Win32TestDriver::ToWindowsPath(g_scratch) + "\\skin.xml";
  Win32TestDriver::ResetModalScript();

  const IPluginGUIConnections& connections = g_plugin->instance->GetConnections();
  {
    Pollux::AppEngine::CGUISkinWindow window;
    window.SetSize(Pollux::Core::C2DSize(kWidth, kHeight));
    window.SetSkinLimits(FuzzSupport::SkinFuzzLimits());
    Pollux::AppEngine::CSkinUIElementsHandler& handler = window.GetUIFactory().GetElementsHandler();
    Pollux::Audio::Plugin::DefinePluginConstants(connections, handler.GetModelFactory().GetConstants());
    Pollux::AppEngine::ISkinModelExposure* exposure = window.PreParseSkin(path.c_str());
    if (exposure != nullptr) {
      Pollux::AppEngine::ISkinModel& model = window.GetSkinUI().GetSkinModel();
      Pollux::Audio::Plugin::BindPluginObjects(connections, model, exposure, &window.GetPersistentChangeListener(),
                                               &window.GetPersistentNotifyListener(), nullptr, nullptr);
      if (window.LoadSkin(Pollux::GUI::GetWidgetForWindow(g_host), path.c_str(), true)) {
        InvalidateRect(g_host, nullptr, TRUE);
        Pump();
      }
    }
  }
  Pump();
  Win32TestDriver::ResetModalScript();
  return 0;
}
