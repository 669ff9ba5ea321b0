// Device contexts: creation, selection, saved states and the plain state
// calls (origin, colours, modes).
#include "platform/win32/gdi/DeviceContext.h"

#include <strings.h>

namespace Win32Gdi {

namespace {

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

// The screen's pixels: made when first asked for, shown nowhere.
std::shared_ptr<Bitmap> ScreenBitmap() {
  // A function-local static is built once even when threads race for it, so every screen DC shares
  // this one bitmap and sees what the others drew.
  static const std::shared_ptr<Bitmap> screen = [] {
    Bitmap::Format format;
    format.bitsPerPixel = 32;
    return Bitmap::Create(kScreenWidth, kScreenHeight, format);
  }();
  return screen;
}

}  // namespace

// Callers must test for a negative result before using it as an index into the selected array, as
// SelectLocked and GetCurrentObject do.
int SlotOf(DWORD type) {
  switch (type) {
    case OBJ_PEN:
      return kPenSlot;
    case OBJ_BRUSH:
      return kBrushSlot;
    case OBJ_FONT:
      return kFontSlot;
    case OBJ_BITMAP:
      return kBitmapSlot;
    default:
      return -1;
  }
}

// Selecting the default bitmap also sets the surface, through ChangeSelectionLocked, so no
// SetSurface call is needed here.
std::shared_ptr<DeviceContext> DeviceContext::CreateMemory() {
  // The constructor is private, which rules out std::make_shared.
  std::shared_ptr<DeviceContext> dc(new DeviceContext(OBJ_MEMDC));
  std::lock_guard<std::mutex> lock(TableMutex());
  for (int slot = 0; slot < kSlotCount; ++slot) dc->ChangeSelectionLocked(slot, dc->DefaultFor(slot));
  return dc;
}

// The bitmap slot stays null: the surface is set directly, and GetCurrentObject answers null for
// OBJ_BITMAP.
std::shared_ptr<DeviceContext> DeviceContext::CreateScreen() {
  std::shared_ptr<DeviceContext> dc(new DeviceContext(OBJ_DC));
  dc->SetSurface(ScreenBitmap(), POINT{0, 0});
  std::lock_guard<std::mutex> lock(TableMutex());
  dc->ChangeSelectionLocked(kPenSlot, dc->DefaultFor(kPenSlot));
  dc->ChangeSelectionLocked(kBrushSlot, dc->DefaultFor(kBrushSlot));
  dc->ChangeSelectionLocked(kFontSlot, dc->DefaultFor(kFontSlot));
  return dc;
}

std::shared_ptr<DeviceContext> DeviceContext::CreateForWindow(HWND window) {
  std::shared_ptr<DeviceContext> dc(new DeviceContext(OBJ_DC));
  dc->window = window;
  std::lock_guard<std::mutex> lock(TableMutex());
  dc->ChangeSelectionLocked(kPenSlot, dc->DefaultFor(kPenSlot));
  dc->ChangeSelectionLocked(kBrushSlot, dc->DefaultFor(kBrushSlot));
  dc->ChangeSelectionLocked(kFontSlot, dc->DefaultFor(kFontSlot));
  return dc;
}

// The default case is the bitmap slot. Null for a DC that is not a memory DC keeps that slot empty
// when RestoreLocked falls back to the default.
std::shared_ptr<GdiObject> DeviceContext::DefaultFor(int slot) const {
  switch (slot) {
    case kPenSlot:
      return StockObject(BLACK_PEN);
    case kBrushSlot:
      return StockObject(WHITE_BRUSH);
    case kFontSlot:
      return StockObject(SYSTEM_FONT);
    default:
      return IsMemory() ? DefaultBitmap() : nullptr;
  }
}

// Both the surface's size and the offset feed DrawableArea, so the kept area is dropped.
void DeviceContext::SetSurface(std::shared_ptr<Bitmap> surface, POINT offset) {
  m_surface = std::move(surface);
  m_surfaceOffset = offset;
  m_drawableValid = false;
}

// Null and an empty region differ: null takes the system's limit away, while an empty region
// leaves nothing to draw on. The region is copied.
void DeviceContext::SetSystemClip(const Region32* clip) {
  m_hasSystemClip = clip != nullptr;
  m_systemClip = clip ? *clip : Region32();
  m_drawableValid = false;
}

// Builds the area on demand, starting from the whole surface and cutting it by each clip present.
// With a 100 x 50 surface at offset (10, 5), a system clip of (0, 0)-(40, 20) becomes (10, 5)-(50,
// 25) in surface pixels. The reference is to a member that a later call may rebuild.
const Region32& DeviceContext::DrawableArea() {
  if (m_drawableValid) return m_drawable;
  m_drawable = m_surface ? Region32(0, 0, m_surface->Width(), m_surface->Height()) : Region32();
  for (int part = 0; part < 2; ++part) {
    const bool present = part == 0 ? m_hasSystemClip : state.hasClip;
    if (!present) continue;
    // Translate works on a copy, since the stored clips must stay in device coordinates.
    Region32 clip = part == 0 ? m_systemClip : state.clip;
    clip.Translate(m_surfaceOffset.x, m_surfaceOffset.y);
    m_drawable.Intersect(clip);
  }
  m_drawableValid = true;
  return m_drawable;
}

// Keeps each object's selections count in step with the slots, so a slot should be changed through
// here and not by assigning to state.selected.
void DeviceContext::ChangeSelectionLocked(int slot, std::shared_ptr<GdiObject> object) {
  std::shared_ptr<GdiObject>& current = state.selected[slot];
  // Selecting the same object again must leave its count alone; this also covers null over null.
  if (current == object) return;
  if (current) --current->selections;
  if (object) ++object->selections;
  current = std::move(object);
  // A memory DC's surface follows its bitmap slot; emptying the slot drops the surface too.
  if (slot == kBitmapSlot && IsMemory()) SetSurface(std::static_pointer_cast<Bitmap>(current), POINT{0, 0});
}

// The result doubles as the success sign: SelectObject reads null as a refusal, which relies on
// the slots being filled when the DC is created.
std::shared_ptr<GdiObject> DeviceContext::SelectLocked(const std::shared_ptr<GdiObject>& object) {
  const int slot = SlotOf(object->type);
  if (slot < 0) return nullptr;
  std::shared_ptr<GdiObject> previous = state.selected[slot];
  if (slot == kBitmapSlot) {
    // A bitmap goes into one memory DC at a time; the stock bitmap into any.
    if (!IsMemory()) return nullptr;
    // The bitmap already selected here has a count of 1 through this very DC, so it is let through
    // before the count is judged.
    if (object != previous && object->selections > 0 && !object->stock) return nullptr;
  }
  ChangeSelectionLocked(slot, object);
  return previous;
}

// Reselects slot by slot against the live state, then takes over the rest. If a saved bitmap has
// since gone into another memory DC, its count is 1 and it is not current here, so the default
// bitmap is used instead.
void DeviceContext::RestoreLocked(DcState saved) {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    std::shared_ptr<GdiObject> wanted = saved.selected[slot];
    const bool usable =
        wanted && IsAliveLocked(*wanted) &&
        (wanted == state.selected[slot] || slot != kBitmapSlot || wanted->selections == 0 || wanted->stock);
    ChangeSelectionLocked(slot, usable ? wanted : DefaultFor(slot));
    // The saved copy takes the pointers just selected, so the assignment below swaps no object
    // without counting it.
    saved.selected[slot] = state.selected[slot];
  }
  state = std::move(saved);
  ClipChanged();
}

void DeviceContext::ReleaseSelectionsLocked() {
  for (int slot = 0; slot < kSlotCount; ++slot) ChangeSelectionLocked(slot, nullptr);
}

std::shared_ptr<DeviceContext> LookupDC(HDC dc) { return LookupAs<DeviceContext>(dc, OBJ_DC); }

// Selections are given up under the lock, which is released again before RemoveObject is called.
void DestroyDC(const std::shared_ptr<DeviceContext>& dc) {
  {
    std::lock_guard<std::mutex> lock(TableMutex());
    dc->ReleaseSelectionsLocked();
  }
  RemoveObject(dc->handle);
}

}  // namespace Win32Gdi

using namespace Win32Gdi;

namespace {

// The 64-bit parameters widen both values before the addition, so two 32-bit numbers cannot
// overflow.
int32_t ClampedSum(int64_t a, int64_t b) { return Clamp32(a + b); }

// Stores one value of a DC's state and answers the one it replaces; answers
// failure for a bad handle or a value the call does not take.
template <class T>
T ExchangeState(HDC handle, T DcState::*field, T value, T failure, bool valid) {
  std::shared_ptr<DeviceContext> dc = LookupDC(handle);
  if (!dc) return failure;
  // The handle is checked first, and a refused value leaves the state untouched.
  if (!valid) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return failure;
  }
  const T previous = dc->state.*field;
  dc->state.*field = value;
  return previous;
}

template <class T>
T ReadState(HDC handle, T DcState::*field, T failure) {
  std::shared_ptr<DeviceContext> dc = LookupDC(handle);
  return dc ? dc->state.*field : failure;
}

}  // namespace

// The given DC is only checked for existence; nothing is copied from it, and null is accepted.
HDC WINAPI CreateCompatibleDC(HDC compatible) {
  if (compatible && !LookupDC(compatible)) return nullptr;
  std::shared_ptr<DeviceContext> dc = DeviceContext::CreateMemory();
  return static_cast<HDC>(AddObject(dc));
}

// Accepts only the driver name "DISPLAY", in any letter case, with the other arguments null.
HDC WINAPI CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR output, const void* mode) {
  if (!driver || strcasecmp(driver, "DISPLAY") != 0 || device || output || mode) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return static_cast<HDC>(AddObject(DeviceContext::CreateScreen()));
}

BOOL WINAPI DeleteDC(HDC handle) {
  std::shared_ptr<DeviceContext> dc = LookupDC(handle);
  if (!dc) return FALSE;
  // A DC from GetDC belongs to ReleaseDC; deleting it releases it rather
  // than leaving it behind.
  DestroyDC(dc);
  return TRUE;
}

HWND WINAPI WindowFromDC(HDC handle) {
  std::shared_ptr<DeviceContext> dc = LookupDC(handle);
  return dc ? dc->window : nullptr;
}

// Levels start at 1, leaving 0 free for failure. The copy keeps its objects alive but does not
// raise their selections counts, so a saved bitmap may still be selected elsewhere.
int WINAPI SaveDC(HDC handle) {
  std::shared_ptr<DeviceContext> dc = LookupDC(handle);
  if (!dc) return 0;
  dc->savedStates.push_back(dc->state);
  return static_cast<int>(dc->savedStates.size());
}

BOOL WINAPI RestoreDC(HDC handle, int level) {
  std::shared_ptr<DeviceContext> dc = LookupDC(handle);
  if (!dc) return FALSE;
  const int64_t count = static_cast<int64_t>(dc->savedStates.size());
  // A positive level names a SaveDC result, a negative one counts back from
  // the last save (-1: the last).
  const int64_t index = level > 0 ? int64_t{level} - 1 : count + level;
  // With three saves, level 2 gives index 1 and -1 gives index 2, while 4 and -4 give 3 and -1 and
  // are refused.
  if (level == 0 || index < 0 || index >= count) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The state is moved out first because the resize destroys it along with every later save:
  // restoring level 2 of three leaves only level 1.
  DcState saved = std::move(dc->savedStates[index]);
  dc->savedStates.resize(index);
  std::lock_guard<std::mutex> lock(TableMutex());
  dc->RestoreLocked(std::move(saved));
  return TRUE;
}

HGDIOBJ WINAPI SelectObject(HDC handle, HGDIOBJ objectHandle) {
  std::shared_ptr<DeviceContext> dc = LookupDC(handle);
  if (!dc) return nullptr;
  // One hold of the lock spans lookup and selection, so the object's standing in the table and its
  // count cannot change in between.
  std::lock_guard<std::mutex> lock(TableMutex());
  std::shared_ptr<GdiObject> object = LookupObjectLocked(objectHandle);
  if (!object) return nullptr;
  std::shared_ptr<GdiObject> previous = dc->SelectLocked(object);
  if (!previous) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return previous->handle;
}

// An empty slot gives null without setting an error, unlike an unknown type.
HGDIOBJ WINAPI GetCurrentObject(HDC handle, UINT type) {
  std::shared_ptr<DeviceContext> dc = LookupDC(handle);
  if (!dc) return nullptr;
  const int slot = SlotOf(type);
  if (slot < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::shared_ptr<GdiObject>& current = dc->state.selected[slot];
  return current ? current->handle : nullptr;
}

// No ClipChanged is needed here: the clip is kept in device coordinates, so moving the origin
// leaves the drawable area as it was.
BOOL WINAPI SetViewportOrgEx(HDC handle, int x, int y, LPPOINT previous) {
  std::shared_ptr<DeviceContext> dc = LookupDC(handle);
  if (!dc) return FALSE;
  if (previous) *previous = dc->state.origin;
  dc->state.origin = POINT{x, y};
  return TRUE;
}

BOOL WINAPI OffsetViewportOrgEx(HDC handle, int dx, int dy, LPPOINT previous) {
  std::shared_ptr<DeviceContext> dc = LookupDC(handle);
  if (!dc) return FALSE;
  if (previous) *previous = dc->state.origin;
  dc->state.origin = POINT{ClampedSum(dc->state.origin.x, dx), ClampedSum(dc->state.origin.y, dy)};
  return TRUE;
}

BOOL WINAPI GetViewportOrgEx(HDC handle, LPPOINT origin) {
  std::shared_ptr<DeviceContext> dc = LookupDC(handle);
  if (!dc || !origin) return FALSE;
  *origin = dc->state.origin;
  return TRUE;
}

COLORREF WINAPI SetTextColor(HDC dc, COLORREF color) {
  return ExchangeState(dc, &DcState::textColor, color, CLR_INVALID, true);
}

COLORREF WINAPI GetTextColor(HDC dc) { return ReadState(dc, &DcState::textColor, CLR_INVALID); }

COLORREF WINAPI SetBkColor(HDC dc, COLORREF color) {
  return ExchangeState(dc, &DcState::backgroundColor, color, CLR_INVALID, true);
}

COLORREF WINAPI GetBkColor(HDC dc) { return ReadState(dc, &DcState::backgroundColor, CLR_INVALID); }

// Zero can signal failure because neither TRANSPARENT (1) nor OPAQUE (2) uses it.
int WINAPI SetBkMode(HDC dc, int mode) {
  return ExchangeState(dc, &DcState::backgroundMode, mode, 0, mode == TRANSPARENT || mode == OPAQUE);
}

int WINAPI GetBkMode(HDC dc) { return ReadState(dc, &DcState::backgroundMode, 0); }

// The stretch modes run without gaps from BLACKONWHITE (1) to HALFTONE (4), so a range test is
// enough.
int WINAPI SetStretchBltMode(HDC dc, int mode) {
  return ExchangeState(dc, &DcState::stretchMode, mode, 0, mode >= BLACKONWHITE && mode <= HALFTONE);
}
