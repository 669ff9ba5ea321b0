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

}  // namespace Graphics
}  // namespace Pollux
