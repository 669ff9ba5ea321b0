// The skin's "Undo" and "Redo" actions: asynchronous action wrappers over
// the undo history, posted to a window's queue, whose enabled states follow
// the history's events.
#include <gtest/gtest.h>

#include <windows.h>

#include "core/serialization/DataStream.h"
#include "core/threads/Win32ThreadInvoker.h"
#include "datamodel/actions/ActionWrapper.h"
#include "plugin/undo/IncrementalHistoryManager.h"
#include "tests/plugin/support/CountingCommand.h"

using Pollux::DataModel::Objects::TConstAsyncActionWrapper;
using Pollux::Serialization::CIncrementalHistoryManager;
using Pollux::Serialization::IHistoryManager;
using Tests::CCountingCommand;

namespace {

// An undo or redo shows as a change of this one integer, because DeSerialize writes the stream's
// "value" straight back into the field.
class CValue : public Pollux::Serialization::ISerializable {
 public:
  bool Serialize(Pollux::Serialization::IWriteDataStream& stream) const override {
    return stream.WriteInt("value", value);
  }
  bool DeSerialize(Pollux::Serialization::IReadDataStream& stream) override { return stream.ReadInt("value", value); }
  int value = 0;
};

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// Dispatches what is queued for this thread and returns when the queue is empty instead of
// waiting. A posted action runs only inside such a call, so the test decides when it happens.
void Pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

}  // namespace

TEST(UndoRedoActions, AnUndoThatLeavesNoEarlierStateDisablesUndoAndEnablesRedo) {
  // The same handle registers the class, creates the window and unregisters the class, since
  // Windows finds a class by name and instance together.
  HINSTANCE const instance = reinterpret_cast<HINSTANCE>(0x7610);
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = &PlainProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = "UndoActionsTestParent";
  RegisterClassA(&windowClass);
  HWND parent = CreateWindowExA(0, windowClass.lpszClassName, "", 0, 0, 0, 10, 10, nullptr, nullptr, instance, nullptr);
  ASSERT_NE(parent, nullptr);
  {
    // The invoker holds the parent window as its target, so this block ends, destroying the
    // wrappers, the history and the invoker, before DestroyWindow is called.
    Pollux::GUI::CWin32ThreadInvoker invoker(parent);
    CValue state;
    CIncrementalHistoryManager history(&state);
    // Two states are saved, value 0 and then value 7. One undo therefore reaches the oldest state,
    // and one redo returns to the newest.
    history.SaveState();
    state.value = 7;
    history.SaveState();

    IHistoryManager* owner = &history;
    TConstAsyncActionWrapper<IHistoryManager> undo(&invoker, owner, &IHistoryManager::Undo, &IHistoryManager::CanUndo,
                                                   &IHistoryManager::GetCanUndoChangedEvent);
    TConstAsyncActionWrapper<IHistoryManager> redo(&invoker, owner, &IHistoryManager::Redo, &IHistoryManager::CanRedo,
                                                   &IHistoryManager::GetCanRedoChangedEvent);
    undo.GetActionInfo().SetName("Undo");
    redo.GetActionInfo().SetName("Redo");
    CCountingCommand undoHeard, redoHeard;
    undo.GetEnabledChangedEvent().AddListener(undoHeard);
    redo.GetEnabledChangedEvent().AddListener(redoHeard);
    EXPECT_TRUE(undo.IsEnabled());
    EXPECT_FALSE(redo.IsEnabled());

    undo.Execute();
    EXPECT_EQ(state.value, 7);  // posted, not run yet
    Pump();
    EXPECT_EQ(state.value, 0);
    EXPECT_FALSE(undo.IsEnabled());
    EXPECT_TRUE(redo.IsEnabled());
    // At least one notification is required, not exactly one, so the history may raise its event
    // more than once per step.
    EXPECT_GE(undoHeard.Count(), 1);
    EXPECT_GE(redoHeard.Count(), 1);
    EXPECT_STREQ(undo.GetActionInfo().GetName(), "Undo");

    redo.Execute();
    Pump();
    EXPECT_EQ(state.value, 7);
    EXPECT_TRUE(undo.IsEnabled());
    EXPECT_FALSE(redo.IsEnabled());
  }
  // The window goes first, because UnregisterClass fails while a window of the class still exists.
  DestroyWindow(parent);
  Pump();
  UnregisterClassA(windowClass.lpszClassName, instance);
}
