// The GDI handle table: device contexts, bitmaps, pens, brushes, fonts and
// regions under one lock. Handle values are serial numbers that are never reused, so
// a stale handle, or one of another kind, fails instead of reaching another
// object.
#pragma once

#include <windows.h>

#include <memory>
#include <mutex>

namespace Win32Gdi {

class GdiObject {
 public:
  explicit GdiObject(DWORD type) : type(type) {}
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  virtual ~GdiObject() = default;

  // What GetObjectA writes for this object: at most size bytes into buffer,
  // returning the bytes written, or with a null buffer the bytes it needs;
  // 0 for objects GetObjectA does not describe.
  virtual int Describe(int size, void* buffer) const {
    (void)size;
    (void)buffer;
    return 0;
  }

  const DWORD type;  // OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_DC, OBJ_MEMDC, OBJ_BITMAP, OBJ_REGION
  HGDIOBJ handle = nullptr;
  bool stock = false;  // never deleted
  // How many device contexts select it now (not counting saved states).
  // Read and changed under the table's lock.
  int selections = 0;
};

// The table's lock. Lookups take it themselves; callers hold it only to
// change selections.
std::mutex& TableMutex();

// Enters an object into the table and returns its new handle.
HGDIOBJ AddObject(std::shared_ptr<GdiObject> object);
// Takes an object out of the table; false when the handle names nothing.
bool RemoveObject(HGDIOBJ handle);

// The object of a handle, or null with ERROR_INVALID_HANDLE set.
std::shared_ptr<GdiObject> LookupObject(HGDIOBJ handle);
std::shared_ptr<GdiObject> LookupObjectLocked(HGDIOBJ handle);
// Whether the object still has its handle (was not deleted). Under the lock.
bool IsAliveLocked(const GdiObject& object);

// The object of a handle when it is of that type (OBJ_DC also takes
// OBJ_MEMDC), else null with ERROR_INVALID_HANDLE set.
template <class T>
std::shared_ptr<T> LookupAs(HGDIOBJ handle, DWORD type) {
  std::shared_ptr<GdiObject> object = LookupObject(handle);
  if (object && (object->type == type || (type == OBJ_DC && object->type == OBJ_MEMDC)))
    return std::static_pointer_cast<T>(object);
  if (object) SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

// Stock objects by GetStockObject index, and the 1 x 1 monochrome bitmap
// every new memory DC holds.
std::shared_ptr<GdiObject> StockObject(int index);
std::shared_ptr<GdiObject> DefaultBitmap();

}  // namespace Win32Gdi
