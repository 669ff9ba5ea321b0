// Cursor objects: the shared system cursors and the cursors loaded from
// files. Cursors live in a table of their own under their own lock; a handle
// is a serial number ending in hex E (window handles end in 2, GDI handles in
// A), never reused, so a destroyed cursor's handle names nothing.
#include <windows.h>

#include "platform/win32/PathMapping.h"
#include "platform/win32/user/CursorFile.h"
#include "testdriver/User.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <mutex>
#include <unordered_map>

namespace {

using Win32StandIn::CursorImage;

// More than the largest image (256 x 256 at 32 bits with its mask) needs.
constexpr off_t kLargestCursorFile = 1 << 20;

struct CursorObject {
  CursorImage image;
  int systemId = 0;  // the IDC_ number of a shared cursor, else 0
};

struct CursorTable {
  std::mutex mutex;
  std::unordered_map<uintptr_t, std::unique_ptr<CursorObject>> cursors;
  std::unordered_map<int, HCURSOR> shared;  // by IDC_ number
  uintptr_t nextSerial = 1;
};

// Never destroyed, so cursors can still be released from static destructors.
CursorTable& Table() {
  static CursorTable* table = new CursorTable;
  return *table;
}

HCURSOR AddLocked(CursorTable& table, std::unique_ptr<CursorObject> cursor) {
  const uintptr_t value = (table.nextSerial++ << 4) | 0xE;
  table.cursors.emplace(value, std::move(cursor));
  return reinterpret_cast<HCURSOR>(value);
}

bool IsSystemCursorId(int id) {
  switch (id) {
    case 32512: case 32513: case 32514: case 32515: case 32516:
    case 32642: case 32643: case 32644: case 32645: case 32646:
    case 32648: case 32649: case 32650:
      return true;
    default:
      return false;
  }
}

// The whole of a regular file (opened without blocking, so a pipe cannot
// hold the caller); cursor files are small, larger ones are refused.
bool ReadRegularFile(const std::string& path, std::vector<uint8_t>& bytes) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    SetLastError(errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND);
    return false;
  }
  struct stat status;
  bool read = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= kLargestCursorFile;
  if (read) {
    bytes.resize(static_cast<size_t>(status.st_size));
    size_t done = 0;
    while (read && done < bytes.size()) {
      const ssize_t count = ::read(descriptor, bytes.data() + done, bytes.size() - done);
      if (count < 0 && errno == EINTR) continue;
      read = count > 0;
      if (read) done += static_cast<size_t>(count);
    }
  }
  close(descriptor);
  if (!read) SetLastError(ERROR_INVALID_DATA);
  return read;
}

// The first image of a cursor file as a new cursor; a size other than 0 x 0
// must be the image's own.
HCURSOR LoadCursorFile(LPCSTR fileName, int width, int height) {
  std::string path;
  DWORD error = 0;
  if (!Win32Paths::ToLinux(fileName, path, &error)) {
    SetLastError(error);
    return nullptr;
  }
  std::vector<uint8_t> bytes;
  if (!ReadRegularFile(path, bytes)) return nullptr;
  auto cursor = std::make_unique<CursorObject>();
  if (!Win32StandIn::ReadCursorFile(bytes.data(), bytes.size(), cursor->image)) {
    SetLastError(ERROR_BAD_FORMAT);
    return nullptr;
  }
  if ((width != 0 || height != 0) && (width != cursor->image.width || height != cursor->image.height)) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  CursorTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  return AddLocked(table, std::move(cursor));
}

}  // namespace

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
  const uintptr_t id = reinterpret_cast<uintptr_t>(name);
  // Modules carry no cursor resources here: only the system's cursors load.
  if (instance != nullptr) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
  }
  if (id > 0xFFFF || !IsSystemCursorId(static_cast<int>(id))) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  CursorTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  auto found = table.shared.find(static_cast<int>(id));
  if (found != table.shared.end()) return found->second;
  auto cursor = std::make_unique<CursorObject>();
  cursor->systemId = static_cast<int>(id);
  cursor->image.width = 32;
  cursor->image.height = 32;
  cursor->image.bitsPerPixel = 1;
  HCURSOR handle = AddLocked(table, std::move(cursor));
  table.shared.emplace(static_cast<int>(id), handle);
  return handle;
}

HCURSOR WINAPI LoadCursorFromFileA(LPCSTR fileName) { return LoadCursorFile(fileName, 0, 0); }

namespace Win32StandIn {

HANDLE LoadCursorImage(HINSTANCE instance, LPCSTR name, int cx, int cy, UINT flags) {
  if (!(flags & LR_LOADFROMFILE) || instance != nullptr ||
      (flags & ~static_cast<UINT>(LR_LOADFROMFILE | LR_DEFAULTSIZE)) != 0) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  return LoadCursorFile(name, cx, cy);
}

}  // namespace Win32StandIn

BOOL WINAPI DestroyCursor(HCURSOR cursor) {
  CursorTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  auto found = table.cursors.find(reinterpret_cast<uintptr_t>(cursor));
  if (found == table.cursors.end()) {
    SetLastError(ERROR_INVALID_CURSOR_HANDLE);
    return FALSE;
  }
  // A shared cursor stays.
  if (found->second->systemId == 0) table.cursors.erase(found);
  return TRUE;
}

namespace Win32TestDriver {

bool ReadCursor(HCURSOR cursor, CursorFacts& facts) {
  CursorTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  auto found = table.cursors.find(reinterpret_cast<uintptr_t>(cursor));
  if (found == table.cursors.end()) return false;
  const CursorObject& object = *found->second;
  facts.width = object.image.width;
  facts.height = object.image.height;
  facts.hotSpot = object.image.hotSpot;
  facts.bitsPerPixel = object.image.bitsPerPixel;
  facts.systemId = object.systemId;
  facts.colors = object.image.colors;
  facts.andMask = object.image.andMask;
  return true;
}

int CountLoadedCursors() {
  CursorTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  return static_cast<int>(table.cursors.size() - table.shared.size());
}

}  // namespace Win32TestDriver
