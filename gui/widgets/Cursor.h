// Cursor objects: a native cursor shared by every copy through one record,
// the system's cursor kinds and cursor files.
#pragma once

#include "core/events/EventProvider.h"
#include "core/system/FileSystem.h"

#include <windows.h>

#include <cstdint>

namespace Pollux {
namespace GUI {

class ICursor {
 public:
  // The native cursor; null for an empty cursor.
  virtual HCURSOR GetHandle() const = 0;
  virtual HCURSOR GetHandle() = 0;
  // A new cursor object sharing the same native cursor; the caller owns it.
  virtual ICursor* Clone() = 0;
  virtual ICursor* Clone() const = 0;
  virtual ~ICursor() = default;
};

// The record every holder of one native cursor shares: the handle, the number
// of holders and an event notified whenever a holder comes or goes. A record
// made for a cursor the program loaded itself destroys it (DestroyCursor)
// with its last holder; the system's shared cursors are never destroyed.
class CSharedCursorHandle {
 public:
  // A new record with one holder.
  static CSharedCursorHandle* Create(HCURSOR cursor, bool loaded);

  CSharedCursorHandle(const CSharedCursorHandle&) = delete;
  CSharedCursorHandle& operator=(const CSharedCursorHandle&) = delete;

  // One holder more; notifies.
  void AddHolder();
  // One holder fewer; notifies, then with none left destroys a loaded cursor
  // and deletes the record.
  void Release();

  HCURSOR GetHandle() const { return m_cursor; }
  bool IsLoaded() const { return m_loaded; }
  int GetHolderCount() const { return m_count; }
  Core::IEventProvider& GetHolderEvent() { return m_holdersChanged; }

 private:
  CSharedCursorHandle(HCURSOR cursor, bool loaded) : m_cursor(cursor), m_loaded(loaded) {}
  ~CSharedCursorHandle() = default;

  Core::CEventProvider m_holdersChanged;
  HCURSOR m_cursor;
  int32_t m_count = 1;
  bool m_loaded;
};

// Cursor kinds of CreateSystemCursor: the system's cursors 0 to 12, and the
// program's own grab hand.
enum ECursorKind {
  kCursorArrow = 0,
  kCursorHand = 1,
  kCursorCross = 2,
  kCursorWait = 3,
  kCursorUpArrow = 4,
  kCursorSizeAll = 5,
  kCursorSizeWE = 6,
  kCursorSizeNS = 7,
  kCursorSizeNWSE = 8,
  kCursorSizeNESW = 9,
  kCursorNo = 10,
  kCursorAppStarting = 11,
  kCursorIBeam = 12,
  kCursorGrabHand = 13
};

class CCursor : public ICursor {
 public:
  // A new record over the handle (loaded: this program made the cursor and
  // it is destroyed with the last holder); no handle makes an empty cursor.
  explicit CCursor(HCURSOR cursor = nullptr, bool loaded = false);
  // Joins the record (null: empty).
  explicit CCursor(CSharedCursorHandle* record);
  CCursor(const CCursor&) = delete;
  CCursor& operator=(const CCursor&) = delete;
  ~CCursor() override;

  HCURSOR GetHandle() const override;
  HCURSOR GetHandle() override;
  ICursor* Clone() override;
  ICursor* Clone() const override;

  // Leaves the current record and starts a new one with the handle (a
  // cursor this program did not load); returns the handle.
  virtual HCURSOR SetHandle(HCURSOR cursor);

  // How many cursor objects share the native cursor (0 when empty).
  int GetShareCount() const;

  // A new cursor of the kind, or null for a kind without cursor. The grab
  // hand is made once per process from its cursor-file data.
  static CCursor* CreateSystemCursor(int kind);
  // The largest cursor file read.
  static constexpr uint64_t kMaxFileSize = uint64_t{1} << 20;

  // A new cursor over the file's first image, or null (null path, or a file
  // that cannot be loaded). Only a regular file of at most kMaxFileSize is
  // opened; check (when given) tells what the path named.
  static CCursor* LoadCursorFile(const char* path, CoreUtilities::EFileCheck* check = nullptr);

 private:
  void Leave();

  CSharedCursorHandle* m_record;
};

}  // namespace GUI
}  // namespace Pollux
