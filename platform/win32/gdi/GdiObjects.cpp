// The handle table, stock objects and the calls every kind of object shares.
#include "platform/win32/gdi/GdiObjects.h"

#include "platform/win32/gdi/Bitmap.h"
#include "platform/win32/gdi/FontObject.h"
#include "platform/win32/gdi/PensAndBrushes.h"
#include "testdriver/Gdi.h"

#include <cstring>
#include <unordered_map>

namespace Win32Gdi {

namespace {

using Win32TestDriver::GdiObjectKind;

// Maps the test driver's kinds onto GDI type numbers; window and memory device contexts count as
// one kind.
bool IsOfKind(const GdiObject& object, GdiObjectKind kind) {
  switch (kind) {
    case GdiObjectKind::DeviceContext:
      return object.type == OBJ_DC || object.type == OBJ_MEMDC;
    case GdiObjectKind::Bitmap:
      return object.type == OBJ_BITMAP;
    case GdiObjectKind::Pen:
      return object.type == OBJ_PEN;
    case GdiObjectKind::Brush:
      return object.type == OBJ_BRUSH;
    case GdiObjectKind::Region:
      return object.type == OBJ_REGION;
    case GdiObjectKind::Font:
      return object.type == OBJ_FONT;
  }
  return false;
}

// Sizes the made array, so Font has to remain the last kind.
constexpr int kObjectKinds = static_cast<int>(GdiObjectKind::Font) + 1;

// The mutex guards objects, nextSerial and made. The stock map and defaultBitmap are filled once
// during construction and only read afterwards, which is why StockObject and DefaultBitmap take no
// lock.
struct Table {
  std::mutex mutex;
  // Keyed by the handle's numeric value. Callers get shared pointers, so an object in use survives
  // the removal of its handle.
  std::unordered_map<uintptr_t, std::shared_ptr<GdiObject>> objects;
  uintptr_t nextSerial = 1;
  // Objects made of each kind, stock objects left out (the test driver's).
  uint64_t made[kObjectKinds] = {};
  std::unordered_map<int, std::shared_ptr<GdiObject>> stock;  // by GetStockObject index
  std::shared_ptr<GdiObject> defaultBitmap;
};

// Needs the table's lock. Serial 1 becomes 0x1A and serial 2 becomes 0x2A, so no handle is null.
HGDIOBJ AddLocked(Table& table, std::shared_ptr<GdiObject> object) {
  // Serial numbers in a pattern of their own (window handles end in 2,
  // kernel handles are multiples of 4).
  const uintptr_t value = (table.nextSerial++ << 4) | 0xA;
  object->handle = reinterpret_cast<HGDIOBJ>(value);
  // Reads the stock flag, which must therefore be set before the object is entered.
  for (int kind = 0; kind < kObjectKinds && !object->stock; ++kind) {
    if (IsOfKind(*object, static_cast<GdiObjectKind>(kind))) ++table.made[kind];
  }
  table.objects.emplace(value, std::move(object));
  return reinterpret_cast<HGDIOBJ>(value);
}

void AddStockLocked(Table& table, std::shared_ptr<GdiObject> object) {
  object->stock = true;
  AddLocked(table, std::move(object));
}

// The brush is held twice, by index and by handle, both sharing one object; pens and fonts do the
// same.
void AddStockBrush(Table& table, int index, UINT style, COLORREF color) {
  table.stock[index] = std::make_shared<Brush>(LOGBRUSH{style, color, 0});
  AddStockLocked(table, table.stock[index]);
}

void AddStockPen(Table& table, int index, UINT style, COLORREF color) {
  table.stock[index] = std::make_shared<Pen>(LOGPEN{style, POINT{0, 0}, color});
  AddStockLocked(table, table.stock[index]);
}

// The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the name stays
// terminated. A positive height means the cell height, a negative one the character height.
void AddStockFont(Table& table, int index, LONG height, LONG weight, const char* face) {
  LOGFONTA font{};
  font.lfHeight = height;
  font.lfWeight = weight;
  std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
  table.stock[index] = std::make_shared<Font>(font);
  AddStockLocked(table, table.stock[index]);
}

// Works on the table passed in and calls AddLocked. AddObject would call StockedState while its
// static is still being initialised.
void AddStockObjects(Table& table) {
  std::lock_guard<std::mutex> lock(table.mutex);
  AddStockBrush(table, WHITE_BRUSH, BS_SOLID, RGB(255, 255, 255));
  AddStockBrush(table, LTGRAY_BRUSH, BS_SOLID, RGB(192, 192, 192));
  AddStockBrush(table, GRAY_BRUSH, BS_SOLID, RGB(128, 128, 128));
  AddStockBrush(table, DKGRAY_BRUSH, BS_SOLID, RGB(64, 64, 64));
  AddStockBrush(table, BLACK_BRUSH, BS_SOLID, RGB(0, 0, 0));
  AddStockBrush(table, NULL_BRUSH, BS_NULL, 0);
  AddStockPen(table, WHITE_PEN, PS_SOLID, RGB(255, 255, 255));
  AddStockPen(table, BLACK_PEN, PS_SOLID, RGB(0, 0, 0));
  AddStockPen(table, NULL_PEN, PS_NULL, 0);
  AddStockFont(table, SYSTEM_FONT, 16, FW_BOLD, "System");
  AddStockFont(table, DEFAULT_GUI_FONT, -11, FW_NORMAL, "MS Shell Dlg");
  // A clear bit is black and a set bit white.
  Bitmap::Format mono;
  mono.bitsPerPixel = 1;
  mono.colors = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
  table.defaultBitmap = Bitmap::Create(1, 1, mono);
  AddStockLocked(table, table.defaultBitmap);
}

// The process's table with its stock objects; never destroyed, so that
// objects can still be deleted from static destructors.
Table& StockedState() {
  static Table* table = [] {
    Table* state = new Table;
    AddStockObjects(*state);
    return state;
  }();
  return *table;
}

}  // namespace

// Not recursive: while holding it, call only the functions ending in Locked, as LookupObject,
// AddObject and RemoveObject would lock it again.
std::mutex& TableMutex() { return StockedState().mutex; }

HGDIOBJ AddObject(std::shared_ptr<GdiObject> object) {
  Table& table = StockedState();
  std::lock_guard<std::mutex> lock(table.mutex);
  return AddLocked(table, std::move(object));
}

// Checks neither type, stock flag nor selections, and sets no last error. The object may be
// destroyed here with the lock held, so its destructor must not take the lock.
bool RemoveObject(HGDIOBJ handle) {
  Table& table = StockedState();
  std::lock_guard<std::mutex> lock(table.mutex);
  return table.objects.erase(reinterpret_cast<uintptr_t>(handle)) != 0;
}

// Returns a shared pointer, so the object stays valid after the lock is released, even if its
// handle is deleted meanwhile.
std::shared_ptr<GdiObject> LookupObjectLocked(HGDIOBJ handle) {
  Table& table = StockedState();
  const auto found = table.objects.find(reinterpret_cast<uintptr_t>(handle));
  if (found == table.objects.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return found->second;
}

std::shared_ptr<GdiObject> LookupObject(HGDIOBJ handle) {
  std::lock_guard<std::mutex> lock(TableMutex());
  return LookupObjectLocked(handle);
}

// Compares the address as well as the handle. The caller must keep the object itself alive, since
// its handle is read here.
bool IsAliveLocked(const GdiObject& object) {
  Table& table = StockedState();
  const auto found = table.objects.find(reinterpret_cast<uintptr_t>(object.handle));
  return found != table.objects.end() && found->second.get() == &object;
}

// Uses find, so an unknown index gives null and adds no entry.
std::shared_ptr<GdiObject> StockObject(int index) {
  const Table& table = StockedState();
  const auto found = table.stock.find(index);
  return found != table.stock.end() ? found->second : nullptr;
}

std::shared_ptr<GdiObject> DefaultBitmap() { return StockedState().defaultBitmap; }

}  // namespace Win32Gdi

using namespace Win32Gdi;

HGDIOBJ WINAPI GetStockObject(int index) {
  std::shared_ptr<GdiObject> object = StockObject(index);
  if (!object) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return object->handle;
}

// Lookup, checks and removal happen under one lock, so selections cannot change between the test
// and the erase. Device contexts are refused.
BOOL WINAPI DeleteObject(HGDIOBJ handle) {
  std::lock_guard<std::mutex> lock(TableMutex());
  std::shared_ptr<GdiObject> object = LookupObjectLocked(handle);
  if (!object || object->type == OBJ_DC || object->type == OBJ_MEMDC) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Reports success but leaves the object and its handle in place.
  if (object->stock) return TRUE;
  // As on Windows, an object still selected into a DC stays.
  if (object->selections > 0) {
    SetLastError(ERROR_BUSY);
    return FALSE;
  }
  StockedState().objects.erase(reinterpret_cast<uintptr_t>(handle));
  return TRUE;
}

// A null buffer asks for the size, so size is checked only when there is a buffer. Describe runs
// after the lock has been released.
int WINAPI GetObjectA(HANDLE handle, int size, LPVOID buffer) {
  std::shared_ptr<GdiObject> object = LookupObject(handle);
  if (!object) return 0;
  if (buffer && size <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return object->Describe(size, buffer);
}

namespace Win32TestDriver {

// Counts handles still in the table; a deleted object no longer counts, even while someone holds a
// pointer to it.
int CountGdiObjects(GdiObjectKind kind) {
  Table& table = StockedState();
  std::lock_guard<std::mutex> lock(table.mutex);
  int count = 0;
  for (const auto& entry : table.objects) {
    if (!entry.second->stock && IsOfKind(*entry.second, kind)) ++count;
  }
  return count;
}

// This number never falls, so the difference between two readings includes objects already deleted
// again.
uint64_t CountGdiObjectsMade(GdiObjectKind kind) {
  Table& table = StockedState();
  std::lock_guard<std::mutex> lock(table.mutex);
  return table.made[static_cast<int>(kind)];
}

int CountGdiObjects() {
  Table& table = StockedState();
  std::lock_guard<std::mutex> lock(table.mutex);
  int count = 0;
  for (const auto& entry : table.objects) {
    if (!entry.second->stock) ++count;
  }
  return count;
}

}  // namespace Win32TestDriver
