/*
 * Checks how a plug-in editor moves between two windows: the bridge's own hidden helper window,
 * where a view rectangle opens it, and the host's window, which takes over once a port carrying
 * one arrives. A port without a window closes the editor again. The first fixture drives a bridge
 * directly and reads the calls that a recording GUI has noted. The second creates a product
 * instance and enters through the group, the process or the routine table, so the native windows
 * and the messages to the host can be checked as well. Both work on drawing state held by the
 * driver, so it is reset before and after each test.
 */
#include "host/adapter/view/RTASPluginViewHelper.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "DigiExtDrawing.h"
#include "core/events/EventProvider.h"
#include "core/system/ActivationContext.h"
#include "host/adapter/view/RTASPluginView.h"
#include "hostdriver/Drawing.h"
#include "hostdriver/Engine.h"
#include "testdriver/ActivationContexts.h"
#include "host/library/dispatch/RoutineDescriptor.h"
#include "plugin/connections/PluginGUIConnections.h"
#include "tests/host/adapter/process/ProductInstance.h"
#include "tests/plugin/support/RecordingGUI.h"

namespace {

using PolluxExt::RTASPlugin::CRTASEffectProcess;
using PolluxExt::RTASPlugin::CRTASPluginView;
using PolluxExt::RTASPlugin::CRTASPluginViewHelper;
using PolluxExt::RTASPlugin::HelperWindowClassName;

// The editor's size as the bridge reads it.
const Pollux::Core::C2DSize kEditorSize(300, 200);

// A top-level window standing for the host's window behind a port.
class CHostWindow {
 public:
  // The window is created visible because IsWindowVisible reports a child as visible only if its
  // parents are visible too. The placed editor is checked that way further down.
  CHostWindow()
      : handle(CreateWindowExA(0, "Static", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr, nullptr,
                               nullptr)) {}
  ~CHostWindow() { DestroyWindow(handle); }
  HWND handle;
};

class RTASPluginViewHelperTest : public ::testing::Test {
 protected:
  void SetUp() override { HostTestDriver::ResetDrawing(); }
  void TearDown() override { HostTestDriver::ResetDrawing(); }

  // A fixture member outlives the bridges, which are locals of the test bodies and hold a pointer
  // to it.
  Tests::CRecordingGUI gui{kEditorSize};
};

TEST_F(RTASPluginViewHelperTest, AViewRectangleBeforeAnyPortOpensTheEditorInTheHelperWindow) {
  CRTASPluginViewHelper helper(&gui, nullptr);
  HWND helperWindow = helper.GetHelperWindow();
  ASSERT_NE(helperWindow, nullptr);
  char text[128] = {};
  GetClassNameA(helperWindow, text, sizeof text);
  EXPECT_STREQ(HelperWindowClassName(), text);
  // The class name starts with the library's module handle as %p prints it, so the expected text
  // is built at run time. 32 characters leave room for the 16 digits of a 64-bit handle.
  char module[32];
  std::snprintf(module, sizeof module, "%p", static_cast<void*>(GetLibraryModule()));
  EXPECT_EQ(std::string(module) + "::_DummyRTASPluginViewHelperWindowClass64_", text);
  GetWindowTextA(helperWindow, text, sizeof text);
  EXPECT_STREQ("Dummy", text);
  RECT frame{};
  GetWindowRect(helperWindow, &frame);
  EXPECT_EQ(10, frame.right - frame.left);
  EXPECT_EQ(10, frame.bottom - frame.top);
  EXPECT_FALSE(IsWindowVisible(helperWindow));
  EXPECT_EQ(nullptr, GetParent(helperWindow));

  // Starting from -1 shows that the zeros below were written by the call and not left over.
  Rect rect{-1, -1, -1, -1};
  helper.GetViewRect(&rect);
  EXPECT_EQ(helperWindow, gui.window);
  // In the helper window the editor is opened but neither placed nor shown; a port with a window
  // adds "rect" and "show".
  EXPECT_EQ((std::vector<std::string>{"open"}), gui.calls);
  EXPECT_EQ(0, rect.top);
  EXPECT_EQ(0, rect.left);
  // The size is width by height, 300 by 200, while the rectangle wants edges: the height becomes
  // bottom and the width becomes right.
  EXPECT_EQ(200, rect.bottom);
  EXPECT_EQ(300, rect.right);
}

TEST_F(RTASPluginViewHelperTest, TheHelperClassAndWindowAreMadeInsideTheLibrarysActivationContext) {
  // Cleared before the bridge is built, as the constructor makes the calls to be examined.
  Win32TestDriver::ClearActivationRecord();
  CRTASPluginViewHelper helper(&gui, nullptr);
  ASSERT_NE(helper.GetHelperWindow(), nullptr);
  std::vector<std::string> made;
  for (const auto& entry : Win32TestDriver::ActivationRecord()) {
    // The record can hold calls for other window classes too, so entries are picked by class name.
    if (entry.className != HelperWindowClassName()) continue;
    made.push_back(entry.call);
    EXPECT_EQ(entry.context, Pollux::System::GetLibraryActivationContext()) << entry.call;
    // Two null contexts would also compare equal above, so the context has to be there as well.
    EXPECT_NE(entry.context, nullptr) << entry.call;
  }
  // The order counts too: a window can be created only from a class that is already registered.
  EXPECT_EQ(made, (std::vector<std::string>{"RegisterClassA", "CreateWindowExA"}));
}

// The edges are 16-bit, so a larger size has to stop at 32767. Cut down to 16 bits instead, 40000
// would come out as -25536 and 65536 as 0, an editor without any area.
TEST_F(RTASPluginViewHelperTest, AnEditorLargerThanTheHostsRectangleIsReportedAtItsLargestNotWrapped) {
  const struct {
    int width, height;
    int16_t right, bottom;
  } cases[] = {
      {32767, 32767, 32767, 32767},
      {70000, 200, 32767, 200},  // 4,464 once wrapped
      {300, 40000, 300, 32767},  // negative once wrapped
      {65536, 65536, 32767, 32767},
  };
  // One bridge serves all the cases, so each GetViewRect call has to read the GUI's current size
  // rather than one kept from the first call.
  CRTASPluginViewHelper helper(&gui, nullptr);
  for (const auto& c : cases) {
    gui.size = Pollux::Core::C2DSize(c.width, c.height);
    Rect rect{-1, -1, -1, -1};
    helper.GetViewRect(&rect);
    EXPECT_EQ(c.right, rect.right) << c.width << " x " << c.height;
    EXPECT_EQ(c.bottom, rect.bottom) << c.width << " x " << c.height;
    EXPECT_EQ(0, rect.top);
    EXPECT_EQ(0, rect.left);
  }
}

// The origin is negated and its axes change places: v -20 and h -40 put the editor at x 40, y 20.
// One positive value discards both, so {-20, 5} gives 0, 0 and not 0, 20. Zero counts as not
// positive, hence {0, -3} gives x 3, y 0.
TEST_F(RTASPluginViewHelperTest, ThePortsOriginPlacesTheEditorOnlyWhenNeitherValueIsPositive) {
  struct Case {
    Point origin;  // v (a), h (b)
    LONG x, y;
  } cases[] = {
      {{-20, -40}, 40, 20}, {{0, 0}, 0, 0}, {{-20, 5}, 0, 0}, {{7, -40}, 0, 0}, {{0, -3}, 3, 0},
  };
  CHostWindow host;
  for (const Case& c : cases) {
    CRTASPluginViewHelper helper(&gui, nullptr);
    // Drops what earlier bridges and this construction recorded, so that the list below belongs to
    // this port.
    gui.calls.clear();
    helper.AttachToPort(HostTestDriver::NewPort(c.origin, {0, 0}, host.handle));
    EXPECT_TRUE(helper.IsOpenInHost());
    EXPECT_EQ(host.handle, gui.window);
    // Placing comes before showing, so the editor does not appear at a wrong position first.
    EXPECT_EQ((std::vector<std::string>{"open", "rect", "show"}), gui.calls);
    EXPECT_EQ(c.x, gui.rect.left) << c.origin.v << "," << c.origin.h;
    EXPECT_EQ(c.y, gui.rect.top) << c.origin.v << "," << c.origin.h;
    // The offset moves the far edges as well: the first case ends at 340 and 220, which keeps the
    // size at 300 by 200.
    EXPECT_EQ(c.x + 300, gui.rect.right);
    EXPECT_EQ(c.y + 200, gui.rect.bottom);
  }
}

TEST_F(RTASPluginViewHelperTest, APortWithoutAWindowClosesTheEditorAndANewPortOpensItAgain) {
  CHostWindow first, second;
  CRTASPluginViewHelper helper(&gui, nullptr);
  helper.AttachToPort(HostTestDriver::NewPort({0, 0}, {0, 0}, first.handle));
  EXPECT_EQ(first.handle, gui.window);

  // A null port and a port without a window are treated alike. On the second pass the editor is
  // already closed, and a "close" is still expected: the bridge passes it on without looking at
  // its own state.
  for (GrafPtr closing : {GrafPtr(nullptr), HostTestDriver::NewPort()}) {
    gui.calls.clear();
    helper.AttachToPort(closing);
    EXPECT_EQ((std::vector<std::string>{"close"}), gui.calls);
    EXPECT_FALSE(helper.IsOpenInHost());
  }

  helper.AttachToPort(HostTestDriver::NewPort({0, 0}, {0, 0}, second.handle));
  EXPECT_EQ(second.handle, gui.window);
  EXPECT_TRUE(helper.IsOpenInHost());
  // In the host's window, a view rectangle only measures.
  gui.calls.clear();
  Rect rect{};
  helper.GetViewRect(&rect);
  EXPECT_TRUE(gui.calls.empty());
  EXPECT_EQ(second.handle, gui.window);
}

TEST_F(RTASPluginViewHelperTest, TwoBridgesRegisterTheClassOnceAndBothHaveAHelperWindow) {
  Tests::CRecordingGUI otherGUI{kEditorSize};
  CRTASPluginViewHelper first(&gui, nullptr);
  CRTASPluginViewHelper second(&otherGUI, nullptr);
  ASSERT_NE(first.GetHelperWindow(), nullptr);
  ASSERT_NE(second.GetHelperWindow(), nullptr);
  EXPECT_NE(first.GetHelperWindow(), second.GetHelperWindow());
  // The class is there, once, with windows of both.
  WNDCLASSA again = {};
  again.lpfnWndProc = &DefWindowProcA;
  again.hInstance = GetLibraryModule();
  again.lpszClassName = HelperWindowClassName();
  // RegisterClassA returns 0 for a name that this module has already registered.
  EXPECT_EQ(0, RegisterClassA(&again));
  // Windows refuses to unregister a class while a window of it exists, so this fails as long as
  // the two bridges are alive.
  EXPECT_FALSE(UnregisterClassA(HelperWindowClassName(), GetLibraryModule()));
}

// The handle is kept outside the inner scope so that it can be examined after the bridge has gone.
// The final Notify has no expectation of its own: returning from it is the check.
TEST_F(RTASPluginViewHelperTest, ABridgeGoesWithItsWindowAndItsListener) {
  HWND helperWindow = nullptr;
  {
    CRTASPluginViewHelper helper(&gui, nullptr);
    helperWindow = helper.GetHelperWindow();
  }
  EXPECT_FALSE(IsWindow(helperWindow));
  gui.resized.Notify();  // would reach a freed command
}

// The product's instance: its editor in the host's view.
class RTASPluginViewTest : public ProductTesting::ProductInstance {
 protected:
  void SetUp() override {
    ProductInstance::SetUp();
    HostTestDriver::ResetDrawing();
  }
  void TearDown() override {
    ProductInstance::TearDown();
    HostTestDriver::ResetDrawing();
  }

  // Counts the view messages among the dispatched tokens, recognised by their subtype, and checks
  // the remaining fields of each. Sender and addressee are both the instance's name id. When
  // nothing matches, no field is compared, and the id passed in plays no part.
  static int ViewTokens(uint32_t nameId) {
    int count = 0;
    for (const SFicSDSToken& token : HostTestDriver::DispatchedTokens()) {
      if (token.subType == MakeOSType('W', 'N', 'R', 'S')) {
        ++count;
        EXPECT_EQ(nameId, token.addressee);
        EXPECT_EQ(MakeOSType('S', 'E', 'T', 'V'), token.type);
        EXPECT_EQ(MakeOSType('D', 'G', 'D', 'N'), token.manufacturer);
        EXPECT_EQ(MakeOSType('P', 'r', 'o', 'c'), token.protocol);
        EXPECT_EQ(nameId, token.sender);
        EXPECT_EQ(0u, token.reserved[0]);
        EXPECT_EQ(0u, token.reserved[1]);
        EXPECT_EQ(38, token.size);
      }
    }
    return count;
  }
  // The editor's window work, posted to this (the main) thread.
  static void Pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  // Tells the listeners of a resize without changing the editor's size. The cast is to a
  // reference, so an event that is not a CEventProvider throws std::bad_cast and fails the test.
  static void Resize(Pollux::Audio::Plugin::IPluginGUI& gui) {
    dynamic_cast<Pollux::Core::CEventProvider&>(gui.GetResizeEvent()).Notify();
  }
};

TEST_F(RTASPluginViewTest, TheLibraryViewIsAPlugInViewHoldingTheEditorAndDrawingNothing) {
  CRTASEffectProcess& process = Create(ProductTesting::kStereo);
  auto* gui = process.GetInternals().GetGUI();
  ASSERT_NE(gui, nullptr);
  ASSERT_NE(process.GetViewHelper(), nullptr);
  auto* view = dynamic_cast<CRTASPluginView*>(process.GetView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(gui, view->GetGUI());
  HostTestDriver::ClearDrawingCalls();
  const Rect all{0, 0, 100, 100};
  view->DrawSelf(&all);
  EXPECT_TRUE(HostTestDriver::DrawingCalls().empty());
}

TEST_F(RTASPluginViewTest, TheViewRectangleIsTheEditorsSizeAndAPortWithAWindowTakesTheEditor) {
  CRTASEffectProcess& process = Create(ProductTesting::kStereo);
  auto* gui = process.GetInternals().GetGUI();
  Rect rect{-1, -1, -1, -1};
  EXPECT_EQ(0, group_->GetViewRect(typeID_, reference_, &rect));
  // The product's editor decides its own size, so it is asked for it instead of being compared
  // with a constant.
  Pollux::Core::C2DSize size;
  gui->GetSize(size);
  EXPECT_EQ(0, rect.top);
  EXPECT_EQ(0, rect.left);
  EXPECT_EQ(size.GetHeight(), rect.bottom);
  EXPECT_EQ(size.GetWidth(), rect.right);
  // Asking for the rectangle has already created the editor's window, as a child of the helper
  // window.
  ASSERT_NE(gui->GetNativeWindow(), nullptr);
  EXPECT_EQ(process.GetViewHelper()->GetHelperWindow(), GetParent(gui->GetNativeWindow()));

  CHostWindow host;
  EXPECT_EQ(0, group_->SetViewPort(typeID_, reference_, HostTestDriver::NewPort({-20, -40}, {0, 0}, host.handle)));
  ASSERT_NE(gui->GetNativeWindow(), nullptr);
  EXPECT_EQ(host.handle, GetParent(gui->GetNativeWindow()));
  // The showing is posted work, so the queue has to be emptied before visibility is checked.
  Pump();
  EXPECT_TRUE(IsWindowVisible(gui->GetNativeWindow()));
  RECT placed{};
  GetWindowRect(gui->GetNativeWindow(), &placed);
  POINT corner{placed.left, placed.top};
  // GetWindowRect answers in screen coordinates. Converting to the host's client area takes out
  // the host window's position, border and title bar, leaving the offset from the port's origin.
  ScreenToClient(host.handle, &corner);
  EXPECT_EQ(40, corner.x);
  EXPECT_EQ(20, corner.y);

  EXPECT_EQ(0, group_->SetViewPort(typeID_, reference_, nullptr));
  EXPECT_EQ(nullptr, gui->GetNativeWindow());
}

TEST_F(RTASPluginViewTest, AnEditorResizeInTheHostsWindowResizesTheViewAndTellsTheHostOnce) {
  CRTASEffectProcess& process = Create(ProductTesting::kStereo);
  auto* gui = process.GetInternals().GetGUI();
  HostTestDriver::ClearDispatchedTokens();
  Resize(*gui);  // still in the helper window: the host has no view of it
  EXPECT_EQ(0, ViewTokens(process.GetInstanceNameId()));

  CHostWindow host;
  process.SetViewPort(HostTestDriver::NewPort({0, 0}, {0, 0}, host.handle));
  // Cleared again after the port is set, so that any token from attaching is not counted as one
  // from the resize.
  HostTestDriver::ClearDispatchedTokens();
  Resize(*gui);
  EXPECT_EQ(1, ViewTokens(process.GetInstanceNameId()));
  Pollux::Core::C2DSize size;
  gui->GetSize(size);
  Rect frame{};
  process.GetView()->GetFrame(&frame);
  EXPECT_EQ(0, frame.top);
  EXPECT_EQ(0, frame.left);
  EXPECT_EQ(size.GetHeight(), frame.bottom);
  EXPECT_EQ(size.GetWidth(), frame.right);
}

// As the host opens an editor: the view rectangle by selector 4, then a port
// with its window by selector 47.
TEST_F(RTASPluginViewTest, TheHostsRoutinesOpenTheEditorInThePortsWindow) {
  CRTASEffectProcess& process = Create(ProductTesting::kStereo);
  PIRoutine getViewRect = nullptr, setViewPort = nullptr;
  // Asserted rather than expected, since the pointers are called below and must not be null.
  ASSERT_EQ(0, _PI_GetRoutineDescriptor(4, &getViewRect));
  ASSERT_EQ(0, _PI_GetRoutineDescriptor(47, &setViewPort));
  Rect rect{};
  // A PIRoutine carries no usable signature, so each routine is cast to its own argument list and
  // the WINAPI convention before the call. Both take the type and the reference that pick the
  // instance.
  EXPECT_EQ(0, reinterpret_cast<int32_t(WINAPI*)(uint32_t, int32_t, Rect*)>(getViewRect)(typeID_, reference_, &rect));
  Pollux::Core::C2DSize size;
  process.GetInternals().GetGUI()->GetSize(size);
  EXPECT_EQ(size.GetHeight(), rect.bottom);
  EXPECT_EQ(size.GetWidth(), rect.right);
  CHostWindow host;
  EXPECT_EQ(0, reinterpret_cast<int32_t(WINAPI*)(uint32_t, int32_t, OpaqueGrafPtr*)>(setViewPort)(
                   typeID_, reference_, HostTestDriver::NewPort({0, 0}, {0, 0}, host.handle)));
  HWND editor = process.GetInternals().GetGUI()->GetNativeWindow();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(host.handle, GetParent(editor));
  RECT client{};
  GetClientRect(editor, &client);
  // The size told to the host before it supplied a port has to be the size the editor then really
  // has in the port's window.
  EXPECT_EQ(rect.right, client.right);
  EXPECT_EQ(rect.bottom, client.bottom);
}

TEST_F(RTASPluginViewTest, WithoutALibraryViewAResizeIsNotReported) {
  // Created directly and not through the group, so the process has no library view, which the
  // assertion below confirms. The editor can still open in the host's window, and a resize must
  // then cope with the null view.
  std::unique_ptr<CDSPProcess> process(CRTASEffectProcess::Create());
  auto& instance = dynamic_cast<CRTASEffectProcess&>(*process);
  ASSERT_EQ(nullptr, instance.GetView());
  CHostWindow host;
  instance.SetViewPort(HostTestDriver::NewPort({0, 0}, {0, 0}, host.handle));
  EXPECT_TRUE(instance.GetViewHelper()->IsOpenInHost());
  HostTestDriver::ClearDispatchedTokens();
  Resize(*instance.GetInternals().GetGUI());
  EXPECT_EQ(0, ViewTokens(0));
}

}  // namespace
