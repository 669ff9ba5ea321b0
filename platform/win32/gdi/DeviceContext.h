// A device context: the state GDI keeps for drawing (origin, clip, selected
// objects, colours, modes, current position), its saved copies, and the
// target it draws into.
//
// Coordinates come in three kinds: logical (what callers pass), device
// (logical + viewport origin; clip regions are kept in these) and surface
// (pixels of the target bitmap: device + the surface offset). A memory DC
// draws into its selected bitmap at offset 0; the screen DC into the screen
// bitmap. A window DC draws into its top-level window's backing store, with
// the offset of its client area (or outer top-left) and the system's part of
// the clip (visible and update region) kept apart from the application's
// clip; USER places it (platform/win32/user/Painting.h).
//
// A DC is used by one thread at a time, as on Windows; what it selects is
// changed under the table's lock, since objects are shared between DCs.
#pragma once

#include "platform/win32/gdi/Bitmap.h"
#include "platform/win32/gdi/FontObject.h"
#include "platform/win32/gdi/GdiObjects.h"
#include "platform/win32/gdi/PensAndBrushes.h"
#include "platform/win32/gdi/Region32.h"

#include <array>
#include <memory>
#include <vector>

namespace Win32Gdi {

// The kinds of object a DC selects, one of each.
enum SelectionSlot { kPenSlot, kBrushSlot, kFontSlot, kBitmapSlot, kSlotCount };

// The slot of an object type; -1 for types that are not selected.
int SlotOf(DWORD type);

struct DcState {
  POINT origin{0, 0};  // the viewport origin
  bool hasClip = false;
  Region32 clip;  // the application's clip, device coordinates
  std::array<std::shared_ptr<GdiObject>, kSlotCount> selected;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF backgroundColor = RGB(255, 255, 255);
  int backgroundMode = OPAQUE;
  int stretchMode = BLACKONWHITE;
  POINT position{0, 0};         // the current position, logical
  int64_t patternPosition = 0;  // where a styled pen's pattern goes on; restarts at MoveToEx
};

class DeviceContext : public GdiObject {
 public:
  // A memory DC holding the black pen, the white brush, the system font and
  // the 1 x 1 monochrome bitmap.
  static std::shared_ptr<DeviceContext> CreateMemory();
  // A DC of the screen, given by GetDC(NULL).
  static std::shared_ptr<DeviceContext> CreateScreen();
  // A DC of a window, holding the black pen, the white brush and the system
  // font; it draws nowhere until USER gives it a surface and a clip.
  static std::shared_ptr<DeviceContext> CreateForWindow(HWND window);

  bool IsMemory() const { return type == OBJ_MEMDC; }

  // What the DC draws into (null: nothing) and where device (0, 0) lies in it.
  const std::shared_ptr<Bitmap>& Surface() const { return m_surface; }
  POINT SurfaceOffset() const { return m_surfaceOffset; }
  void SetSurface(std::shared_ptr<Bitmap> surface, POINT offset);
  // The system's part of the clip, device coordinates; none: the whole surface.
  void SetSystemClip(const Region32* clip);

  // Logical coordinates to surface pixels, in 64 bits.
  int64_t SurfaceX(int64_t x) const { return x + state.origin.x + m_surfaceOffset.x; }
  int64_t SurfaceY(int64_t y) const { return y + state.origin.y + m_surfaceOffset.y; }
  // Where drawing may reach, in surface pixels: the surface, the system's
  // clip and the application's clip together. Kept until one changes.
  const Region32& DrawableArea();
  // Call after changing state.clip.
  void ClipChanged() { m_drawableValid = false; }

  Pen& CurrentPen() const { return static_cast<Pen&>(*state.selected[kPenSlot]); }
  Brush& CurrentBrush() const { return static_cast<Brush&>(*state.selected[kBrushSlot]); }
  Font& CurrentFont() const { return static_cast<Font&>(*state.selected[kFontSlot]); }

  // Under the table's lock: selects an object into its slot and returns the
  // one it replaces, or null when the object cannot be selected here (a
  // bitmap into a DC other than a memory DC, or already selected elsewhere).
  std::shared_ptr<GdiObject> SelectLocked(const std::shared_ptr<GdiObject>& object);
  // Under the table's lock: puts a saved state back, selecting its objects
  // again where they still exist (otherwise the DC's default for the slot).
  void RestoreLocked(DcState saved);
  // Under the table's lock: gives up every selection (the DC goes away).
  void ReleaseSelectionsLocked();

  DcState state;
  std::vector<DcState> savedStates;  // SaveDC level n is savedStates[n - 1]
  HWND window = nullptr;             // the window of a DC from GetDC
  bool fromGetDC = false;            // given back with ReleaseDC
  bool ownDC = false;                // a CS_OWNDC window's one DC: ReleaseDC keeps it

 private:
  explicit DeviceContext(DWORD type) : GdiObject(type) {}
  std::shared_ptr<GdiObject> DefaultFor(int slot) const;
  void ChangeSelectionLocked(int slot, std::shared_ptr<GdiObject> object);

  std::shared_ptr<Bitmap> m_surface;
  POINT m_surfaceOffset{0, 0};
  bool m_hasSystemClip = false;
  Region32 m_systemClip;
  bool m_drawableValid = false;
  Region32 m_drawable;
};

// The DC of a handle (any kind of DC), or null with ERROR_INVALID_HANDLE.
std::shared_ptr<DeviceContext> LookupDC(HDC dc);
// Takes a DC out of the table and gives up what it selects.
void DestroyDC(const std::shared_ptr<DeviceContext>& dc);

}  // namespace Win32Gdi
