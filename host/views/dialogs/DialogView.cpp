/*
 * Sizes the view from a dialog template, takes the item list id out of it and lets the base class
 * build the items. The template is read and freed before the base runs, so it is not held while
 * items are made. The background pattern is loaded later, with the first port, and belongs to the
 * view until the destructor disposes of it.
 */
#include "host/views/dialogs/DialogView.h"

#include "host/library/errors/DAEError.h"
#include "host/library/resources/PlugInResourceFile.h"
#include "host/views/tree/HostCall.h"

#include <cstring>

namespace {

constexpr OSType kDialogTemplate = MakeOSType('D', 'L', 'O', 'G');
// The bounds rectangle at byte 0, the item list id at byte 18.
constexpr int32_t kItemListIdOffset = 18;
constexpr int32_t kTemplateMinimumSize = kItemListIdOffset + 2;

int16_t ReadShort(const uint8_t* bytes) {
  int16_t value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

}  // namespace

CDialogView::~CDialogView() {
  if (backPattern_ != nullptr) HostCall(DigiExt::DisposePixPat, backPattern_);
}

void CDialogView::OpenTree() {
  Handle resource = nullptr;
  {
    CPlugInResourceFileScope resources;
    resource = HostCall(DigiExt::GetResource, kDialogTemplate, GetDialogId());
    if (resource != nullptr) HostCall(DigiExt::DetachResource, resource);
  }
  if (resource == nullptr) throw CDAEError(DAEErrorCode::kNullPointer);
  if (HostCall(DigiExt::BlockSize, resource) < kTemplateMinimumSize) {  // too short to hold its fields
    HostCall(DigiExt::FreeBlock, resource);
    throw CDAEError(DAEErrorCode::kCheckFailed);
  }
  HostCall(DigiExt::LockBlock, resource);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(*resource);
  const Rect bounds{ReadShort(bytes), ReadShort(bytes + 2), ReadShort(bytes + 4), ReadShort(bytes + 6)};
  // Only the size is kept: bounds of top 40, left 20, bottom 240, right 320 become (0, 0, 200,
  // 300).
  SetSize(
      Rect{0, 0, static_cast<int16_t>(bounds.bottom - bounds.top), static_cast<int16_t>(bounds.right - bounds.left)});
  SetEnabled(false);
  // Must precede the base OpenTree, which looks the item list up by this id.
  SetItemListId(ReadShort(bytes + kItemListIdOffset));
  HostCall(DigiExt::UnlockBlock, resource);
  HostCall(DigiExt::FreeBlock, resource);
  CItemListView::OpenTree();
}

void CDialogView::SetPort(GrafPtr port) {
  // A failed load leaves the field null, so the next call with a port tries again.
  if (port != nullptr && backPattern_ == nullptr) {
    GrafPtr previous = nullptr;
    HostCall(DigiExt::GetPort, &previous);
    HostCall(DigiExt::SetPort, port);
    {
      CPlugInResourceFileScope resources;
      backPattern_ = LoadPixPat(GetBackPatternId());
    }
    HostCall(DigiExt::SetPort, previous);
  }
  CItemListView::SetPort(port);
}
