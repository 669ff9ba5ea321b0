// The current port's text settings (transfer mode, font, size, style) set
// for a scope; the port's own are read first and put back at its end.
#pragma once

#include "DigiExtDrawing.h"

#include <cstdint>

class PortTextSettings {
 public:
  PortTextSettings(int16_t mode, int16_t font, int16_t size, int16_t style);
  ~PortTextSettings();
  PortTextSettings(const PortTextSettings&) = delete;
  PortTextSettings& operator=(const PortTextSettings&) = delete;

 private:
  GrafPtr port_ = nullptr;
  int16_t font_ = 0;
  int16_t size_ = 0;
  int16_t mode_ = 0;
  int16_t style_ = 0;
};
