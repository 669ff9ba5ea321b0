// The window properties that tie a native window to its framework object.
//
// "_CWidgetBase::Ptr_" holds the IWidget of a native widget and
// "_CWindowBase::Ptr_" the IWindow of a window. The property's value is a
// global memory block (GMEM_ZEROINIT) of one pointer, so that every property
// the framework sets is a handle of its own.
#pragma once

#include <windows.h>

namespace Pollux {
namespace GUI {

class IWidget;
class IWindow;

extern const char* const kWidgetPropertyName;  // "_CWidgetBase::Ptr_"
extern const char* const kWindowPropertyName;  // "_CWindowBase::Ptr_"

// With an object: stores it under the name (a new block each time; a block
// already there is freed). With null: removes the property and frees its
// block. False when the window does not exist or the block cannot be had.
bool SetWindowObject(HWND window, const char* name, void* object);
// The object stored under the name; null for a null or dead handle or
// without the property.
void* GetWindowObject(HWND window, const char* name);

// Whether the window exists and belongs to the calling thread.
bool IsWindowOfCallingThread(HWND window);
// The framework widget attached to a window of the calling thread (only the
// property is read). A window of another thread answers null without its
// property being read: its thread may detach and free the widget at any
// moment, so every other thread meets it as a window without a widget,
// through Win32 alone.
IWidget* GetFrameworkWidget(HWND window);
bool HasFrameworkWidget(HWND window);
// The framework window attached to a window, or null.
IWindow* GetWindowForHandle(HWND window);

}  // namespace GUI
}  // namespace Pollux
