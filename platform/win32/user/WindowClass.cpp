// Window classes: registered per (name, instance); names compare without case.
#include "platform/win32/ActivationContexts.h"
#include "platform/win32/user/UserState.h"
#include "platform/win32/user/WindowClassLookup.h"

#include <strings.h>

#include <algorithm>

namespace Win32StandIn {

namespace {
constexpr ATOM kFirstClassAtom = 0xC000;
constexpr ATOM kLastClassAtom = 0xFFFF;
// Both ends count, so this is 0xFFFF - 0xC000 + 1 = 16384 atoms, which is also the most candidates
// one registration tries.
constexpr unsigned kClassAtomCount = kLastClassAtom - kFirstClassAtom + 1;
}  // namespace

// Only the pointer's value is looked at, so the test is fit for any name. Null is below 0x10000
// and passes as an atom, so a caller that needs a text has to test for null as well.
bool IsAtomName(LPCSTR name) { return reinterpret_cast<ULONG_PTR>(name) < 0x10000; }

// The caller holds the user lock. The result points at an entry owned by User().classes and is
// good only while that class stays registered.
WindowClass* FindClassLocked(LPCSTR name, HINSTANCE instance, bool exactInstance) {
  if (!name) return nullptr;
  WindowClass* other = nullptr;
  for (auto& entry : User().classes) {
    WindowClass& candidate = *entry;
    // An atom must not reach strcasecmp, which would read it as an address, so the kind of name is
    // settled before comparing.
    const bool sameName = IsAtomName(name) ? candidate.atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name))
                                           : strcasecmp(candidate.name.c_str(), name) == 0;
    if (!sameName) continue;
    if (candidate.data.hInstance == instance) return &candidate;
    // The first class of that name under another instance is only remembered, because an exact
    // match may still follow later in the list.
    if (!other) other = &candidate;
  }
  return exactInstance ? nullptr : other;
}

}  // namespace Win32StandIn

using namespace Win32StandIn;

ATOM WINAPI RegisterClassA(const WNDCLASSA* windowClass) {
  Win32ActivationContexts::RecordCall("RegisterClassA", windowClass != nullptr ? windowClass->lpszClassName : nullptr);
  if (!windowClass || !windowClass->lpszClassName || IsAtomName(windowClass->lpszClassName) ||
      !windowClass->lpfnWndProc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  UserState& user = User();
  UserLock lock(user.mutex);
  // An exact match is asked for, so the same name may be registered once more for a different
  // instance; only a repeated pair is refused.
  if (FindClassLocked(windowClass->lpszClassName, windowClass->hInstance, true)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  // Class atoms come from 0xC000-0xFFFF and go back when their class is
  // unregistered: the next one not in use, going round, so that a process
  // registering and unregistering classes for ever never runs out.
  const auto inUse = [&user](ATOM candidate) {
    return std::any_of(user.classes.begin(), user.classes.end(),
                       [candidate](const std::unique_ptr<WindowClass>& c) { return c->atom == candidate; });
  };
  ATOM atom = 0;
  // The bound lets each atom be looked at once. When all 16384 are taken the loop ends with atom
  // still 0, which is reported as a failure below.
  for (unsigned tried = 0; tried < kClassAtomCount && atom == 0; ++tried) {
    const ATOM candidate = user.nextAtom;
    // The counter moves on even when the candidate is taken, and 0xFFFF is followed by 0xC000. The
    // explicit wrap is needed because 0xFFFF + 1 would become 0 in an ATOM.
    user.nextAtom = candidate == kLastClassAtom ? kFirstClassAtom : static_cast<ATOM>(candidate + 1);
    if (!inUse(candidate)) atom = candidate;
  }
  if (atom == 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  auto created = std::make_unique<WindowClass>();
  created->name = windowClass->lpszClassName;
  created->data = *windowClass;
  // The copied struct still points at the caller's text, which may not outlive the call, so it is
  // turned to the class's own copy. That needs name to be set first, and it holds as the list
  // grows because the class itself stays put on the heap.
  created->data.lpszClassName = created->name.c_str();
  created->data.lpszMenuName = nullptr;
  created->atom = atom;
  user.classes.push_back(std::move(created));
  return atom;
}

BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance) {
  UserState& user = User();
  UserLock lock(user.mutex);
  WindowClass* found = FindClassLocked(className, instance, true);
  if (!found) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  // Windows keep a pointer to their class, which GetClassNameA for one follows, so a class still
  // in use must not be erased.
  if (found->windows > 0) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  // The list owns the class, so the entry is looked up again by address; erasing it destroys the
  // class and leaves found dangling.
  user.classes.erase(std::find_if(user.classes.begin(), user.classes.end(),
                                  [found](const std::unique_ptr<WindowClass>& c) { return c.get() == found; }));
  return TRUE;
}

int WINAPI GetClassNameA(HWND window, LPSTR className, int size) {
  if (!className || size <= 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  UserLock lock(User().mutex);
  Window* found = FindWindowOrFailLocked(window);
  if (!found) {
    className[0] = '\0';
    return 0;
  }
  const std::string& name = found->windowClass->name;
  // One place is kept for the terminator, which string::copy does not write. With size 4 the name
  // "Button" gives "But" and the result 3.
  const size_t copied = std::min(name.size(), static_cast<size_t>(size) - 1);
  name.copy(className, copied);
  className[copied] = '\0';
  return static_cast<int>(copied);
}
