// The native widget: one child window of a framework window class, whose
// messages become calls of the widget's events, mouse and keyboard targets,
// and which paints its graphics, optionally through an offscreen bitmap, with
// what lies beneath showing through when it is transparent. Every other
// native widget derives from it.
#pragma once

#include "graphics/bitmaps/Region.h"
#include "graphics/images/PictureBudget.h"
#include "graphics/images/ScratchPictures.h"
#include "gui/interfaces/InputTargets.h"
#include "gui/interfaces/NativeTargets.h"
#include "gui/widgets/NativeMouseTarget.h"
#include "gui/widgets/WidgetBase.h"

#include <memory>
#include <optional>

namespace Pollux {
namespace Graphics {
class CDDBOffscreen;
class CDIBBitmap;
class I2DGraphics;
class IDrawSurface;
}  // namespace Graphics

namespace GUI {

class ILightWidget;
class IWindow;

// The framework's child window classes (after the module handle as "%p").
extern const char* const kChildWindowClassSuffix;             // "::_Pollux_GUI_ChildWindowClass64_"
extern const char* const kDoubleClickChildWindowClassSuffix;  // "::_Pollux_GUI_DoubleClickChildWindowClass64_"

// Offscreen types of IWidget::SetOffscreenType.
enum EOffscreenType { kNoOffscreen = 0, kCompatibleOffscreen = 1, kDIBOffscreen = 2 };

class CWidget : public CWidgetBase, public virtual ICreatableWidget {
 public:
  // No window yet; the arrow cursor.
  CWidget();
  // Offscreens and the pending update region go, then the window.
  ~CWidget() override;

  // The window procedure proper (see NativeWidget.cpp for each message).
  void HandleNativeEvent(INativeEvent& event) override;

  // IChildCreate. Under the light widget's host, moved by the light widget's
  // place in it; false without a host.
  bool CreateInLightWidget(ILightWidget& lightWidget) override;
  // Under the framework widget of the window's handle, if any; the widget
  // becomes the window's content (not owned) in every case.
  bool CreateInWindow(IWindow& window) override;
  bool CreateInWidget(IWidget* parent) override { return Create(parent); }
  // Each class creates its window under the parent widget's window.
  virtual bool Create(IWidget* parent) = 0;
  // Creates the window under the parent from the framework class (registered
  // on first use, reused afterwards): WS_CLIPCHILDREN with clipChildren,
  // CS_DBLCLKS added to the class style with doubleClicks. An existing
  // window is destroyed first. False when no window could be made; the
  // stored state stays.
  bool Create(HWND parent, bool clipChildren, bool doubleClicks, UINT classStyle);
  // A window of another class (a native control), attached to the widget
  // after its creation. An existing window is destroyed first.
  bool CreateControl(DWORD exStyle, const char* className, const char* text, DWORD style, HWND parent);

  // What paints the widget; null (nothing) by default.
  virtual Graphics::I2DGraphics* GetGraphics() { return nullptr; }
  // The handlers of lifetime, mouse and keyboard messages, asked at each
  // message; by default members that hand everything to the default
  // processing.
  virtual IWidgetEventsTarget* GetEventsTarget() { return &m_eventsTarget; }
  virtual IMouseTarget* GetMouseTarget() { return &m_mouseTarget; }
  virtual IKeyboardTarget* GetKeyboardTarget() { return &m_keyboardTarget; }
  // The WM_NCHITTEST answer for a point in client coordinates: never for a
  // widget that is not mouse-sensitive, always for an opaque or top-level
  // one, else as the graphics hit (always without graphics or while the
  // window holds the capture).
  virtual bool IsHit(const Core::C2DPoint& point);

  // A child window is transparent below full opacity or when its graphics
  // are; a top-level window never.
  bool IsTransparent() const override;
  // Without a window the graphics take the size at once (else on WM_SIZE).
  void SetSize(const Core::C2DSize& size) override;
  // 0 also frees both offscreens and the pending update region.
  void SetOffscreenType(int type) override;
  int GetOffscreenType() const { return m_offscreenType; }
  void SetPaintOnEraseBackground(bool paint) override { m_paintOnEraseBackground = paint; }
  // With an offscreen, the rectangle (clipped to the client area) is also
  // added to the part of the offscreen to draw again.
  void InvalidateRectRecursive(const Core::C2DRectangle& rectangle, bool all) override;
  // While the window does not show, an invalidation still reaches the
  // offscreen, so that it is drawn again before it shows.
  void InvalidateRect(const Core::C2DRectangle& rectangle) override;
  void Invalidate() override;

  // The procedure the framework classes are registered with: attaches the
  // widget given as creation parameter at WM_CREATE and lets it handle the
  // message; a child window then goes to the top of its siblings. Every
  // earlier message goes to DefWindowProcA.
  static LRESULT CALLBACK InitialWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  // Draws the widget through its drawer into the surface (widget
  // coordinates), limited to the region, after what shows through it when it
  // is a transparent child: the parent with its own background, then the
  // parent's visible children below this widget. A widget of the framework's
  // own classes at full opacity without frame draws its graphics straight
  // into the surface, as its WM_ERASEBKGND and WM_PRINTCLIENT handling would
  // after a print, without the round trip through WM_PRINT.
  static void DrawWithBackground(IWidget& widget, Graphics::IDrawSurface& surface,
                                 const Graphics::CSimple2DRegion& region);
  // Draws the widget, then its visible children from the bottom up, each
  // limited to the part of the region it covers.
  static void DrawTree(IWidget& widget, Graphics::IDrawSurface& surface, const Graphics::CSimple2DRegion& region);

 protected:
  // The part of the offscreen still to draw (client coordinates); null when
  // nothing is pending.
  HRGN GetPendingUpdateRegion() const { return m_pendingRegion; }

 private:
  void OnPaint(INativeEvent& event);
  // The direct form of printing the client area (see DrawWithBackground);
  // false when only a print can draw the widget.
  bool DrawClientDirectly(Graphics::IDrawSurface& surface, const Graphics::CSimple2DRegion& region);
  void OnEraseBackground(INativeEvent& event);
  void OnPrintClient(INativeEvent& event);
  void OnMove();
  void OnSizeMessage(const Core::C2DSize& clientSize);
  void OnButtonDown(INativeEvent& event, int button);
  void OnButtonUp(INativeEvent& event, int button);
  void OnKey(INativeEvent& event, bool down);
  // Asks the parent to draw the rectangle (parent client coordinates) again.
  void InvalidateInParent(const Core::C2DRectangle& rectangle);
  // The surface over the offscreen of the type for the client size, in
  // client coordinates, made again only when the size, the type or the part
  // it holds changed; null when none could be made. The offscreen holds the
  // whole client area while it has at most kLargestWholePicture pixels, else
  // the part the ancestors show (none when that part is larger still). A new
  // offscreen makes the whole client area pending. The offscreen is counted
  // through the widget's picture account: when the budget holds neither the
  // client area nor the part shown, the offscreen holds only the bounding
  // box of the paint's region and is freed when the paint ends (a DIB
  // offscreen is then a scratch picture of the budget's pool, leased for
  // the paint).
  Graphics::IDrawSurface* PrepareOffscreen(const Core::C2DSize& clientSize, HDC windowDC, HRGN paintRegion);
  // The client rectangle within the client areas of the window's ancestors
  // (client coordinates).
  Core::C2DRectangle GetShownPart(const Core::C2DSize& clientSize) const;
  // Draws the pending part inside the paint region into the offscreen and
  // leaves the rest pending.
  void DrawPending(Graphics::IDrawSurface& offscreen, HRGN paintRegion);
  // Adds the rectangle, clipped to the client area, to the pending region
  // (with a window and an offscreen only).
  void AddPending(const Core::C2DRectangle& rectangle);
  void FreeOffscreens();
  void DeletePendingRegion();
  bool HasMouseCapture() const;
  void ReleaseMouseCapture();

  int m_offscreenType = kNoOffscreen;
  // The DIB offscreen the budget holds (empty while there is none), and the
  // picture a paint draws in: it, or a scratch picture of the budget's pool
  // leased for a paint whose offscreen the budget refuses.
  Graphics::CDIBBitmap m_dibOffscreen{Core::C2DSize(0, 0), 32};
  std::optional<Graphics::CKeptOrScratchPicture> m_dibPicture;
  std::unique_ptr<Graphics::CDDBOffscreen> m_compatibleOffscreen;
  // The part of the client area the offscreen holds.
  Core::C2DRectangle m_offscreenPart;
  // The budget holds the offscreen, which then outlives the paint.
  bool m_offscreenKept = false;
  // A compatible offscreen the budget refused: this paint draws straight
  // into the window.
  bool m_drawsOverBlack = false;
  Graphics::CKeptPictureAccount m_offscreenAccount;
  // Kept with the offscreen it draws into, and freed before it.
  std::unique_ptr<Graphics::IDrawSurface> m_offscreenSurface;
  HRGN m_pendingRegion = nullptr;
  CNativeWidgetEventsHandler m_eventsTarget;
  CNativeMouseTarget m_mouseTarget;
  CNativeKeyboardTarget m_keyboardTarget;
  // Parent client coordinates of the last WM_MOVE or WM_SIZE.
  Core::C2DPoint m_lastPosition{0, 0};
  Core::C2DSize m_lastSize{0, 0};
  bool m_paintOnEraseBackground = false;
  // While a paint runs (the offscreen it draws into stays until the end).
  bool m_painting = false;
  // The window is of a framework class (made by Create, not CreateControl).
  bool m_frameworkClass = false;
  // Pressed inside this widget and not yet released: left, right, middle.
  bool m_buttonDown[3] = {false, false, false};
};

}  // namespace GUI
}  // namespace Pollux
