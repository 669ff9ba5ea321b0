// The current port's foreground and background colours, put back at the end
// of a scope; and the black-on-white drawing state text editing draws in.
#pragma once

#include "DigiExtDrawing.h"
#include "host/views/tree/HostCall.h"

class SavedPortColors {
 public:
  SavedPortColors() {
    HostCall(DigiExt::GetForeColor, &fore_);
    HostCall(DigiExt::GetBackColor, &back_);
  }
  ~SavedPortColors() {
    HostCall(DigiExt::RGBForeColor, &fore_);
    HostCall(DigiExt::RGBBackColor, &back_);
  }
  SavedPortColors(const SavedPortColors&) = delete;
  SavedPortColors& operator=(const SavedPortColors&) = delete;

 private:
  RGBColor fore_{0, 0, 0};
  RGBColor back_{0, 0, 0};
};

// Black text on white through the classic colour constants.
inline void UseBlackOnWhite() {
  constexpr int32_t kBlack = 33;
  constexpr int32_t kWhite = 30;
  HostCall(DigiExt::ForeColor, kBlack);
  HostCall(DigiExt::BackColor, kWhite);
}
