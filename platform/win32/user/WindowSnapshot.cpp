// The test driver's snapshots of windows: the pixels of a window's outer
// rectangle in its top-level window's backing store, pending paints done
// first, with a layered top-level window's alpha.
#include "platform/win32/gdi/Bitmap.h"
#include "platform/win32/user/Painting.h"
#include "testdriver/User.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace Win32StandIn {
namespace {

// A snapshot larger than this (in pixels) is refused.
constexpr int64_t kLargestSnapshot =
    int64_t{Win32TestDriver::kWindowSnapshotSide} * Win32TestDriver::kWindowSnapshotSide;

// Sends WM_PAINT to each window of the tree that needs painting, parents
// first, each window once (one that does not validate is not asked again).
void PaintPending(HWND window) {
  std::unordered_set<HWND> painted;
  for (;;) {
    HWND next = nullptr;
    {
      UserLock lock(User().mutex);
      Window* found = FindWindowLocked(window);
      if (!found) return;
      next = FindWindowToPaintInTreeLocked(*RootLocked(found), painted);
    }
    if (!next) return;
    painted.insert(next);
    SendMessageA(next, WM_PAINT, 0, 0);
  }
}

uint32_t Premultiply(uint32_t channel, uint32_t alpha) { return (channel * alpha + 127) / 255; }

}  // namespace
}  // namespace Win32StandIn

namespace Win32TestDriver {

using namespace Win32StandIn;

namespace {

// ReadWindowPixels, with why it failed in *reason when given.
bool ReadPixels(HWND window, BitmapPixels& pixels, std::string* reason) {
  const auto fail = [reason](const std::string& why) {
    if (reason) *reason = why;
    return false;
  };
  if (!IsWindow(window)) return fail("the window does not exist");
  PaintPending(window);
  UserLock lock(User().mutex);
  Window* found = FindWindowLocked(window);
  if (!found) return fail("the window does not exist");
  Window& root = *RootLocked(found);
  const int64_t width = int64_t{found->rect.right} - found->rect.left;
  const int64_t height = int64_t{found->rect.bottom} - found->rect.top;
  if (width < 0 || height < 0) return fail("the window has a negative size");
  if (width * height > kLargestSnapshot) {
    return fail("the window is " + std::to_string(width) + " x " + std::to_string(height) + " pixels, more than the " +
                std::to_string(kLargestSnapshot) + " (" + std::to_string(kWindowSnapshotSide) + " x " +
                std::to_string(kWindowSnapshotSide) + ") a snapshot may hold");
  }
  std::shared_ptr<Win32Gdi::Bitmap> store = BackingStoreLocked(root);
  const POINT origin = OriginInRootLocked(*found, false);
  const bool layered = (root.exStyle & WS_EX_LAYERED) && root.layered;
  const bool alphaSet = layered && (root.layeredFlags & LWA_ALPHA);
  const bool keySet = layered && (root.layeredFlags & LWA_COLORKEY);
  const uint32_t alpha = alphaSet ? root.layeredAlpha : 255;
  pixels.width = static_cast<int>(width);
  pixels.height = static_cast<int>(height);
  pixels.pixels.assign(static_cast<size_t>(width * height), 0xFF000000u);
  for (int64_t y = 0; y < height; ++y) {
    const int64_t sy = y + origin.y;
    for (int64_t x = 0; x < width; ++x) {
      const int64_t sx = x + origin.x;
      uint32_t& out = pixels.pixels[static_cast<size_t>(y * width + x)];
      if (!store || sx < 0 || sy < 0 || sx >= store->Width() || sy >= store->Height()) continue;
      const COLORREF color = store->Decode(store->Read(static_cast<int>(sx), static_cast<int>(sy)));
      if (keySet && color == root.layeredKey) {
        out = 0;
        continue;
      }
      out = (alpha << 24) | (Premultiply(GetRValue(color), alpha) << 16) | (Premultiply(GetGValue(color), alpha) << 8) |
            Premultiply(GetBValue(color), alpha);
    }
  }
  return true;
}

}  // namespace

bool ReadWindowPixels(HWND window, BitmapPixels& pixels) { return ReadPixels(window, pixels, nullptr); }

bool WriteWindowPng(HWND window, const std::string& path, std::string* reason) {
  BitmapPixels pixels;
  return ReadPixels(window, pixels, reason) && WritePixelsPng(pixels, path, reason);
}

}  // namespace Win32TestDriver
