/*
 * Ties an object pointer to a window through a property whose value is a global memory block
 * holding the pointer. The block belongs to the property and is freed when it is replaced or
 * removed; the object itself is never freed here.
 */
#include "gui/services/WindowProperties.h"

namespace Pollux {
namespace GUI {

const char* const kWidgetPropertyName = "_CWidgetBase::Ptr_";
const char* const kWindowPropertyName = "_CWindowBase::Ptr_";

namespace {

void* ReadBlock(HANDLE block) {
  if (!block) return nullptr;
  void* object = nullptr;
  if (void* const* memory = static_cast<void* const*>(GlobalLock(block))) {
    object = *memory;
    GlobalUnlock(block);
  }
  return object;
}

void FreeBlock(HANDLE block) {
  if (block) GlobalFree(block);
}

}  // namespace

bool SetWindowObject(HWND window, const char* name, void* object) {
  if (!window || !name || !IsWindow(window)) return false;
  if (!object) {
    // RemovePropA hands back the block it took off the window, which must then be freed here.
    // Without such a property it gives null, and the call still succeeds.
    FreeBlock(RemovePropA(window, name));
    return true;
  }
  HGLOBAL block = GlobalAlloc(GMEM_ZEROINIT, sizeof(void*));
  if (!block) return false;
  void** memory = static_cast<void**>(GlobalLock(block));
  if (!memory) {
    GlobalFree(block);
    return false;
  }
  *memory = object;
  GlobalUnlock(block);
  // The old block is fetched before the property is overwritten but freed only after SetPropA
  // succeeds, so a failure leaves the former object readable.
  HANDLE previous = GetPropA(window, name);
  if (!SetPropA(window, name, block)) {
    GlobalFree(block);
    return false;
  }
  FreeBlock(previous);
  return true;
}

void* GetWindowObject(HWND window, const char* name) {
  if (!window || !name || !IsWindow(window)) return nullptr;
  return ReadBlock(GetPropA(window, name));
}

bool IsWindowOfCallingThread(HWND window) {
  return window && IsWindow(window) && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
}

IWidget* GetFrameworkWidget(HWND window) {
  if (!IsWindowOfCallingThread(window)) return nullptr;
  // The cast from void* holds only if the pointer was stored as an IWidget*; with several bases, a
  // derived pointer may have another address.
  return static_cast<IWidget*>(ReadBlock(GetPropA(window, kWidgetPropertyName)));
}

bool HasFrameworkWidget(HWND window) { return GetFrameworkWidget(window) != nullptr; }

IWindow* GetWindowForHandle(HWND window) {
  return static_cast<IWindow*>(GetWindowObject(window, kWindowPropertyName));
}

}  // namespace GUI
}  // namespace Pollux
