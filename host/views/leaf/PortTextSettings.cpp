/*
 * Reads the current port's four text settings before replacing them, and puts them back on
 * destruction. The setters name no port, so the same port must be current at both ends of the
 * scope.
 */
#include "host/views/leaf/PortTextSettings.h"

#include "host/views/tree/HostCall.h"

PortTextSettings::PortTextSettings(int16_t mode, int16_t font, int16_t size, int16_t style) {
  HostCall(DigiExt::GetPort, &port_);
  font_ = HostCall(DigiExt::GetPortTextFont, port_);
  size_ = HostCall(DigiExt::GetPortTextSize, port_);
  mode_ = HostCall(DigiExt::GetPortTextMode, port_);
  style_ = HostCall(DigiExt::GetPortTextFace, port_);
  HostCall(DigiExt::TextMode, mode);
  HostCall(DigiExt::TextFont, font);
  HostCall(DigiExt::TextSize, size);
  HostCall(DigiExt::TextFace, style);
}

PortTextSettings::~PortTextSettings() {
  HostCall(DigiExt::TextMode, mode_);
  HostCall(DigiExt::TextFont, font_);
  HostCall(DigiExt::TextSize, size_);
  HostCall(DigiExt::TextFace, style_);
}
