// Actions made from an owner's member functions: the writable wrapper's
// enabled state with and without the owner's getter, setter and event, and
// the asynchronous wrapper's executions posted to a window's queue.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "core/threads/Win32ThreadInvoker.h"
#include "datamodel/actions/ActionWrapper.h"

using Pollux::Core::ICommand;
using Pollux::Core::IEventProvider;
using Pollux::DataModel::Objects::IAction;
using Pollux::DataModel::Objects::IConstAction;
using Pollux::DataModel::Objects::TActionWrapper;
using Pollux::DataModel::Objects::TConstAsyncActionWrapper;

namespace {

class CCounter : public ICommand {
 public:
  void Execute() override { ++count; }
  int count = 0;
};

// The base declares the members, so that binding through a base is covered.
class COwnerBase {
 public:
  virtual ~COwnerBase() = default;
  void Run() { log.push_back("run"); }
  void Other() { log.push_back("other"); }
  bool IsOn() const { return on; }
  // Stores without announcing; Announce notifies the owner's event.
  void SetOn(bool value) {
    // Counting the calls tells a setter that was skipped from one that stored an equal value.
    ++setterCalls;
    on = value;
  }
  IEventProvider& GetOnChangedEvent() { return onChanged; }
  void Announce() { onChanged.Notify(); }

  std::vector<std::string> log;
  bool on = true;
  int setterCalls = 0;
  Pollux::Core::CEventProvider onChanged;
};

// Naming a member as &COwner::Run yields a pointer to a member of COwnerBase, so the wrapper has
// to accept the conversion to its own owner type.
class COwner : public COwnerBase {};

using CWrapper = TActionWrapper<COwner>;
using CAsyncWrapper = TConstAsyncActionWrapper<COwner>;

}  // namespace

// Without a getter, setter or event the wrapper starts enabled and compares each new state with
// its own flag, so disabling twice is heard once.
TEST(ActionWrapper, WithoutMembersItKeepsItsOwnFlagAndNotifiesOnlyChanges) {
  COwner owner;
  CWrapper wrapper(&owner, &COwner::Run);
  IAction& action = wrapper;
  CCounter heard;
  action.GetEnabledChangedEvent().AddListener(heard);
  EXPECT_TRUE(action.IsEnabled());
  action.SetEnabled(false);
  action.SetEnabled(false);
  EXPECT_FALSE(action.IsEnabled());
  EXPECT_EQ(heard.count, 1);
  // Disabled, it still runs when executed: the executor tests the state.
  action.Execute();
  EXPECT_EQ(owner.log, std::vector<std::string>{"run"});

  wrapper.GetActionInfo().SetName("Save As...");
  EXPECT_STREQ(action.GetActionInfo().GetName(), "Save As...");
  EXPECT_EQ(action.GetActionInfo().GetIcon(), nullptr);
}

TEST(ActionWrapper, ASetterWithoutEventIsCalledAndTheWrapperNotifies) {
  COwner owner;
  // Only the setter is bound; the null arguments leave out the getter and the event.
  CWrapper wrapper(&owner, &COwner::Run, nullptr, nullptr, &COwner::SetOn);
  CCounter heard;
  wrapper.GetEnabledChangedEvent().AddListener(heard);
  wrapper.SetEnabled(false);
  // The wrapper remembers the state it set, so the repeated value reaches neither the setter nor
  // the listeners. As the owner offers no event, the one real change is announced by the wrapper
  // itself.
  wrapper.SetEnabled(false);
  EXPECT_EQ(owner.setterCalls, 1);
  EXPECT_FALSE(owner.on);
  EXPECT_EQ(heard.count, 1);
}

TEST(ActionWrapper, WithSetterAndEventListenersHearOnlyTheOwner) {
  COwner owner;
  {
    CWrapper wrapper(&owner, &COwner::Run, nullptr, &COwner::GetOnChangedEvent, &COwner::SetOn);
    // Binding the event makes the wrapper one listener of the owner from construction on.
    EXPECT_EQ(owner.onChanged.GetListenerCount(), 1);
    CCounter heard;
    wrapper.GetEnabledChangedEvent().AddListener(heard);
    // The setter stores without announcing. With an owner's event bound, the wrapper leaves the
    // notification to the owner, so nothing is heard until Announce; notifying here as well would
    // make listeners hear one change twice.
    wrapper.SetEnabled(false);
    EXPECT_EQ(owner.setterCalls, 1);
    EXPECT_EQ(heard.count, 0);
    owner.Announce();
    EXPECT_EQ(heard.count, 1);
  }
  // The wrapper let go of the owner's event.
  EXPECT_EQ(owner.onChanged.GetListenerCount(), 0);
  // A listener left behind by the wrapper would be called here after its destruction.
  owner.Announce();
}

TEST(ActionWrapper, WithAGetterTheStateFollowsTheOwnerAndSetEnabledComparesWithTheLastRead) {
  COwner owner;
  CWrapper wrapper(&owner, &COwner::Run, &COwner::IsOn, nullptr, &COwner::SetOn);
  CCounter heard;
  wrapper.GetEnabledChangedEvent().AddListener(heard);
  owner.on = false;  // changed behind the wrapper's back, without an event
  // Reading the state asks the owner and remembers the answer, but raises no event even though it
  // differs from before.
  EXPECT_FALSE(wrapper.IsEnabled());
  EXPECT_EQ(heard.count, 0);
  wrapper.SetEnabled(false);  // equal to what was read last: nothing
  EXPECT_EQ(owner.setterCalls, 0);
  EXPECT_EQ(heard.count, 0);
  // This differs from the false read last, so the setter is called, and the wrapper notifies
  // because no owner event is bound.
  wrapper.SetEnabled(true);
  EXPECT_EQ(owner.setterCalls, 1);
  EXPECT_TRUE(owner.on);
  EXPECT_EQ(heard.count, 1);
}

namespace {

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// The test's thread as a GUI thread: a window, an invoker that posts to a
// hidden window under it, and the pump that runs what was posted.
class AsyncActionWrapperTest : public ::testing::Test {
 protected:
  // The parent window has to exist before the invoker, which creates its hidden window under it; a
  // failed assertion leaves SetUp before the invoker is made.
  void SetUp() override {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &PlainProc;
    windowClass.hInstance = kInstance;
    windowClass.lpszClassName = "ActionWrapperTestParent";
    RegisterClassA(&windowClass);
    parent_ = CreateWindowExA(0, windowClass.lpszClassName, "", 0, 0, 0, 10, 10, nullptr, nullptr, kInstance, nullptr);
    ASSERT_NE(parent_, nullptr);
    invoker_.reset(new Pollux::GUI::CWin32ThreadInvoker(parent_));
  }
  void TearDown() override {
    // The invoker goes first because destroying the parent also destroys the windows under it. The
    // pump then clears messages still queued, and the class is unregistered last, since Windows
    // refuses that while a window of the class exists.
    invoker_.reset();
    DestroyWindow(parent_);
    Pump();
    UnregisterClassA("ActionWrapperTestParent", kInstance);
  }
  // PeekMessage returns at once when the queue is empty, so the pump ends instead of waiting as
  // GetMessage would. The null window takes messages for every window of this thread.
  static void Pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  }

  HINSTANCE const kInstance = reinterpret_cast<HINSTANCE>(0x7600);
  HWND parent_ = nullptr;
  // Held by pointer so that it can be made after the parent window and dropped before it.
  std::unique_ptr<Pollux::GUI::CWin32ThreadInvoker> invoker_;
  COwner owner_;
};

}  // namespace

TEST_F(AsyncActionWrapperTest, EnabledStateComesFromTheOwner) {
  // Without a getter the asynchronous wrapper reports enabled, whatever the owner's own flag says.
  CAsyncWrapper always(invoker_.get(), &owner_, &COwner::Run);
  owner_.on = false;
  EXPECT_TRUE(always.IsEnabled());

  CAsyncWrapper following(invoker_.get(), &owner_, &COwner::Run, &COwner::IsOn, &COwner::GetOnChangedEvent);
  const IConstAction& action = following;
  CCounter heard;
  action.GetEnabledChangedEvent().AddListener(heard);
  EXPECT_FALSE(action.IsEnabled());
  owner_.on = true;
  // The owner's event is passed on to those listening at the wrapper, so one announcement is heard
  // once.
  owner_.Announce();
  EXPECT_TRUE(action.IsEnabled());
  EXPECT_EQ(heard.count, 1);
}

TEST_F(AsyncActionWrapperTest, ExecutionsRunLaterInOrderWhenTheQueueIsPumped) {
  CAsyncWrapper run(invoker_.get(), &owner_, &COwner::Run, &COwner::IsOn);
  CAsyncWrapper other(invoker_.get(), &owner_, &COwner::Other);
  owner_.on = false;  // disabled: executing still posts
  run.Execute();
  other.Execute();
  run.Execute();
  run.Execute();
  // Even on the invoker's own thread nothing runs directly; the calls wait in the queue.
  EXPECT_TRUE(owner_.log.empty());
  Pump();
  // Both wrappers post through one invoker, so their calls keep the order in which they were made
  // across the two.
  EXPECT_EQ(owner_.log, (std::vector<std::string>{"run", "other", "run", "run"}));
  // A second pump finds nothing, which shows that each post runs once.
  Pump();
  EXPECT_EQ(owner_.log.size(), 4u);
}

TEST_F(AsyncActionWrapperTest, ExecutionsStillQueuedWhenTheWrapperGoesRunNothing) {
  CAsyncWrapper kept(invoker_.get(), &owner_, &COwner::Other);
  {
    // The posts of both wrappers are interleaved, so the pump has to skip the two whose wrapper is
    // gone and still run the one between them.
    CAsyncWrapper gone(invoker_.get(), &owner_, &COwner::Run);
    gone.Execute();
    kept.Execute();
    gone.Execute();
  }
  Pump();
  EXPECT_EQ(owner_.log, std::vector<std::string>{"other"});
}

TEST_F(AsyncActionWrapperTest, AnExecutionTheInvokerRefusesIsLost) {
  // Neither an invoker without a window nor a missing invoker may make Execute fall back to
  // running the member directly. The pump afterwards shows that nothing was queued for later
  // either.
  Pollux::GUI::CWin32ThreadInvoker windowless(nullptr);
  CAsyncWrapper wrapper(&windowless, &owner_, &COwner::Run);
  wrapper.Execute();
  CAsyncWrapper noInvoker(nullptr, &owner_, &COwner::Run);
  noInvoker.Execute();
  Pump();
  EXPECT_TRUE(owner_.log.empty());
}
