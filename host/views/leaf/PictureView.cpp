/*
 * Keeps a picture and a mask for each state of a view and draws the one that fits the enabled and
 * highlight flags. Views borrow the pictures from one shared manager: Assign takes and gives back
 * single slots, and the destructor gives back the rest. The count of live views decides when the
 * manager may be deleted, so constructor and destructor must keep it balanced.
 */
#include "host/views/leaf/PictureView.h"

#include "host/library/errors/DAEError.h"
#include "host/views/descriptions/ViewDescriptionParser.h"

#include <new>

namespace {

// Process-wide, touched on the host's main thread only.
CCachedPictureManager* manager = nullptr;
int livePictureViews = 0;

void CheckState(int16_t state) { ThrowDAEErrorIfFalse(state >= 0 && state < CPictureView::kStateCount); }

}  // namespace

CPictureView::CPictureView() { ++livePictureViews; }

CPictureView::~CPictureView() {
  for (int state = 0; state < kStateCount; ++state) {
    if (manager) {
      manager->ReleasePicture(pictures_[state]);
      manager->ReleasePicture(masks_[state]);
    }
  }
  // The manager goes with the last picture view, and only when it holds
  // nothing: a live picture view never finds it gone.
  if (--livePictureViews == 0 && manager && manager->GetCount() == 0) {
    delete manager;
    manager = nullptr;
  }
}

CCachedPictureManager& CPictureView::Manager() {
  if (!manager) {
    manager = new (std::nothrow) CCachedPictureManager;
    if (!manager) throw CDAEError(DAEErrorCode::kNullPointer);
  }
  return *manager;
}

CCachedPictureManager* CPictureView::GetPictureManager() { return manager; }

int CPictureView::GetLiveCount() { return livePictureViews; }

void CPictureView::ReadDescription(ViewDescriptionParser& parser) {
  CCustomView::ReadDescription(parser);
  // Makes the manager up front, even when the list that follows is empty.
  Manager();
  parser.BeginList();
  while (!parser.AtListEnd()) {
    int16_t state = kNormal;
    switch (parser.NextConstant()) {
      case kDescribedNormal:
        state = kNormal;
        break;
      case kDescribedClicked:
        state = kClicked;
        break;
      case kDescribedDisabled:
        state = kDisabled;
        break;
      default:
        throw CDAEError(DAEErrorCode::kCheckFailed);
    }
    const ViewDescriptionNode& picture = parser.NextElement();
    // Only an integer sets a picture; a text leaves the state's slots as they are, and any other
    // kind raises an error.
    if (picture.kind == kDescriptionInteger)
      SetPicture(state, static_cast<int16_t>(picture.Integer()));
    else
      ThrowDAEErrorIfFalse(picture.kind == kDescriptionText);
  }
}

void CPictureView::DrawSelf(const Rect*) {
  if (CCachedPicture* picture = GetCurrentPicture()) picture->Draw(&frame_);
}

void CPictureView::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Update(nullptr);
}

// A slot holding another picture gives it back before it takes the id's
// picture, so that a picture shared with other views is never reloaded under
// them with another id.
void CPictureView::Assign(CCachedPicture*& slot, int16_t id) {
  // Setting the id a slot already has keeps its picture, with no release and no reload.
  if (slot && (id == -1 || slot->GetId() != id)) {
    Manager().ReleasePicture(slot);
    slot = nullptr;
  }
  if (slot || id == -1) return;
  slot = Manager().GetPicture(id);
  if (!slot) throw CDAEError(DAEErrorCode::kNullPointer);
  // A picture that already carries the id is shared as it is; only one with another id is loaded.
  if (slot->GetId() != id) slot->Load(id);
}

void CPictureView::SetPicture(int16_t state, int16_t id) {
  CheckState(state);
  Assign(pictures_[state], id);
  // Picture 128 gets mask 10128. The id -1 is passed on unchanged, since adding the offset would
  // turn "no picture" into mask 9999.
  Assign(masks_[state], id == -1 ? int16_t{-1} : static_cast<int16_t>(id + kMaskIdOffset));
  InvalidateFrame();
}

int16_t CPictureView::GetPictureId(int16_t state) {
  CheckState(state);
  return pictures_[state] ? pictures_[state]->GetId() : int16_t{-1};
}

CCachedPicture* CPictureView::GetCurrentPicture() {
  // A disabled view without a disabled picture falls through, so it can still show the clicked or
  // the normal one.
  if (!IsEnabled() && pictures_[kDisabled]) return pictures_[kDisabled];
  if (hilite_ && pictures_[kClicked]) return pictures_[kClicked];
  return pictures_[kNormal];
}

CCachedPicture* CPictureView::GetPicture(int16_t state) const {
  // Unlike GetPictureId, a state out of range gives null here and raises nothing.
  return state >= 0 && state < kStateCount ? pictures_[state] : nullptr;
}

CCachedPicture* CPictureView::GetMaskPicture(int16_t state) const {
  return state >= 0 && state < kStateCount ? masks_[state] : nullptr;
}
