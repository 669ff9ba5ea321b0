// Pictures ('PICT' resources of the plug-in's resource file) shared by the
// views that show them: the manager keeps one cached picture per picture in
// use and counts its users.
#pragma once

#include "DigiExtDrawing.h"
#include "host/library/containers/OneBasedPtrVector.h"

#include <cstdint>
#include <memory>

class CCachedPicture {
 public:
  CCachedPicture() = default;
  CCachedPicture(const CCachedPicture&) = delete;
  CCachedPicture& operator=(const CCachedPicture&) = delete;

  // Disposes of the picture's handle.
  virtual ~CCachedPicture();
  // Draws the loaded picture into the rectangle; nothing when none is loaded.
  virtual void Draw(const Rect* rect);

  // Reads the picture of that id from the plug-in's resource file (the old
  // handle goes first). A missing picture leaves no handle and id -1. Throws
  // CDAEError -7400 when the resource file cannot be opened.
  void Load(int16_t id);
  Handle GetHandle() const { return handle_; }
  int16_t GetId() const { return id_; }
  int16_t AddUse() { return ++uses_; }
  // Never below 0.
  int16_t RemoveUse() {
    if (uses_ > 0) --uses_;
    return uses_;
  }
  int16_t GetUseCount() const { return uses_; }

 private:
  Handle handle_ = nullptr;
  int16_t id_ = -1;
  int16_t uses_ = 0;
};

class CCachedPictureManager {
 public:
  CCachedPictureManager() = default;
  CCachedPictureManager(const CCachedPictureManager&) = delete;
  CCachedPictureManager& operator=(const CCachedPictureManager&) = delete;

  // Deletes every picture it holds.
  virtual ~CCachedPictureManager();
  // The picture loaded with that id, or a new one (id -1 until its user
  // loads it), with one more use; null when the list cannot be made, -7053
  // when the picture cannot.
  virtual CCachedPicture* GetPicture(int16_t id);
  // One use fewer; the picture goes when none is left. A picture the manager
  // does not hold is ignored.
  virtual void ReleasePicture(CCachedPicture* picture);
  virtual int32_t GetCount();

  CCachedPicture* FindPicture(int16_t id);

 private:
  std::unique_ptr<OneBasedPtrVector<CCachedPicture>> pictures_;
};
