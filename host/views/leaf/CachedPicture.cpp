/*
 * Loads pictures from the plug-in's resource file and shares them by use count. GetPicture finds
 * or adds an entry and counts a use; its user then calls Load, and ReleasePicture deletes the
 * entry with its last use. An entry can be found by id only once it is loaded, so a second request
 * made before Load gets a separate entry.
 */
#include "host/views/leaf/CachedPicture.h"

#include "host/library/errors/DAEError.h"
#include "host/library/resources/PlugInResourceFile.h"
#include "host/views/tree/HostCall.h"

#include <algorithm>
#include <new>

CCachedPicture::~CCachedPicture() {
  if (handle_) HostCall(DigiExt::FreeBlock, handle_);
}

void CCachedPicture::Draw(const Rect* rect) {
  if (handle_) HostCall(DigiExt::DrawPicture, handle_, rect);
}

void CCachedPicture::Load(int16_t id) {
  // The old state is cleared before the file is opened, so a throw there leaves an empty picture
  // rather than a freed handle.
  if (handle_) HostCall(DigiExt::FreeBlock, handle_);
  handle_ = nullptr;
  id_ = -1;
  CPlugInResourceFileScope resources;
  Handle picture = HostCall(DigiExt::GetResource, MakeOSType('P', 'I', 'C', 'T'), id);
  if (picture) {
    // Detaching makes the handle this object's own, independent of the resource file, so it is
    // this class that has to free it.
    HostCall(DigiExt::DetachResource, picture);
    handle_ = picture;
    id_ = id;
  } else {
    HostCall(DigiExt::ResError);
  }
}

CCachedPictureManager::~CCachedPictureManager() {
  // The list holds raw pointers, so the pictures must be deleted before the list itself goes.
  if (pictures_) pictures_->DeleteAll();
}

CCachedPicture* CCachedPictureManager::GetPicture(int16_t id) {
  if (!pictures_) {
    pictures_.reset(new (std::nothrow) OneBasedPtrVector<CCachedPicture>);
    if (!pictures_) return nullptr;
  }
  CCachedPicture* picture = FindPicture(id);
  if (!picture) {
    std::unique_ptr<CCachedPicture> made(new (std::nothrow) CCachedPicture);
    if (!made) throw CDAEError(DAEErrorCode::kNullPointer);
    // The unique_ptr keeps ownership until Add has succeeded, so a throw there does not leak the
    // picture.
    pictures_->Add(made.get());
    picture = made.release();
  }
  picture->AddUse();
  return picture;
}

void CCachedPictureManager::ReleasePicture(CCachedPicture* picture) {
  // The pointer is only compared, not dereferenced, until it is found in the list.
  if (!pictures_ || !picture || std::find(pictures_->begin(), pictures_->end(), picture) == pictures_->end()) return;
  // After two GetPicture calls for one id, the first release leaves 1 use and keeps the picture;
  // the second reaches 0 and deletes it.
  if (picture->RemoveUse() > 0) return;
  pictures_->Remove(picture);
  delete picture;
}

int32_t CCachedPictureManager::GetCount() { return pictures_ ? static_cast<int32_t>(pictures_->Size()) : 0; }

CCachedPicture* CCachedPictureManager::FindPicture(int16_t id) {
  if (!pictures_) return nullptr;
  for (CCachedPicture* picture : *pictures_)
    if (picture->GetId() == id) return picture;
  return nullptr;
}
