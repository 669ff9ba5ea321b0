// The host removes an insert, deleting its instance through the group, from
// a timer of its own while a call of the instance's editor waits (the
// editor's right-click menu, a control's MIDI and automation menu, a list of
// its setup dialog, a file dialog, a menu of the skin, in a window of its
// own or not, an item's message box, the fine-edit dialog, the settings
// dialogs), or from a
// listener of the parameter a knob turns, inside the knob's wheel input; or
// from a listener of the instance's own parameter while the host sets the
// state chunk, sets a control or makes a view call on that instance, inside
// a box's wait or outside every dispatch. The instance and its editor leave
// the host's window at once; the code still running ends in the instance
// and its parts, which go once it has returned (AddressSanitizer, or freed
// memory filled, sees any reach), and nothing of them reaches the host
// afterwards. A new instance then opens its editor, a knob turns and the
// picture draws. Whatever still waits when the library closes goes then.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DigiExtDrawing.h"
#include "core/threads/DispatchScope.h"
#include "dsp/scope/ScopePluginDescription.h"
#include "gui/services/ModalLoops.h"
#include "hostdriver/Drawing.h"
#include "hostdriver/Engine.h"
#include "plugin/connections/PluginGUIDeletion.h"
#include "plugin/editor/AudioPluginSkinGUI.h"
#include "testdriver/Clock.h"
#include "testdriver/Gdi.h"
#include "testdriver/IdleScript.h"
#include "testdriver/Input.h"
#include "testdriver/ModalScript.h"
#include "testdriver/Paths.h"
#include "testdriver/User.h"
#include "tests/host/adapter/process/ProductInstance.h"
#include "tests/support/BmpFiles.h"
#include "tests/support/EditorModalCalls.h"
#include "tests/support/WindowQueries.h"

namespace {

using PolluxExt::RTASPlugin::CRTASEffectProcess;
using Pollux::Audio::Plugin::CAudioPluginSkinGUI;
using TestSupport::kModalAnswerMs;
using TestSupport::kModalEndMs;
using Win32TestDriver::ModalAnswer;
using Win32TestDriver::ModalKind;
using Win32TestDriver::MouseButton;

constexpr UINT_PTR kDeleteTimer = 81;
constexpr UINT_PTR kCallTimer = 82;
constexpr int32_t kDelayControl = 5;
constexpr char kHostClass[] = "InsertHost";

void Pump() {
  MSG msg;
  for (int i = 0; i < 10000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) DispatchMessageA(&msg);
}

class InstanceDeletedInsideEditorCallsTest : public ProductTesting::ProductInstance,
                                             public TestSupport::CModalCallDriver {
 public:
  void SetUp() override {
    ProductInstance::SetUp();
    s_test = this;
    Win32TestDriver::UseVirtualClock(true);
    Win32TestDriver::ResetModalScript();
    Win32TestDriver::SetNeverBlocking(true);
    HostTestDriver::ResetDrawing();
    WNDCLASSA wc{};
    wc.lpfnWndProc = &DefWindowProcA;
    wc.hInstance = Instance();
    wc.lpszClassName = kHostClass;
    RegisterClassA(&wc);
    timers = CreateWindowExA(0, kHostClass, "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, Instance(),
                             nullptr);
    ASSERT_TRUE(Tests::WriteFileBytes(scratch.LinuxPath() + "/k.bmp", Tests::MakeGreyBmp(40, 160)));
  }
  void TearDown() override {
    KillTimer(timers, kDeleteTimer);
    KillTimer(timers, kCallTimer);
    Win32TestDriver::ClearIdleScripts();
    Win32TestDriver::SetNeverBlocking(false);
    if (type_ != nullptr && reference_ != 0) Delete();
    Pump();
    if (host != nullptr) DestroyWindow(host);
    DestroyWindow(timers);
    Pollux::GUI::ReleaseRegisteredAdapters();
    UnregisterClassA(kHostClass, Instance());
    Win32TestDriver::ResetModalScript();
    Win32TestDriver::UseVirtualClock(false);
    s_test = nullptr;
    ProductInstance::TearDown();
  }
  static HINSTANCE Instance() { return reinterpret_cast<HINSTANCE>(0x9C41); }

  // A new instance whose editor shows the skin in the host's window, opened
  // as the host opens it: the view rectangle, then a port on the window.
  CAudioPluginSkinGUI& Insert(const std::string& skin) {
    CRTASEffectProcess& process = Create(ProductTesting::kStereo);
    auto* editor = dynamic_cast<CAudioPluginSkinGUI*>(process.GetInternals().GetGUI());
    if (editor == nullptr) throw std::runtime_error("no editor");
    if (host == nullptr)
      host = CreateWindowExA(0, kHostClass, "", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 400, 300, nullptr, nullptr,
                             Instance(), nullptr);
    ShowWindow(host, SW_SHOWNA);
    // The global skin of the instances' settings.
    EXPECT_TRUE(Tests::WriteFileBytes(scratch.LinuxPath() + "/skin.xml", skin));
    process.GetInternals().GetStaticSettings().GetDefaultSettings().SetSkinFile(
        (scratch.WindowsPath() + "\\skin.xml").c_str());
    EXPECT_EQ(0, group_->SetViewPort(typeID_, reference_, HostTestDriver::NewPort({0, 0}, {0, 0}, host)));
    Pump();
    EXPECT_TRUE(editor->GetSkinWindow().IsSkinLoaded());
    return *editor;
  }
  // At kModalEndMs of the virtual clock the host's timer removes the insert.
  void DeleteLater() {
    deleted = false;
    SetTimer(timers, kDeleteTimer, kModalEndMs, &OnDeleteTimer);
  }
  static void CALLBACK OnDeleteTimer(HWND window, UINT, UINT_PTR id, DWORD) {
    KillTimer(window, id);
    s_test->RemoveInsert();
    if (s_test->replace) s_test->replacement = &s_test->Insert(s_test->KnobSkin());
  }
  // What the removal itself tells the host (a gesture it was told of ends)
  // comes before what is counted afterwards.
  void RemoveInsert() {
    if (deleted) return;
    deleted = true;
    Delete();
    HostTestDriver::ClearDispatchedTokens();
  }
  // At kModalEndMs of the virtual clock the host's timer makes the call.
  void CallLater(std::function<void()> call) {
    later = std::move(call);
    SetTimer(timers, kCallTimer, kModalEndMs, &OnCallTimer);
  }
  static void CALLBACK OnCallTimer(HWND window, UINT, UINT_PTR id, DWORD) {
    KillTimer(window, id);
    s_test->later();
  }
  // A knob on "Delay".
  std::string KnobSkin() const {
    return "<SKIN width='120' height='60'><ROW><IMAGE_PARAM_KNOB param_id='dsp.input4' image='k.bmp' "
           "images_count='4' width='40' height='40'/></ROW></SKIN>";
  }
  POINT WidgetCentre(CAudioPluginSkinGUI& editor, bool last) {
    return TestSupport::WidgetCentreOf(editor.GetSkinWindow().GetHandle(), last);
  }
  // After a removal: nothing of the instance is left once the calls have
  // returned, and nothing of it reached the host.
  void ExpectGone() {
    EXPECT_TRUE(deleted);
    EXPECT_EQ(CRTASEffectProcess::CountRetired(), 0u) << "its parts went once no code of them could run";
    EXPECT_EQ(Pollux::Audio::Plugin::CountRetiredPluginGUIs(), 0u);
    EXPECT_TRUE(TestSupport::ChildWindowsOf(host).empty()) << "the editor left the host's window";
  }
  // A new insert opens its editor on a knob; the knob turns and the
  // picture shows it.
  void ExpectANewInsertWorks() { ExpectTheKnobWorks(Insert(KnobSkin())); }
  // The insert's editor shows the knob, and the knob turns; then the insert
  // is removed.
  void ExpectTheKnobWorks(CAudioPluginSkinGUI& editor) {
    CRTASEffectProcess& process = *dynamic_cast<CRTASEffectProcess*>(type_->FindProcess(reference_));
    Win32TestDriver::BitmapPixels pixels;
    ASSERT_TRUE(Win32TestDriver::ReadWindowPixels(host, pixels));
    int knob = 0;
    for (int y = 0; y < pixels.height; ++y)
      for (int x = 0; x < pixels.width; ++x) knob += (pixels.At(x, y) & 0xFFFFFF) == 0x606060 ? 1 : 0;
    EXPECT_GT(knob, 0) << "the picture shows the knob";
    auto& delay = process.GetInputParams().GetAdapter(4);
    delay.SetValue((delay.GetInfo().GetMin() + delay.GetInfo().GetMax()) / 2);
    const double before = delay.GetValue();
    const POINT at = WidgetCentre(editor, false);
    Click(at);
    Tests::WheelDownAt(at);
    EXPECT_LT(delay.GetValue(), before) << "the knob turns";
    Delete();
    Pump();
  }

  // CModalCallDriver
  void Click(POINT at) override {
    Win32TestDriver::MovePointer(at);
    Pump();
    Win32TestDriver::ClickButton(MouseButton::Left, at);
    Pump();
  }
  void Advance(uint32_t ms) override {
    Win32TestDriver::AdvanceVirtualClock(ms);
    Pump();
  }
  size_t OwnedByHost() const override { return TestSupport::CountOwnedBy(timers, host); }
  std::vector<HWND> TopLevelChildrenOfClass(const char* className) const override {
    return TestSupport::TopLevelChildrenOfClass(timers, className);
  }
  std::string ScratchFile(const std::string& name, const std::string& text) override {
    EXPECT_TRUE(Tests::WriteFileBytes(scratch.LinuxPath() + "/" + name, text));
    return scratch.WindowsPath() + "\\" + name;
  }

  // The host's calls on the instance, as its routines make them.
  int32_t SetState(CRTASEffectProcess& process, std::vector<uint8_t> chunk) {
    return group_->SetChunk(typeID_, reference_, process.GetStateChunkID(),
                            reinterpret_cast<SFicPlugInChunk*>(chunk.data()));
  }
  int32_t SetDelayToItsMaximum(CRTASEffectProcess& process) {
    auto& delay = process.GetInputParams().GetAdapter(kDelayControl - 1);
    return group_->SetControlValue(typeID_, reference_, kDelayControl,
                                   delay.ValueToHostValue(delay.GetInfo().GetMax()));
  }
  int32_t CloseView() { return group_->SetViewPort(typeID_, reference_, nullptr); }
  int32_t OpenView() { return group_->SetViewPort(typeID_, reference_, HostTestDriver::NewPort({0, 0}, {0, 0}, host)); }
  int32_t GetViewRect() {
    Rect rect{};
    return group_->GetViewRect(typeID_, reference_, &rect);
  }
  // The state chunk as the host saves it.
  std::vector<uint8_t> SaveState(CRTASEffectProcess& process) {
    int32_t size = 0;
    EXPECT_EQ(0, group_->GetChunkSize(typeID_, reference_, process.GetStateChunkID(), &size));
    std::vector<uint8_t> chunk(static_cast<size_t>(std::max(size, kPlugInChunkHeaderSize)));
    EXPECT_EQ(0, group_->GetChunk(typeID_, reference_, process.GetStateChunkID(),
                                  reinterpret_cast<SFicPlugInChunk*>(chunk.data())));
    return chunk;
  }

  static InstanceDeletedInsideEditorCallsTest* s_test;
  Win32TestDriver::ScratchFolder scratch;
  HWND host = nullptr;
  // The host's own window whose timers remove the insert.
  HWND timers = nullptr;
  bool deleted = false;
  // The host undoes the removal at once: a new insert on the knob's skin.
  bool replace = false;
  CAudioPluginSkinGUI* replacement = nullptr;
  std::function<void()> later;
};

InstanceDeletedInsideEditorCallsTest* InstanceDeletedInsideEditorCallsTest::s_test = nullptr;

TEST_F(InstanceDeletedInsideEditorCallsTest, TheHostRemovesTheInsertWhileACallOfTheEditorWaits) {
  for (const TestSupport::SModalCallScene& scene : TestSupport::ModalCallScenes()) {
    for (bool inItem : {false, true}) {
      SCOPED_TRACE(std::string(scene.name) + (inItem ? " of an item" : " at the root"));
      CAudioPluginSkinGUI& editor = Insert(TestSupport::SkinOf(scene, inItem));
      Win32TestDriver::ResetPointer();
      Win32TestDriver::ReleaseAllKeys();
      const POINT at = WidgetCentre(editor, inItem);
      Win32TestDriver::ResetModalScript();
      DeleteLater();
      scene.open(*this, at);
      Advance(kModalAnswerMs + kModalEndMs);
      Win32TestDriver::ClearIdleScripts();
      if (scene.waiting >= 0) {
        const std::vector<Win32TestDriver::ModalCall> calls = Win32TestDriver::GetModalCalls();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(static_cast<int>(calls.back().kind), scene.waiting) << "the call waited as the insert went";
      }
      ExpectGone();
      EXPECT_EQ(HostTestDriver::DispatchedTokens().size(), 0u) << "nothing reached the host afterwards";
      ExpectANewInsertWorks();
    }
  }
}

// The host undoes the removal inside the same wait: the new instance opens
// its own editor there, and once the call has returned the old instance's
// parts are gone and the new editor works.
TEST_F(InstanceDeletedInsideEditorCallsTest, ANewInsertMadeInsideTheSameWaitOpensItsEditorAndWorks) {
  for (const TestSupport::SModalCallScene& scene : TestSupport::ModalCallScenes()) {
    SCOPED_TRACE(scene.name);
    CAudioPluginSkinGUI& editor = Insert(TestSupport::SkinOf(scene, true));
    Win32TestDriver::ResetPointer();
    Win32TestDriver::ReleaseAllKeys();
    const POINT at = WidgetCentre(editor, true);
    Win32TestDriver::ResetModalScript();
    replace = true;
    replacement = nullptr;
    DeleteLater();
    scene.open(*this, at);
    Advance(kModalAnswerMs + kModalEndMs);
    Win32TestDriver::ClearIdleScripts();
    replace = false;
    EXPECT_TRUE(deleted);
    EXPECT_EQ(CRTASEffectProcess::CountRetired(), 0u) << "the old instance's parts went once the call returned";
    EXPECT_EQ(Pollux::Audio::Plugin::CountRetiredPluginGUIs(), 0u);
    ASSERT_NE(replacement, nullptr);
    EXPECT_TRUE(replacement->GetSkinWindow().IsSkinLoaded());
    ExpectTheKnobWorks(*replacement);
  }
}

// The editor's own right-click menu, over an empty part of the skin.
TEST_F(InstanceDeletedInsideEditorCallsTest, TheHostRemovesTheInsertWhileTheEditorsOwnMenuWaits) {
  CAudioPluginSkinGUI& editor = Insert("<SKIN width='120' height='60'/>");
  POINT at{60, 30};
  ClientToScreen(editor.GetSkinWindow().GetHandle(), &at);
  Win32TestDriver::ResetModalScript();
  DeleteLater();
  TestSupport::WaitingMenu("0");
  Win32TestDriver::MovePointer(at);
  Pump();
  Win32TestDriver::ClickButton(MouseButton::Right, at);
  Pump();
  Advance(kModalAnswerMs + kModalEndMs);
  const std::vector<Win32TestDriver::ModalCall> calls = Win32TestDriver::GetModalCalls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front().kind, ModalKind::PopupMenu);
  ExpectGone();
  ExpectANewInsertWorks();
}

// The settings dialogs, chosen in the editor's own menu; the user presses
// Ok in the dialog after the insert went, and nothing reaches the host.
TEST_F(InstanceDeletedInsideEditorCallsTest, TheHostRemovesTheInsertWhileASettingsDialogWaits) {
  for (const char* item : {"Preset Settings...", "Global Settings..."}) {
    SCOPED_TRACE(item);
    CAudioPluginSkinGUI& editor = Insert("<SKIN width='120' height='60'/>");
    POINT at{60, 30};
    ClientToScreen(editor.GetSkinWindow().GetHandle(), &at);
    Win32TestDriver::ResetModalScript();
    DeleteLater();
    EXPECT_TRUE(TestSupport::OpenSettingsAndPressOkLater(*this, timers, at, item))
        << "the dialog waited as the insert went";
    ExpectGone();
    EXPECT_EQ(HostTestDriver::DispatchedTokens().size(), 0u) << "nothing reached the host afterwards";
    EXPECT_TRUE(IsWindowEnabled(host)) << "the host's window takes input again";
    ExpectANewInsertWorks();
  }
}

// A listener of the parameter a knob turns removes the insert inside the
// knob's wheel input.
TEST_F(InstanceDeletedInsideEditorCallsTest, AListenerRemovesTheInsertInsideAKnobsWheelInput) {
  struct CRemover : public Pollux::Core::ICommand {
    void Execute() override { s_test->RemoveInsert(); }
  } remover;
  CAudioPluginSkinGUI& editor = Insert(KnobSkin());
  CRTASEffectProcess& process = *dynamic_cast<CRTASEffectProcess*>(type_->FindProcess(reference_));
  auto& delay = process.GetInputParams().GetAdapter(4);
  delay.SetValue((delay.GetInfo().GetMin() + delay.GetInfo().GetMax()) / 2);
  const POINT at = WidgetCentre(editor, false);
  Click(at);
  deleted = false;
  delay.GetValueChangedEvent().AddListener(remover);
  Tests::WheelDownAt(at);
  ExpectGone();
  ExpectANewInsertWorks();
}

// The host's calls on an instance that may reach a listener of its own
// parameter: the state set, a control set, and the view calls (the view
// closed first, so that it opens again and its skin loads, writing the
// parameter).
struct SHostCall {
  const char* name;
  int32_t (*make)(InstanceDeletedInsideEditorCallsTest& test, CRTASEffectProcess& process,
                  const std::vector<uint8_t>& state);
};

const SHostCall kHostCalls[] = {
    {"the state chunk set", [](InstanceDeletedInsideEditorCallsTest& test, CRTASEffectProcess& process,
                               const std::vector<uint8_t>& state) { return test.SetState(process, state); }},
    {"a control set", [](InstanceDeletedInsideEditorCallsTest& test, CRTASEffectProcess& process,
                         const std::vector<uint8_t>&) { return test.SetDelayToItsMaximum(process); }},
    {"the view rectangle asked for",
     [](InstanceDeletedInsideEditorCallsTest& test, CRTASEffectProcess&, const std::vector<uint8_t>&) {
       EXPECT_EQ(0, test.CloseView());
       return test.GetViewRect();
     }},
    {"the view's port set",
     [](InstanceDeletedInsideEditorCallsTest& test, CRTASEffectProcess&, const std::vector<uint8_t>&) {
       EXPECT_EQ(0, test.CloseView());
       return test.OpenView();
     }},
};

// A listener of the instance's own parameter (Delay) removes the insert
// while the host sets the state chunk, sets a control or makes a view call
// on that instance: from a host timer while the editor's box waits, and
// outside every dispatch. The instance waits until the call has returned,
// which answers that it has none of the reference.
TEST_F(InstanceDeletedInsideEditorCallsTest, AListenerOfItsOwnParameterRemovesTheInsertInsideAHostCall) {
  struct CRemover : public Pollux::Core::ICommand {
    void Execute() override {
      s_test->RemoveInsert();
      waiting = CRTASEffectProcess::CountRetired();
    }
    size_t waiting = 0;
  };
  // A button opening the button message box; a link at load takes Delay
  // to its maximum once the skin has loaded.
  const std::string skin =
      "<SKIN width='120' height='60'><ROW><INVISIBLE_ACTION_BUTTON action_id='a' width='40' height='40'/></ROW>"
      "<MODEL><PARAM id='p' max='2'/>"
      "<ACTION type='DisplayMessageBox' id='a' button0='OK' button1='Other' result_param_id='p'/>"
      "<FORMULA_PARAM id='f' formula='window.loaded'/><PARAM_LINK from='f' to='dsp.input4' normalized='true'/>"
      "</MODEL></SKIN>";
  for (const SHostCall& call : kHostCalls) {
    for (bool inBox : {false, true}) {
      SCOPED_TRACE(std::string(call.name) + (inBox ? " inside the box's wait" : " outside every dispatch"));
      CAudioPluginSkinGUI& editor = Insert(skin);
      CRTASEffectProcess& process = *dynamic_cast<CRTASEffectProcess*>(type_->FindProcess(reference_));
      auto& delay = process.GetInputParams().GetAdapter(kDelayControl - 1);
      ASSERT_EQ(delay.GetValue(), delay.GetInfo().GetMax()) << "the skin's link wrote Delay";
      const std::vector<uint8_t> state = SaveState(process);
      delay.SetValue(delay.GetInfo().GetMin());
      CRemover remover;
      deleted = false;
      delay.GetValueChangedEvent().AddListener(remover);
      int32_t answer = 0;
      if (inBox) {
        Win32TestDriver::ResetPointer();
        Win32TestDriver::ReleaseAllKeys();
        const POINT at = WidgetCentre(editor, false);
        bool waiting = false;
        CallLater([&] {
          waiting = Pollux::GUI::IsInModalLoop() && Pollux::Core::CDispatchScope::IsDispatching();
          answer = call.make(*this, process, state);
        });
        for (uint32_t t = 0; t < kModalEndMs + 20; t += 10) Win32TestDriver::QueueIdleAdvance(10);
        Win32TestDriver::QueueIdleStep([] { Win32TestDriver::TapKey(VK_RETURN); });
        Click(at);
        Advance(kModalAnswerMs + kModalEndMs);
        Win32TestDriver::ClearIdleScripts();
        EXPECT_TRUE(waiting) << "the host called inside the box's wait";
      } else {
        Pump();
        ASSERT_FALSE(Pollux::Core::CDispatchScope::IsDispatching());
        answer = call.make(*this, process, state);
      }
      EXPECT_TRUE(deleted) << "the listener removed the insert";
      EXPECT_EQ(remover.waiting, 1u) << "the instance waited while its call ran";
      EXPECT_EQ(answer, DAEErrorCode::kNoProcessInstance) << "the call answers that the instance is gone";
      ExpectGone();
      EXPECT_EQ(HostTestDriver::DispatchedTokens().size(), 0u) << "nothing reached the host afterwards";
      ExpectANewInsertWorks();
    }
  }
}

// What waits when the library closes goes then, under its teardown: an
// instance deleted with its editor and skin, an editor and a skin window
// their owners let go of (put aside by an inner dispatch, they would wait
// for the next outermost dispatch). Afterwards a new instance works.
TEST_F(InstanceDeletedInsideEditorCallsTest, TheLibrarysCloseDeletesWhatStillWaits) {
  Insert(KnobSkin());
  {
    const Pollux::Core::CInnerDispatchScope inner;
    RemoveInsert();
    Pollux::Audio::Plugin::DeletePluginGUI(CreatePluginGUI());
    auto* window = new Pollux::AppEngine::CGUISkinWindow;
    Pollux::AppEngine::CSkinWindowDeleter()(window);
  }
  EXPECT_EQ(CRTASEffectProcess::CountRetired(), 1u);
  EXPECT_EQ(Pollux::Audio::Plugin::CountRetiredPluginGUIs(), 1u);
  EXPECT_EQ(Pollux::Core::TRetired<Pollux::AppEngine::CGUISkinWindow>::GetCount(), 1u);
  EXPECT_TRUE(TestSupport::ChildWindowsOf(host).empty()) << "the editor left the host's window";
  CloseLibrary();
  EXPECT_EQ(CRTASEffectProcess::CountRetired(), 0u);
  EXPECT_EQ(Pollux::Audio::Plugin::CountRetiredPluginGUIs(), 0u);
  EXPECT_EQ(Pollux::Core::TRetired<Pollux::AppEngine::CGUISkinWindow>::GetCount(), 0u);
  OpenLibrary();
  ASSERT_NE(group_, nullptr);
  ExpectANewInsertWorks();
}

}  // namespace
