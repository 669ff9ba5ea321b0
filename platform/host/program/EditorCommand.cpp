#include "platform/host/program/EditorCommand.h"

#include "hostdriver/Render.h"
#include "platform/host/allocations/AllocationCounter.h"
#include "platform/host/program/AudioFiles.h"
#include "platform/host/program/CommandOptions.h"
#include "platform/host/program/HostInstance.h"
#include "platform/host/program/LocalText.h"
#include "platform/host/program/OutputFiles.h"
#include "platform/host/program/PlugInSession.h"
#include "platform/host/program/RenderRun.h"
#include "hostdriver/Drawing.h"
#include "hostdriver/Engine.h"
#include "testdriver/Clock.h"
#include "testdriver/Kernel.h"
#include "testdriver/ModalScript.h"
#include "testdriver/User.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <thread>

const char* const kEditorUsage =
    "usage: tracewell-host editor --snapshot FILE.png [options] [INPUT]\n"
    "       tracewell-host editor --snapshot FILE.png [options] --signal KIND\n"
    "\n"
    "Creates one instance of the module's stereo (or mono) type, applies the settings, opens its\n"
    "editor in the host's editor window, renders INPUT (a WAV or AIFF file) or a generated signal\n"
    "through it block by block while the editor's timers run on a virtual clock, and writes a\n"
    "picture of the editor window to FILE.png. Two runs with the same arguments write the same\n"
    "picture. Message boxes are answered OK; file dialogs, menus and lists are cancelled; each\n"
    "is printed to the error output.\n"
    "\n"
    "options:\n"
    "  --snapshot FILE    where the picture goes (a PNG file)\n"
    "  --module PATH      the plug-in module (default: the project's own)\n"
    "  --mono             a mono instance (default: stereo)\n"
    "  --set NAME=VALUE   sets a control before the editor opens (repeatable); VALUE is a number\n"
    "                     in the control's units, one of its value texts, or for a control\n"
    "                     of named steps (a switch, a list of words) the step's number from 0\n"
    "  --signal KIND      renders a generated signal: sine, noise, impulse or silence\n"
    "                     (default: sine when no INPUT is given)\n"
    "  --seconds S        length of the generated signal (default 1)\n"
    "  --rate HZ          sample rate of the generated signal (default 44100)\n"
    "\n"
    "Exit status: 0 written, 1 the module, the instance or a file failed, 2 bad usage, 4 the\n"
    "editor shows no skin.\n";

namespace {

constexpr const char* kCommand = "tracewell-host editor";
// The idle runs after every 10 ms of audio; the editor gets this much more
// virtual time once the input has been rendered.
constexpr uint32_t kIdlePeriodMs = 10;
constexpr uint32_t kSettleMs = 200;

struct EditorOptions {
  InstanceOptions instance;
  std::string snapshot;
  RenderInputChoice input;
};

// False with a reason for bad usage.
bool ParseOptions(const std::vector<std::string>& arguments, EditorOptions& options, std::string& error) {
  std::vector<std::string> positional;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const auto value = [&](std::string& into) { return TakeOptionValue(arguments, i, into, error); };
    const int taken = TakeInstanceOption(arguments, i, options.instance, error);
    if (taken < 0) return false;
    const int inputTaken = taken > 0 ? 0 : TakeRenderInputOption(arguments, i, options.input, 3600.0, error);
    if (inputTaken < 0) return false;
    if (taken > 0 || inputTaken > 0) {
      continue;
    } else if (argument == "--snapshot") {
      if (!value(options.snapshot)) return false;
    } else if (argument.size() > 1 && argument[0] == '-') {
      error = "unknown option '" + argument + "'";
      return false;
    } else {
      positional.push_back(argument);
    }
  }
  if (options.snapshot.empty()) {
    error = "give --snapshot FILE.png";
    return false;
  }
  if (positional.size() > 1 || (positional.size() == 1 && !options.input.signal.empty())) {
    error = "give one INPUT or --signal KIND, not both";
    return false;
  }
  if (positional.empty() && options.input.signal.empty()) options.input.signal = "sine";
  if (positional.size() == 1) options.input.file = positional[0];
  return true;
}

int Fail(const std::string& reason, int status = 1) {
  std::fprintf(stderr, "%s: %s\n", kCommand, reason.c_str());
  return status;
}

const char* KindName(Win32TestDriver::ModalKind kind) {
  switch (kind) {
    case Win32TestDriver::ModalKind::MessageBox: return "message box";
    case Win32TestDriver::ModalKind::PopupMenu: return "menu";
    case Win32TestDriver::ModalKind::OpenFileDialog: return "open dialog";
    case Win32TestDriver::ModalKind::SaveFileDialog: return "save dialog";
    case Win32TestDriver::ModalKind::DropDownList: return "list";
  }
  return "modal call";
}

// The host program's answers while the editor is open: OK for a message box,
// a cancel for everything else; each call is printed.
class ModalResponder {
 public:
  ModalResponder() {
    Win32TestDriver::SetModalResponder(
        [](const Win32TestDriver::ModalCall& call, Win32TestDriver::ModalAnswer& answer) {
          std::fprintf(stderr, "%s: %s \"%s\": %s\n", kCommand, KindName(call.kind), LocalToUtf8(call.title).c_str(),
                       LocalToUtf8(call.text).c_str());
          answer.kind = call.kind;
          answer.code = call.kind == Win32TestDriver::ModalKind::MessageBox ? IDOK : -1;
          return true;
        });
  }
  ~ModalResponder() { Win32TestDriver::SetModalResponder(nullptr); }
  ModalResponder(const ModalResponder&) = delete;
  ModalResponder& operator=(const ModalResponder&) = delete;
};

// The editor's clock: only the virtual clock runs, and each step waits for
// the instance's timer threads before the main thread's queue is pumped, so
// that a run repeats exactly.
class VirtualTime {
 public:
  VirtualTime() { Win32TestDriver::UseVirtualClock(true); }
  ~VirtualTime() { Win32TestDriver::UseVirtualClock(false); }
  VirtualTime(const VirtualTime&) = delete;
  VirtualTime& operator=(const VirtualTime&) = delete;

  // Moves the clock on to `ms` from the start, lets the threads waiting on
  // it take their turn, then serves the main thread's queue.
  void AdvanceTo(uint64_t ms) {
    if (ms > now_) {
      const int waiting = Win32TestDriver::CountVirtualClockWaiters();
      Win32TestDriver::AdvanceVirtualClock(static_cast<uint32_t>(ms - now_));
      now_ = ms;
      SettleWaiters(waiting);
    }
    Pump();
    if (afterPump_) afterPump_();
  }
  uint64_t Now() const { return now_; }
  // Called after each serving of the queue.
  void FollowWith(std::function<void()> afterPump) { afterPump_ = std::move(afterPump); }

  // Dispatches what the main thread's queue holds until nothing is ready
  // (posted and sent messages, paints, due timers).
  static void Pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }

 private:
  // Waits until as many threads wait on the clock as before it moved, each
  // gone back to its wait after the advance: those it woke have done their
  // work and wait for their next deadline. A thread that ended, or that waits
  // on something else, is not waited for beyond ten seconds (long enough for
  // a busy machine), and the picture may then differ from run to run: said
  // once on the error output.
  void SettleWaiters(int waiting) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Win32TestDriver::CountVirtualClockWaitersSinceAdvance() < waiting) {
      if (std::chrono::steady_clock::now() >= giveUp) {
        if (!warned_) {
          std::fprintf(stderr, "%s: a thread woken by the clock did not wait again; the picture may not repeat\n",
                       kCommand);
        }
        warned_ = true;
        return;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  }

  uint64_t now_ = 0;
  bool warned_ = false;
  std::function<void()> afterPump_;
};

// The host's editor window: a frameless top-level window of the program's
// own class, which the editor's view is placed in.
class EditorWindow {
 public:
  EditorWindow() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kClassName;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    registered_ = RegisterClassA(&windowClass) != 0;
    window_ = CreateWindowExA(0, kClassName, "Tracewell", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 1, 1, nullptr, nullptr,
                              windowClass.hInstance, nullptr);
  }
  ~EditorWindow() {
    if (window_ != nullptr) DestroyWindow(window_);
    if (registered_) UnregisterClassA(kClassName, GetModuleHandleA(nullptr));
  }
  EditorWindow(const EditorWindow&) = delete;
  EditorWindow& operator=(const EditorWindow&) = delete;

  HWND Handle() const { return window_; }
  // Whether the view placed in the window shows something: the editor's own
  // window holds a window of its own (the skin's) once a skin loaded, and
  // none when every skin failed. A warning box while a skin loads does not
  // make it empty.
  bool ShowsContent() const {
    HWND view = GetWindow(window_, GW_CHILD);
    return view != nullptr && GetWindow(view, GW_CHILD) != nullptr;
  }
  // Sizes the window to the view's rectangle and shows it.
  void Fit(int width, int height) {
    SetWindowPos(window_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(window_, SW_SHOWNA);
  }

 private:
  static constexpr const char* kClassName = "TracewellHostEditor";
  HWND window_ = nullptr;
  bool registered_ = false;
};

// The instance's view in the editor window, through the host's view calls:
// the view's rectangle (selector 4), the window sized to it, then a port with
// the window (selector 47); null for the port closes the view.
class EditorView {
 public:
  EditorView(const HostInstance& instance, EditorWindow& window) : instance_(instance), window_(window) {}
  ~EditorView() { Close(); }
  EditorView(const EditorView&) = delete;
  EditorView& operator=(const EditorView&) = delete;

  // False with a reason when the view could not be placed or is empty.
  bool Open(std::string& error) {
    HostTestDriver::ClearDispatchedTokens();
    if (!Fit(error)) return false;
    GrafPtr port = HostTestDriver::NewPort({0, 0}, {0, 0}, window_.Handle());
    const int32_t answer = instance_.SetViewPort(port);
    if (answer != 0) {
      error = "the instance refused the editor's port (answer " + std::to_string(answer) + ")";
      return false;
    }
    open_ = true;
    return true;
  }

  // After the main thread's queue was served: the instance tells of a new
  // view size with a 'SETV'/'WNRS' token, and the window follows it.
  void FollowResizes() {
    if (!open_) return;
    bool resized = false;
    for (const SFicSDSToken& token : HostTestDriver::DispatchedTokens()) {
      resized = resized || (token.type == MakeOSType('S', 'E', 'T', 'V') &&
                             token.subType == MakeOSType('W', 'N', 'R', 'S'));
    }
    HostTestDriver::ClearDispatchedTokens();
    std::string error;
    if (resized && !Fit(error)) std::fprintf(stderr, "%s: %s\n", kCommand, error.c_str());
  }

  void Close() {
    if (!open_) return;
    open_ = false;
    instance_.SetViewPort(nullptr);
  }

 private:
  bool Fit(std::string& error) {
    Rect rect{};
    const int32_t answer = instance_.GetViewRect(rect);
    if (answer != 0) {
      error = "the instance gave no view rectangle (answer " + std::to_string(answer) + ")";
      return false;
    }
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) {
      error = "the view rectangle is empty";
      return false;
    }
    window_.Fit(width, height);
    return true;
  }

  const HostInstance& instance_;
  EditorWindow& window_;
  bool open_ = false;
};

}  // namespace

int RunEditorCommand(const std::vector<std::string>& arguments, const std::string& defaultModule) {
  if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
    std::fputs(kEditorUsage, stdout);
    return 0;
  }
  EditorOptions options;
  options.instance.module = defaultModule;
  std::string error;
  if (!ParseOptions(arguments, options, error)) {
    std::fprintf(stderr, "%s: %s (try --help)\n", kCommand, error.c_str());
    return 2;
  }
  if (options.instance.module.empty()) {
    std::fprintf(stderr, "%s: no module given and none built with the program\n", kCommand);
    return 2;
  }
  if (!CheckOutputCanBeCreated(options.snapshot, error)) return Fail(error);

  const int32_t channels = options.instance.mono ? 1 : 2;
  RenderInput input;
  if (!input.Open(options.input, channels, error)) return Fail(error);
  const int32_t sampleRate = input.SampleRate();

  ModalResponder responder;
  VirtualTime time;
  PlugInSession plugIn;
  int status = 0;
  {
    HostInstance instance(plugIn);
    if (!OpenInstance(options.instance, sampleRate, plugIn, instance, error)) return Fail(error);
    HostTestDriver::PublishedWorker worker;
    if (!HostTestDriver::FindPublishedWorker(worker)) return Fail("the instance published no render entry");
    HostTestDriver::RTASRenderer renderer(worker, kFicFixedRTASQuantum);
    if (renderer.OutputChannels() < 1) return Fail("the instance has no output channels");

    EditorWindow window;
    if (window.Handle() == nullptr) return Fail("could not create the editor window");
    EditorView view(instance, window);
    time.FollowWith([&] { view.FollowResizes(); });
    const bool opened = view.Open(error);
    // The editor's show is posted: serve the queue before looking at it.
    time.AdvanceTo(0);
    if (!opened) return Fail("the editor shows no skin: " + error, 4);
    if (!window.ShowsContent()) return Fail("the editor shows no skin (its window holds nothing)", 4);

    const int32_t taken = std::min(renderer.InputChannels(), channels);
    RenderRun::Plan plan;
    plan.frames = input.Frames();
    plan.block = kFicFixedRTASQuantum;
    plan.idlePeriod = std::max<int64_t>(static_cast<int64_t>(sampleRate) * kIdlePeriodMs / 1000, 1);
    plan.blocksPerRun = 1;
    plan.channels = channels;
    const int32_t windowChannels = input.WindowChannels(taken);
    RenderRun run(renderer, std::move(plan), windowChannels);

    HostTestDriver::LockStepAudioThread audio;
    RenderRun::Steps steps;
    steps.idle = [&] { instance.Idle(); };
    steps.applyPoint = [](size_t) { return true; };
    steps.readInput = [&](float* const* into, int64_t wanted) { return input.Read(into, windowChannels, wanted); };
    steps.writeOutput = [](const float* const*, int64_t) { return true; };
    // After each block the clock moves on by the audio rendered so far, in
    // whole milliseconds.
    steps.progress = [&](int64_t position) {
      time.AdvanceTo(static_cast<uint64_t>(position) * 1000 / static_cast<uint64_t>(sampleRate));
    };
    // The audio thread allocates nothing while the editor is open.
    std::optional<TestSupport::CAllocationCounter> counter;
    int64_t allocations = 0;
    steps.audioRunStarts = [&] { counter.emplace(); };
    steps.audioRunEnds = [&] {
      allocations += counter->GetCount();
      counter.reset();
    };
    if (!run.Render(audio, steps)) status = Fail("the render stopped");
    if (allocations != 0) {
      std::fprintf(stderr, "%s: the audio thread made %lld heap allocation(s) while the editor was open\n", kCommand,
                   static_cast<long long>(allocations));
    }
    const uint64_t end = time.Now() + kSettleMs;
    while (time.Now() < end) {
      time.AdvanceTo(std::min(end, time.Now() + kIdlePeriodMs));
      instance.Idle();
    }
    time.AdvanceTo(time.Now());

    std::string reason;
    if (status == 0 && !Win32TestDriver::WriteWindowPng(window.Handle(), options.snapshot, &reason)) {
      status = Fail("could not write " + options.snapshot + ": " + reason);
    }
    view.Close();
    time.AdvanceTo(time.Now());
    time.FollowWith(nullptr);
  }
  const OSErr closed = plugIn.Close();
  plugIn.Unload();
  if (status != 0) return status;
  if (closed != 0) return Fail("the module's close answered " + std::to_string(closed));
  std::printf("editor: %s\n", options.snapshot.c_str());
  return 0;
}
