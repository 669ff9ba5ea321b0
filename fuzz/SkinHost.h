// What the skin fuzz targets share: one live instance of the product, made
// once per process with no data files (no model file, settings, presets or
// default skin), a top-level host window of a fixed client size, and a
// scratch folder that every file call of the product is confined to. Skins
// are written there and loaded into a skin window inside the host window,
// with the plug-in's parameters, curves and the rest of its objects bound
// into the skin model as the editor binds them.
//
// The folder holds a few pictures a skin may name: "strip.png" (a film strip
// of eight 16 x 16 frames), "pic.png" (24 x 24 with a soft edge) and
// "pic.bmp" (8 x 8). The virtual clock runs. The XML reader's platform is
// held while the host lives, so that each parse does not start it anew.
//
// A timer of the host window on the virtual clock may close the skin, as
// the editor closing or the host destroying its window does, wherever the
// thread's timers run: inside a modal call's wait too. The host window is
// then made again and the skin loaded again, as when the editor reopens.
#pragma once

#include "dsp/scope/ScopePluginDescription.h"
#include "fuzz/SkinFuzzLimits.h"
#include "gui/widgets/AdapterRegistry.h"
#include "gui/widgets/WidgetAdapter.h"
#include "plugin/binding/PluginConstants.h"
#include "plugin/binding/PluginModelBinding.h"
#include "plugin/instance/AudioPluginInternals.h"
#include "skin/parser/XercesSupport.h"
#include "skin/window/GUISkinWindow.h"
#include "testdriver/Clock.h"
#include "testdriver/Gdi.h"
#include "testdriver/Paths.h"
#include "tests/plugin/support/HostParams.h"
#include "tests/plugin/support/StaticSettings.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace FuzzSupport {

class CSkinHost {
 public:
  // Messages handled per pump at the most: a widget that invalidates itself
  // while it paints would otherwise keep the pump going.
  static constexpr int kMostMessages = 20000;

  // Everything a target needs before its first input; aborts on a failure.
  // The host window's client area is width x height.
  void Start(int width, int height, const char* hostClass) {
    m_scratch = Win32TestDriver::MakeScratchFolder();
    WritePicture("strip.png", 16, 16 * 8, [](int x, int y) { return 0xFF000000u | (y * 2u << 16) | (x * 16u); });
    WritePicture("pic.png", 24, 24, [](int x, int y) {
      const uint32_t alpha = x == 0 || y == 0 || x == 23 || y == 23 ? 0x40u : 0xFFu;
      return alpha << 24 | (alpha * 3 / 4) << 8;
    });
    WriteFile("pic.bmp", SmallBmp());
    Win32TestDriver::UseVirtualClock(true);
    m_xerces.reset(new Pollux::AppEngine::CXercesPlatformHold);

    m_plugin.reset(new CPlugin);
    Pollux::Audio::Plugin::CAudioPluginDescription description;
    description.filter = CreatePluginDSP();
    description.productInfo = &GetPluginProductInfo();
    description.packageInfo = &GetPluginPackageInfo();
    GetPluginOptions(description.optionFlags);
    m_plugin->instance.reset(new CAudioPluginInternalsBase(description, m_plugin->settings));
    m_plugin->instance->GetFilter().Initialize(44100.0, Pollux::Audio::DSP::CFilterSetup());
    m_plugin->inputs.reset(new Tests::CHostParams(m_plugin->instance->GetInputParamsInfo()));
    m_plugin->instance->ConnectGUI(m_plugin->inputs.get(), &m_plugin->outputs, nullptr);
    m_plugin->instance->SetSampleRate(44100.0, Pollux::Audio::DSP::CFilterSetup());

    WNDCLASSA wc{};
    wc.lpfnWndProc = &HostProc;
    wc.hInstance = kInstance;
    wc.lpszClassName = hostClass;
    RegisterClassA(&wc);
    m_class = hostClass;
    m_width = width;
    m_height = height;
    s_running = this;
    MakeHostWindow();
    Win32TestDriver::ConfineFilesTo(m_scratch);
  }

  // Gives everything back (at exit).
  void Stop() {
    Win32TestDriver::ConfineFilesTo("");
    CancelClose();
    if (m_host != nullptr) DestroyWindow(m_host);
    m_host = nullptr;
    s_running = nullptr;
    Pollux::GUI::ReleaseRegisteredAdapters();
    m_plugin.reset();
    m_xerces.reset();
    if (!m_scratch.empty()) Win32TestDriver::RemoveFolderTree(m_scratch);
    m_scratch.clear();
  }

  // Makes the top-level host window, of the client size given to Start;
  // one that is there goes first.
  void MakeHostWindow() {
    CancelClose();
    if (m_host != nullptr) DestroyWindow(m_host);
    RECT frame{0, 0, m_width, m_height};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    m_host = CreateWindowExA(0, m_class.c_str(), "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, frame.right - frame.left,
                             frame.bottom - frame.top, nullptr, nullptr, kInstance, nullptr);
    if (m_host == nullptr || Pollux::GUI::GetWidgetForWindow(m_host) == nullptr) std::abort();
  }

  // The host window; null once a close destroyed it, until MakeHostWindow.
  HWND GetHost() const { return m_host; }
  Pollux::GUI::IWidget* GetHostWidget() const { return Pollux::GUI::GetWidgetForWindow(m_host); }

  // Writes bytes into a file of the scratch folder.
  void WriteFile(const std::string& name, const std::string& bytes) const {
    FILE* file = std::fopen((m_scratch + "/" + name).c_str(), "wb");
    if (file == nullptr) std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }

  // The Windows path of a file of the scratch folder, as a file dialog
  // answers it.
  std::string WindowsPathOf(const std::string& name) const {
    return Win32TestDriver::ToWindowsPath(m_scratch) + "\\" + name;
  }

  // A PNG of the scratch folder, pixel(x, y) giving each premultiplied pixel.
  void WritePicture(const char* name, int width, int height, uint32_t (*pixel)(int x, int y)) const {
    Win32TestDriver::BitmapPixels picture;
    picture.width = width;
    picture.height = height;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) picture.pixels.push_back(pixel(x, y));
    if (!Win32TestDriver::WritePixelsPng(picture, m_scratch + "/" + name)) std::abort();
  }

  // Writes the skin as "skin.xml", binds the plug-in's objects into the
  // window's model as the editor does and loads it inside the host window;
  // false when the skin did not load (the window then shows nothing). A
  // skin the window shows already is unloaded first, as the editor changes
  // skins.
  bool LoadSkin(Pollux::AppEngine::CGUISkinWindow& window, const std::string& text, int width, int height) {
    if (window.GetHandle() != nullptr) window.Destroy();
    WriteFile("skin.xml", text);
    const std::string path = WindowsPathOf("skin.xml");
    const Pollux::Audio::Plugin::IPluginGUIConnections& connections = m_plugin->instance->GetConnections();
    window.SetSize(Pollux::Core::C2DSize(width, height));
    window.SetSkinLimits(SkinFuzzLimits());
    Pollux::AppEngine::CSkinUIElementsHandler& handler = window.GetUIFactory().GetElementsHandler();
    Pollux::Audio::Plugin::DefinePluginConstants(connections, handler.GetModelFactory().GetConstants());
    Pollux::AppEngine::ISkinModelExposure* exposure = window.PreParseSkin(path.c_str());
    if (exposure == nullptr) return false;
    Pollux::AppEngine::ISkinModel& model = window.GetSkinUI().GetSkinModel();
    Pollux::Audio::Plugin::BindPluginObjects(connections, model, exposure, &window.GetPersistentChangeListener(),
                                             &window.GetPersistentNotifyListener(), nullptr, nullptr);
    return window.LoadSkin(GetHostWidget(), path.c_str(), true);
  }

  // How a skin is closed while it shows: the editor closes (the skin
  // window's native window is destroyed, as CGUISkinWindow::Destroy and the
  // editor's Close do), or the host destroys its own window, the skin
  // window's parent.
  enum class EClose { kEditor, kHostWindow };

  // After ms of the virtual clock a timer of the host window closes the
  // skin window as what says, wherever the thread's timers run then (a
  // modal call's wait, the target's pump, a step that moves the clock).
  // One at a time: a later one replaces it. The window must outlive it or
  // cancel it (CancelClose).
  void CloseLater(EClose what, Pollux::AppEngine::CGUISkinWindow& window, uint32_t ms) {
    if (m_host == nullptr) return;
    m_close = what;
    m_closing = &window;
    SetTimer(m_host, kCloseTimer, ms, nullptr);
  }
  // Forgets a close that has not run.
  void CancelClose() {
    if (m_host != nullptr && m_closing != nullptr) KillTimer(m_host, kCloseTimer);
    m_closing = nullptr;
  }

  // After a close: the host window made again if it went, then the skin
  // loaded again into the same skin window, as the editor reopens; false
  // when the skin did not load.
  bool Reopen(Pollux::AppEngine::CGUISkinWindow& window, const std::string& text, int width, int height) {
    if (m_host == nullptr) MakeHostWindow();
    return LoadSkin(window, text, width, height);
  }

  // Handles the messages waiting, kMostMessages at the most.
  static void Pump() {
    MSG msg;
    for (int i = 0; i < kMostMessages && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }

 private:
  using CAudioPluginInternalsBase = Pollux::Audio::Plugin::CAudioPluginInternalsBase;

  struct CPlugin {
    // No data files: no model file, settings, presets or default skin.
    Tests::CTestStaticSettings settings;
    std::unique_ptr<CAudioPluginInternalsBase> instance;
    std::unique_ptr<Tests::CHostParams> inputs;
    Tests::CNoOutputParams outputs;
  };

  static constexpr UINT_PTR kCloseTimer = 0xC105E;

  static LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kCloseTimer && s_running != nullptr && window == s_running->m_host) {
      s_running->Close();
      return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
  }

  // The close CloseLater asked for, once.
  void Close() {
    Pollux::AppEngine::CGUISkinWindow* window = m_closing;
    CancelClose();
    if (window == nullptr) return;
    if (m_close == EClose::kEditor) {
      if (window->GetHandle() != nullptr) window->Destroy();
      return;
    }
    // The handle is forgotten first: the host window is gone for whatever
    // its destruction runs.
    HWND host = m_host;
    m_host = nullptr;
    DestroyWindow(host);
  }

  // An 8 x 8 opaque 32-bit BMP, bottom-up, of one grey.
  static std::string SmallBmp() {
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

  static inline HINSTANCE const kInstance = reinterpret_cast<HINSTANCE>(0x5F17);

  // The host whose timer closes skins: one per process.
  static inline CSkinHost* s_running = nullptr;

  std::unique_ptr<Pollux::AppEngine::CXercesPlatformHold> m_xerces;
  std::unique_ptr<CPlugin> m_plugin;
  HWND m_host = nullptr;
  std::string m_class;
  int m_width = 0;
  int m_height = 0;
  std::string m_scratch;
  EClose m_close = EClose::kEditor;
  Pollux::AppEngine::CGUISkinWindow* m_closing = nullptr;
};

}  // namespace FuzzSupport
