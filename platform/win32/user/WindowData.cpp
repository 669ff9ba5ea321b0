// Window data: the GWL/GWLP slots, window properties and layered-window
// attributes. Styles take effect at once: the client area is always worked
// out from the styles of the moment.
#include "platform/win32/user/UserState.h"

#include <strings.h>

#include <algorithm>
#include <string>

namespace Win32StandIn {
namespace {

// A property name: its text, or "#n" for an atom made by MAKEINTATOM.
std::string PropertyKey(LPCSTR name) {
  // MAKEINTATOM(5) becomes "#5", so it names the same property as the text "#5".
  if (reinterpret_cast<ULONG_PTR>(name) < 0x10000) return "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name));
  return name;
}

// The caller holds the lock. The iterator is good only until the window's properties are changed.
std::vector<std::pair<std::string, HANDLE>>::iterator FindProperty(Window& window, const std::string& key) {
  return std::find_if(window.properties.begin(), window.properties.end(),
                      [&key](const std::pair<std::string, HANDLE>& p) { return strcasecmp(p.first.c_str(), key.c_str()) == 0; });
}

// The value of a property (null when there is none), taken off the window
// when remove is set.
HANDLE ReadProperty(HWND window, LPCSTR name, bool remove) {
  if (!name) return nullptr;
  UserLock lock(User().mutex);
  Window* found = FindWindowOrFailLocked(window);
  if (!found) return nullptr;
  auto existing = FindProperty(*found, PropertyKey(name));
  if (existing == found->properties.end()) return nullptr;
  // Taken before the erase, which makes the iterator invalid.
  HANDLE data = existing->second;
  if (remove) found->properties.erase(existing);
  return data;
}

}  // namespace
}  // namespace Win32StandIn

using namespace Win32StandIn;

LONG_PTR WINAPI GetWindowLongPtrA(HWND window, int index) {
  UserLock lock(User().mutex);
  Window* found = FindWindowOrFailLocked(window);
  if (!found) return 0;
  switch (index) {
    case GWLP_USERDATA:
      return found->userData;
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(found->procedure);
    case GWL_STYLE:
      // Going through LONG extends the sign: a style of 0x80000000 is returned as -2147483648, the
      // same number GetWindowLongA gives.
      return static_cast<LONG_PTR>(static_cast<LONG>(found->style));
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(static_cast<LONG>(found->exStyle));
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
  }
}

// Gives the slot's value from before the call. Since 0 is also the answer on failure, a previous
// value of 0 cannot be told from an error by the result alone.
LONG_PTR WINAPI SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
  UserLock lock(User().mutex);
  Window* found = FindWindowOrFailLocked(window);
  if (!found) return 0;
  LONG_PTR previous = 0;
  switch (index) {
    case GWLP_USERDATA:
      previous = found->userData;
      found->userData = value;
      break;
    case GWLP_WNDPROC:
      // Refused before anything is changed, so the window keeps its working procedure.
      if (!value) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      previous = reinterpret_cast<LONG_PTR>(found->procedure);
      found->procedure = reinterpret_cast<WNDPROC>(value);
      break;
    case GWL_STYLE:
      previous = static_cast<LONG>(found->style);
      found->style = static_cast<DWORD>(value);
      break;
    case GWL_EXSTYLE: {
      previous = static_cast<LONG>(found->exStyle);
      // WS_EX_TOPMOST moves only with SetWindowPos, which keeps the z-order's bands.
      const DWORD topmost = found->exStyle & WS_EX_TOPMOST;
      // The caller's topmost bit is ignored and the window's own put back. On a window with
      // 0x00080008 (layered and topmost), a value of 0 leaves 0x00000008.
      found->exStyle = (static_cast<DWORD>(value) & ~static_cast<DWORD>(WS_EX_TOPMOST)) | topmost;
      // A window that stops being layered forgets its attributes.
      if (!(found->exStyle & WS_EX_LAYERED)) found->layered = false;
      break;
    }
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
  }
  return previous;
}

namespace {

// The slots the 32-bit forms reach; the others hold pointers.
bool IsLongSlot(int index) {
  // The error is set here, so callers just return 0. They test the index before the window is
  // looked up, and a bad index is reported even for a window that does not exist.
  if (index == GWL_STYLE || index == GWL_EXSTYLE) return true;
  SetLastError(ERROR_INVALID_INDEX);
  return false;
}

}  // namespace

LONG WINAPI GetWindowLongA(HWND window, int index) {
  return IsLongSlot(index) ? static_cast<LONG>(GetWindowLongPtrA(window, index)) : 0;
}

LONG WINAPI SetWindowLongA(HWND window, int index, LONG value) {
  // The cast to DWORD fills the upper half with zeros; the two slots reached here store only the
  // low 32 bits, so no bit of the style is lost.
  return IsLongSlot(index) ? static_cast<LONG>(SetWindowLongPtrA(window, index, static_cast<DWORD>(value))) : 0;
}

// Adds the property or replaces its value. A replaced property keeps the spelling it was first set
// with, since names match without case.
BOOL WINAPI SetPropA(HWND window, LPCSTR name, HANDLE data) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  UserLock lock(User().mutex);
  Window* found = FindWindowOrFailLocked(window);
  if (!found) return FALSE;
  const std::string key = PropertyKey(name);
  auto existing = FindProperty(*found, key);
  if (existing != found->properties.end()) {
    // A null value is stored like any other, but GetPropA then answers the same as for a property
    // that is absent.
    existing->second = data;
  } else {
    found->properties.emplace_back(key, data);
  }
  return TRUE;
}

HANDLE WINAPI GetPropA(HWND window, LPCSTR name) { return ReadProperty(window, name, false); }

// Only the entry is taken off; the handle is returned and nothing is done to what it refers to.
HANDLE WINAPI RemovePropA(HWND window, LPCSTR name) { return ReadProperty(window, name, true); }

BOOL WINAPI SetLayeredWindowAttributes(HWND window, COLORREF key, BYTE alpha, DWORD flags) {
  UserLock lock(User().mutex);
  Window* found = FindWindowOrFailLocked(window);
  if (!found) return FALSE;
  // The style has to be there first, and a flag besides LWA_COLORKEY and LWA_ALPHA fails the call
  // with the old attributes intact.
  if (!(found->exStyle & WS_EX_LAYERED) || (flags & ~static_cast<DWORD>(LWA_COLORKEY | LWA_ALPHA))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Tells a window whose attributes were set from one that merely has the style;
  // GetLayeredWindowAttributes fails until this is true.
  found->layered = true;
  // Key and alpha are stored whatever the flags say, so a reader must look at layeredFlags to
  // learn which of them count.
  found->layeredKey = key;
  found->layeredAlpha = alpha;
  found->layeredFlags = flags;
  return TRUE;
}

BOOL WINAPI GetLayeredWindowAttributes(HWND window, COLORREF* key, BYTE* alpha, DWORD* flags) {
  UserLock lock(User().mutex);
  Window* found = FindWindowOrFailLocked(window);
  if (!found) return FALSE;
  if (!(found->exStyle & WS_EX_LAYERED) || !found->layered) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Each output is optional, and none is written when the call fails.
  if (key) *key = found->layeredKey;
  if (alpha) *alpha = found->layeredAlpha;
  if (flags) *flags = found->layeredFlags;
  return TRUE;
}
