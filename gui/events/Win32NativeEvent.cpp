#include "gui/events/Win32NativeEvent.h"

namespace Pollux {
namespace GUI {

CWin32NativeEvent::CWin32NativeEvent(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    : m_message(message), m_wParam(wParam), m_lParam(lParam), m_window(window), m_result(0) {}

CWin32NativeEvent::CWin32NativeEvent(const INativeEvent& source)
    : m_message(source.GetMessage()),
      m_wParam(source.GetWParam()),
      m_lParam(source.GetLParam()),
      m_window(source.GetWindowHandle()),
      m_result(0) {}

CWin32NativeEvent::CWin32NativeEvent(const CWin32NativeEvent& source)
    : CWin32NativeEvent(static_cast<const INativeEvent&>(source)) {}

INativeEvent& CWin32NativeEvent::GetNativeEvent() const {
  // Handlers receive events as const references and still set the result of
  // the message they wrap; for this object that message is itself.
  return const_cast<CWin32NativeEvent&>(*this);
}

}  // namespace GUI
}  // namespace Pollux
