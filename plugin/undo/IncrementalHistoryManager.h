// The undo history of a serialisable object, kept as incremental snapshots
// that share every unchanged item with the snapshot before them.
#pragma once

#include <list>
#include <memory>

#include "core/events/EventProvider.h"
#include "core/serialization/IncrementalMemDataObject.h"
#include "core/serialization/Serializable.h"
#include "core/serialization/HistoryManager.h"

namespace Pollux {
namespace Serialization {

// Snapshots run oldest first; the current one is the state the target is
// in. Restoring goes through the target's DeSerialize: from the whole
// snapshot, or in incremental mode from only the items that differ between
// the two neighbouring snapshots (an incremental reader, so the target keeps
// everything else). Restoring records nothing. Without a target nothing is
// recorded or restored. Not thread-safe: one thread (the editor's) uses it,
// and its events run on that thread.
class CIncrementalHistoryManager : public IHistoryManager {
 public:
  // Unlimited, restoring from whole snapshots.
  explicit CIncrementalHistoryManager(ISerializable* target);
  // Drops the history without notifying anybody.
  ~CIncrementalHistoryManager() override;
  CIncrementalHistoryManager(const CIncrementalHistoryManager&) = delete;
  CIncrementalHistoryManager& operator=(const CIncrementalHistoryManager&) = delete;

  // The most snapshots kept; the oldest are dropped first. A negative count
  // means no limit.
  void SetMaxCount(int maxCount) { m_maxCount = maxCount; }
  void SetIncremental(bool incremental) { m_incremental = incremental; }
  // Clears the history, then records the new target's states.
  void SetTarget(ISerializable* target);

  int GetCount() const { return static_cast<int>(m_snapshots.size()); }

  bool CanRedo() const override;
  bool CanUndo() const override;
  void Redo() override;
  void Undo() override;
  void SaveState() override;
  void UpdateState() override;
  void Clear() override;
  Core::IEventProvider& GetCanRedoChangedEvent() override { return m_canRedoChanged; }
  Core::IEventProvider& GetCanUndoChangedEvent() override { return m_canUndoChanged; }
  // Raised after every recorded state.
  virtual Core::IEventProvider& GetStateSavedEvent() { return m_stateSaved; }

 private:
  typedef std::list<std::unique_ptr<CIncrementalMemDataObject>> SnapshotList;

  // Restores the target from the snapshot at position, whose neighbour
  // (the snapshot the target was in before) is other.
  void Restore(SnapshotList::iterator position, const CIncrementalMemDataObject& other);
  void DropOldest();
  void DropAll();

  SnapshotList m_snapshots;
  SnapshotList::iterator m_current;
  ISerializable* m_target;
  Core::CEventProvider m_canUndoChanged;
  Core::CEventProvider m_canRedoChanged;
  Core::CEventProvider m_stateSaved;
  int m_maxCount = -1;
  bool m_incremental = false;
};

}  // namespace Serialization
}  // namespace Pollux
