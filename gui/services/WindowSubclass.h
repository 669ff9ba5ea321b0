// Subclassing a native window for the framework object that handles its
// messages: the shared procedure set, the object stored in a window property
// and the window's former procedure kept for the default handling.
#pragma once

#include <windows.h>

#include "core/threads/DispatchScope.h"
#include "gui/events/Win32NativeEvent.h"

namespace Pollux {
namespace GUI {

class CWindowSubclass {
 public:
  // The procedure every attached window gets and the property that carries
  // the object.
  CWindowSubclass(WNDPROC procedure, const char* property) : m_procedure(procedure), m_property(property) {}

  // Sets the procedure and stores the object; the window's former procedure
  // is kept unless it already was this one.
  void Attach(HWND window, void* object);
  // Puts the kept procedure back (when there is one), removes the property
  // and forgets the procedure. A null window only forgets.
  void Detach(HWND window);

  // The kept procedure, DefWindowProcA without one.
  WNDPROC GetPreviousProcedure() const { return m_previous ? m_previous : &DefWindowProcA; }
  // For the window's own events: the kept procedure's result goes into the
  // event. Other windows' events (or without a window) get 0.
  void CallPrevious(HWND window, INativeEvent& event) const;

 private:
  WNDPROC m_procedure;
  const char* m_property;
  WNDPROC m_previous = nullptr;
};

// The body of a shared window procedure: the object found for the window
// processes the message as a native event, in a dispatch of its own, and
// its result is returned; without an object, DefWindowProcA.
template <class Object>
LRESULT DispatchNativeEvent(Object* object, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!object) return CallWindowProcA(&DefWindowProcA, window, message, wParam, lParam);
  CWin32NativeEvent event(window, message, wParam, lParam);
  {
    // Ending, the outermost dispatch may delete the object with what it
    // put aside: the result is read after it.
    const Core::CDispatchScope dispatch;
    object->ProcessNativeEvent(event);
  }
  return event.GetResult();
}

}  // namespace GUI
}  // namespace Pollux
