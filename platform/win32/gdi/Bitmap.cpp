/*
 * Keeps the pixels of GDI bitmaps in zeroed heap memory and lets pixman work on that same memory.
 * Create checks size and depth and allocates; the constructor then wraps the rows in an image.
 * Encode and Decode convert between colours and stored values, which Read and Write move to and
 * from pixels without checking bounds, so coordinates must already lie inside. Atomic counters
 * shared by all bitmaps track live bytes, their peak and the number made, and the Win32TestDriver
 * functions report them.
 */
#include "platform/win32/gdi/Bitmap.h"

#include "testdriver/Gdi.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace Win32Gdi {

namespace {

// The largest pixel memory a bitmap may have.
constexpr uint64_t kMaximumBytes = uint64_t{1} << 30;

// The 0 returned for 1 and 4 bits tells the constructor to make no image. Device-dependent 32-bit
// bitmaps get the x8 format, so pixman ignores their fourth byte.
pixman_format_code_t PixmanFormat(const Bitmap::Format& format) {
  switch (format.bitsPerPixel) {
    case 32:
      return format.dibSection ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8;
    case 24:
      return PIXMAN_r8g8b8;
    case 16:
      return PIXMAN_x1r5g5b5;
    case 8:
      return PIXMAN_c8;
    default:
      return static_cast<pixman_format_code_t>(0);
  }
}

// The pixel memory of the bitmaps alive, and the most alive at once since
// the test driver last asked to start again.
std::atomic<uint64_t> g_liveBytes{0};
std::atomic<uint64_t> g_peakBytes{0};
// The bitmaps made since the start.
std::atomic<uint64_t> g_made{0};

void AddLiveBytes(uint64_t bytes) {
  const uint64_t live = g_liveBytes.fetch_add(bytes) + bytes;
  uint64_t peak = g_peakBytes.load();
  // A failed exchange reloads peak, so the loop retries only while this thread's total is still
  // the higher one; a larger peak stored by another thread is kept.
  while (live > peak && !g_peakBytes.compare_exchange_weak(peak, live)) {
  }
}

int Red(COLORREF color) { return color & 0xFF; }
int Green(COLORREF color) { return (color >> 8) & 0xFF; }
int Blue(COLORREF color) { return (color >> 16) & 0xFF; }

}  // namespace

std::shared_ptr<Bitmap> Bitmap::Create(int width, int height, Format format) {
  const int bits = format.bitsPerPixel;
  if (width <= 0 || height <= 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Rounds the row up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 is 3
  // words, so 12 bytes. Widening to 64 bits first keeps a large width from overflowing.
  const uint64_t rowBytes = (uint64_t{static_cast<uint32_t>(width)} * bits + 31) / 32 * 4;
  // With the row capped at 2^30 bytes first, the product with the height stays below 2^61 and
  // cannot wrap.
  if (rowBytes > kMaximumBytes || rowBytes * static_cast<uint32_t>(height) > kMaximumBytes) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  const uint64_t bytes = rowBytes * static_cast<uint32_t>(height);
  // calloc: large blocks come as fresh zero pages, touched only when drawn.
  PixelMemory memory(static_cast<uint8_t*>(std::calloc(bytes, 1)));
  if (!memory) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (bits <= 8) {
    // Gives the table exactly 2, 16 or 256 entries, padding short ones and cutting long ones, so
    // every value a pixel can hold has a colour and the constructor's loop fits pixman's 256-entry
    // array.
    format.colors.resize(size_t{1} << bits, RGBQUAD{0, 0, 0, 0});
  } else {
    format.colors.clear();
  }
  std::shared_ptr<Bitmap> bitmap(new Bitmap(width, height, std::move(format), std::move(memory), rowBytes));
  // The constructor cannot report failure, so a missing image is caught here; 1 and 4 bits rightly
  // have none. Dropping the bitmap runs the destructor, which takes its bytes off the live count
  // again.
  if (bits >= 8 && !bitmap->m_image) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return bitmap;
}

void Bitmap::FreeMemory::operator()(uint8_t* memory) const { std::free(memory); }

Bitmap::Bitmap(int width, int height, Format format, PixelMemory memory, size_t rowBytes)
    : GdiObject(OBJ_BITMAP),
      m_width(width),
      m_height(height),
      m_format(std::move(format)),
      m_memory(std::move(memory)),
      m_rowBytes(rowBytes) {
  AddLiveBytes(uint64_t{m_rowBytes} * static_cast<uint32_t>(m_height));
  g_made.fetch_add(1);
  const pixman_format_code_t pixmanFormat = PixmanFormat(m_format);
  if (pixmanFormat == 0) return;
  // pixman walks rows downward from the top row's address, so bottom-up
  // memory is a negative stride from its last row.
  m_image = pixman_image_create_bits(pixmanFormat, m_width, m_height, reinterpret_cast<uint32_t*>(Row(0)),
                                     static_cast<int>(Stride()));
  if (m_image && pixmanFormat == PIXMAN_c8) {
    m_indexed.reset(new pixman_indexed_t());
    m_indexed->color = FALSE;
    for (size_t i = 0; i < m_format.colors.size(); ++i) {
      const RGBQUAD& entry = m_format.colors[i];
      m_indexed->rgba[i] =
          0xFF000000u | (uint32_t{entry.rgbRed} << 16) | (uint32_t{entry.rgbGreen} << 8) | entry.rgbBlue;
    }
    // pixman keeps this pointer instead of copying the table, which is why m_indexed is a member.
    pixman_image_set_indexed(m_image, m_indexed.get());
  }
}

Bitmap::~Bitmap() {
  g_liveBytes.fetch_sub(uint64_t{m_rowBytes} * static_cast<uint32_t>(m_height));
  // The body runs before the members are destroyed, so the image is released while its pixels and
  // colour table still exist.
  if (m_image) pixman_image_unref(m_image);
}

pixman_image_t* Bitmap::CreateView(pixman_format_code_t format) const {
  if (!m_image) return nullptr;
  pixman_image_t* view = pixman_image_create_bits(format, m_width, m_height, reinterpret_cast<uint32_t*>(Row(0)),
                                                  static_cast<int>(Stride()));
  if (view && m_indexed) pixman_image_set_indexed(view, m_indexed.get());
  return view;
}

std::shared_ptr<Bitmap> Bitmap::Copy() const {
  std::shared_ptr<Bitmap> copy = Create(m_width, m_height, m_format);
  // One block copy is enough, row padding included, because the same size and format give the same
  // row length and row order.
  if (copy) std::memcpy(copy->m_memory.get(), m_memory.get(), m_rowBytes * static_cast<size_t>(m_height));
  return copy;
}

int Bitmap::Describe(int size, void* buffer) const {
  if (!buffer) return sizeof(BITMAP);
  BITMAP description{};
  description.bmType = 0;
  description.bmWidth = m_width;
  description.bmHeight = m_height;
  description.bmWidthBytes = static_cast<LONG>(m_rowBytes);
  description.bmPlanes = 1;
  description.bmBitsPixel = static_cast<WORD>(m_format.bitsPerPixel);
  description.bmBits = m_format.dibSection ? m_memory.get() : nullptr;
  // A short buffer gets only the leading bytes of the structure, and the return value says how
  // many.
  const int written = size < static_cast<int>(sizeof description) ? size : static_cast<int>(sizeof description);
  std::memcpy(buffer, &description, written);
  return written;
}

uint32_t Bitmap::Encode(COLORREF color) const {
  const int r = Red(color), g = Green(color), b = Blue(color);
  switch (m_format.bitsPerPixel) {
    case 32:
    case 24:
      return (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
    case 16:
      // Keeps the top five bits of each channel: RGB(255, 128, 8) becomes 31, 16 and 1, stored as
      // 0x7E01. Decode shifts them back without filling the low bits, giving RGB(248, 128, 8).
      return (uint32_t(r >> 3) << 10) | (uint32_t(g >> 3) << 5) | uint32_t(b >> 3);
    default: {
      // The nearest entry of the colour table; the first of equals.
      uint32_t best = 0;
      // Negative means no entry has been measured yet, so the first one is always taken.
      long bestDistance = -1;
      for (size_t i = 0; i < m_format.colors.size(); ++i) {
        const RGBQUAD& entry = m_format.colors[i];
        const long dr = r - entry.rgbRed, dg = g - entry.rgbGreen, db = b - entry.rgbBlue;
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
          best = static_cast<uint32_t>(i);
          bestDistance = distance;
          if (distance == 0) break;
        }
      }
      return best;
    }
  }
}

COLORREF Bitmap::Decode(uint32_t value) const {
  switch (m_format.bitsPerPixel) {
    case 32:
    case 24:
      return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    case 16:
      return RGB(((value >> 10) & 0x1F) << 3, ((value >> 5) & 0x1F) << 3, (value & 0x1F) << 3);
    default: {
      if (value >= m_format.colors.size()) return RGB(0, 0, 0);
      const RGBQUAD& entry = m_format.colors[value];
      return RGB(entry.rgbRed, entry.rgbGreen, entry.rgbBlue);
    }
  }
}

uint32_t Bitmap::Read(int x, int y) const {
  const uint8_t* row = Row(y);
  switch (m_format.bitsPerPixel) {
    case 32: {
      uint32_t value;
      std::memcpy(&value, row + 4 * size_t(x), 4);
      return value;
    }
    case 24: {
      const uint8_t* p = row + 3 * size_t(x);
      // Blue comes first in memory, so the result has the same 0xRRGGBB layout that Encode
      // returns.
      return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
    }
    case 16: {
      uint16_t value;
      std::memcpy(&value, row + 2 * size_t(x), 2);
      return value;
    }
    case 8:
      return row[x];
    case 4:
      // Two pixels share a byte, the even one in the high half: x = 5 reads the low half of byte
      // 2.
      return (x & 1) ? row[x / 2] & 0x0F : row[x / 2] >> 4;
    default:
      // x = 10 is in byte 1, shifted right by 7 - 2 = 5.
      return (row[x / 8] >> (7 - (x & 7))) & 1;
  }
}

void Bitmap::Write(int x, int y, uint32_t value) {
  uint8_t* row = Row(y);
  switch (m_format.bitsPerPixel) {
    case 32:
      std::memcpy(row + 4 * size_t(x), &value, 4);
      break;
    case 24: {
      uint8_t* p = row + 3 * size_t(x);
      p[0] = value & 0xFF;
      p[1] = (value >> 8) & 0xFF;
      p[2] = (value >> 16) & 0xFF;
      break;
    }
    case 16: {
      const uint16_t half = static_cast<uint16_t>(value);
      std::memcpy(row + 2 * size_t(x), &half, 2);
      break;
    }
    case 8:
      row[x] = static_cast<uint8_t>(value);
      break;
    case 4: {
      uint8_t& byte = row[x / 2];
      // Rewrites one half of the byte and keeps the neighbouring pixel in the other.
      byte = (x & 1) ? (byte & 0xF0) | (value & 0x0F) : (byte & 0x0F) | ((value & 0x0F) << 4);
      break;
    }
    default: {
      uint8_t& byte = row[x / 8];
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
      byte = (value & 1) ? (byte | bit) : (byte & ~bit);
      break;
    }
  }
}

void Bitmap::Fill(const pixman_box32_t* boxes, int count, COLORREF color) {
  if (count <= 0) return;
  if (!IsIndexed()) {
    // pixman converts the colour to the format; 32-bit pixels keep alpha 0.
    const uint16_t alpha = m_format.bitsPerPixel == 32 ? 0 : 0xFFFF;
    // Multiplying by 0x101 repeats the byte, so 0xFF becomes pixman's full 0xFFFF and 0x80 becomes
    // 0x8080.
    pixman_color_t fill = {static_cast<uint16_t>(Red(color) * 0x101), static_cast<uint16_t>(Green(color) * 0x101),
                           static_cast<uint16_t>(Blue(color) * 0x101), alpha};
    pixman_image_fill_boxes(PIXMAN_OP_SRC, m_image, &fill, count, boxes);
    return;
  }
  const uint32_t value = Encode(color);
  for (int i = 0; i < count; ++i) {
    const pixman_box32_t& box = boxes[i];
    if (m_format.bitsPerPixel == 8) {
      // pixman_fill counts its stride in 32-bit words, which divides evenly because rows are
      // padded to 4 bytes. Starting at the top row with a signed stride also covers bottom-up
      // memory.
      pixman_fill(reinterpret_cast<uint32_t*>(Row(0)), static_cast<int>(Stride() / 4), 8, box.x1, box.y1,
                  box.x2 - box.x1, box.y2 - box.y1, value);
      continue;
    }
    for (int y = box.y1; y < box.y2; ++y) {
      for (int x = box.x1; x < box.x2; ++x) Write(x, y, value);
    }
  }
}

}  // namespace Win32Gdi

namespace Win32TestDriver {

uint64_t BitmapBytes() { return Win32Gdi::g_liveBytes.load(); }

uint64_t PeakBitmapBytes() { return Win32Gdi::g_peakBytes.load(); }

// Restarts from the bytes now alive, not from 0, since those bitmaps still count towards the next
// peak.
void ResetPeakBitmapBytes() { Win32Gdi::g_peakBytes.store(Win32Gdi::g_liveBytes.load()); }

uint64_t BitmapsMade() { return Win32Gdi::g_made.load(); }

}  // namespace Win32TestDriver
