// The project's module in a host that keeps its own window: the editor
// opened over that window and closed again, or left open, the module
// unloaded, and then windows made, given and taken back on the same thread.
// Nothing of the module is left to run for them: no window event hook, no
// window of the editor, no procedure of the module on the host's window or
// on theirs. The module stays mapped after its unload (its thread-local
// destructors keep it, platform/README.md), so a stray call into it would
// not fault: the test shows that nothing is left that could make one.
#include "hostdriver/Drawing.h"
#include "hostdriver/Engine.h"
#include "platform/host/program/HostInstance.h"
#include "platform/host/program/PlugInSession.h"
#include "testdriver/Paths.h"
#include "testdriver/User.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

const std::string kModule = Win32TestDriver::ToWindowsPath(TRACEWELL_PLUGIN_MODULE);
constexpr char kHostClass[] = "UnloadTestHost";

void ServeQueue() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// Opens the editor over the host's window, closes it when asked to (a host
// may also unload with the view still open), and unloads the module.
void OpenTheEditorAndUnload(HWND host, bool closeTheView) {
  const int hooksBefore = Win32TestDriver::CountWinEventHooks();
  PlugInSession plugIn;
  HostInstance instance(plugIn);
  InstanceOptions options;
  options.module = kModule;
  std::string error;
  ASSERT_TRUE(OpenInstance(options, 48000, plugIn, instance, error)) << error;
  Rect rect{};
  ASSERT_EQ(instance.GetViewRect(rect), 0);
  ASSERT_EQ(instance.SetViewPort(HostTestDriver::NewPort({0, 0}, {0, 0}, host)), 0);
  ServeQueue();
  EXPECT_NE(GetWindow(host, GW_CHILD), nullptr);  // the editor lies in the host's window
  // Its widgets hear the process's window events while they are there.
  EXPECT_GT(Win32TestDriver::CountWinEventHooks(), hooksBefore);
  if (closeTheView) {
    instance.SetViewPort(nullptr);
    ServeQueue();
    EXPECT_EQ(instance.Delete(), 0);
  }
  plugIn.Unload();
}

TEST(ModuleUnload, NoCodeOfTheModuleRunsForWindowsMadeAfterItWent) {
  const HINSTANCE program = GetModuleHandleA(nullptr);
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = &DefWindowProcA;
  windowClass.hInstance = program;
  windowClass.lpszClassName = kHostClass;
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  for (const bool closeTheView : {false, true}) {
    SCOPED_TRACE(closeTheView ? "the view closed first" : "unloaded with the view open");
    HWND host = CreateWindowExA(0, kHostClass, "host", WS_POPUP | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 640, 480,
                                nullptr, nullptr, program, nullptr);
    ASSERT_NE(host, nullptr);
    const int hooksBefore = Win32TestDriver::CountWinEventHooks();
    OpenTheEditorAndUnload(host, closeTheView);
    EXPECT_EQ(Win32TestDriver::CountWinEventHooks(), hooksBefore);
    EXPECT_EQ(GetWindowLongPtrA(host, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&DefWindowProcA));
    // The editor's windows went with the module, while the host's window is
    // still there.
    EXPECT_EQ(GetWindow(host, GW_CHILD), nullptr);

    // Made under the host's window, given to it without WS_CHILD, taken out
    // and back, destroyed: each keeps its own procedure throughout.
    const auto ownProcedure = [](HWND window) {
      return GetWindowLongPtrA(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&DefWindowProcA);
    };
    for (int i = 0; i < 16; ++i) {
      HWND child =
          CreateWindowExA(0, kHostClass, "", WS_CHILD | WS_VISIBLE, i, i, 20, 20, host, nullptr, program, nullptr);
      HWND popup = CreateWindowExA(0, kHostClass, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, program, nullptr);
      ASSERT_NE(child, nullptr);
      ASSERT_NE(popup, nullptr);
      SetParent(popup, host);
      SetParent(child, nullptr);
      SetParent(child, host);
      SetWindowPos(child, HWND_TOP, 0, 0, 30, 30, SWP_NOMOVE);
      EXPECT_TRUE(ownProcedure(child));
      EXPECT_TRUE(ownProcedure(popup));
      DestroyWindow(popup);
      DestroyWindow(child);
    }
    ServeQueue();
    EXPECT_TRUE(DestroyWindow(host));
    HostTestDriver::ResetDrawing();
    HostTestDriver::ResetEngineServices();
  }
  EXPECT_TRUE(UnregisterClassA(kHostClass, program));
}

}  // namespace
