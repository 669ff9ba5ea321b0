// The plug-in's editor on a live instance of the product, as the host shows
// it: the library opened and the product's group made by it once per process
// (fuzz/ProductGroup.h), then for each input a new stereo instance whose
// editor the host opens in its plug-in window through its view calls (the
// view rectangle, the window fitted to it, then a port on the window), with
// the editor's skin written from the input into a scratch folder that every
// file call is confined to (it is the global skin file of the process's
// settings, whose folders are redirected there too). A script of user input
// and host calls is played on it: clicks, the wheel, keys, drags and typing on
// the skin's widgets and on the windows of its dialogs; right clicks, which
// open the editor's menu (or, as the skin says, a control's MIDI and
// automation menu); answers for the next menu, list, message box or file
// dialog, which the user may take a while to give while the thread's timers
// run inside the call; and the host's own calls. While an answer waits, a
// timer of the host's main window on the virtual clock may run the host's
// calls inside the wait: the view closed (a null port) or the editor's Close,
// the view opened again, the plug-in window destroyed, the instance deleted
// through the group (alone, after its view was closed, or followed by a new
// instance whose editor opens), the host's idle, the instance's state saved
// and set again. Before the next event whatever went is made again: the
// plug-in window, an instance, its editor in the window. At the end the view
// closes and the instance is deleted; every window it made must be gone.
//
// After each event the plug-in window paints, and while the editor shows,
// the editor's window sits in the plug-in window and its skin's trees are
// checked whole (fuzz/SkinChecks.h). A broken invariant aborts, and
// AddressSanitizer reports a freed object read.
//
// The input: a first byte, whose low six bits say how many bytes after it
// make the skin, whose bit 6 puts every widget in a window of its own
// (light_mode='false') and whose bit 7 makes the skin's right click (on a
// knob too) open the MIDI and automation menu of "dsp.input1", which a button
// opens as well, instead of the editor's menu; those bytes; then the script.
// A missing byte reads 0: zeros make a skin of one knob on "dsp.input1" in a
// 240 x 160 editor.
// - The skin is a row of nodes: a count byte (1-4), then the nodes. A node's
//   byte modulo 8 says what it is, the byte divided by 8 which variant:
//   0 a knob, 1 a menu button (a native menu), 2 an action button running a
//   message box whose answer goes to the parameter or (odd variants) a file
//   dialog, 3 an action button running one of the editor's actions (its menu,
//   the presets menu, preset files, About, undo, a control's MIDI and
//   automation menu), 4 a collection of 0-3 items (its count carried from
//   the skin's parameter "n" in odd variants), each a column of nodes, 5
//   another parameter widget (switch, text control, edit box, slider, pad,
//   button), 6 a knob with the action button of its control's menu, 7 a
//   column of nodes. A widget's parameter is the byte after it (ChooseParam:
//   the plug-in's parameters, mostly, "n", or an item's own).
// - The script is at most kMostEvents events, each a byte modulo 13 then its
//   operands. A target is a byte that picks a place, and a byte whose
//   nibbles move the point from its centre: 0 is an empty corner of the
//   skin, then the places of the skin (SkinChecks.h), then the windows of
//   other top-level windows (the dialogs). Events: 0 an answer for the next
//   modal call and a byte of two host calls to run inside its wait (Answer),
//   1 a right click on a target, 2 a click, 3 a wheel notch, 4 a key, 5 a
//   drag, 6 a double click, 7 typed text, 8 the clock advancing, 9 two host
//   calls now, 10 the pointer moving, 11 a press or a release where the
//   pointer is, 12 every key let go and the pointer gone.
// - A byte of host calls holds two, a nibble each, low first (EStep): 0
//   none, 1 the instance deleted, 2 the view closed, 3 the view opened, 4
//   the plug-in window destroyed, 5 the view closed and the instance
//   deleted, 6 the instance replaced, 7 the host's idle, 8 the editor's
//   Close, 9 the state set again, 10 a new port. So an input that answers a
//   menu after a while ("\x00\x00\x00") and right-clicks the skin
//   ("\x01\x00\x00") deletes the instance inside the editor's menu once its
//   third byte is 1.
// EDITOR_FUZZ_PRINT in the environment prints the skin, each event with the
// places it may reach, the modal calls and the host's calls.

#include "core/threads/DispatchScope.h"
#include "fuzz/FuzzChecks.h"
#include "fuzz/PlayedInput.h"
#include "fuzz/ProductGroup.h"
#include "fuzz/SkinChecks.h"
#include "fuzz/SkinHost.h"
#include "gui/widgets/AdapterRegistry.h"
#include "host/adapter/group/RTASProcessGroup.h"
#include "host/adapter/process/RTASEffectProcess.h"
#include "host/library/errors/DAEError.h"
#include "host/library/types/ProcessType.h"
#include "hostdriver/Drawing.h"
#include "hostdriver/Engine.h"
#include "plugin/editor/AudioPluginSkinGUI.h"
#include "testdriver/Clock.h"
#include "testdriver/Gdi.h"
#include "testdriver/IdleScript.h"
#include "testdriver/Input.h"
#include "testdriver/ModalScript.h"
#include "testdriver/Paths.h"
#include "testdriver/User.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

using FuzzSupport::CBytes;
using FuzzSupport::Check;
using FuzzSupport::Looks;
using FuzzSupport::ReplaceFirst;
using CTarget = FuzzSupport::CSkinTarget;
using Pollux::Audio::Plugin::CAudioPluginSkinGUI;
using PolluxExt::RTASPlugin::CRTASEffectProcess;
using PolluxExt::RTASPlugin::CRTASProcessGroup;

constexpr uint32_t kStereoType = 0;
constexpr int kSkinWidth = 240;
constexpr int kSkinHeight = 160;
constexpr int kMostNodes = 12;
constexpr int kDeepest = 2;
constexpr int kMostEvents = 48;
// The host calls an input may make inside waits or between events (each
// deletion costs an instance).
constexpr int kMostSteps = 8;
// The period of the host's timer that runs the calls scheduled inside waits.
constexpr uint32_t kStepMs = 50;
constexpr int kPluginParams = 7;

bool Printing() {
  static const bool print = std::getenv("EDITOR_FUZZ_PRINT") != nullptr;
  return print;
}

// ------------------------------------------------------------------- skin

std::string PluginParam(int index) { return "dsp.input" + std::to_string(index % kPluginParams); }

std::string ControlSetupAction(int index) { return "Show_" + PluginParam(index) + "_ControlSetup"; }

// The editor's actions a button may run; the last stands for a control's
// MIDI and automation menu.
const char* const kEditorActions[] = {"OpenMenu",    "OpenPresetsMenu", "LoadPreset", "SavePreset",
                                      "NextPreset",  "DisplayAbout",    "Undo",       "ResetPresetMIDISettings",
                                      "ControlSetup"};
constexpr int kEditorActionCount = sizeof(kEditorActions) / sizeof(kEditorActions[0]);

// Parameter widgets other than the knob and the menu button: P and Q stand
// for the two parameters.
const char* const kParamWidgets[] = {
    "<IMAGE_PARAM_TOGGLE_SWITCH param_id='P'B/>",
    "<PARAM_TEXT_CONTROL param_id='P' width='32' height='14'/>",
    "<PARAM_TEXT_EDIT_BOX param_id='P' width='32' height='16'/>",
    "<IMAGE_PARAM_SLIDER param_id='P' image='s.png' thumb_image='t.png' orientation='horizontal'/>",
    "<XY_PARAM_PAD x_param_id='P' y_param_id='Q' width='32' height='32'/>",
    "<IMAGE_PARAM_BUTTON param_id='P' images_count='4' image='k.png'/>",
};
constexpr int kParamWidgetCount = sizeof(kParamWidgets) / sizeof(kParamWidgets[0]);

class CSkinWriter {
 public:
  explicit CSkinWriter(CBytes& bytes) : m_bytes(bytes) {}

  std::string Write(uint8_t head) {
    std::string body;
    Nodes(body, 0);
    std::string text = "<SKIN width='" + std::to_string(kSkinWidth) + "' height='" + std::to_string(kSkinHeight) + "'";
    if (head & 0x40) text += " light_mode='false'";
    if (head & 0x80) text += " right_click_action='" + ControlSetupAction(1) + "'";
    text += "><PARAM id='n' min='0' max='3' type='integer' default='2'/>";
    text += "<ROW>" + body;
    // The editor makes its actions for the ids the skin's widgets name: the
    // right click's alone would not make it.
    if (head & 0x80) text += "<INVISIBLE_ACTION_BUTTON action='" + ControlSetupAction(1) + "' width='16' height='16'/>";
    text += "</ROW>" + m_links + "</SKIN>";
    return text;
  }

 private:
  void Nodes(std::string& out, int depth) {
    const int count = 1 + m_bytes.Next() % 4;
    for (int i = 0; i < count && m_nodes < kMostNodes; ++i) Node(out, depth);
  }

  void Node(std::string& out, int depth) {
    ++m_nodes;
    const uint8_t byte = m_bytes.Next();
    const int variant = byte / 8;
    switch (byte % 8) {
      case 1: {
        const std::string param = ChooseParam(m_bytes.Next());
        if (variant % 2 == 0) {
          out += "<INVISIBLE_PARAM_MENU_BUTTON param_id='" + param + "' positions_count='3' width='16' height='16'/>";
        } else {
          out += "<IMAGE_PARAM_MENU_BUTTON param_id='" + param + "'" + Looks("image", "t.png") + "/>";
        }
        break;
      }
      case 2:
        SkinAction(out, variant);
        break;
      case 3: {
        const uint8_t param = m_bytes.Next();
        const char* action = kEditorActions[variant % kEditorActionCount];
        ActionButton(out, std::string(action) == "ControlSetup" ? ControlSetupAction(param) : action, variant);
        break;
      }
      case 4:
        if (depth < kDeepest) {
          Collection(out, depth, variant);
        } else {
          Knob(out);
        }
        break;
      case 5: {
        std::string text = kParamWidgets[variant % kParamWidgetCount];
        ReplaceFirst(text, "'P'", "'" + ChooseParam(m_bytes.Next()) + "'");
        ReplaceFirst(text, "'Q'", "'" + ChooseParam(m_bytes.Next()) + "'");
        ReplaceFirst(text, "B/>", Looks("image", "t.png") + "/>");
        out += text;
        break;
      }
      case 6: {
        const uint8_t param = m_bytes.Next();
        out += "<IMAGE_PARAM_KNOB param_id='" + PluginParam(param) + "' image='k.png' images_count='4'/>";
        ActionButton(out, ControlSetupAction(param), variant);
        break;
      }
      case 7:
        if (depth < kDeepest) {
          out += "<COLUMN>";
          Nodes(out, depth + 1);
          out += "</COLUMN>";
        } else {
          Knob(out);
        }
        break;
      default:
        Knob(out);
        break;
    }
  }

  void Knob(std::string& out) {
    out += "<IMAGE_PARAM_KNOB param_id='" + ChooseParam(m_bytes.Next()) + "' image='k.png' images_count='4'/>";
  }

  void ActionButton(std::string& out, const std::string& action, int variant) {
    if (variant / 16 == 0) {
      out += "<INVISIBLE_ACTION_BUTTON action='" + action + "' width='16' height='16'/>";
    } else {
      out += "<IMAGE_ACTION_BUTTON action='" + action + "'" + Looks("image", "t.png") + "/>";
    }
  }

  // A message box of three buttons whose answer (the button's index) goes
  // to the parameter, or a file dialog.
  void SkinAction(std::string& out, int variant) {
    const std::string param = ChooseParam(m_bytes.Next());
    const std::string id = Prefix() + "a" + std::to_string(m_actions++);
    if (variant % 2 == 1) {
      out += "<ACTION type='DisplayFileOpenDialog' id='" + id + "' file_types='*.png'/>";
    } else {
      out += "<ACTION type='DisplayMessageBox' id='" + id + "' button0='A' button1='B' button2='C' result_param_id='" +
             param + "'/>";
    }
    ActionButton(out, id, variant / 2);
  }

  void Collection(std::string& out, int depth, int variant) {
    const std::string id = Prefix() + "c" + std::to_string(m_collections++);
    const int count = (m_bytes.Next() + 2) % 4;
    out += "<COLLECTION id='" + id + "' count='" + std::to_string(count) + "' max_count='3'><COLUMN>";
    out += "<PARAM id='$item_id$.v' min='0' max='2' type='integer' default='1'/>";
    // The skin's parameter carries its value to the count of a collection
    // at the root, so that a widget on it makes and removes items.
    if (variant % 2 == 1 && m_inItem == 0) m_links += "<PARAM_LINK from='n' to='" + id + ".count'/>";
    ++m_inItem;
    Nodes(out, depth + 1);
    --m_inItem;
    out += "</COLUMN></COLLECTION>";
  }

  // Mostly one of the plug-in's parameters.
  std::string ChooseParam(uint8_t choice) {
    const int pick = choice % 10;
    if (pick < kPluginParams) return PluginParam(pick + 1);
    if (pick == kPluginParams || m_inItem == 0) return "n";
    return "$item_id$.v";
  }

  std::string Prefix() const { return m_inItem > 0 ? "$item_id$." : ""; }

  CBytes& m_bytes;
  int m_nodes = 0;
  int m_actions = 0;
  int m_collections = 0;
  int m_inItem = 0;
  std::string m_links;
};

// ------------------------------------------------------------------- host

// The host's calls a script may make, now or inside a wait; a nibble of
// one bit set deletes the instance, closes the view, destroys the plug-in
// window or closes the editor.
enum EStep {
  kNoStep,
  kDelete,          // the instance deleted through the group
  kCloseView,       // the view's port set to null
  kOpenView,        // the view opened again (the plug-in window made again first)
  kDestroyWindow,   // the plug-in window destroyed
  kCloseAndDelete,  // the view closed, then the instance deleted
  kReplace,         // the instance deleted, a new one made and its editor opened
  kIdle,            // the host's idle
  kCloseEditor,     // the editor's Close, by its owner
  kStateAgain,      // the instance's state saved and set again
  kNewPort,         // the view moved to a new port on the same window
  kStepKinds
};

const char* const kStepNames[] = {
    "nothing",          "delete",  "close the view", "open the view",    "destroy the window",
    "close and delete", "replace", "idle",           "close the editor", "state again",
    "new port"};

// The host: its main window, whose timer runs calls scheduled inside waits,
// its plug-in window, in which an instance's view is opened, and the
// instance of the input.
class CHost {
 public:
  void Start(CRTASProcessGroup& group, const std::string& skinPath) {
    m_group = &group;
    m_skinPath = skinPath;
    WNDCLASSA wc{};
    wc.lpfnWndProc = &DefWindowProcA;
    wc.hInstance = kInstance;
    wc.lpszClassName = kClass;
    RegisterClassA(&wc);
    m_main =
        CreateWindowExA(0, kClass, "Host", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, kInstance, nullptr);
    Check(m_main != nullptr, "the host's main window is made");
    MakeWindow();
    s_host = this;
    // The host sets a control whose value the instance asked for at its
    // idle.
    HostTestDriver::AnswerValueTokensWith([](uint32_t name, int32_t value) {
      CHost* host = s_host;
      if (host == nullptr || host->m_process == nullptr) return;
      CRTASEffectProcess& process = *host->m_process;
      for (int32_t index = 1; index <= process.CountControls(); ++index) {
        if (process.GetControlNameId(index) == name)
          host->m_group->SetControlValue(kStereoType, host->m_instance, index, value);
      }
    });
  }

  void Stop() {
    Finish();
    if (m_window != nullptr) DestroyWindow(m_window);
    m_window = nullptr;
    DestroyWindow(m_main);
    m_main = nullptr;
    HostTestDriver::AnswerValueTokensWith(nullptr);
    s_host = nullptr;
  }

  // An instance with its editor shown in the plug-in window; false when its
  // skin did not load.
  bool Begin() {
    MakeInstance();
    const bool shown = Repair();
    if (!shown && Printing() && m_process != nullptr) {
      for (const std::string& message : m_process->GetMessageLog().GetMessages())
        std::fprintf(stderr, "  instance: %s\n", message.c_str());
    }
    return shown;
  }

  // The view closed, the instance deleted, the calls not run forgotten;
  // the plug-in window is there again.
  void Finish() {
    CancelSteps();
    if (m_process != nullptr) {
      if (m_viewOpen) CloseView();
      Delete();
    }
    FuzzSupport::CSkinHost::Pump();
    if (m_window == nullptr) MakeWindow();
  }

  // Whatever went is made again: the plug-in window, an instance, its
  // editor in the window; false when the skin did not load.
  bool Repair() {
    if (m_process == nullptr) MakeInstance();
    if (!Shown()) OpenView();
    return Shown();
  }

  // Whether the editor's skin shows in the plug-in window.
  bool Shown() const {
    CAudioPluginSkinGUI* editor = Editor();
    if (editor == nullptr || m_window == nullptr || !m_viewOpen) return false;
    HWND view = editor->GetNativeWindow();
    HWND skin = editor->GetSkinWindow().GetHandle();
    return view != nullptr && skin != nullptr && GetParent(view) == m_window && editor->GetSkinWindow().IsSkinLoaded();
  }

  CAudioPluginSkinGUI* Editor() const {
    if (m_process == nullptr) return nullptr;
    return dynamic_cast<CAudioPluginSkinGUI*>(m_process->GetInternals().GetGUI());
  }
  HWND GetWindow() const { return m_window; }
  HWND GetSkin() const { return Shown() ? Editor()->GetSkinWindow().GetHandle() : nullptr; }

  // The host's idle: the instance's, then the host's own.
  void Idle() {
    if (m_process != nullptr) {
      EventRecord event{};
      m_group->Idle(kStereoType, m_instance, &event);
    }
    HostTestDriver::RunHostIdle();
  }

  // Runs a host call now, unless one runs already (its wait meets the
  // host's timer) or the input made its kMostSteps.
  void Run(int step) {
    if (step == kNoStep || m_running || m_steps >= kMostSteps) return;
    ++m_steps;
    m_running = true;
    RunNow(step);
    m_running = false;
  }

  // The calls run one by one, kStepMs apart, from the host's timer,
  // wherever the thread's timers run: inside a modal call's wait, the
  // editor's own loops, the target's pump.
  void Schedule(int step) {
    if (step == kNoStep) return;
    m_pending.push_back(step);
    if (!m_timer) SetTimer(m_main, kStepTimer, kStepMs, &OnStepTimer);
    m_timer = true;
  }
  void CancelSteps() {
    if (m_timer) KillTimer(m_main, kStepTimer);
    m_timer = false;
    m_pending.clear();
  }

  void ResetCounts() { m_steps = 0; }

 private:
  void RunNow(int step) {
    if (Printing()) std::fprintf(stderr, "  host: %s\n", kStepNames[step]);
    switch (step) {
      case kCloseView:
        if (m_process != nullptr && m_viewOpen) CloseView();
        break;
      case kCloseEditor:
        if (CAudioPluginSkinGUI* editor = Editor()) editor->Close();
        break;
      case kOpenView:
        if (m_process != nullptr) OpenView();
        break;
      case kDestroyWindow:
        if (m_window != nullptr) {
          // Forgotten first: the window is gone for whatever its
          // destruction runs.
          HWND window = m_window;
          m_window = nullptr;
          DestroyWindow(window);
        }
        break;
      case kDelete:
        Delete();
        break;
      case kCloseAndDelete:
        if (m_process != nullptr && m_viewOpen) CloseView();
        Delete();
        break;
      case kReplace:
        Delete();
        MakeInstance();
        OpenView();
        break;
      case kIdle:
        Idle();
        break;
      case kStateAgain:
        StateAgain();
        break;
      case kNewPort:
        if (m_process != nullptr && m_window != nullptr && m_viewOpen) Attach();
        break;
      default:
        break;
    }
  }

  static void CALLBACK OnStepTimer(HWND window, UINT, UINT_PTR id, DWORD) {
    if (s_host == nullptr) return;
    CHost& host = *s_host;
    // A call that waits runs the timers too: the next call waits until
    // this one has returned.
    if (host.m_running) return;
    if (host.m_pending.empty()) {
      KillTimer(window, id);
      host.m_timer = false;
      return;
    }
    const int step = host.m_pending.front();
    host.m_pending.pop_front();
    host.Run(step);
  }

  void MakeInstance() {
    Check(m_group->CreateInstance(kStereoType, &m_instance) == 0, "an instance is created");
    m_process = dynamic_cast<CRTASEffectProcess*>(m_group->FindProcessType(kStereoType).FindProcess(m_instance));
    Check(m_process != nullptr && Editor() != nullptr, "the instance is the product's, with an editor");
    // The process's settings: the skin is the global one.
    m_process->GetInternals().GetStaticSettings().GetDefaultSettings().SetSkinFile(m_skinPath.c_str());
    m_viewOpen = false;
  }

  void Delete() {
    if (m_process == nullptr) return;
    m_process = nullptr;
    m_viewOpen = false;
    Check(m_group->DeleteInstance(kStereoType, m_instance) == 0, "the instance is deleted");
    m_instance = 0;
  }

  // As the host opens a view: its rectangle, the window fitted to it, a
  // port on the window.
  void OpenView() {
    if (m_window == nullptr) MakeWindow();
    Rect rect{};
    if (m_group->GetViewRect(kStereoType, m_instance, &rect) != 0 || m_process == nullptr) return;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width > 0 && height > 0 && m_window != nullptr)
      SetWindowPos(m_window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_window != nullptr) Attach();
  }

  void Attach() {
    const HWND window = m_window;
    const CRTASEffectProcess* process = m_process;
    const int32_t answer =
        m_group->SetViewPort(kStereoType, m_instance, HostTestDriver::NewPort({0, 0}, {0, 0}, window));
    CheckAnswer(answer, process, "the view takes the port");
    m_viewOpen = m_process != nullptr;
    CAudioPluginSkinGUI* editor = Editor();
    if (editor != nullptr && window == m_window && editor->GetNativeWindow() != nullptr)
      Check(GetParent(editor->GetNativeWindow()) == window, "the editor sits in the port's window");
  }

  // A call of the instance answers 0, or that it has no instance of the
  // reference when the host deleted the instance meanwhile (inside a wait
  // of the call).
  void CheckAnswer(int32_t answer, const CRTASEffectProcess* process, const char* what) const {
    Check(answer == (m_process != process ? DAEErrorCode::kNoProcessInstance : 0), what);
  }

  void CloseView() {
    m_viewOpen = false;
    m_group->SetViewPort(kStereoType, m_instance, nullptr);
    CAudioPluginSkinGUI* editor = Editor();
    if (editor != nullptr) Check(editor->GetNativeWindow() == nullptr, "a closed view leaves no editor window");
  }

  // The state chunk as the host saves it, set again.
  void StateAgain() {
    if (m_process == nullptr) return;
    const uint32_t id = m_process->GetStateChunkID();
    int32_t size = 0;
    if (m_group->GetChunkSize(kStereoType, m_instance, id, &size) != 0 || size < kPlugInChunkHeaderSize) return;
    std::vector<uint8_t> block(static_cast<size_t>(size) + 1, 0);
    auto* chunk = reinterpret_cast<SFicPlugInChunk*>(block.data());
    if (m_group->GetChunk(kStereoType, m_instance, id, chunk) != 0) return;
    chunk->fChunkID = id;
    const CRTASEffectProcess* process = m_process;
    CheckAnswer(m_group->SetChunk(kStereoType, m_instance, id, chunk), process, "a saved state sets again");
  }

  // The plug-in window: a frameless top-level window that the view sits in.
  void MakeWindow() {
    m_window = CreateWindowExA(0, kClass, "Tracewell", WS_POPUP | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, kSkinWidth,
                               kSkinHeight, nullptr, nullptr, kInstance, nullptr);
    Check(m_window != nullptr, "the plug-in window is made");
  }

  static constexpr UINT_PTR kStepTimer = 0x5732;
  static constexpr const char* kClass = "EditorFuzzHost";
  static inline HINSTANCE const kInstance = reinterpret_cast<HINSTANCE>(0xED17);
  static inline CHost* s_host = nullptr;

  CRTASProcessGroup* m_group = nullptr;
  std::string m_skinPath;
  HWND m_main = nullptr;
  HWND m_window = nullptr;
  CRTASEffectProcess* m_process = nullptr;
  int32_t m_instance = 0;
  bool m_viewOpen = false;
  std::deque<int> m_pending;
  bool m_timer = false;
  bool m_running = false;
  int m_steps = 0;
};

CHost g_host;
std::string g_scratch;

std::string WindowsPathOf(const std::string& name) { return Win32TestDriver::ToWindowsPath(g_scratch) + "\\" + name; }

// ------------------------------------------------------------------- script

const int kKeys[] = {VK_UP, VK_DOWN, VK_RETURN, VK_SPACE, VK_TAB, VK_ESCAPE, VK_BACK, VK_SHIFT, VK_CONTROL, VK_PRIOR};
const char* const kTexts[] = {"e", "0.5\r", "1\r", "+", "-", "x", "2"};
const uint32_t kDelays[] = {16, 100, 450, 1000};
// How long the user takes to answer: zeros wait long enough for the host's
// first two calls to run inside the wait.
const uint32_t kAnswerTimes[] = {450, 0, 100, 2000};
// Menu answers, paths of positions: in the editor's menu 0 the presets,
// 2 Set Preset Skin..., 3 Use Global Skin, 5 Undo, 8 and 9 the settings
// dialogs, 14 About; in a control's menu 0 MIDI Learn, 1 MIDI Unlearn, 2
// Enable Automation, 3 Settings...; in a native menu the value's position;
// a cancel last.
const char* const kMenuPaths[] = {"2", "0/0", "3", "1", "5", "8", "9", "14", "0", "4", ""};
constexpr int kMenuPathCount = sizeof(kMenuPaths) / sizeof(kMenuPaths[0]);
// Keys that answer the editor's own loops (the button message box, dialogs).
const int kLoopKeys[] = {VK_RETURN, VK_ESCAPE, VK_SPACE, VK_TAB};
// File dialog answers; an empty one cancels. A file saved goes to a name of
// its own, so that it leaves the skin, the pictures and the preset read.
const char* const kOpenedFiles[] = {"", "skin.xml", "k.png", "a.preset"};
const char* const kSavedFiles[] = {"", "b.preset", "b.xml", "b"};

class CScript {
 public:
  explicit CScript(CBytes& bytes) : m_bytes(bytes) {}

  void Play() {
    Look();
    const bool print = Printing();
    for (int event = 0; event < kMostEvents && !m_bytes.AtEnd(); ++event) {
      const uint8_t kind = m_bytes.Next();
      if (print) PrintTargets(kind % 13);
      Event(kind);
      FuzzSupport::CSkinHost::Pump();
      g_host.Idle();
      if (print) PrintCalls();
      if (!g_host.Repair()) {
        if (print) std::fprintf(stderr, "  the skin shows no more\n");
        return;
      }
      Look();
    }
  }

 private:
  void PrintTargets(int kind) const {
    std::fprintf(stderr, "event %d among %zu targets:", kind, m_targets.size());
    for (const CTarget& target : m_targets) {
      char name[64] = "widget";
      if (target.widget == nullptr) GetClassNameA(target.window, name, sizeof name);
      std::fprintf(stderr, " %s (%d,%d %dx%d)", name, static_cast<int>(target.place.left),
                   static_cast<int>(target.place.top), static_cast<int>(target.place.right - target.place.left),
                   static_cast<int>(target.place.bottom - target.place.top));
    }
    std::fprintf(stderr, "\n");
  }

  // The modal calls made since the last print.
  void PrintCalls() {
    static const char* const kinds[] = {"message box", "menu", "open dialog", "save dialog", "list"};
    const std::vector<Win32TestDriver::ModalCall> calls = Win32TestDriver::GetModalCalls();
    for (; m_printedCalls < calls.size(); ++m_printedCalls) {
      const Win32TestDriver::ModalCall& call = calls[m_printedCalls];
      std::fprintf(
          stderr, "  %s \"%s\": %s\n", kinds[static_cast<int>(call.kind)], call.title.c_str(),
          call.answered ? ("answered " + std::to_string(call.code) + " " + call.answerText).c_str() : "failed");
    }
  }

  // The plug-in window paints, the skin is checked whole, and the places
  // input can go to are found.
  void Look() {
    InvalidateRect(g_host.GetWindow(), nullptr, TRUE);
    FuzzSupport::CSkinHost::Pump();
    m_targets.clear();
    const HWND skin = g_host.GetSkin();
    if (skin == nullptr) return;
    // An empty corner of the skin: its right click is the skin's own.
    RECT place{};
    GetWindowRect(skin, &place);
    m_targets.push_back(
        CTarget{nullptr, skin, RECT{place.right - 6, place.bottom - 6, place.right - 2, place.bottom - 2}});
    const std::vector<CTarget> found = FuzzSupport::CheckSkin(skin);
    m_targets.insert(m_targets.end(), found.begin(), found.end());
    // The windows of the other top-level windows: the editor's dialogs.
    for (HWND top = ::GetWindow(g_host.GetWindow(), GW_HWNDFIRST); top != nullptr;
         top = ::GetWindow(top, GW_HWNDNEXT)) {
      if (top == g_host.GetWindow() || !IsWindowVisible(top)) continue;
      std::vector<HWND> windows{top};
      FuzzSupport::CollectWindows(top, windows);
      for (HWND window : windows) {
        if (IsWindowVisible(window) && GetWindowRect(window, &place))
          m_targets.push_back(CTarget{nullptr, window, place});
      }
    }
  }

  POINT PointOf(uint8_t pick) {
    const uint8_t offset = m_bytes.Next();
    if (m_targets.empty()) return m_pointer;
    const CTarget& target = m_targets[pick % m_targets.size()];
    const int dx = (((offset & 15) ^ 8) - 8) * 3;
    const int dy = (((offset >> 4) ^ 8) - 8) * 3;
    return POINT{(target.place.left + target.place.right) / 2 + dx, (target.place.top + target.place.bottom) / 2 + dy};
  }
  void MoveTo(POINT point) {
    m_pointer = point;
    Win32TestDriver::MovePointer(point);
  }
  void PointAt() {
    MoveTo(PointOf(m_bytes.Next()));
    FuzzSupport::CSkinHost::Pump();
  }

  void Event(uint8_t kind) {
    using Win32TestDriver::MouseButton;
    switch (kind % 13) {
      case 0: {
        const uint8_t answer = m_bytes.Next();
        Answer(answer, m_bytes.Next());
        break;
      }
      case 1:
        PointAt();
        Win32TestDriver::ClickButton(MouseButton::Right, m_pointer);
        break;
      case 2:
        PointAt();
        Win32TestDriver::ClickButton(MouseButton::Left, m_pointer);
        break;
      case 3:
        PointAt();
        Win32TestDriver::TurnWheel((m_bytes.Next() & 1) ? WHEEL_DELTA : -WHEEL_DELTA, m_pointer);
        break;
      case 4: {
        PointAt();
        FuzzSupport::PlayKey(m_bytes.Next(), kKeys);
        break;
      }
      case 5:
        Drag();
        break;
      case 6:
        PointAt();
        Win32TestDriver::ClickButton(MouseButton::Left, m_pointer);
        Win32TestDriver::ClickButton(MouseButton::Left, m_pointer);
        break;
      case 7:
        Win32TestDriver::TypeText(kTexts[m_bytes.Next() % (sizeof(kTexts) / sizeof(kTexts[0]))]);
        break;
      case 8:
        Win32TestDriver::AdvanceVirtualClock(kDelays[m_bytes.Next() % (sizeof(kDelays) / sizeof(kDelays[0]))]);
        break;
      case 9: {
        const uint8_t steps = m_bytes.Next();
        g_host.Run((steps & 15) % kStepKinds);
        g_host.Run((steps >> 4) % kStepKinds);
        break;
      }
      case 10:
        PointAt();
        break;
      case 11:
        if (m_bytes.Next() & 1) {
          Win32TestDriver::ReleaseButton(MouseButton::Left, m_pointer);
        } else {
          Win32TestDriver::PressButton(MouseButton::Left, m_pointer);
        }
        break;
      default:
        Win32TestDriver::ReleaseAllKeys();
        MoveTo(POINT{-40, -40});
        break;
    }
  }

  void Drag() {
    PointAt();
    Win32TestDriver::PressButton(Win32TestDriver::MouseButton::Left, m_pointer);
    FuzzSupport::CSkinHost::Pump();
    const uint8_t way = m_bytes.Next();
    const int steps = 1 + way % 4;
    const int dx = static_cast<int>(way >> 3 & 3) * 12 - 18;
    const int dy = static_cast<int>(way >> 5 & 3) * 12 - 18;
    for (int i = 0; i < steps; ++i) {
      MoveTo(POINT{m_pointer.x + dx, m_pointer.y + dy});
      FuzzSupport::CSkinHost::Pump();
    }
    Win32TestDriver::ReleaseButton(Win32TestDriver::MouseButton::Left, m_pointer);
  }

  // The next modal call of the kind (answer % 6) finds this answer, which the
  // user takes a while to give (answer / 6 % 4); the choice is answer / 24.
  // Kind 5 answers the editor's own loops (the button message box, dialogs)
  // with a key after the wait. The host's calls in steps, nibble by nibble,
  // run kStepMs apart from the answer on, inside every wait long enough.
  void Answer(uint8_t answer, uint8_t steps) {
    const uint32_t wait = kAnswerTimes[answer / 6 % 4];
    const int choice = answer / 24;
    Win32TestDriver::ModalAnswer scripted;
    const int kind = answer % 6;
    switch (kind) {
      case 0:
        scripted.kind = Win32TestDriver::ModalKind::PopupMenu;
        scripted.text = kMenuPaths[choice % kMenuPathCount];
        if (scripted.text.empty()) scripted.code = -1;
        break;
      case 1:
        scripted.kind = Win32TestDriver::ModalKind::MessageBox;
        scripted.code = IDOK + choice % 7;
        break;
      case 2:
        scripted.kind = Win32TestDriver::ModalKind::DropDownList;
        scripted.code = choice % 5 - 1;
        break;
      case 3:
      case 4: {
        scripted.kind =
            kind == 3 ? Win32TestDriver::ModalKind::OpenFileDialog : Win32TestDriver::ModalKind::SaveFileDialog;
        const std::string file = kind == 3 ? kOpenedFiles[choice % 4] : kSavedFiles[choice % 4];
        if (file.empty()) {
          scripted.code = -1;
        } else {
          scripted.text = WindowsPathOf(file);
        }
        break;
      }
      default:
        break;
    }
    if (kind == 5) {
      const int key = kLoopKeys[choice % 4];
      if (wait > 0) Win32TestDriver::QueueIdleAdvance(wait);
      Win32TestDriver::QueueIdleStep([key] { Win32TestDriver::TapKey(key); });
    } else {
      Win32TestDriver::ScriptModalAnswer(scripted, wait);
    }
    if (Printing())
      std::fprintf(stderr, "  answer of kind %d, choice %d, after %u ms; then %s, %s\n", kind, choice, wait,
                   kStepNames[(steps & 15) % kStepKinds], kStepNames[(steps >> 4) % kStepKinds]);
    g_host.Schedule((steps & 15) % kStepKinds);
    g_host.Schedule((steps >> 4) % kStepKinds);
  }

  CBytes& m_bytes;
  std::vector<CTarget> m_targets;
  POINT m_pointer{0, 0};
  size_t m_printedCalls = 0;
};

// The special folders of the process, in the scratch folder: the files an
// input saves there (the settings, presets, the default preset) go after
// it, so that each input starts from the same files. The folders stay: the
// process's settings made them once.
const char* const kSavedFolders[] = {"AppData", "Documents", "Common"};

void RemoveSavedFiles() {
  for (const char* folder : kSavedFolders) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::recursive_directory_iterator at(g_scratch + "/" + folder, error), end; !error && at != end;
         at.increment(error)) {
      if (at->is_regular_file(error)) files.push_back(at->path());
    }
    for (const std::filesystem::path& file : files) std::filesystem::remove(file, error);
  }
}

void Teardown() {
  g_host.Stop();
  Win32TestDriver::ConfineFilesTo("");
  Pollux::GUI::ReleaseRegisteredAdapters();
  if (!g_scratch.empty()) Win32TestDriver::RemoveFolderTree(g_scratch);
}

void WriteFile(const std::string& name, const std::string& bytes) {
  FILE* file = std::fopen((g_scratch + "/" + name).c_str(), "wb");
  Check(file != nullptr, "a file of the scratch folder opens");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

void WritePicture(const char* name, int width, int height, uint32_t (*pixel)(int x, int y)) {
  Win32TestDriver::BitmapPixels picture;
  picture.width = width;
  picture.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.pixels.push_back(pixel(x, y));
  Check(Win32TestDriver::WritePixelsPng(picture, g_scratch + "/" + name), "a picture is written");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // As the skin targets: no leak search (the product keeps caches from run
  // to run), no entropic schedule (its bookkeeping costs more than a run),
  // and whole programs from the start.
  FuzzSupport::PrependFlags(argc, argv, {"-detect_leaks=0", "-entropic=0", "-len_control=0", "-max_len=80"});
  g_scratch = Win32TestDriver::MakeScratchFolder();
  // The process's settings, presets and documents live in the scratch
  // folder, before anything reads where they are.
  setenv("TRACEWELL_APPDATA", (g_scratch + "/" + kSavedFolders[0]).c_str(), 1);
  setenv("TRACEWELL_DOCUMENTS", (g_scratch + "/" + kSavedFolders[1]).c_str(), 1);
  setenv("TRACEWELL_COMMON_APPDATA", (g_scratch + "/" + kSavedFolders[2]).c_str(), 1);
  WritePicture("k.png", 16, 64, [](int x, int y) { return 0xFF000000u | (y * 4u << 8) | (x * 16u); });
  WritePicture("t.png", 16, 16, [](int x, int y) { return 0xFF000000u | (x * 16u << 16) | (y * 16u); });
  WritePicture("s.png", 64, 16, [](int x, int) { return 0xFF000000u | (x * 4u << 8); });
  WriteFile("a.preset", "not a preset");
  Win32TestDriver::UseVirtualClock(true);
  CRTASProcessGroup& group = FuzzSupport::OpenProductGroup(g_scratch);
  g_host.Start(group, WindowsPathOf("skin.xml"));
  Win32TestDriver::ConfineFilesTo(g_scratch);
  // A loop of the product's own that would wait for ever fails instead.
  Win32TestDriver::SetNeverBlocking(true);
  Win32TestDriver::SetEndlessWaitHandler([](const std::string&) {});
  std::atexit(Teardown);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  FuzzSupport::CSkinAndScript input(data, size);
  const std::string skin = CSkinWriter(input.skin).Write(input.head);
  if (Printing()) std::fprintf(stderr, "%s\n", skin.c_str());
  WriteFile("skin.xml", skin);

  const int windows = Win32TestDriver::CountWindows();
  Win32TestDriver::ResetModalScript();
  Win32TestDriver::SetModalCallsPump(true);
  g_host.ResetCounts();
  if (g_host.Begin()) CScript(input.script).Play();
  g_host.Finish();
  Check(!Pollux::Core::CDispatchScope::IsDispatching(), "a dispatch is left open");
  Check(Win32TestDriver::CountWindows() == windows, "a deleted instance leaves no window behind");
  RemoveSavedFiles();
  HostTestDriver::ResetDrawing();
  HostTestDriver::ClearDispatchedTokens();
  Win32TestDriver::ClearIdleScripts();
  Win32TestDriver::SetNeverBlocking(true);
  Win32TestDriver::ReleaseAllKeys();
  Win32TestDriver::ResetPointer();
  Win32TestDriver::SetModalCallsPump(false);
  Win32TestDriver::ResetModalScript();
  return 0;
}
