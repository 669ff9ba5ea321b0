// The PNG reader on a file holding the input. Chunk checksums are made to
// fit before the file is written, so that changed inputs reach the decoder
// instead of stopping at the checksum test. A picture decoded must have the
// header's size, at most the caps, and premultiplied pixels (no colour byte
// above its alpha); a failure must leave no bitmap.

#include "fuzz/ImageFuzzing.h"

#include <zlib.h>

#include <string>

using FuzzSupport::Check;

namespace {

uint32_t Big32(const std::string& bytes, size_t offset) {
  return uint32_t{static_cast<uint8_t>(bytes[offset])} << 24 | uint32_t{static_cast<uint8_t>(bytes[offset + 1])} << 16 |
         uint32_t{static_cast<uint8_t>(bytes[offset + 2])} << 8 | static_cast<uint8_t>(bytes[offset + 3]);
}

// Rewrites the checksum of every whole chunk after the signature.
void FixChecksums(std::string& bytes) {
  size_t offset = 8;
  while (offset + 12 <= bytes.size()) {
    const uint64_t length = Big32(bytes, offset);
    if (length > bytes.size() - offset - 12) break;
    const size_t end = offset + 8 + static_cast<size_t>(length);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + offset + 4),
                            static_cast<uInt>(length + 4));
    for (int i = 0; i < 4; ++i) bytes[end + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
    offset = end + 4;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzSupport::InitializeImageScratch();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  FixChecksums(bytes);
  const std::string path =
      FuzzSupport::WriteImageInput("input.png", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  FuzzSupport::ReadAndCheckPicture(Pollux::Graphics::ReadPngFile, path, [&](int64_t& width, int64_t& height) {
    // A decoded file starts with the signature and the header chunk.
    Check(bytes.size() >= 24, "a header");
    width = Big32(bytes, 16);
    height = Big32(bytes, 20);
  });
  return 0;
}
