// LoadImageA: bitmap files (BMP) read into DIB sections of the file's depth.
//
// A BMP file is outside input: every field that says where something lies or
// how large it is is checked against the file's length before it is used,
// and pictures are capped at 16,384 pixels per side and 64 Mpixels. What is
// read: the 14-byte file header, an information header of 40, 108 or 124
// bytes, colour masks (after a 40-byte header, inside the longer ones), the
// colour table, then the rows from the data offset, each padded to 4 bytes,
// bottom-up unless the height is negative. Compressed rows (RLE, JPEG, PNG)
// are refused, and so is a file larger than 1 GiB. The file's total size and
// image size fields are not trusted: the rows' extent is computed from the
// width, height and depth.
#include "platform/win32/LittleEndian.h"
#include "platform/win32/PathMapping.h"
#include "platform/win32/gdi/Bitmap.h"
#include "platform/win32/user/CursorFile.h"

#include <windows.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Win32Gdi;
using Win32StandIn::Little16;
using Win32StandIn::Little32;

namespace {

constexpr int64_t kMaximumSide = 16384;
constexpr uint64_t kMaximumPixels = uint64_t{64} << 20;
// The largest file read: a picture within the caps needs far less.
constexpr uint64_t kMaximumFileBytes = uint64_t{1} << 30;
constexpr uint64_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint32_t kV4HeaderBytes = 108;
constexpr uint32_t kV5HeaderBytes = 124;

class FileDescriptor {
 public:
  explicit FileDescriptor(int descriptor) : m_descriptor(descriptor) {}
  ~FileDescriptor() {
    if (m_descriptor >= 0) close(m_descriptor);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return m_descriptor; }

 private:
  int m_descriptor;
};

// Exactly size bytes at offset, or false.
bool ReadAt(int descriptor, uint64_t offset, void* buffer, size_t size) {
  auto* bytes = static_cast<uint8_t*>(buffer);
  while (size > 0) {
    const ssize_t read = pread(descriptor, bytes, size, static_cast<off_t>(offset));
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) return false;
    bytes += read;
    offset += static_cast<uint64_t>(read);
    size -= static_cast<size_t>(read);
  }
  return true;
}

// One colour mask of a bit-field file: a run of contiguous bits, or none.
struct ColourMask {
  uint32_t mask = 0;
  int shift = 0;
  uint64_t maximum = 0;  // the largest value the run holds; 0 for no mask

  // The field scaled to 0..255, rounded; 0 without a mask.
  uint8_t Extract(uint32_t pixel) const {
    if (maximum == 0) return 0;
    const uint64_t value = (pixel & mask) >> shift;
    return static_cast<uint8_t>((value * 255 + maximum / 2) / maximum);
  }
};

// False for a mask that is not one run of bits inside the pixel's depth.
bool MakeMask(uint32_t mask, int depth, ColourMask& result) {
  result = ColourMask();
  if (mask == 0) return true;
  if (depth < 32 && (mask >> depth) != 0) return false;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  const uint64_t run = mask >> shift;
  if ((run & (run + 1)) != 0) return false;
  result.mask = mask;
  result.shift = shift;
  result.maximum = run;
  return true;
}

// Where the pixels lie and how to read them.
struct Layout {
  int width = 0;
  int height = 0;
  bool topDown = false;
  int bits = 0;
  bool bitFields = false;
  ColourMask red, green, blue, alpha;
  std::vector<RGBQUAD> colors;
  uint64_t dataOffset = 0;
  size_t rowBytes = 0;
};

// Reads and checks the headers; ERROR_SUCCESS or why the file is refused.
DWORD ReadLayout(int descriptor, uint64_t fileLength, Layout& layout) {
  uint8_t header[kFileHeaderBytes + kV5HeaderBytes + 12];
  if (fileLength < kFileHeaderBytes + 4 || !ReadAt(descriptor, 0, header, kFileHeaderBytes + 4)) {
    return ERROR_INVALID_DATA;
  }
  if (header[0] != 'B' || header[1] != 'M') return ERROR_INVALID_DATA;
  const uint64_t dataOffset = Little32(header + 10);
  const uint32_t infoBytes = Little32(header + 14);
  if (infoBytes != kInfoHeaderBytes && infoBytes != kV4HeaderBytes && infoBytes != kV5HeaderBytes) {
    return ERROR_INVALID_DATA;
  }
  if (kFileHeaderBytes + infoBytes > fileLength ||
      !ReadAt(descriptor, kFileHeaderBytes + 4, header + kFileHeaderBytes + 4, infoBytes - 4)) {
    return ERROR_INVALID_DATA;
  }
  const uint8_t* info = header + kFileHeaderBytes;
  const int64_t width = static_cast<int32_t>(Little32(info + 4));
  const int64_t height = static_cast<int32_t>(Little32(info + 8));
  const uint16_t planes = Little16(info + 12);
  const int bits = Little16(info + 14);
  const uint32_t compression = Little32(info + 16);
  const uint32_t colorsUsed = Little32(info + 32);

  const int64_t rows = height < 0 ? -height : height;
  if (planes != 1 || width < 1 || rows < 1 || width > kMaximumSide || rows > kMaximumSide ||
      static_cast<uint64_t>(width * rows) > kMaximumPixels) {
    return ERROR_INVALID_DATA;
  }
  const bool plainDepth = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
  const bool bitFields = compression == BI_BITFIELDS;
  if (!(compression == BI_RGB && plainDepth) && !(bitFields && (bits == 16 || bits == 32))) {
    return ERROR_INVALID_DATA;
  }

  // Bit-field masks: three after a 40-byte header, four inside a longer one.
  uint64_t tableStart = kFileHeaderBytes + infoBytes;
  if (bitFields) {
    uint32_t masks[4] = {0, 0, 0, 0};
    if (infoBytes == kInfoHeaderBytes) {
      if (tableStart + 12 > fileLength || !ReadAt(descriptor, tableStart, header + tableStart, 12)) {
        return ERROR_INVALID_DATA;
      }
      for (int i = 0; i < 3; ++i) masks[i] = Little32(header + tableStart + 4 * i);
      tableStart += 12;
    } else {
      for (int i = 0; i < 4; ++i) masks[i] = Little32(info + 40 + 4 * i);
    }
    if (!MakeMask(masks[0], bits, layout.red) || !MakeMask(masks[1], bits, layout.green) ||
        !MakeMask(masks[2], bits, layout.blue) || !MakeMask(masks[3], bits, layout.alpha)) {
      return ERROR_INVALID_DATA;
    }
    if (masks[0] == 0 || masks[1] == 0 || masks[2] == 0 || (masks[0] & masks[1]) != 0 ||
        ((masks[0] | masks[1]) & masks[2]) != 0 || ((masks[0] | masks[1] | masks[2]) & masks[3]) != 0) {
      return ERROR_INVALID_DATA;
    }
  }

  // The colour table: the entries used (all of them when 0) for 1 to 8 bits;
  // an optional table of deeper files is skipped but must still fit.
  uint64_t entries = colorsUsed;
  if (bits <= 8) {
    const uint64_t all = uint64_t{1} << bits;
    if (entries > all) return ERROR_INVALID_DATA;
    if (entries == 0) entries = all;
  }
  const uint64_t tableEnd = tableStart + entries * 4;
  const uint64_t rowBytes = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
  if (tableEnd > dataOffset || dataOffset > fileLength || rowBytes * rows > fileLength - dataOffset) {
    return ERROR_INVALID_DATA;
  }
  if (bits <= 8) {
    std::vector<uint8_t> table(static_cast<size_t>(entries) * 4);
    if (!ReadAt(descriptor, tableStart, table.data(), table.size())) return ERROR_INVALID_DATA;
    layout.colors.resize(static_cast<size_t>(entries));
    for (size_t i = 0; i < layout.colors.size(); ++i) {
      layout.colors[i] = RGBQUAD{table[4 * i], table[4 * i + 1], table[4 * i + 2], 0};
    }
  }
  layout.width = static_cast<int>(width);
  layout.height = static_cast<int>(rows);
  layout.topDown = height < 0;
  layout.bits = bits;
  layout.bitFields = bitFields;
  layout.dataOffset = dataOffset;
  layout.rowBytes = static_cast<size_t>(rowBytes);
  return ERROR_SUCCESS;
}

// One row of bit-field pixels into the DIB section's own format: x-5-5-5
// for 16 bits, blue, green, red, alpha bytes for 32 (alpha 0 without a mask).
void ConvertBitFieldRow(const Layout& layout, const uint8_t* source, uint8_t* target) {
  for (int x = 0; x < layout.width; ++x) {
    if (layout.bits == 16) {
      const uint32_t pixel = Little16(source + 2 * x);
      const uint16_t value = static_cast<uint16_t>((layout.red.Extract(pixel) >> 3) << 10 |
                                                   (layout.green.Extract(pixel) >> 3) << 5 |
                                                   layout.blue.Extract(pixel) >> 3);
      target[2 * x] = static_cast<uint8_t>(value);
      target[2 * x + 1] = static_cast<uint8_t>(value >> 8);
    } else {
      const uint32_t pixel = Little32(source + 4 * x);
      target[4 * x] = layout.blue.Extract(pixel);
      target[4 * x + 1] = layout.green.Extract(pixel);
      target[4 * x + 2] = layout.red.Extract(pixel);
      target[4 * x + 3] = layout.alpha.Extract(pixel);
    }
  }
}

// The bitmap of a BMP file, or null with the reason in the last error.
std::shared_ptr<Bitmap> ReadBmp(int descriptor, uint64_t fileLength) {
  Layout layout;
  const DWORD refused = ReadLayout(descriptor, fileLength, layout);
  if (refused != ERROR_SUCCESS) {
    SetLastError(refused);
    return nullptr;
  }
  Bitmap::Format format;
  format.bitsPerPixel = layout.bits;
  format.bottomUp = true;
  format.dibSection = true;
  format.colors = layout.colors;
  std::shared_ptr<Bitmap> bitmap = Bitmap::Create(layout.width, layout.height, std::move(format));
  if (!bitmap) return nullptr;
  // The file's rows are padded as the DIB section's are.
  std::vector<uint8_t> buffer(layout.bitFields ? layout.rowBytes : 0);
  for (int fileRow = 0; fileRow < layout.height; ++fileRow) {
    const int y = layout.topDown ? fileRow : layout.height - 1 - fileRow;
    const uint64_t offset = layout.dataOffset + static_cast<uint64_t>(fileRow) * layout.rowBytes;
    uint8_t* target = bitmap->Row(y);
    uint8_t* read = layout.bitFields ? buffer.data() : target;
    if (!ReadAt(descriptor, offset, read, layout.rowBytes)) {
      SetLastError(ERROR_INVALID_DATA);
      return nullptr;
    }
    if (layout.bitFields) ConvertBitFieldRow(layout, read, target);
  }
  return bitmap;
}

}  // namespace

HANDLE WINAPI LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
  if (type == IMAGE_CURSOR) return Win32StandIn::LoadCursorImage(instance, name, cx, cy, flags);
  const UINT required = LR_LOADFROMFILE | LR_CREATEDIBSECTION;
  if (type != IMAGE_BITMAP || (flags & required) != required || (flags & ~(required | LR_DEFAULTSIZE)) != 0 ||
      cx != 0 || cy != 0) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  std::string path;
  DWORD error = ERROR_FILE_NOT_FOUND;
  if (name == nullptr || !Win32Paths::ToLinux(name, path, &error)) {
    SetLastError(name == nullptr ? ERROR_INVALID_PARAMETER : error);
    return nullptr;
  }
  // Non-blocking, so that opening a pipe cannot wait; only regular files are read.
  FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.Get() < 0) {
    SetLastError(errno == EACCES ? ERROR_ACCESS_DENIED : errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
    return nullptr;
  }
  struct stat status;
  if (fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  if (static_cast<uint64_t>(status.st_size) > kMaximumFileBytes) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  std::shared_ptr<Bitmap> bitmap = ReadBmp(file.Get(), static_cast<uint64_t>(status.st_size));
  return bitmap ? static_cast<HANDLE>(AddObject(std::move(bitmap))) : nullptr;
}
