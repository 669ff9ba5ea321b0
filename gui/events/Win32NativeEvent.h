// A Win32 message with the result its window procedure will return.
#pragma once

#include "gui/events/Events.h"

namespace Pollux {
namespace GUI {

// Parameters and result are pointer-sized, as the message's are.
class CWin32NativeEvent : public virtual IEvent, public virtual INativeEvent {
 public:
  CWin32NativeEvent(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Takes the message, its parameters and window through the source's
  // getters; the result starts at 0 (the source's result is its own).
  explicit CWin32NativeEvent(const INativeEvent& source);
  CWin32NativeEvent(const CWin32NativeEvent& source);
  CWin32NativeEvent& operator=(const CWin32NativeEvent&) = delete;

  // The object is its own native event.
  INativeEvent& GetNativeEvent() const override;

  UINT GetMessage() const override { return m_message; }
  WPARAM GetWParam() const override { return m_wParam; }
  LPARAM GetLParam() const override { return m_lParam; }
  HWND GetWindowHandle() const override { return m_window; }
  LRESULT GetResult() const override { return m_result; }
  void SetResult(LRESULT result) override { m_result = result; }

 private:
  UINT m_message;
  WPARAM m_wParam;
  LPARAM m_lParam;
  HWND m_window;
  LRESULT m_result;
};

}  // namespace GUI
}  // namespace Pollux
