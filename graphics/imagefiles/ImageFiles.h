// Picture files read into pictures the drawing surfaces blend directly:
// bottom-up 32-bit DIB sections of premultiplied blue, green, red, alpha
// bytes (each colour byte = colour x alpha / 255, truncated). Picture files
// are outside input: every failure gives null and nothing half made, and
// pictures above 16,384 pixels per side or 64 Mpixels are refused. Paths are
// Windows paths. The caller owns the bitmap returned; hasAlpha, when given,
// tells whether any pixel is not opaque.
#pragma once

#include <windows.h>

#include <cstdint>

namespace Pollux {
namespace Graphics {

// The largest pictures the readers take.
constexpr int kMaximumPictureSide = 16384;
constexpr uint64_t kMaximumPicturePixels = uint64_t{64} << 20;

// The largest picture file the readers open: a picture within the caps
// needs far less (64 Mpixels of 32 bits are 256 MiB), and a larger file is
// refused before anything of it is read.
constexpr uint64_t kMaximumPictureFileBytes = uint64_t{1} << 30;

// Whether the path names a regular file (not a folder, a pipe or a device,
// whose reading might never end) of at most kMaximumPictureFileBytes; its
// length in *length when it does.
bool IsPictureFileWithinBound(const char* path, uint64_t* length);

// A PNG file of any colour type, depth and interlacing; a transparency chunk
// becomes alpha.
HBITMAP ReadPngFile(const char* path, bool* hasAlpha);
// The width and height a PNG file's header declares, read without decoding
// anything; false when the path is not a picture file within the bound or
// does not start with a PNG signature and header chunk.
bool ReadPngHeaderSize(const char* path, uint32_t* width, uint32_t* height);

// Any other picture file, through the system's bitmap loader: 24-bit
// pictures arrive as 32-bit opaque ones, other depths but 32 as they are
// (hasAlpha false). A 32-bit picture whose alpha bytes are all 0 used its
// fourth byte as padding and arrives opaque; one with any other alpha is
// premultiplied by it and has alpha.
HBITMAP LoadSystemImageFile(const char* path, bool* hasAlpha);

// A 24-bit bitmap as a new 32-bit DIB section with alpha 255, the 24-bit
// one deleted; any other bitmap (or one that cannot be converted) as it is.
HBITMAP ConvertTo32Bit(HBITMAP bitmap);

}  // namespace Graphics
}  // namespace Pollux
