// The record through which every holder of a native bitmap holds it: the
// bitmap, the number of holders, and an event notified each time a holder
// comes or goes. The last holder's release deletes the bitmap and the
// record.
#pragma once

#include "core/events/EventProvider.h"

#include <windows.h>

#include <cstdint>

namespace Pollux {
namespace Graphics {

class CSharedBitmapHandle {
 public:
  // A new record with one holder, also for a null bitmap.
  static CSharedBitmapHandle* Create(HBITMAP bitmap);

  CSharedBitmapHandle(const CSharedBitmapHandle&) = delete;
  CSharedBitmapHandle& operator=(const CSharedBitmapHandle&) = delete;

  // One holder more; notifies.
  void AddHolder();
  // One holder fewer; notifies, then with none left deletes the native
  // bitmap (when there is one) and the record itself.
  void Release();

  HBITMAP GetHandle() const { return m_bitmap; }
  // Takes the native bitmap out of the record, which holds none from then on
  // and deletes nothing; the caller owns the bitmap.
  HBITMAP Detach();
  int GetHolderCount() const { return m_count; }
  Core::IEventProvider& GetHolderEvent() { return m_holdersChanged; }

 private:
  explicit CSharedBitmapHandle(HBITMAP bitmap) : m_bitmap(bitmap) {}
  ~CSharedBitmapHandle() = default;

  Core::CEventProvider m_holdersChanged;
  HBITMAP m_bitmap;
  int32_t m_count = 1;
};

// One holder's place in a record: bitmaps, images and offscreens hold their
// native bitmap through one of these. It starts a new record or joins one,
// and leaves it when destroyed or attached to another bitmap.
class CSharedBitmapHolder {
 public:
  // A new record holding the bitmap (also none).
  explicit CSharedBitmapHolder(HBITMAP bitmap) : m_record(CSharedBitmapHandle::Create(bitmap)) {}
  // One more holder of the record (none for null).
  explicit CSharedBitmapHolder(CSharedBitmapHandle* record) : m_record(record) {
    if (m_record) m_record->AddHolder();
  }
  CSharedBitmapHolder(const CSharedBitmapHolder&) = delete;
  CSharedBitmapHolder& operator=(const CSharedBitmapHolder&) = delete;
  ~CSharedBitmapHolder() {
    if (m_record) m_record->Release();
  }

  // Leaves the record and holds the bitmap (also none) in a new one.
  void Attach(HBITMAP bitmap) {
    if (m_record) m_record->Release();
    m_record = CSharedBitmapHandle::Create(bitmap);
  }
  // Takes the bitmap out of the record (see CSharedBitmapHandle::Detach).
  HBITMAP Detach() { return m_record ? m_record->Detach() : nullptr; }
  HBITMAP GetHandle() const { return m_record ? m_record->GetHandle() : nullptr; }
  int GetHolderCount() const { return m_record ? m_record->GetHolderCount() : 0; }
  CSharedBitmapHandle* GetRecord() const { return m_record; }

 private:
  CSharedBitmapHandle* m_record;
};

}  // namespace Graphics
}  // namespace Pollux
