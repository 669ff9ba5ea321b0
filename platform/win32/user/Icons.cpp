// The system's message-box icons: four shared 32 x 32 pictures of our own
// (a red disc with a white cross, a blue disc with a white question mark, a
// yellow triangle with a black exclamation mark, a blue disc with a white
// "i"), made at first use with edges smoothed over 4 x 4 samples a pixel.
// Handles are serial numbers ending in hex 9; DestroyIcon keeps a shared icon,
// as Windows does.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace {

constexpr int kIconSize = 32;

struct Icon {
  int id = 0;
  std::vector<uint32_t> pixels;  // top row first, premultiplied 0xAARRGGBB
};

struct IconTable {
  std::mutex mutex;
  std::map<uintptr_t, Icon> icons;  // by handle
  std::map<int, HICON> shared;      // by IDI_ number
  uintptr_t nextSerial = 1;
};

IconTable& Table() {
  static IconTable* table = new IconTable;
  return *table;
}

bool InBox(double x, double y, double left, double top, double right, double bottom) {
  return x >= left && x < right && y >= top && y < bottom;
}

bool InCircle(double x, double y, double cx, double cy, double radius) {
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

// What covers a point of the picture: 0 nothing, 1 the shape, 2 its mark.
int Cover(int id, double x, double y) {
  const bool triangle = id == 32515;
  const bool shape = triangle ? y >= 2 && y <= 30 && (x - 16 < 0 ? 16 - x : x - 16) <= (y - 2) * 15 / 28
                              : InCircle(x, y, 16, 16, 15);
  if (!shape) return 0;
  bool mark = false;
  switch (id) {
    case 32513: {  // a cross of two bars 4 px wide
      const double u = x - 16, v = y - 16;
      const bool inside = u > -8 && u < 8 && v > -8 && v < 8;
      mark = inside && ((u - v < 2.8 && v - u < 2.8) || (u + v < 2.8 && -(u + v) < 2.8));
      break;
    }
    case 32514: {  // the upper half of a ring, a stem and a dot
      const bool ring = !InCircle(x, y, 16, 12, 3.5) && InCircle(x, y, 16, 12, 6.5) && (y < 12 || x > 16);
      mark = ring || InBox(x, y, 14.5, 17, 17.5, 21) || InCircle(x, y, 16, 24.5, 2);
      break;
    }
    case 32515:  // a bar and a dot
      mark = InBox(x, y, 14.5, 11, 17.5, 22) || InCircle(x, y, 16, 25.5, 1.8);
      break;
    default:  // 32516: a dot and a bar
      mark = InCircle(x, y, 16, 9, 2.2) || InBox(x, y, 14.5, 13, 17.5, 25);
      break;
  }
  return mark ? 2 : 1;
}

std::vector<uint32_t> Picture(int id) {
  struct Rgb {
    uint32_t r, g, b;
  };
  Rgb shape{0x1E, 0x5A, 0xC8}, mark{0xFF, 0xFF, 0xFF};
  if (id == 32513) shape = Rgb{0xD8, 0x2C, 0x2C};
  if (id == 32515) {
    shape = Rgb{0xF5, 0xC2, 0x1B};
    mark = Rgb{0x10, 0x10, 0x10};
  }
  std::vector<uint32_t> pixels(kIconSize * kIconSize, 0);
  for (int py = 0; py < kIconSize; ++py) {
    for (int px = 0; px < kIconSize; ++px) {
      uint32_t r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
          const int cover = Cover(id, px + (sx + 0.5) / 4, py + (sy + 0.5) / 4);
          if (cover == 0) continue;
          const Rgb& color = cover == 2 ? mark : shape;
          r += color.r;
          g += color.g;
          b += color.b;
          a += 255;
        }
      }
      // Sums over 16 samples of premultiplied colour.
      pixels[py * kIconSize + px] = (a / 16) << 24 | (r / 16) << 16 | (g / 16) << 8 | (b / 16);
    }
  }
  return pixels;
}

bool IsSystemIconId(uintptr_t id) { return id >= 32513 && id <= 32516; }

}  // namespace

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
  const uintptr_t id = reinterpret_cast<uintptr_t>(name);
  // Modules carry no icon resources here: only the system's icons load.
  if (instance != nullptr) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
  }
  if (!IsSystemIconId(id)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  IconTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  auto found = table.shared.find(static_cast<int>(id));
  if (found != table.shared.end()) return found->second;
  const uintptr_t handle = (table.nextSerial++ << 4) | 0x9;
  table.icons.emplace(handle, Icon{static_cast<int>(id), Picture(static_cast<int>(id))});
  HICON icon = reinterpret_cast<HICON>(handle);
  table.shared.emplace(static_cast<int>(id), icon);
  return icon;
}

BOOL WINAPI DrawIcon(HDC dc, int x, int y, HICON icon) {
  std::vector<uint32_t> pixels;
  {
    IconTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto found = table.icons.find(reinterpret_cast<uintptr_t>(icon));
    if (found == table.icons.end()) {
      SetLastError(ERROR_INVALID_ICON_HANDLE);
      return FALSE;
    }
    pixels = found->second.pixels;
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = kIconSize;
  info.bmiHeader.biHeight = -kIconSize;  // top row first, as the picture is kept
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return FALSE;
  std::memcpy(bits, pixels.data(), pixels.size() * sizeof(uint32_t));
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, bitmap);
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  const BOOL drawn = AlphaBlend(dc, x, y, kIconSize, kIconSize, source, 0, 0, kIconSize, kIconSize, blend);
  SelectObject(source, old);
  DeleteDC(source);
  DeleteObject(bitmap);
  return drawn;
}

BOOL WINAPI DestroyIcon(HICON icon) {
  IconTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  if (table.icons.find(reinterpret_cast<uintptr_t>(icon)) == table.icons.end()) {
    SetLastError(ERROR_INVALID_ICON_HANDLE);
    return FALSE;
  }
  // Every icon is a shared one, which stays.
  return TRUE;
}
