// The system image loader (and so the stand-in's bitmap file loader) on a
// file holding the input. A picture loaded must have the header's size, at
// most the caps; 32-bit ones premultiplied pixels (no colour byte above its
// alpha); a failure must leave no bitmap.

#include "fuzz/ImageFuzzing.h"

#include <string>

using FuzzSupport::Check;

namespace {

int32_t Little32(const uint8_t* bytes) {
  return static_cast<int32_t>(uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
                              uint32_t{bytes[3]} << 24);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzSupport::InitializeImageScratch();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  const std::string path = FuzzSupport::WriteImageInput("input.bmp", data, size);
  FuzzSupport::ReadAndCheckPicture(Pollux::Graphics::LoadSystemImageFile, path, [&](int64_t& width, int64_t& height) {
    Check(size >= 26, "a header");
    width = Little32(data + 18);
    height = Little32(data + 22);
    if (height < 0) height = -height;
  });
  return 0;
}
