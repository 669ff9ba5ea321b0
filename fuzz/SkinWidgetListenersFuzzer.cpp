// A skin widget of any family that takes input, alone in a light-widget
// adapter, played a script of input while listeners of a framework caller
// wait to delete it: on its invalidation, its focus, its pointer, the value
// it shows, the capture of what it drives taken or let go, or the action it
// runs, each at the nth time it hears of it. Whatever the widget
// was doing when it went, nothing of it may be read afterwards
// (AddressSanitizer's to report), the root holds it exactly while it lives,
// and once the pointer, the keys and the window are let go, every gesture
// begun on the parameter has ended. The frame window, its adapter and the
// root are made with the first input and kept, each input finding them as
// made: that is checked once the widget has gone.
//
// The input: the family (first byte), the listener armed from the start
// (second byte: what it hears of, the low three bits, none for 7; at which
// time, one to four, the next two), then one-byte steps, 64 at most: the
// step in the low four bits, its argument in the high four. The pointer
// starts on the widget.
//   0 move the pointer to one of 4 x 4 points in and around the widget
//   1, 2 press, release the left button; 3, 4 the right one
//   5 turn the wheel a notch, down or up
//   6, 7 press, release one of eight keys; 8 type one of eight characters
//   9 let the clock run on (timers and auto-repeat fire)
//   10 arm one more listener (what it hears of: the argument modulo 7; at
//      the first to third time)
//   11 give the widget the focus or take it away
//   12 double-click where the pointer is
//   13 drag from where the pointer is, up or down, in small moves
// After each step the adapter's messages are dispatched.
//
// While a widget's fine-edit dialog is being made (its window made and not
// yet shown), the listeners leave the widget alone: the dialog is the
// widget's, and that is the one case LightWidget.h asks a listener to
// leave.
#include "fuzz/FuzzChecks.h"
#include "graphics/drawers/ColorDrawer.h"
#include "gui/lightwidgets/GraphicsLightWidget.h"
#include "gui/lightwidgets/LightWidgetAdapter.h"
#include "gui/widgets/AdapterRegistry.h"
#include "gui/windows/FrameWindow.h"
#include "testdriver/Clock.h"
#include "testdriver/IdleScript.h"
#include "testdriver/Input.h"
#include "testdriver/ModalScript.h"
#include "testdriver/User.h"
#include "tests/gui/skinwidgets/support/SkinWidgetFamilies.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using FuzzSupport::Check;
using Pollux::Core::C2DPoint;
using Pollux::Core::C2DSize;
using Pollux::GUI::CLightWidget;
using SkinWidgetFamilies::CDeleter;
using SkinWidgetFamilies::CFamily;
using SkinWidgetFamilies::CParts;
using SkinWidgetFamilies::ETrigger;
using Win32TestDriver::MouseButton;

constexpr size_t kMostSteps = 64;
constexpr int kWidgetX = 40;
constexpr int kWidgetY = 60;
using SkinWidgetFamilies::kTriggersCount;

void Pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

const int kKeys[] = {VK_DOWN, VK_UP, VK_LEFT, VK_RIGHT, VK_RETURN, VK_ESCAPE, VK_SHIFT, VK_CONTROL};
const char* const kCharacters[] = {"d", "0", "1", ".", "-", "\b", " ", "x"};

// The frame window, its adapter and the root, made with the first input and
// kept for all the others, each of which finds them as they were made; never
// destroyed, so that nothing of them runs while the process ends.
struct SHost {
  Pollux::GUI::CFrameWindow* window = nullptr;
  Pollux::GUI::CLightWidgetAdapter* adapter = nullptr;
  CLightWidget* root = nullptr;
  // The windows the frame owns once made, hidden or not.
  std::vector<HWND> ownedAtStart;
  HWND startFocus = nullptr;
  HWND startActive = nullptr;
};
SHost g_host;

// The windows the frame owns, hidden or not.
std::vector<HWND> OwnedWindows() {
  return SkinWidgetFamilies::OwnedWindows(g_host.window->GetHandle(), g_host.adapter->GetHandle());
}

POINT Screen(int x, int y) {
  POINT point{kWidgetX + x, kWidgetY + y};
  ClientToScreen(g_host.adapter->GetHandle(), &point);
  return point;
}

// Far from the window.
POINT Away() { return POINT{5, 5}; }

void MakeHost() {
  g_host.root = new Pollux::GUI::LightWidgets::CGraphicsLightWidget(new Pollux::Graphics::CColorDrawer(), true);
  g_host.root->SetSize(C2DSize(100, 100));
  g_host.root->SetMouseSensitive(false);
  g_host.window = new Pollux::GUI::CFrameWindow;
  g_host.window->SetPosition(C2DPoint(100, 100));
  // Just larger than the root: the window's pictures are much of what
  // painting costs.
  g_host.window->SetSize(C2DSize(140, 160));
  Check(g_host.window->Create(nullptr), "a frame window");
  g_host.adapter = new Pollux::GUI::CLightWidgetAdapter(g_host.root, true);
  Check(g_host.adapter->CreateInWindow(*g_host.window), "an adapter");
  Win32TestDriver::MovePointer(Away());
  Pump();
  g_host.ownedAtStart = OwnedWindows();
  g_host.startFocus = GetFocus();
  g_host.startActive = GetActiveWindow();
}

struct CScene {
  explicit CScene(const CFamily& family)
      : family(family), param(1, 0, 2, 1, 0), parts{param, string, action, pictures} {
    string.SetValue("text");
    string.GetStringInfo().SetDefaultValue("");
  }

  // A fine-edit dialog being opened: a window of ours that the host did
  // not start with, made but not shown yet.
  static bool DialogOpening() {
    const std::vector<HWND>& start = g_host.ownedAtStart;
    for (HWND each : OwnedWindows()) {
      if (!IsWindowVisible(each) && std::find(start.begin(), start.end(), each) == start.end()) return true;
    }
    return false;
  }

  void Arm(ETrigger trigger, int nth) {
    CDeleter& deleter = deleters[static_cast<int>(trigger)];
    if (widget() == nullptr || deleter.armed) return;
    deleter.widget = widget();
    deleter.countdown = nth;
    deleter.spare = [this] { return widget() == nullptr || DialogOpening(); };
    deleter.armed = true;
    SkinWidgetFamilies::Listen(trigger, deleter, *widget(), family, parts);
    listening[static_cast<int>(trigger)] = true;
  }

  // The widget while it lives: a listener that fired took it.
  CLightWidget* widget() const {
    for (int trigger = 0; trigger < kTriggersCount; ++trigger) {
      if (listening[trigger] && deleters[trigger].widget == nullptr) return nullptr;
    }
    return made;
  }

  const CFamily& family;
  Pollux::Testing::CCountingParam param;
  Pollux::DataModel::Objects::CCaptureString string;
  Pollux::DataModel::Objects::CAction action;
  std::vector<std::unique_ptr<Pollux::Graphics::CSharedImage>> pictures;
  CParts parts;
  CLightWidget* made = nullptr;
  CDeleter deleters[kTriggersCount];
  bool listening[kTriggersCount] = {};
  POINT pointer{4, 4};
};

size_t ChildrenOf(CLightWidget& root) {
  std::unique_ptr<Pollux::Containers::I2WaysIterator<Pollux::GUI::ILightWidget>> child(root.CreateChildIterator());
  size_t count = 0;
  for (child->Reset(); !child->IsDone(); child->Next()) ++count;
  return count;
}

void Play(CScene& scene, uint8_t byte) {
  const int step = byte & 15;
  const int argument = byte >> 4;
  const auto at = [](POINT widgetPoint) { return Screen(widgetPoint.x, widgetPoint.y); };
  switch (step) {
    case 0:
      scene.pointer = POINT{-6 + 10 * (argument % 4), -6 + 10 * (argument / 4)};
      Win32TestDriver::MovePointer(at(scene.pointer));
      break;
    case 1:
      Win32TestDriver::PressButton(MouseButton::Left, at(scene.pointer));
      break;
    case 2:
      Win32TestDriver::ReleaseButton(MouseButton::Left, at(scene.pointer));
      break;
    case 3:
      Win32TestDriver::PressButton(MouseButton::Right, at(scene.pointer));
      break;
    case 4:
      Win32TestDriver::ReleaseButton(MouseButton::Right, at(scene.pointer));
      break;
    case 5:
      Win32TestDriver::TurnWheel((argument & 1) ? WHEEL_DELTA : -WHEEL_DELTA, at(scene.pointer));
      break;
    case 6:
      Win32TestDriver::PressKey(kKeys[argument % 8]);
      break;
    case 7:
      Win32TestDriver::ReleaseKey(kKeys[argument % 8]);
      break;
    case 8:
      Win32TestDriver::TypeText(kCharacters[argument % 8]);
      break;
    case 9:
      Win32TestDriver::AdvanceVirtualClock(static_cast<uint32_t>(50 * (argument + 1)));
      break;
    case 10:
      scene.Arm(SkinWidgetFamilies::kTriggers[argument % kTriggersCount], 1 + argument / kTriggersCount);
      break;
    case 11:
      if (CLightWidget* widget = scene.widget()) widget->SetFocus((argument & 1) != 0);
      break;
    case 12:
      Win32TestDriver::ClickButton(MouseButton::Left, at(scene.pointer));
      Win32TestDriver::ClickButton(MouseButton::Left, at(scene.pointer));
      break;
    case 13:
      for (int move = 0; move < 8; ++move) {
        scene.pointer.y += (argument & 1) ? 3 : -3;
        Win32TestDriver::MovePointer(at(scene.pointer));
        Pump();
      }
      break;
    default:
      break;
  }
  Pump();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Win32TestDriver::UseVirtualClock(true);
  Win32TestDriver::SetNeverBlocking(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  if (g_host.adapter == nullptr) MakeHost();
  const std::vector<CFamily>& families = SkinWidgetFamilies::Families();
  CScene scene(families[data[0] % families.size()]);
  // A menu button's menu chooses its first item, again and again.
  for (int answer = 0; answer < 4; ++answer)
    Win32TestDriver::ScriptModalAnswer(Win32TestDriver::ModalAnswer{Win32TestDriver::ModalKind::PopupMenu, 0, "0", ""});

  scene.made = scene.family.make(scene.parts);
  scene.made->SetSize(C2DSize(20, 20));
  scene.made->SetPosition(C2DPoint(kWidgetX, kWidgetY));
  g_host.root->AddChild(scene.made, true);
  Win32TestDriver::MovePointer(Screen(scene.pointer.x, scene.pointer.y));
  Pump();

  if (size > 1 && (data[1] & 7) < kTriggersCount)
    scene.Arm(SkinWidgetFamilies::kTriggers[data[1] & 7], 1 + ((data[1] >> 3) & 3));
  for (size_t i = 2; i < size && i < 2 + kMostSteps; ++i) {
    Play(scene, data[i]);
    Check(ChildrenOf(*g_host.root) == (scene.widget() != nullptr ? 1u : 0u),
          "the root holds the widget exactly while it lives");
  }

  // The listeners leave; the widget's own events went with it.
  for (int trigger = 0; trigger < kTriggersCount; ++trigger) {
    CDeleter& deleter = scene.deleters[trigger];
    deleter.armed = false;
    if (scene.listening[trigger])
      SkinWidgetFamilies::StopListening(static_cast<ETrigger>(trigger), deleter, scene.widget(), scene.family,
                                        scene.parts);
  }
  // Everything is let go and the widget goes, as the host's next input must
  // find it: nothing pressed, focused, captured or pointed at, and the clock
  // moved on so that no press of this input makes a double click with one of
  // the next.
  Win32TestDriver::ReleaseButton(MouseButton::Left, Screen(scene.pointer.x, scene.pointer.y));
  Win32TestDriver::ReleaseButton(MouseButton::Right, Screen(scene.pointer.x, scene.pointer.y));
  Win32TestDriver::ReleaseAllKeys();
  Pump();
  delete scene.widget();
  Pump();
  Check(scene.param.captures == scene.param.releases && !scene.param.IsCaptured(),
        "every gesture begun on the parameter ends");
  Check(!scene.string.IsCaptured(), "every gesture begun on the string ends");
  Win32TestDriver::MovePointer(Away());
  ReleaseCapture();
  SetActiveWindow(g_host.startActive);
  SetFocus(g_host.startFocus);
  Win32TestDriver::AdvanceVirtualClock(1000);
  Pump();
  Win32TestDriver::ClearIdleScripts();
  Win32TestDriver::ResetModalScript();
  const Pollux::GUI::IInputManager& manager = g_host.adapter->GetInputManager();
  Check(ChildrenOf(*g_host.root) == 0 && manager.GetFocus() == nullptr && manager.GetCapture() == nullptr &&
            OwnedWindows() == g_host.ownedAtStart,
        "the host is left as the input found it");
  return 0;
}
