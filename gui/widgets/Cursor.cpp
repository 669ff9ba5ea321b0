/*
 * Shares one native cursor among cursor objects through a counted record. A cursor object joins
 * the record when made from it and leaves it in its destructor or in SetHandle; the last one to
 * leave frees the record.
 */
#include "gui/widgets/Cursor.h"

#include "gui/widgets/GrabHandCursor.h"

namespace Pollux {
namespace GUI {

CSharedCursorHandle* CSharedCursorHandle::Create(HCURSOR cursor, bool loaded) {
  return new CSharedCursorHandle(cursor, loaded);
}

void CSharedCursorHandle::AddHolder() {
  ++m_count;
  m_holdersChanged.Notify();
}

// Listeners are notified before the count is tested, so even at zero they are told while the
// record and its handle still exist. Nothing may touch the record after the last Release.
void CSharedCursorHandle::Release() {
  --m_count;
  m_holdersChanged.Notify();
  if (m_count > 0) return;
  if (m_loaded && m_cursor) DestroyCursor(m_cursor);
  delete this;
}

CCursor::CCursor(HCURSOR cursor, bool loaded)
    : m_record(cursor ? CSharedCursorHandle::Create(cursor, loaded) : nullptr) {}

CCursor::CCursor(CSharedCursorHandle* record) : m_record(record) {
  if (m_record) m_record->AddHolder();
}

CCursor::~CCursor() { Leave(); }

void CCursor::Leave() {
  if (m_record) m_record->Release();
  m_record = nullptr;
}

HCURSOR CCursor::GetHandle() const { return m_record ? m_record->GetHandle() : nullptr; }
HCURSOR CCursor::GetHandle() { return m_record ? m_record->GetHandle() : nullptr; }

// The copy joins the same record; an empty cursor gives an empty copy, not null.
ICursor* CCursor::Clone() { return new CCursor(m_record); }
ICursor* CCursor::Clone() const { return new CCursor(m_record); }

HCURSOR CCursor::SetHandle(HCURSOR cursor) {
  Leave();
  if (cursor) m_record = CSharedCursorHandle::Create(cursor, false);
  return cursor;
}

int CCursor::GetShareCount() const { return m_record ? m_record->GetHolderCount() : 0; }

CCursor* CCursor::CreateSystemCursor(int kind) {
  static const LPCSTR kIdentifiers[] = {IDC_ARROW,   IDC_HAND,     IDC_CROSS,    IDC_WAIT, IDC_UPARROW,
                                        IDC_SIZEALL, IDC_SIZEWE,   IDC_SIZENS,   IDC_SIZENWSE,
                                        IDC_SIZENESW, IDC_NO,      IDC_APPSTARTING, IDC_IBEAM};
  HCURSOR cursor = nullptr;
  // The kind is the index into the table: 1 picks IDC_HAND, 12 IDC_IBEAM, and 13 lies past it and
  // takes the grab hand.
  if (kind >= kCursorArrow && kind <= kCursorIBeam) {
    cursor = LoadCursorA(nullptr, kIdentifiers[kind]);
  } else if (kind == kCursorGrabHand) {
    cursor = GetGrabHandCursor();
  }
  // Shared cursors: the record never destroys them.
  return cursor ? new CCursor(cursor, false) : nullptr;
}

CCursor* CCursor::LoadCursorFile(const char* path, CoreUtilities::EFileCheck* check) {
  const CoreUtilities::EFileCheck kind = CoreUtilities::CheckRegularFile(path, kMaxFileSize);
  if (check != nullptr) *check = kind;
  if (kind != CoreUtilities::EFileCheck::kRegular) return nullptr;
  // Loaded without LR_SHARED, the handle belongs to the program, hence the true given to the
  // record.
  HANDLE cursor = LoadImageA(nullptr, path, IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE);
  return cursor ? new CCursor(static_cast<HCURSOR>(cursor), true) : nullptr;
}

}  // namespace GUI
}  // namespace Pollux
