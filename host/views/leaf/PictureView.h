// A view showing one picture per state (normal, clicked, disabled), each
// with a mask picture of its id + 10000. Picture views share their pictures
// through one process-wide manager, made when a picture view first needs it
// and deleted once it holds nothing and no picture view is left.
#pragma once

#include "host/views/leaf/CachedPicture.h"
#include "host/views/tree/CustomView.h"

#include <cstdint>

class CPictureView : public CCustomView {
 public:
  enum State : int16_t { kNormal = 0, kClicked = 1, kDisabled = 2, kStateCount = 3 };
  static constexpr int16_t kMaskIdOffset = 10000;

  CPictureView();
  // Gives its pictures back to the manager.
  ~CPictureView() override;

  // Then its own list: pairs of a state ("normal", "clicked", "disabled")
  // and a picture id (a text in its place is accepted and ignored).
  void ReadDescription(ViewDescriptionParser& parser) override;
  void DrawSelf(const Rect* rect) override;
  // A change redraws the view.
  void SetEnabled(bool enabled) override;

  // The state's picture (and mask) become those of the id; -1 removes them.
  // -7400 for a state outside 0 to 2, -7053 when no picture can be made.
  virtual void SetPicture(int16_t state, int16_t id);
  // -1 when the state has no picture; -7400 for a state outside 0 to 2.
  virtual int16_t GetPictureId(int16_t state);
  // Disabled with a disabled picture: that one; else, highlighted with a
  // clicked picture: that one; else the normal picture (or null).
  virtual CCachedPicture* GetCurrentPicture();

  CCachedPicture* GetPicture(int16_t state) const;
  CCachedPicture* GetMaskPicture(int16_t state) const;

  // The shared manager; null while none is needed.
  static CCachedPictureManager* GetPictureManager();
  static int GetLiveCount();

 private:
  static CCachedPictureManager& Manager();
  static void Assign(CCachedPicture*& slot, int16_t id);

  CCachedPicture* pictures_[kStateCount] = {};
  CCachedPicture* masks_[kStateCount] = {};
};
