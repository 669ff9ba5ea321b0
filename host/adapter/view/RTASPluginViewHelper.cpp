#include "host/adapter/view/RTASPluginViewHelper.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <limits>

#include "DigiExtDrawing.h"
#include "core/geometry/Geometry2D.h"
#include "core/system/ActivationContext.h"
#include "core/text/CharString.h"
#include "host/adapter/process/RTASEffectProcess.h"
#include "host/library/entry/LibraryEntry.h"
#include "host/views/tree/CustomView.h"
#include "plugin/connections/PluginGUIConnections.h"

namespace PolluxExt {
namespace RTASPlugin {

namespace {

constexpr const char* kHelperClassSuffix = "::_DummyRTASPluginViewHelperWindowClass64_";
constexpr int kHelperWindowSize = 10;

// The helper class's name and the module it was registered for; the class
// goes when the module unloads.
struct CHelperWindowClass {
  Pollux::Core::CCharString name;
  HMODULE module = nullptr;

  ~CHelperWindowClass() {
    if (name.GetLength() != 0) UnregisterClassA(name.GetCString(), module);
  }
};

CHelperWindowClass& HelperClass() {
  static CHelperWindowClass helperClass;
  if (helperClass.name.GetLength() == 0) {
    helperClass.module = GetLibraryModule();
    char text[50 + 64];
    std::snprintf(text, sizeof text, "%p%s", static_cast<void*>(helperClass.module), kHelperClassSuffix);
    helperClass.name = text;
  }
  return helperClass;
}

// The host's rectangle holds 16 signed bits a side: a larger editor (the
// editor refuses to load such a skin) is reported at the largest size the
// rectangle holds rather than at what is left of its size modulo 65,536.
int16_t ToHostCoordinate(int value) {
  return static_cast<int16_t>(std::min(std::max(value, 0), int{std::numeric_limits<int16_t>::max()}));
}

Rect ViewRectOf(const Pollux::Core::C2DSize& size) {
  return Rect{0, 0, ToHostCoordinate(size.GetHeight()), ToHostCoordinate(size.GetWidth())};
}

}  // namespace

const char* HelperWindowClassName() { return HelperClass().name.GetCString(); }

CRTASPluginViewHelper::CRTASPluginViewHelper(Pollux::Audio::Plugin::IPluginGUI* gui, CRTASEffectProcess* process)
    : resizeCommand_(this, &CRTASPluginViewHelper::OnGUIResized), gui_(gui), process_(process) {
  helperWindow_ = CreateHelperWindow();
  if (gui_ != nullptr) gui_->GetResizeEvent().AddListener(resizeCommand_);
}

CRTASPluginViewHelper::~CRTASPluginViewHelper() {
  if (gui_ != nullptr) gui_->GetResizeEvent().RemoveListener(resizeCommand_);
  if (helperWindow_ != nullptr) DestroyWindow(helperWindow_);
}

void CRTASPluginViewHelper::Detach() {
  if (gui_ != nullptr) gui_->GetResizeEvent().RemoveListener(resizeCommand_);
  process_ = nullptr;
}

HWND CRTASPluginViewHelper::CreateHelperWindow() {
  const CHelperWindowClass& helperClass = HelperClass();
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = &DefWindowProcA;
  windowClass.hInstance = helperClass.module;
  windowClass.lpszClassName = helperClass.name.GetCString();
  return Pollux::System::CallInActivationContext([&] {
    // Another instance has registered it already: its windows serve this one too.
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, helperClass.name.GetCString(), "Dummy", 0, 0, 0, kHelperWindowSize, kHelperWindowSize,
                           nullptr, nullptr, helperClass.module, nullptr);
  });
}

void CRTASPluginViewHelper::GetViewRect(Rect* rect) {
  if (gui_ == nullptr || rect == nullptr) return;
  if (!openInHost_ && helperWindow_ != nullptr) gui_->Open(helperWindow_);
  Pollux::Core::C2DSize size;
  gui_->GetSize(size);
  *rect = ViewRectOf(size);
}

void CRTASPluginViewHelper::AttachToPort(OpaqueGrafPtr* port) {
  if (gui_ == nullptr) return;
  const auto nativeWindow = DigiExt::GetPortNativeWindow();
  HWND window = nativeWindow != nullptr && port != nullptr ? nativeWindow(port) : nullptr;
  if (window == nullptr) {
    gui_->Close();
    openInHost_ = false;
    return;
  }
  gui_->Open(window);
  openInHost_ = true;

  // A port scrolled to a negative origin shows the editor from its corner.
  int x = 0, y = 0;
  Point origin{0, 0};
  if (const auto portOrigin = DigiExt::GetPortOrigin()) portOrigin(port, &origin);
  if (origin.v <= 0 && origin.h <= 0) {
    x = -origin.h;
    y = -origin.v;
  }
  Pollux::Core::C2DSize size;
  gui_->GetSize(size);
  const RECT placed = {x, y, x + size.GetWidth(), y + size.GetHeight()};
  gui_->SetRect(placed);
  gui_->Show(true);
}

void CRTASPluginViewHelper::OnGUIResized() {
  assert(process_ == nullptr || process_->IsOnMainThread());
  if (!openInHost_ || process_ == nullptr || gui_ == nullptr) return;
  CPlugInView* view = process_->GetView();
  if (view == nullptr) return;
  Pollux::Core::C2DSize size;
  gui_->GetSize(size);
  view->SetSize(ViewRectOf(size));
  process_->NotifyHostViewResized();
}

}  // namespace RTASPlugin
}  // namespace PolluxExt
