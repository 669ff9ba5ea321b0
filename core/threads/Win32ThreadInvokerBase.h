// Hands commands to the thread of a target window through a private message.
#pragma once

#include "core/threads/CriticalSection.h"
#include "core/objects/Ownership.h"
#include "core/threads/ThreadInvoker.h"

#include <windows.h>

#include <cstdint>
#include <set>

namespace Pollux {
namespace GUI {

// A command handed over becomes a pending record; the private message carries
// the record's address and the invoker family's tag with the record's
// sequence number. The window procedure that receives the message calls
// RunPosted, which runs the command only while the record is still pending and
// the sequence number matches, so a stale message never runs a newer command
// that happens to reuse a freed record's address.
//
// Lock order: run lock, then set lock.
class CWin32ThreadInvokerBase : public virtual System::IThreadInvoker {
 public:
  // The private message: the first application message after WM_APP.
  static constexpr UINT kInvokeMessage = WM_APP + 1;
  // Carried by every record and in the low 32 bits of every message's lParam.
  static constexpr uint32_t kTag = 0x504C5849u;

  explicit CWin32ThreadInvokerBase(HWND target = nullptr);
  ~CWin32ThreadInvokerBase() override;

  // Replaces the target window (null: none). Owners detaching from their
  // window call SetWindow(nullptr) and then DiscardPending.
  void SetWindow(HWND target);
  HWND GetWindow() const;

  // Sends the message. On the target window's thread the command runs at
  // once; from another thread the call waits until that thread has handled
  // the message. A thread calling this while the target thread waits for it
  // deadlocks: such callers use InvokeAsync.
  bool InvokeSync(Core::ICommand* command, bool owned) override;
  // Posts the message; the command runs when the target thread dispatches it,
  // in posting order.
  bool InvokeAsync(Core::ICommand* command, bool owned) override;

  // Called on the target thread with the private message's parameters. True
  // when it ran a command.
  bool RunPosted(WPARAM wParam, LPARAM lParam);

  // Deletes every pending record without running it. Waits for a command that
  // is running; no command runs after this returns.
  void DiscardPending();

 private:
  struct CPendingRecord {
    uint32_t tag;
    uint32_t sequence;
    Core::TOwnership<Core::ICommand> command;
    bool* ran;  // set when the command has run (synchronous calls only)
  };

  CWin32ThreadInvokerBase(const CWin32ThreadInvokerBase&) = delete;
  CWin32ThreadInvokerBase& operator=(const CWin32ThreadInvokerBase&) = delete;

  // Builds and enters a record; null (and the command deleted when owned)
  // when there is no valid target window.
  CPendingRecord* AddRecord(Core::ICommand* command, bool owned, bool* ran, HWND* target, LPARAM* lParam);
  // Deletes the record when it is still pending (a failed post or send);
  // takes only the set lock.
  void DropRecord(CPendingRecord* record, uint32_t sequence);

  HWND m_window;
  std::set<CPendingRecord*> m_pending;
  mutable System::CCriticalSection m_setLock;
  System::CCriticalSection m_runLock;
  uint32_t m_nextSequence;
};

}  // namespace GUI
}  // namespace Pollux
