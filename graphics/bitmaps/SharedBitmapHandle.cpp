/*
 * Reference counting for a native bitmap, from a first count of one to self-deletion at zero.
 */
#include "graphics/bitmaps/SharedBitmapHandle.h"

namespace Pollux {
namespace Graphics {

CSharedBitmapHandle* CSharedBitmapHandle::Create(HBITMAP bitmap) { return new CSharedBitmapHandle(bitmap); }

void CSharedBitmapHandle::AddHolder() {
  ++m_count;
  m_holdersChanged.Notify();
}

void CSharedBitmapHandle::Release() {
  --m_count;
  // Listeners run while the bitmap and record still exist, but already see the lowered count.
  m_holdersChanged.Notify();
  if (m_count > 0) return;
  if (m_bitmap) DeleteObject(m_bitmap);
  delete this;
}

HBITMAP CSharedBitmapHandle::Detach() {
  HBITMAP bitmap = m_bitmap;
  m_bitmap = nullptr;
  return bitmap;
}

}  // namespace Graphics
}  // namespace Pollux
