// Image lists: images of one size, each a copy of part of a bitmap added.
// Lists live in a table of their own; a handle is a serial number, never
// reused, so a destroyed list's handle names nothing.
#include <commctrl.h>

#include "platform/win32/gdi/Bitmap.h"
#include "testdriver/Controls.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace {

struct ImageList {
  int width = 0;
  int height = 0;
  std::vector<std::vector<COLORREF>> images;
};

struct ImageListTable {
  std::mutex mutex;
  std::unordered_map<uintptr_t, ImageList> lists;
  uintptr_t nextSerial = 1;
};

ImageListTable& Table() {
  static auto* table = new ImageListTable;
  return *table;
}

uintptr_t Key(HIMAGELIST list) { return reinterpret_cast<uintptr_t>(list); }

}  // namespace

HIMAGELIST WINAPI ImageList_Create(int cx, int cy, UINT flags, int /*initial*/, int /*grow*/) {
  if (cx <= 0 || cy <= 0 || flags != ILC_COLORDDB) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  ImageListTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  // Serial numbers spaced so that a handle is never a small integer.
  const uintptr_t key = 0x10000 + (table.nextSerial++ << 4);
  table.lists.emplace(key, ImageList{cx, cy, {}});
  return reinterpret_cast<HIMAGELIST>(key);
}

int WINAPI ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP /*mask*/) {
  std::shared_ptr<Win32Gdi::Bitmap> bitmap = Win32Gdi::LookupAs<Win32Gdi::Bitmap>(image, OBJ_BITMAP);
  if (!bitmap) return -1;
  ImageListTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  auto found = table.lists.find(Key(list));
  if (found == table.lists.end()) return -1;
  ImageList& target = found->second;
  const int count = bitmap->Width() / target.width;
  if (count < 1 || bitmap->Height() < target.height) return -1;
  const int first = static_cast<int>(target.images.size());
  for (int n = 0; n < count; ++n) {
    std::vector<COLORREF> pixels;
    pixels.reserve(static_cast<size_t>(target.width) * target.height);
    for (int y = 0; y < target.height; ++y) {
      for (int x = 0; x < target.width; ++x) pixels.push_back(bitmap->Decode(bitmap->Read(n * target.width + x, y)));
    }
    target.images.push_back(std::move(pixels));
  }
  return first;
}

BOOL WINAPI ImageList_Destroy(HIMAGELIST list) {
  ImageListTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  return table.lists.erase(Key(list)) ? TRUE : FALSE;
}

namespace Win32TestDriver {

bool ReadImageList(ImageListHandle* list, ImageListFacts& facts) {
  ImageListTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  auto found = table.lists.find(Key(list));
  if (found == table.lists.end()) return false;
  facts = ImageListFacts{found->second.width, found->second.height, found->second.images};
  return true;
}

int CountImageLists() {
  ImageListTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  return static_cast<int>(table.lists.size());
}

}  // namespace Win32TestDriver
