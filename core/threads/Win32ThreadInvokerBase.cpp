#include "core/threads/Win32ThreadInvokerBase.h"

#include "core/threads/AutoLock.h"

namespace Pollux {
namespace GUI {

namespace {

LPARAM MakeMessageParam(uint32_t sequence) {
  return static_cast<LPARAM>((static_cast<uint64_t>(sequence) << 32) | CWin32ThreadInvokerBase::kTag);
}

}  // namespace

CWin32ThreadInvokerBase::CWin32ThreadInvokerBase(HWND target) : m_window(target), m_nextSequence(0) {}

CWin32ThreadInvokerBase::~CWin32ThreadInvokerBase() { DiscardPending(); }

void CWin32ThreadInvokerBase::SetWindow(HWND target) {
  Core::CAutoLock lock(m_setLock);
  m_window = target;
}

HWND CWin32ThreadInvokerBase::GetWindow() const {
  Core::CAutoLock lock(m_setLock);
  return m_window;
}

CWin32ThreadInvokerBase::CPendingRecord* CWin32ThreadInvokerBase::AddRecord(Core::ICommand* command, bool owned,
                                                                            bool* ran, HWND* target, LPARAM* lParam) {
  {
    Core::CAutoLock lock(m_setLock);
    if (command && m_window && IsWindow(m_window)) {
      // Sequence 0 is never used, so a message carrying the bare tag matches nothing.
      if (++m_nextSequence == 0) ++m_nextSequence;
      auto* record = new CPendingRecord{kTag, m_nextSequence, Core::TOwnership<Core::ICommand>(command, owned), ran};
      m_pending.insert(record);
      *target = m_window;
      *lParam = MakeMessageParam(record->sequence);
      return record;
    }
  }
  if (owned) delete command;
  return nullptr;
}

void CWin32ThreadInvokerBase::DropRecord(CPendingRecord* record, uint32_t sequence) {
  // The set lock alone decides between this and RunPosted: a record taken out
  // here can no longer run. The run lock is not taken, so a caller whose
  // command has already run never waits for a later command on the target
  // thread (which may itself be waiting for this caller).
  CPendingRecord* dropped = nullptr;
  {
    Core::CAutoLock set(m_setLock);
    auto found = m_pending.find(record);
    if (found != m_pending.end() && (*found)->sequence == sequence) {
      dropped = *found;
      m_pending.erase(found);
    }
  }
  delete dropped;
}

bool CWin32ThreadInvokerBase::InvokeAsync(Core::ICommand* command, bool owned) {
  HWND target = nullptr;
  LPARAM lParam = 0;
  CPendingRecord* record = AddRecord(command, owned, nullptr, &target, &lParam);
  if (!record) return false;
  const uint32_t sequence = static_cast<uint32_t>(static_cast<uint64_t>(lParam) >> 32);
  if (PostMessageA(target, kInvokeMessage, reinterpret_cast<WPARAM>(record), lParam)) return true;
  // No message will ever come for this record: it goes now, not at the next discard.
  DropRecord(record, sequence);
  return false;
}

bool CWin32ThreadInvokerBase::InvokeSync(Core::ICommand* command, bool owned) {
  HWND target = nullptr;
  LPARAM lParam = 0;
  bool ran = false;
  CPendingRecord* record = AddRecord(command, owned, &ran, &target, &lParam);
  if (!record) return false;
  const uint32_t sequence = static_cast<uint32_t>(static_cast<uint64_t>(lParam) >> 32);
  SendMessageA(target, kInvokeMessage, reinterpret_cast<WPARAM>(record), lParam);
  // When the send came back without running the record (the window went away,
  // or its procedure did not hand the message on), no later message can run
  // it: it must not outlive this call, which owns the flag it points at.
  DropRecord(record, sequence);
  return ran;
}

bool CWin32ThreadInvokerBase::RunPosted(WPARAM wParam, LPARAM lParam) {
  const uint64_t param = static_cast<uint64_t>(lParam);
  if (static_cast<uint32_t>(param) != kTag || wParam == 0) return false;
  const uint32_t sequence = static_cast<uint32_t>(param >> 32);
  auto* record = reinterpret_cast<CPendingRecord*>(wParam);

  Core::CAutoLock run(m_runLock);
  bool pending = false;
  {
    Core::CAutoLock set(m_setLock);
    auto found = m_pending.find(record);
    if (found != m_pending.end() && (*found)->tag == kTag && (*found)->sequence == sequence) {
      m_pending.erase(found);
      pending = true;
    }
  }
  if (!pending) return false;
  record->command.Get()->Execute();
  if (record->ran) *record->ran = true;
  delete record;
  return true;
}

void CWin32ThreadInvokerBase::DiscardPending() {
  Core::CAutoLock run(m_runLock);
  std::set<CPendingRecord*> discarded;
  {
    Core::CAutoLock set(m_setLock);
    discarded.swap(m_pending);
  }
  for (CPendingRecord* record : discarded) delete record;
}

}  // namespace GUI
}  // namespace Pollux
