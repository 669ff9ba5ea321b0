// An icon ('ICON' resource of the plug-in's resource file) plotted in the
// view's frame, over whatever is behind it.
#pragma once

#include "host/views/tree/CustomView.h"

#include <cstdint>

class CIconView : public CCustomView {
 public:
  CIconView() = default;
  // Disposes of the icon.
  ~CIconView() override;

  void DrawSelf(const Rect* rect) override;

  // The same id does nothing; -1 leaves no icon; any other id reads the icon
  // (none when the file has no such icon). -7400 when the resource file
  // cannot be opened.
  virtual void SetIconId(int32_t id);
  int32_t GetIconId() const { return iconId_; }
  Handle GetIcon() const { return icon_; }

 private:
  int32_t iconId_ = -1;
  Handle icon_ = nullptr;
};
