// Little-endian fields of the file formats the stand-in reads (BMP, .cur).
#pragma once

#include <cstdint>

namespace Win32StandIn {

inline uint16_t Little16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }
inline uint32_t Little32(const uint8_t* bytes) {
  return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

}  // namespace Win32StandIn
