// The skin window: loading and its parse report, the one timer of a skin and
// the batches of the model's commands on the virtual clock, the opacity of
// the host's top-level window, the right click, user gestures as undo steps,
// and the persistent values kept between openings and through the state.
#include "skin/window/GUISkinWindow.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "core/events/Command.h"
#include "core/objects/DynamicObject.h"
#include "core/serialization/HistoryManager.h"
#include "datamodel/actions/Action.h"
#include "datamodel/links/LinkInterfaces.h"
#include "gui/events/Events.h"
#include "gui/widgets/AdapterRegistry.h"
#include "gui/widgets/WidgetAdapter.h"
#include "skin/model/ObjectLookup.h"
#include "testdriver/Clock.h"
#include "testdriver/Gdi.h"
#include "testdriver/Kernel.h"
#include "testdriver/ModalScript.h"
#include "testdriver/Paths.h"
#include "testdriver/User.h"
#include "tests/skin/builder/support/ElementsHandlerHarness.h"
#include "tests/support/BmpFiles.h"
#include "tests/support/TestDataStream.h"

namespace {

using BuilderTest::CCounter;
using Pollux::AppEngine::CGUISkinWindow;
using Pollux::AppEngine::CSkinModel;

// The host class is registered, instantiated and unregistered under this one handle; the three
// calls have to agree, or Windows does not find the class.
HINSTANCE const kInstance = reinterpret_cast<HINSTANCE>(0x9A10);
constexpr char kHostClass[] = "SkinWindowHost";

// Adds no behaviour of its own, so a layered style or an alpha value seen on the host was put
// there by the skin window or by the test itself.
LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// A null window filter takes the messages of every window of this thread and those posted to the
// thread itself. Messages posted while another is dispatched are handled in the same call. It
// returns as soon as the queue is empty, so it cannot wait for something another thread has yet to
// send.
void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// Counts the WM_TIMER messages a widget receives.
struct CTimerMessages : Pollux::Core::TIArgCommand<const Pollux::GUI::IEvent&> {
  // Looks at the native message behind the framework's event, so a tick that reaches the skin by
  // another road than WM_TIMER leaves the count alone.
  void Execute(const Pollux::GUI::IEvent& event) override {
    if (event.GetNativeEvent().GetMessage() == WM_TIMER) ++count;
  }
  int count = 0;
};

// Counts the steps recorded.
struct CHistory : Pollux::Serialization::IHistoryManager {
  bool CanRedo() const override { return false; }
  bool CanUndo() const override { return steps > 0; }
  void Redo() override {}
  void Undo() override {}
  void SaveState() override { ++steps; }
  void UpdateState() override {}
  void Clear() override {}
  Pollux::Core::IEventProvider& GetCanRedoChangedEvent() override { return event; }
  Pollux::Core::IEventProvider& GetCanUndoChangedEvent() override { return event; }
  Pollux::Core::CEventProvider event;
  int steps = 0;
};

// A plain (not framework) top-level host window with the skin window's
// parent widget over it; skins go to a scratch folder. The virtual clock
// runs.
class GUISkinWindowTest : public ::testing::Test {
 protected:
  // The clock turns virtual before a skin is loaded, so timers started by a load run on it. The
  // skin window object itself is older: the fixture's member initializer makes it before SetUp
  // runs.
  void SetUp() override {
    Win32TestDriver::UseVirtualClock(true);
    Win32TestDriver::ResetModalScript();
    WNDCLASSA wc{};
    wc.lpfnWndProc = &HostProc;
    wc.hInstance = kInstance;
    wc.lpszClassName = kHostClass;
    RegisterClassA(&wc);
    host = CreateWindowExA(0, kHostClass, "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr, kInstance,
                           nullptr);
    parent = Pollux::GUI::GetWidgetForWindow(host);
    ASSERT_NE(parent, nullptr);
  }
  void TearDown() override {
    // The skin window goes while its host and the parent widget still exist. The host goes before
    // its class, because Windows refuses to unregister a class that still has a window. The real
    // clock comes back last.
    window.reset();
    DestroyWindow(host);
    Pollux::GUI::ReleaseRegisteredAdapters();
    UnregisterClassA(kHostClass, kInstance);
    Win32TestDriver::ReleaseAllKeys();
    Win32TestDriver::ResetModalScript();
    Win32TestDriver::UseVirtualClock(false);
  }

  // Writes through the Linux path and returns the Windows path of the same file. Without a file
  // name each call overwrites skin.xml, so successive loads in a test go through one path with new
  // content.
  std::string Write(const std::string& text, const std::string& file = "skin.xml") {
    EXPECT_TRUE(Tests::WriteFileBytes(scratch.LinuxPath() + "/" + file, text));
    return scratch.WindowsPath() + "\\" + file;
  }
  bool Load(const std::string& text) { return window->LoadSkin(parent, Write(text).c_str(), true); }
  // The cast to a reference throws std::bad_cast if the skin's model is of another type, so a test
  // fails here and does not go on with a null pointer.
  CSkinModel& Model() { return dynamic_cast<CSkinModel&>(window->GetSkinUI().GetSkinModel()); }
  // Looks the parameter up anew on each call. Tests that destroy and reload the skin therefore
  // never hold a parameter of the skin that went.
  Pollux::DataModel::ICaptureParam* Param(const char* id) {
    return Pollux::AppEngine::GetObjectAs<Pollux::DataModel::ICaptureParam>(Model().GetObjects(), id, false);
  }
  // Titles in the order the boxes came up since the last ResetModalScript, which also empties the
  // record. Comparing the whole vector checks the number of boxes along with their kind.
  std::vector<std::string> BoxTitles() const {
    std::vector<std::string> titles;
    for (const auto& call : Win32TestDriver::GetModalCalls()) titles.push_back(call.title);
    return titles;
  }
  // Moving the clock only makes timers due; their work happens when the messages are read. Win32
  // keeps at most one WM_TIMER pending per timer, so tests that count ticks advance 10 ms at a
  // time: one jump of 100 ms could merge ten ticks into one.
  void Advance(uint32_t ms) {
    Win32TestDriver::AdvanceVirtualClock(ms);
    Pump();
  }
  LONG HostExStyle() const { return GetWindowLongA(host, GWL_EXSTYLE); }
  // If the host is not layered the query fails and alpha stays 0, a value none of the tests
  // expects (they look for 35, 145 or 200), so a missing layer cannot pass for a fade.
  BYTE HostAlpha() const {
    BYTE alpha = 0;
    COLORREF key = 0;
    DWORD flags = 0;
    GetLayeredWindowAttributes(host, &key, &alpha, &flags);
    return alpha;
  }

  Win32TestDriver::ScratchFolder scratch;
  HWND host = nullptr;
  Pollux::GUI::IWidget* parent = nullptr;
  std::unique_ptr<CGUISkinWindow> window{new CGUISkinWindow};
};

// A skin with a persistent, notifying parameter and a plain one.
constexpr char kValuesSkin[] =
    "<SKIN><PARAM id='gain' max='10'/><PARAM id='quiet' max='10'/>"
    "<PERSISTENT_PARAMS param_ids='gain'/><EXPOSED_OBJECTS object_ids='quiet'/></SKIN>";

// ------------------------------------------------------------------ loading

TEST_F(GUISkinWindowTest, LoadingShowsOnlySkinsWithoutErrorsAndReportsAsAsked) {
  struct Case {
    const char* skin;
    bool showWarnings;
    bool loads;
    std::vector<std::string> boxes;
  };
  // An error (an unknown action) refuses the skin; a missing picture is only a warning and the
  // skin still loads. The last two rows have the same missing picture and differ in show_warnings,
  // in the skin and in the load setting, which decides whether the box appears.
  const Case cases[] = {
      {"<SKIN/>", true, true, {}},
      {"<SKIN right_click_action='nowhere'/>", true, false, {"Skin Parsing Error"}},
      {"<SKIN background_image='missing.bmp' show_warnings='true'/>", true, true, {"Skin Parsing Warning"}},
      {"<SKIN background_image='missing.bmp' show_warnings='false'/>", false, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skin);
    window.reset(new CGUISkinWindow);
    Win32TestDriver::ResetModalScript();
    // Scripts exactly as many answers as boxes are expected, so each expected box is answered at
    // once and the test does not wait for a user.
    for (size_t i = 0; i < c.boxes.size(); ++i) Win32TestDriver::ScriptMessageBoxAnswer(IDOK);
    CCounter loadedChanged;
    window->GetSkinLoadedChangedEvent().AddListener(loadedChanged);
    EXPECT_EQ(Load(c.skin), c.loads);
    EXPECT_EQ(window->IsSkinLoaded(), c.loads);
    EXPECT_EQ(window->GetHandle() != nullptr, c.loads);
    EXPECT_EQ(loadedChanged.count, c.loads ? 1 : 0);
    EXPECT_EQ(BoxTitles(), c.boxes);
    if (c.loads) {
      // No size in the skin: 20 x 20.
      EXPECT_EQ(window->GetSize().width, 20);
      EXPECT_EQ(window->GetSize().height, 20);
      window->Destroy();
      EXPECT_FALSE(window->IsSkinLoaded());
      // The event fires for both directions: once when the skin loads and once when Destroy
      // unloads it. A refused skin was never loaded, so its count stays 0.
      EXPECT_EQ(loadedChanged.count, 2);
    }
    window->GetSkinLoadedChangedEvent().RemoveListener(loadedChanged);
  }
}

TEST_F(GUISkinWindowTest, ASkinLargerThanAWindowShowsIsRefusedNeverCut) {
  const struct {
    int width, height;
    bool loads;
  } cases[] = {
      {32767, 20, true}, {32768, 20, false}, {70000, 20, false}, {40000, 50, false}, {20, 40000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    window.reset(new CGUISkinWindow);
    Win32TestDriver::ResetModalScript();
    if (!c.loads) Win32TestDriver::ScriptMessageBoxAnswer(IDOK);
    EXPECT_EQ(Load("<SKIN width='" + std::to_string(c.width) + "' height='" + std::to_string(c.height) + "'/>"),
              c.loads);
    if (c.loads) {
      EXPECT_EQ(window->GetSize(), Pollux::Core::C2DSize(c.width, c.height));
      EXPECT_TRUE(Win32TestDriver::GetModalCalls().empty());
      continue;
    }
    // The size asked for is not kept for the owner to read.
    EXPECT_EQ(window->GetSize(), Pollux::Core::C2DSize(20, 20));
    const auto calls = Win32TestDriver::GetModalCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].title, "Skin Parsing Error");
    EXPECT_NE(calls[0].text.find("error: SKIN: the skin is " + std::to_string(c.width) + " x " +
                                 std::to_string(c.height) + " pixels; a window shows at most 32767 pixels a side."),
              std::string::npos)
        << calls[0].text;
  }
}

TEST_F(GUISkinWindowTest, EachLoadCountsAgainstBoundsOfItsOwnAndASkinPastThemIsRefused) {
  Pollux::AppEngine::SSkinLimits limits;
  limits.elements = 50;
  window->SetSkinLimits(limits);
  // Two loads of 40 elements: each starts from nothing.
  const std::string fits = "<SKIN><COLUMN><COLLECTION id='c' count='38'><CELL width='1'/></COLLECTION></COLUMN></SKIN>";
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(Load(fits));
    EXPECT_EQ(window->GetUIFactory().GetBounds()->GetElements(), 41);
    window->Destroy();
  }
  // Items past the bound refuse the skin in one report, however many.
  Win32TestDriver::ScriptMessageBoxAnswer(IDOK);
  // The limits were set once and still hold for this third load. Three elements leave room for 47
  // items, numbered 0 to 46, so item 47 is the first refused and the one the report names.
  EXPECT_FALSE(Load("<SKIN><COLUMN><COLLECTION id='c' count='1000'><CELL width='1'/></COLLECTION></COLUMN></SKIN>"));
  // What the items charged went back with them; the skin's own three stay.
  EXPECT_EQ(window->GetUIFactory().GetBounds()->GetElements(), 3);
  ASSERT_EQ(BoxTitles(), std::vector<std::string>{"Skin Parsing Error"});
  EXPECT_NE(Win32TestDriver::GetModalCalls()[0].text.find(
                "Collection item 47: CELL: the element is refused, past the skin's bound of 50 elements; skin parsing "
                "stopped."),
            std::string::npos)
      << Win32TestDriver::GetModalCalls()[0].text;
}

TEST_F(GUISkinWindowTest, WhatASkinSaysWhileItShowsIsReportedOnceAndNotInTheNextLoadsReport) {
  Pollux::AppEngine::SSkinLimits limits;
  // 1 MiB is 1,048,576 bytes. At four bytes a pixel a 400 x 300 picture takes 480,000, so the four
  // buffered, half-opaque texts together ask for about 1.9 million and cannot all keep theirs.
  limits.pictureBytes = 1 << 20;
  window->SetSkinLimits(limits);
  std::string texts;
  for (int i = 0; i < 4; ++i) texts += "<TEXT value='t' width='400' height='300' buffered='true' opacity='0.5'/>";
  ASSERT_TRUE(Load("<SKIN width='400' height='300'><LAYER_STACK>" + texts + "</LAYER_STACK></SKIN>"));
  // A hidden window does not paint, and only painting makes the widgets ask to keep pictures.
  // Loading alone would leave the count of refusals at 0.
  ShowWindow(host, SW_SHOWNA);
  Win32TestDriver::BitmapPixels pixels;
  ASSERT_TRUE(Win32TestDriver::ReadWindowPixels(host, pixels));  // paints: the bound refuses kept pictures
  EXPECT_GT(window->GetUIFactory().GetBounds()->GetPictures().GetKeptRefusals(), 0);
  // Said while the skin shows: reported from the message loop, once.
  Win32TestDriver::ScriptMessageBoxAnswer(IDOK);
  Pump();
  // A second full paint gives the widgets the chance to be refused again. One answer is scripted
  // and one box expected, so the repeat has to stay silent.
  InvalidateRect(host, nullptr, TRUE);
  ASSERT_TRUE(Win32TestDriver::ReadWindowPixels(host, pixels));
  Pump();
  ASSERT_EQ(BoxTitles(), std::vector<std::string>{"Skin Parsing Warning"});
  EXPECT_NE(Win32TestDriver::GetModalCalls()[0].text.find(
                "Widgets: a picture kept from paint to paint is refused, past the skin's bound of 1 MiB of pictures; "
                "from now on a widget keeps only the part a paint shows."),
            std::string::npos)
      << Win32TestDriver::GetModalCalls()[0].text;

  window->Destroy();
  Win32TestDriver::ResetModalScript();
  Win32TestDriver::ScriptMessageBoxAnswer(IDOK);
  // This skin has a warning of its own, so a report does appear. That lets the test check its text
  // for leftovers of the previous skin; a skin without messages would show no box to look into.
  EXPECT_TRUE(Load("<SKIN background_image='missing.bmp' show_warnings='true'/>"));
  ASSERT_EQ(BoxTitles(), std::vector<std::string>{"Skin Parsing Warning"});
  EXPECT_EQ(Win32TestDriver::GetModalCalls()[0].text.find("kept from paint to paint"), std::string::npos)
      << Win32TestDriver::GetModalCalls()[0].text;
}

TEST_F(GUISkinWindowTest, ItemsBuiltWhileTheSkinShowsGetRoomBackAndAPassedBoundIsReportedOnce) {
  Pollux::AppEngine::SSkinLimits limits;
  limits.elements = 30;
  window->SetSkinLimits(limits);
  // SKIN, COLUMN and COLLECTION, then four cells an item.
  ASSERT_TRUE(
      Load("<SKIN><COLUMN><COLLECTION id='c' count='2'><CELL width='1'/><CELL width='1'/><CELL width='1'/>"
           "<CELL width='1'/></COLLECTION></COLUMN></SKIN>"));
  const auto& bounds = window->GetUIFactory().GetBounds();
  EXPECT_EQ(bounds->GetElements(), 11);
  auto* collection = Pollux::AppEngine::GetObjectAs<Pollux::DataModel::ICollection>(Model().GetObjects(), "c", false);
  ASSERT_NE(collection, nullptr);

  // Item 6 passes the bound; the items after it stay empty.
  Win32TestDriver::ScriptMessageBoxAnswer(IDOK);
  // Items 0 to 5 take 24 cells, which with the 3 outer elements makes 27. Item 6 gets three of its
  // four cells, reaching 30, and its fourth is refused. Unlike a refused load, the skin stays up
  // and the cells already charged stay counted.
  collection->SetCount(10);
  Pump();
  EXPECT_TRUE(bounds->IsExhausted());
  EXPECT_EQ(bounds->GetElements(), 30);
  ASSERT_EQ(BoxTitles(), std::vector<std::string>{"Skin Parsing Error"});
  EXPECT_NE(Win32TestDriver::GetModalCalls()[0].text.find(
                "Collection item 6: CELL: the element is refused, past the skin's bound of 30 elements; skin parsing "
                "stopped."),
            std::string::npos)
      << Win32TestDriver::GetModalCalls()[0].text;

  // The items that go give back: new items are built whole again.
  collection->SetCount(2);
  EXPECT_FALSE(bounds->IsExhausted());
  EXPECT_EQ(bounds->GetElements(), 11);
  // Room for whole items is back: 3 outer elements and 5 items of 4 cells give 23, still under 30.
  collection->SetCount(5);
  EXPECT_EQ(bounds->GetElements(), 23);
  // Passed again, however often the count comes and goes: the skin has
  // said so once already, in its log as in its box.
  for (int round = 0; round < 20; ++round) {
    collection->SetCount(10);
    EXPECT_TRUE(bounds->IsExhausted());
    collection->SetCount(2);
  }
  collection->SetCount(10);
  Pump();
  EXPECT_EQ(BoxTitles().size(), 1u);
  EXPECT_EQ(BuilderTest::LoggedTexts(window->GetMessageLog(), -1),
            std::vector<std::string>{"Collection item 6: CELL: the element is refused, past the skin's bound of 30 "
                                     "elements; skin parsing stopped."});
}

TEST_F(GUISkinWindowTest, PreParsingAnswersTheExposureOrNullOnAnError) {
  // Pre-parsing answers which objects the skin refers to without loading it into the window; no
  // parent is passed.
  Pollux::AppEngine::ISkinModelExposure* exposure = window->PreParseSkin(Write(kValuesSkin).c_str());
  ASSERT_NE(exposure, nullptr);
  EXPECT_TRUE(exposure->IsReferenced("gain"));
  window->SetShowParseReport(false);
  // The two elements are left open, so this is malformed XML. It has a file name of its own, and
  // with the report switched off the only sign of the error is the null answer.
  EXPECT_EQ(window->PreParseSkin(Write("<SKIN><COLUMN>", "broken.xml").c_str()), nullptr);
  EXPECT_TRUE(BoxTitles().empty());
  // The log starts clean for the next load.
  EXPECT_TRUE(Load("<SKIN/>"));
}

// A command queued to the model's invoker after each batch it saw run.
struct CBatchProbe {
  explicit CBatchProbe(Pollux::System::IThreadInvoker& invoker) : invoker(invoker) { Queue(); }
  void Queue() { invoker.InvokeAsync(new Pollux::Core::TCommand<CBatchProbe>(this, &CBatchProbe::Ran), true); }
  void Ran() { ++batches; ran = true; }
  // After each step: a new command when the last one ran.
  void Step() {
    if (!ran) return;
    ran = false;
    Queue();
  }
  Pollux::System::IThreadInvoker& invoker;
  int batches = 0;
  bool ran = false;
};

TEST_F(GUISkinWindowTest, TheModelThreadObjectSetsThePeriodOfTheCommandBatches) {
  ASSERT_TRUE(Load("<SKIN/>"));
  Pollux::Runtime::IDynamicObject* object = Model().GetObjects().GetObject("model_thread");
  ASSERT_NE(object, nullptr);
  // The cast checks nothing at run time, so the property's identifier has to be the one that
  // stands for IRefreshTime. A mismatch would compile and then call through the wrong interface.
  auto* period = static_cast<Pollux::Core::IRefreshTime*>(
      object->GetProperty("{27D125AE-F5BF-49a3-BFC1-50C5E94910B9}"));
  ASSERT_NE(period, nullptr);
  EXPECT_EQ(period->GetRefreshTime(), 50);
  // The new period takes effect in the skin already loaded: 10 steps of 10 ms are 100 ms, which at
  // 20 ms gives 5 batches. The starting period of 50 ms would give only 2.
  period->SetRefreshTime(20);
  CBatchProbe probe(*Model().GetThreadInvoker());
  for (int step = 0; step < 10; ++step) {
    Advance(10);
    probe.Step();
  }
  EXPECT_EQ(probe.batches, 5);
}

TEST_F(GUISkinWindowTest, UnloadingDeletesQueuedModelCommandsWithoutRunningThem) {
  ASSERT_TRUE(Load("<SKIN/>"));
  struct CTracked : Pollux::Core::ICommand {
    CTracked(int& runs, int& deleted) : runs(runs), deleted(deleted) {}
    ~CTracked() override { ++deleted; }
    void Execute() override { ++runs; }
    int& runs;
    int& deleted;
  };
  int runs = 0, deleted = 0;
  // The test never deletes these commands itself, so the three destructor calls counted below show
  // that the invoker owns what it is given and frees it on unload.
  for (int i = 0; i < 3; ++i) Model().GetThreadInvoker()->InvokeAsync(new CTracked(runs, deleted), true);
  window->Destroy();
  // Two default periods of 50 ms pass after the unload. A batch timer that outlived the skin would
  // run the commands here and show up in runs.
  Advance(100);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(deleted, 3);
}

// ------------------------------------------------------------------ refresh

TEST_F(GUISkinWindowTest, OneWindowTimerDrivesEveryTimerOfTheSkin) {
  ASSERT_TRUE(Load("<SKIN/>"));
  CTimerMessages timerMessages;
  window->GetEventProvider().AddListener(timerMessages);
  CCounter at20, at30, at50;
  Pollux::System::ITimerProvider& timers = *Model().GetTimerProvider();
  timers.AddTimer(20, &at20);
  timers.AddTimer(30, &at30);
  timers.AddTimer(50, &at50);
  CBatchProbe probe(*Model().GetThreadInvoker());
  // 300 ms in steps of 10: the periods of 20, 30 and 50 ms give 15, 10 and 6 ticks, and the
  // batches at their default 50 ms another 6. The window sees 30 WM_TIMER messages, one a step,
  // however many of these fall due together; a window timer for each would have made 37.
  for (int step = 0; step < 30; ++step) {
    Advance(10);
    probe.Step();
  }
  EXPECT_EQ(at20.count, 15);
  EXPECT_EQ(at30.count, 10);
  EXPECT_EQ(at50.count, 6);
  EXPECT_EQ(probe.batches, 6);
  EXPECT_EQ(timerMessages.count, 30);
  // The counters live on this stack frame, while the skin is only unloaded in TearDown. They are
  // taken out first so that the model is not left with pointers to dead objects.
  for (auto* command : {&at20, &at30, &at50}) timers.RemoveTimer(command, false);
  window->GetEventProvider().RemoveListener(timerMessages);
}

TEST_F(GUISkinWindowTest, HighAndNormalPrioritiesTickFromTheThreadedTimer) {
  ASSERT_TRUE(Load("<SKIN refresh_priority='high'/>"));
  EXPECT_EQ(window->GetSkinUI().GetRefreshPriority(), 2);
  CTimerMessages timerMessages;
  window->GetEventProvider().AddListener(timerMessages);
  CCounter ticks;
  Pollux::System::ITimerProvider& timers = *Model().GetTimerProvider();
  timers.AddTimer(10, &ticks);
  // Each tick crosses from the timer's loop thread to this one.
  auto threadedTick = [&] {
    while (Win32TestDriver::CountVirtualClockWaiters() != 1) std::this_thread::yield();
    const int before = ticks.count;
    Win32TestDriver::AdvanceVirtualClock(10);
    MSG msg;
    while (ticks.count == before && GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
  };
  threadedTick();
  // Setting the priority it already has and then lowering it to 1 must leave one running timer:
  // the next 10 ms add a single tick, for a total of 2, still without a WM_TIMER.
  window->SetRefreshPriority(2);
  window->SetRefreshPriority(1);
  EXPECT_EQ(window->GetSkinUI().GetRefreshPriority(), 1);
  threadedTick();
  EXPECT_EQ(ticks.count, 2);
  EXPECT_EQ(timerMessages.count, 0);

  // Priority 0 goes back to the window's own timer. Its ticks arise on this thread, so a plain
  // Advance is enough, and the first WM_TIMER of the test is counted.
  window->SetRefreshPriority(0);
  Advance(10);
  EXPECT_EQ(ticks.count, 3);
  EXPECT_EQ(timerMessages.count, 1);
  timers.RemoveTimer(&ticks, false);
  window->GetEventProvider().RemoveListener(timerMessages);
  // The priority survives the unload.
  window->Destroy();
  // The value set at run time is kept, not the 'high' (2) the skin was loaded with.
  EXPECT_EQ(window->GetSkinUI().GetRefreshPriority(), 0);
}

// ------------------------------------------------------------------ opacity

TEST_F(GUISkinWindowTest, OpacityFadesTheHostsTopLevelWindow) {
  ASSERT_TRUE(Load("<SKIN/>"));
  CCounter changed;
  window->GetWindowOpacityChangedEvent().AddListener(changed);
  struct Case {
    double opacity;
    bool layered;
    int alpha;
    int notified;
  };
  // The alphas fit 35 + 220 * opacity: 35 at 0.0 and 145 at 0.5, so even opacity 0 leaves the
  // window visible. Full opacity takes the layered style off instead of setting 255. NaN is
  // ignored, with the alpha and the count unchanged. 7.0 counts as 1.0, which is why setting 1.0
  // right after it notifies nobody.
  const Case cases[] = {
      {0.0, true, 35, 1},
      {0.5, true, 145, 2},
      {std::numeric_limits<double>::quiet_NaN(), true, 145, 2},
      {1.0, false, -1, 3},
      {0.5, true, 145, 4},
      {7.0, false, -1, 5},
      {1.0, false, -1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opacity);
    window->SetWindowOpacity(c.opacity);
    EXPECT_EQ((HostExStyle() & WS_EX_LAYERED) != 0, c.layered);
    if (c.layered) {
      EXPECT_EQ(HostAlpha(), c.alpha);
    }
    EXPECT_EQ(changed.count, c.notified);
  }
  window->SetWindowOpacity(0.25);
  EXPECT_DOUBLE_EQ(window->GetWindowOpacity(), 0.25);
  window->Destroy();
  // The host was not layered before the skin came, so unloading a skin that is still faded removes
  // the style again.
  EXPECT_EQ(HostExStyle() & WS_EX_LAYERED, 0);
  window->GetWindowOpacityChangedEvent().RemoveListener(changed);
}

TEST_F(GUISkinWindowTest, TheWidgetsOpacityAndTheWindowOpacityAreTwoValuesWithTheirOwnEvents) {
  ASSERT_TRUE(Load("<SKIN/>"));
  CCounter windowChanged, widgetChanged;
  window->GetWindowOpacityChangedEvent().AddListener(windowChanged);
  // The same object is reached through two interfaces, each with its own opacity: IObject's
  // belongs to the widget, ISkinWindow's to the host's top-level window.
  Pollux::GUI::IObject& widget = *window;
  widget.GetOpacityChangedEvent().AddListener(widgetChanged);
  widget.SetOpacity(0.5f);
  EXPECT_EQ(widget.GetOpacity(), 0.5f);
  EXPECT_EQ(HostExStyle() & WS_EX_LAYERED, 0);  // the host's window is left alone
  EXPECT_DOUBLE_EQ(window->GetWindowOpacity(), 1.0);
  EXPECT_EQ(widgetChanged.count, 1);
  EXPECT_EQ(windowChanged.count, 0);
  Pollux::AppEngine::ISkinWindow& skinWindow = *window;
  skinWindow.SetWindowOpacity(0.0);
  EXPECT_EQ(HostAlpha(), 35);
  EXPECT_EQ(widget.GetOpacity(), 0.5f);
  EXPECT_EQ(widgetChanged.count, 1);
  EXPECT_EQ(windowChanged.count, 1);
  widget.GetOpacityChangedEvent().RemoveListener(widgetChanged);
  window->GetWindowOpacityChangedEvent().RemoveListener(windowChanged);
}

TEST_F(GUISkinWindowTest, DestroyingHandsALayeredHostBackAsItWas) {
  // The style has to be there before the attributes, since SetLayeredWindowAttributes fails on a
  // window that is not layered. Colour key, alpha and both flags are set so that each can be
  // checked after the skin is gone.
  SetWindowLongA(host, GWL_EXSTYLE, HostExStyle() | WS_EX_LAYERED);
  SetLayeredWindowAttributes(host, RGB(1, 2, 3), 200, LWA_ALPHA | LWA_COLORKEY);
  ASSERT_TRUE(Load("<SKIN/>"));
  window->SetWindowOpacity(0);
  EXPECT_EQ(HostAlpha(), 35);
  window->Destroy();
  COLORREF key = 0;
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(host, &key, &alpha, &flags));
  EXPECT_NE(HostExStyle() & WS_EX_LAYERED, 0);
  EXPECT_EQ(key, RGB(1, 2, 3));
  EXPECT_EQ(alpha, 200);
  EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA | LWA_COLORKEY));
}

TEST_F(GUISkinWindowTest, OpacityWithoutATopLevelWindowIsOnlyKept) {
  CCounter changed;
  window->GetWindowOpacityChangedEvent().AddListener(changed);
  // No skin is loaded, so there is no window to fade. The value can be read back, but the event
  // stays silent.
  window->SetWindowOpacity(0.3);
  EXPECT_EQ(changed.count, 0);
  EXPECT_DOUBLE_EQ(window->GetWindowOpacity(), 0.3);
  window->GetWindowOpacityChangedEvent().RemoveListener(changed);
}

// -------------------------------------------------------------------- mouse

TEST_F(GUISkinWindowTest, RightClicksRunTheSkinsCommandElseTheOwners) {
  ASSERT_TRUE(Load("<SKIN/>"));
  HWND handle = window->GetHandle();
  auto click = [&](bool right, bool control) {
    // The control key is set both in the key state and in the message's flags, as with real input,
    // so the outcome does not depend on which of the two is read. The point 5, 5 lies inside the
    // default 20 x 20 window.
    Win32TestDriver::SetKeyDown(VK_CONTROL, control);
    const WPARAM keys = control ? MK_CONTROL : 0;
    SendMessageA(handle, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, keys | (right ? MK_RBUTTON : MK_LBUTTON),
                 MAKELPARAM(5, 5));
    SendMessageA(handle, right ? WM_RBUTTONUP : WM_LBUTTONUP, keys, MAKELPARAM(5, 5));
    Win32TestDriver::SetKeyDown(VK_CONTROL, false);
  };
  click(true, false);  // neither command: nothing happens
  CCounter owners, skins;
  Pollux::DataModel::Objects::CAction skinAction(&skins);
  window->SetDefaultRightClickCommand(&owners);
  click(true, false);
  click(false, true);
  click(false, false);
  // The right click and the control-left click each ran the owner's command; the plain left click
  // did not.
  EXPECT_EQ(owners.count, 2);
  window->SetRightClickCommand(&skinAction);
  click(true, false);
  EXPECT_EQ(skins.count, 1);
  EXPECT_EQ(owners.count, 2);
  // Clearing the skin's command lets the owner's run again. While both were set only the skin's
  // ran, which is why the owner's count stood still at 2.
  window->SetRightClickCommand(nullptr);
  click(true, false);
  EXPECT_EQ(owners.count, 3);
}

// -------------------------------------------------------------------- edits

TEST_F(GUISkinWindowTest, AGestureWithNotifyingChangesBecomesOneUndoStep) {
  ASSERT_TRUE(Load(kValuesSkin));
  ASSERT_NE(Param("gain"), nullptr);
  ASSERT_NE(Param("quiet"), nullptr);
  // Makes "quiet" persistent like "gain" but with false as the second argument. Below, changing it
  // in a gesture makes no undo step, so being persistent is not enough for one.
  ASSERT_TRUE(Model().MakePersistent("quiet", false));
  CHistory history;
  window->SetHistoryManager(&history);
  CCounter edits, stateChanges;
  window->GetEditCompletedEvent().AddListener(edits);
  window->GetStateChangedEvent().AddListener(stateChanges);

  // Capture and Release bracket a gesture. The step is recorded at Release, so the two changes
  // between them, to 3 and then 4, make one edit and not two.
  window->GetSkinUI().Capture();
  Param("gain")->SetValue(3);
  Param("gain")->SetValue(4);
  window->GetSkinUI().Release();
  EXPECT_EQ(edits.count, 1);
  EXPECT_EQ(history.steps, 1);

  window->GetSkinUI().Capture();
  Param("quiet")->SetValue(5);
  window->GetSkinUI().Release();
  EXPECT_EQ(edits.count, 1);
  EXPECT_EQ(history.steps, 1);

  // Outside a gesture only the state-changed event follows, on this thread
  // once the messages are read.
  Pump();
  const int before = stateChanges.count;
  Param("gain")->SetValue(6);
  EXPECT_EQ(stateChanges.count, before);
  Pump();
  EXPECT_EQ(stateChanges.count, before + 1);
  EXPECT_EQ(edits.count, 1);

  // A restored state never counts as an edit.
  CSkinModel::CState state;
  Model().GetState(state);
  window->GetSkinUI().Capture();
  window->ApplyState(state, false);
  window->GetSkinUI().Release();
  EXPECT_EQ(edits.count, 1);
  window->GetEditCompletedEvent().RemoveListener(edits);
  window->GetStateChangedEvent().RemoveListener(stateChanges);
}

// -------------------------------------------------------------------- state

TEST_F(GUISkinWindowTest, PersistentValuesSurviveReopeningAndTheState) {
  ASSERT_TRUE(Load(kValuesSkin));
  Param("gain")->SetValue(7);
  window->Destroy();
  ASSERT_TRUE(Load(kValuesSkin));
  EXPECT_EQ(Param("gain")->GetValue(), 7);
  window->Destroy();

  // Without a window the kept values are written.
  Tests::CTestDataStream written;
  EXPECT_TRUE(window->Serialize(written));
  ASSERT_NE(written.Find("version"), nullptr);
  EXPECT_EQ(written.Find("version")->i, 2);
  ASSERT_NE(written.Child("state"), nullptr);

  // A failed load keeps them.
  window->SetShowParseReport(false);
  // This skin declares "gain" as persistent too and then fails. A load that took over the kept
  // values before it was known to succeed would lose the 7 here.
  EXPECT_FALSE(Load("<SKIN right_click_action='nowhere'><PARAM id='gain' max='10'/>"
                    "<PERSISTENT_PARAMS param_ids='gain'/></SKIN>"));
  ASSERT_TRUE(Load(kValuesSkin));
  EXPECT_EQ(Param("gain")->GetValue(), 7);
  window->Destroy();

  // An incremental read without "state" keeps them, a complete one empties
  // them; both answer true.
  Tests::CTestDataStream incremental(true);
  EXPECT_TRUE(window->DeSerialize(incremental));
  ASSERT_TRUE(Load(kValuesSkin));
  EXPECT_EQ(Param("gain")->GetValue(), 7);
  window->Destroy();
  Tests::CTestDataStream complete;
  EXPECT_TRUE(window->DeSerialize(complete));
  ASSERT_TRUE(Load(kValuesSkin));
  EXPECT_EQ(Param("gain")->GetValue(), 0);

  // A written state read back restores the value into the live skin.
  Param("gain")->SetValue(2);
  Tests::CTestDataStream saved;
  EXPECT_TRUE(window->Serialize(saved));
  // Moves the value away from the saved 2, so that reading 2 afterwards can only come from the
  // stream.
  Param("gain")->SetValue(9);
  EXPECT_TRUE(window->DeSerialize(saved));
  EXPECT_EQ(Param("gain")->GetValue(), 2);
  // A failing writer still answers true.
  Tests::CTestDataStream failing;
  failing.FailWrites(true);
  // The result does not tell whether the values were stored, so a caller cannot rely on it to
  // detect a failed write.
  EXPECT_TRUE(window->Serialize(failing));
}

}  // namespace
