// The interfaces of top-level windows and of push buttons.
#pragma once

#include "core/text/CharString.h"
#include "gui/interfaces/Widget.h"

namespace Pollux {
namespace GUI {

class CDefaultButtonManager;

class IWindow : public virtual IObject, public virtual ISystemObject {
 public:
  virtual HWND GetHandle() const = 0;
  virtual void MakeTopMost() = 0;
  virtual void SetTitle(const Core::CCharString& title) = 0;
  virtual Core::CCharString GetTitle() = 0;
  // The widget that fills the client area, or null.
  virtual IWidget* GetContentWidget() = 0;
  virtual void SetContentWidget(IWidget* widget, bool owned) = 0;
  virtual CDefaultButtonManager& GetDefaultButtonManager() = 0;
  // Escape destroys the window when set.
  virtual void SetCloseOnEscape(bool close) = 0;
};

class ICreatableWindow : public virtual IWindow, public virtual IChildCreate {
 public:
  // Creates the native window, owned by the given window (null: none).
  virtual bool Create(HWND owner) = 0;
};

class IButton : public virtual IWidget {
 public:
  // Whether the button is the window's default button.
  virtual void SetDefault(bool isDefault) = 0;
  // Clicks the button as the user would.
  virtual void Click() = 0;
};

}  // namespace GUI
}  // namespace Pollux
