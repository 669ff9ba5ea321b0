/*
 * Draws an icon resource scaled into the view's frame, owning a detached copy of its handle that
 * is freed on change or destruction.
 */
#include "host/views/leaf/IconView.h"

#include "host/library/resources/PlugInResourceFile.h"
#include "host/views/tree/HostCall.h"

CIconView::~CIconView() {
  if (icon_) HostCall(DigiExt::FreeBlock, icon_);
}

void CIconView::DrawSelf(const Rect*) {
  if (icon_) HostCall(DigiExt::PlotIcon, &frame_, icon_);
}

void CIconView::SetIconId(int32_t id) {
  if (id == iconId_) return;
  if (icon_) HostCall(DigiExt::FreeBlock, icon_);
  icon_ = nullptr;
  iconId_ = id;
  // An id of -1 means no icon, so the resource file is not opened.
  if (id == -1) return;
  CPlugInResourceFileScope resources;
  icon_ = HostCall(DigiExt::GetResource, MakeOSType('I', 'C', 'O', 'N'), static_cast<int16_t>(id));
  if (icon_) HostCall(DigiExt::DetachResource, icon_);
}
