/*
 * Creates native windows for widgets, turns their messages into calls on the events, mouse and
 * keyboard targets, and paints them into the window or through an offscreen. A framework window is
 * attached to its widget during WM_CREATE, a system control once it exists; HandleNativeEvent then
 * sorts their messages. With an offscreen, invalidated parts gather in m_pendingRegion, and
 * OnPaint draws what is due of them into the offscreen before copying it to the window. Drawing a
 * transparent child first draws its parent and the siblings below it.
 */
#include "gui/widgets/NativeWidget.h"

#include "core/system/ActivationContext.h"
#include "core/threads/DispatchScope.h"
#include "core/threads/Win32WindowClassManager.h"
#include "graphics/bitmaps/Bitmap.h"
#include "graphics/bitmaps/Offscreen.h"
#include "graphics/drawers/Graphics2D.h"
#include "graphics/surfaces/BitmapSurface.h"
#include "graphics/surfaces/DrawArea.h"
#include "gui/events/Win32Events.h"
#include "gui/events/Win32NativeEvent.h"
#include "gui/interfaces/LightWidget.h"
#include "gui/interfaces/Window.h"
#include "gui/services/FrameworkModule.h"
#include "gui/services/NativeWindow.h"
#include "gui/services/WidgetWindow.h"
#include "gui/services/WindowProperties.h"
#include "gui/services/WindowStyles.h"
#include "gui/widgets/Cursor.h"
#include "gui/widgets/WidgetAdapter.h"
#include "gui/widgets/WidgetIterator.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace Pollux {
namespace GUI {

// Create puts the module's address before the suffix. Double clicks need a name of their own
// because CS_DBLCLKS belongs to the window class, not to the single window.
const char* const kChildWindowClassSuffix = "::_Pollux_GUI_ChildWindowClass64_";
const char* const kDoubleClickChildWindowClassSuffix = "::_Pollux_GUI_DoubleClickChildWindowClass64_";

namespace {

// What a new child window does after its creation: the top of its siblings.
constexpr UINT kOnTopFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOCOPYBITS |
                             SWP_NOOWNERZORDER | SWP_DEFERERASE | SWP_ASYNCWINDOWPOS;

// Indices into m_buttonDown.
enum { kLeft = 0, kRight = 1, kMiddle = 2 };

// Skin sizes reach windows as they stand: sums of a position and a size are
// made in 64 bits and limited to the int range.
int ClampToInt(int64_t value) { return Core::Geometry2DDetail::ClampToInt(value); }

// A null region counts as empty, so callers need no test of their own.
bool IsEmptyRegion(HRGN region) {
  RECT box;
  return !region || GetRgnBox(region, &box) == NULLREGION;
}

HRGN CreateEmptyRegion() { return CreateRectRgn(0, 0, 0, 0); }

// The region's rectangles (GetRegionData, sized by a first call).
std::vector<RECT> RegionRectangles(HRGN region) {
  std::vector<RECT> rectangles;
  // The first call only tells the bytes needed: a 32-byte header and 16 for each rectangle, so 80
  // for three. If either call fails, the answer is an empty list and the caller draws or copies
  // nothing.
  const DWORD size = GetRegionData(region, 0, nullptr);
  if (size < sizeof(RGNDATAHEADER)) return rectangles;
  std::vector<unsigned char> buffer(size);
  auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
  if (GetRegionData(region, size, data) != size) return rectangles;
  const auto* first = reinterpret_cast<const RECT*>(data->Buffer);
  rectangles.assign(first, first + data->rdh.nCount);
  return rectangles;
}

// Draws the widget with its background into the surface, clipped to the
// region (widget coordinates), leaving the surface's state as it was.
void DrawClipped(IWidget& widget, Graphics::IDrawSurface& surface, HRGN region) {
  surface.SaveState();
  const Core::C2DVector origin = surface.GetOrigin();
  const bool moved = origin.dx != 0 || origin.dy != 0;
  // ExtSelectClipRgn takes device coordinates while the region is in the widget's, so it is
  // shifted by the surface's origin for that call alone. With the origin at (10, 20), a region
  // from (0, 0) to (50, 50) clips from (10, 20) to (60, 70). It is shifted back at once because
  // the drawing below and the caller still use it.
  if (moved) OffsetRgn(region, origin.dx, origin.dy);
  ExtSelectClipRgn(surface.GetHandle(), region, RGN_AND);
  if (moved) OffsetRgn(region, -origin.dx, -origin.dy);
  const Graphics::CSimple2DRegion wrapped(region, false);
  CWidget::DrawWithBackground(widget, surface, wrapped);
  surface.RestoreState();
}

// The surface over a context lent by the system, which it gives back unreleased.
struct LentSurface {
  explicit LentSurface(HDC dc) : surface(Graphics::CreateDrawSurface(dc)) {}
  ~LentSurface() {
    if (surface) {
      // Detached first, so that deleting the surface leaves the system's context alone. The
      // surface may be null, which the users of this struct test before drawing.
      surface->DetachHandle();
      delete surface;
    }
  }
  LentSurface(const LentSurface&) = delete;
  LentSurface& operator=(const LentSurface&) = delete;
  Graphics::IAdaptedDrawSurface* surface;
};

// Draws a child of a widget as a tree, limited to the part of the region
// (the parent's coordinates) that falls inside the child. A child outside
// the region's bounds (the parent's coordinates) is passed over before any
// region is made for it.
void DrawChildPart(IWidget& child, Graphics::IDrawSurface& surface, const Graphics::CSimple2DRegion& region,
                   const Core::C2DRectangle& bounds) {
  const Core::C2DPoint place = child.GetPositionInParent();
  const Core::C2DSize size = child.GetSize();
  // With bounds (0, 0, 40, 40) and a child of 50 x 20 at (30, 10), the two meet in 10 x 20 pixels.
  // The region's copy is then moved by (-30, -10) and cut to the child's own 50 x 20, which leaves
  // (0, 0, 10, 20) in the child's coordinates.
  const Core::C2DRectangle met = Core::C2DRectangle::Intersection(bounds, Core::C2DRectangle(place, size));
  if (met.width <= 0 || met.height <= 0) return;
  std::unique_ptr<Graphics::ISimple2DRegion> part(region.Clone());
  part->Offset(Core::C2DVector(-place.x, -place.y));
  part->IntersectRectangle(Core::C2DRectangle(0, 0, size.width, size.height));
  // The bounds may meet the child where the region itself has a gap.
  if (part->IsEmpty()) return;
  surface.OffsetOrigin(Core::C2DVector(place.x, place.y));
  CWidget::DrawTree(child, surface, static_cast<const Graphics::CSimple2DRegion&>(*part));
  surface.OffsetOrigin(Core::C2DVector(-place.x, -place.y));
}

}  // namespace

CWidget::CWidget() : m_eventsTarget(*this), m_mouseTarget(*this), m_keyboardTarget(*this) {
  m_cursor = CCursor::CreateSystemCursor(kCursorArrow);
}

CWidget::~CWidget() {
  FreeOffscreens();
  // The pending region is a bare GDI handle that nothing else deletes.
  DeletePendingRegion();
}

// ---------------------------------------------------------------- creation

LRESULT CALLBACK CWidget::InitialWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages that come before WM_CREATE, such as WM_NCCREATE, find no widget attached yet and get
  // the default processing. The creation parameter is the CWidget pointer that Create passed, cast
  // to that very type before it became a void pointer, so the cast back is exact.
  const auto* create = message == WM_CREATE ? reinterpret_cast<const CREATESTRUCTA*>(lParam) : nullptr;
  if (!create || !create->lpCreateParams) return DefWindowProcA(window, message, wParam, lParam);
  auto* widget = static_cast<CWidget*>(create->lpCreateParams);
  widget->m_frameworkClass = true;
  widget->Attach(window);
  CWin32NativeEvent event(window, message, wParam, lParam);
  {
    const Core::CDispatchScope dispatch;
    // The widget is attached by now, so WM_CREATE itself takes the normal path and the events
    // target can refuse the window.
    widget->ProcessNativeEvent(event);
  }
  // After a result of -1 Windows destroys the window and CreateWindowExA returns null, so there is
  // no need to place it among its siblings.
  if (event.GetResult() != -1 && IsChildWindow(window)) SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, kOnTopFlags);
  return event.GetResult();
}

bool CWidget::Create(HWND parent, bool clipChildren, bool doubleClicks, UINT classStyle) {
  // A widget has one window at most: an earlier one goes before the new one is made.
  Destroy();
  const HINSTANCE module = FrameworkModule();
  char className[128];
  // With the module's address in the name, each loaded module has a class, and so a window
  // procedure, of its own. At 16 hexadecimal digits and the longer suffix of 44 characters the
  // name takes 60 of the 128.
  snprintf(className, sizeof(className), "%p%s", static_cast<void*>(module),
           doubleClicks ? kDoubleClickChildWindowClassSuffix : kChildWindowClassSuffix);
  WNDCLASSA windowClass{};
  windowClass.style = classStyle | (doubleClicks ? CS_DBLCLKS : 0);
  windowClass.lpfnWndProc = &CWidget::InitialWindowProc;
  windowClass.hInstance = module;
  windowClass.lpszClassName = className;
  // A class that exists already is used as it is.
  GetWindowClassManager().RegisterWindowClass(windowClass);

  DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
  if (clipChildren) style |= WS_CLIPCHILDREN;
  // Visibility and enabling set before there is a window become its first styles.
  if (IsVisible()) style |= WS_VISIBLE;
  if (!IsEnabled()) style |= WS_DISABLED;
  const Core::C2DPoint place = GetPositionInParent();
  HWND window = System::CallInActivationContext([&] {
    return CreateWindowExA(0, className, "", style, place.x, place.y, m_size.width, m_size.height, parent, nullptr,
                           module, static_cast<CWidget*>(this));
  });
  // Attach ran inside CreateWindowExA, from InitialWindowProc. Comparing m_window as well makes
  // sure that the window returned is the one this widget holds.
  return window != nullptr && m_window == window;
}

bool CWidget::CreateControl(DWORD exStyle, const char* className, const char* text, DWORD style, HWND parent) {
  Destroy();
  if (IsVisible()) style |= WS_VISIBLE;
  if (!IsEnabled()) style |= WS_DISABLED;
  const Core::C2DPoint place = GetPositionInParent();
  HWND window = System::CallInActivationContext([&] {
    return CreateWindowExA(exStyle, className, text, style, place.x, place.y, m_size.width, m_size.height, parent,
                           nullptr, nullptr, nullptr);
  });
  if (!window) return false;
  // The control's own class has handled WM_CREATE before Attach runs here. The flag also keeps
  // DrawClientDirectly from drawing a control, whose picture comes from its own window procedure.
  m_frameworkClass = false;
  Attach(window);
  if (IsChildWindow(window)) SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, kOnTopFlags);
  return true;
}

bool CWidget::CreateInWindow(IWindow& window) {
  bool created = false;
  // Without a framework widget behind the window's handle nothing is created, yet the widget still
  // becomes the window's content. The answer tells only whether creation succeeded.
  if (IWidget* parent = GetFrameworkWidget(window.GetHandle())) created = Create(parent);
  window.SetContentWidget(this, false);
  return created;
}

bool CWidget::CreateInLightWidget(ILightWidget& lightWidget) {
  IWidget* host = lightWidget.GetHostWidget();
  if (!host) return false;
  // The light widget's absolute position becomes this widget's place in the host. Move must come
  // before Create, which reads the position for the new window.
  const Core::C2DPoint place = lightWidget.GetAbsolutePosition();
  Move(Core::C2DVector(place.x, place.y));
  return Create(host);
}

// ------------------------------------------------------------ state

bool CWidget::IsTransparent() const {
  // A top-level window has no parent picture to show through, so it counts as opaque whatever its
  // opacity or graphics say.
  if (m_window && !IsChildWindow(m_window)) return false;
  if (GetOpacity() < 1.0f) return true;
  const Graphics::I2DGraphics* graphics = const_cast<CWidget*>(this)->GetGraphics();
  return graphics && graphics->IsTransparent();
}

void CWidget::SetSize(const Core::C2DSize& size) {
  // Without a window no WM_SIZE will come, so the graphics learn the size here. With one they get
  // the client size from OnSizeMessage.
  if (!m_window) {
    if (Graphics::I2DGraphics* graphics = GetGraphics()) graphics->SetSize(size);
  }
  CWidgetBase::SetSize(size);
}

void CWidget::SetOffscreenType(int type) {
  m_offscreenType = type;
  if (type == kNoOffscreen) {
    DeletePendingRegion();
    // A paint drawing into the offscreen frees it when it is done.
    if (!m_painting) FreeOffscreens();
  }
}

bool CWidget::IsHit(const Core::C2DPoint& point) {
  if (!IsMouseSensitive()) return false;
  // An opaque widget is hit all over; only a transparent child window asks its graphics for the
  // shape. While it holds the capture it is hit everywhere, so that a drag does not lose it over a
  // transparent pixel.
  if (!IsTransparent() || !m_window || !IsChildWindow(m_window)) return true;
  Graphics::I2DGraphics* graphics = GetGraphics();
  if (!graphics || HasMouseCapture()) return true;
  return graphics->HitTest(point);
}

bool CWidget::HasMouseCapture() const { return m_window && GetCapture() == m_window; }

void CWidget::ReleaseMouseCapture() {
  // A capture held by another window is left alone.
  if (HasMouseCapture()) ReleaseCapture();
}

// ---------------------------------------------------------- invalidation

void CWidget::InvalidateRectRecursive(const Core::C2DRectangle& rectangle, bool all) {
  CWidgetBase::InvalidateRectRecursive(rectangle, all);
  // Windows' update region says only what to copy to the screen. Without the pending region the
  // offscreen would go on supplying its old pixels for this rectangle.
  AddPending(rectangle);
}

void CWidget::InvalidateRect(const Core::C2DRectangle& rectangle) {
  // A window that does not show takes no invalidation, but what changed
  // meanwhile must still be drawn into the offscreen before it shows again.
  if (!IsVisibleOnScreen()) AddPending(rectangle);
  CWidgetBase::InvalidateRect(rectangle);
}

void CWidget::Invalidate() {
  if (!IsVisibleOnScreen()) {
    const Core::C2DSize client = GetClientSize();
    AddPending(Core::C2DRectangle(0, 0, client.width, client.height));
  }
  CWidgetBase::Invalidate();
}

void CWidget::AddPending(const Core::C2DRectangle& rectangle) {
  if (!m_window || m_offscreenType == kNoOffscreen || rectangle.width <= 0 || rectangle.height <= 0) return;
  const Core::C2DSize client = GetClientSize();
  // Only the part inside the client area counts: in a client of 100 x 50, the rectangle (90, 40,
  // 20, 20) adds (90, 40, 10, 10).
  const Core::C2DRectangle part =
      Core::C2DRectangle::Intersection(rectangle, Core::C2DRectangle(0, 0, client.width, client.height));
  if (part.width <= 0 || part.height <= 0) return;
  HRGN added = CreateRectRgn(part.x, part.y, ClampToInt(int64_t{part.x} + part.width),
                             ClampToInt(int64_t{part.y} + part.height));
  // The first region becomes the pending one and is owned by the widget; later ones are merged
  // into it and deleted.
  if (!m_pendingRegion) {
    m_pendingRegion = added;
    return;
  }
  CombineRgn(m_pendingRegion, m_pendingRegion, added, RGN_OR);
  DeleteObject(added);
}

void CWidget::DeletePendingRegion() {
  if (m_pendingRegion) DeleteObject(m_pendingRegion);
  m_pendingRegion = nullptr;
}

void CWidget::InvalidateInParent(const Core::C2DRectangle& rectangle) {
  if (rectangle.width <= 0 || rectangle.height <= 0) return;
  HWND parent = NativeWindow::GetParentWindow(m_window);
  if (!parent) return;
  // The rectangle is in the parent's client coordinates. Going through the parent's widget, not
  // straight to Win32, lets a parent with an offscreen add the rectangle to its own pending
  // region.
  if (IWidget* parentWidget = GetFrameworkWidget(parent)) {
    parentWidget->InvalidateRect(rectangle);
    return;
  }
  const RECT rect{rectangle.x, rectangle.y, ClampToInt(int64_t{rectangle.x} + rectangle.width),
                  ClampToInt(int64_t{rectangle.y} + rectangle.height)};
  if (IsWindowOfCallingThread(parent)) {
    ::InvalidateRect(parent, &rect, TRUE);
  } else {
    // A parent of another thread: its widget, and those of its windows,
    // are not read here; what may show the change through them is reached
    // through Win32.
    InvalidateWithDescendants(parent, rect);
  }
}

// --------------------------------------------------------------- messages

void CWidget::HandleNativeEvent(INativeEvent& event) {
  switch (event.GetMessage()) {
    case WM_CREATE: {
      CWin32OpenEvent create(event);
      const bool accepted = GetEventsTarget()->OnCreate(create);
      if (accepted) DeletePendingRegion();
      // The -1 makes CreateWindowExA fail, which Create reports as false.
      event.SetResult(accepted ? 0 : -1);
      return;
    }
    case WM_DESTROY: {
      Private::CEvent destroyed(event);
      GetEventsTarget()->OnDestroy(destroyed);
      DeletePendingRegion();
      return;
    }
    case WM_MOVE: {
      OnMove();
      CWin32PositionEvent moved(event);
      GetEventsTarget()->OnMove(moved);
      return;
    }
    case WM_SIZE: {
      CWin32SizeEvent sized(event);
      // The message's 16-bit words cannot carry a size past 32,767 pixels;
      // the window's client rectangle can.
      OnSizeMessage(m_window ? GetClientSize() : sized.GetSize());
      GetEventsTarget()->OnSize(sized);
      return;
    }
    case WM_SETFOCUS: {
      Private::CEvent focus(event);
      GetKeyboardTarget()->OnFocusIn(focus);
      return;
    }
    case WM_KILLFOCUS: {
      Private::CEvent focus(event);
      GetKeyboardTarget()->OnFocusOut(focus);
      return;
    }
    case WM_ENABLE: {
      CWin32EnableEvent enable(event);
      GetEventsTarget()->OnEnable(enable);
      return;
    }
    case WM_PAINT:
      // A system control without graphics and not transparent paints itself through its own
      // procedure. A transparent one goes through OnPaint even without graphics, because the
      // parent must be drawn beneath it.
      if (m_window && (GetGraphics() || IsTransparent())) {
        OnPaint(event);
      } else {
        HandleMessage(event);
      }
      return;
    case WM_ERASEBKGND:
      OnEraseBackground(event);
      return;
    case WM_PRINTCLIENT:
      OnPrintClient(event);
      return;
    case WM_NCHITTEST: {
      const LPARAM lParam = event.GetLParam();
      // Screen coordinates are negative on a monitor left of or above the primary one, so the
      // words are read as signed: 0xFFF6 is -10, not 65526.
      Core::C2DPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      NativeWindow::ScreenToClient(m_window, point);
      if (IsHit(point)) {
        HandleMessage(event);
      } else {
        // HTTRANSPARENT makes Windows offer the mouse to the windows of the same thread beneath
        // this one.
        event.SetResult(HTTRANSPARENT);
      }
      return;
    }
    case WM_GETDLGCODE:
      // The widget's own default target leaves the dialog keys to the native control. Any other
      // target asks for all of them, or a dialog would use Tab and the arrows for navigation
      // before the target saw them.
      if (GetKeyboardTarget() == &m_keyboardTarget) {
        HandleMessage(event);
      } else {
        event.SetResult(DLGC_WANTALLKEYS);
      }
      return;
    case WM_KEYDOWN:
    case WM_CHAR:
      // A character also counts as a key going down, so the target's OnKeyDown gets both
      // WM_KEYDOWN and WM_CHAR.
      OnKey(event, true);
      return;
    case WM_KEYUP:
      OnKey(event, false);
      return;
    case WM_MOUSEMOVE: {
      CWin32MouseEvent mouse(event);
      IMouseTarget* target = GetMouseTarget();
      if (!m_mouseOver) {
        // Set before the target is told, so that a move message handled during OnMouseEnter does
        // not enter a second time. WM_MOUSELEAVE clears it again.
        m_mouseOver = true;
        target->OnMouseEnter(mouse);
        m_mouseOverChanged.Notify();
      }
      target->OnMouseMove(mouse);
      // The target is asked for anew, since OnMouseMove may have replaced it. The middle button
      // drags too, although its presses and releases give no notification of their own.
      if (m_buttonDown[kLeft] || m_buttonDown[kRight] || m_buttonDown[kMiddle]) GetMouseTarget()->OnMouseDrag(mouse);
      return;
    }
    case WM_LBUTTONDOWN:
      OnButtonDown(event, kLeft);
      return;
    case WM_RBUTTONDOWN:
      OnButtonDown(event, kRight);
      return;
    case WM_MBUTTONDOWN:
      OnButtonDown(event, kMiddle);
      return;
    case WM_LBUTTONUP:
      OnButtonUp(event, kLeft);
      return;
    case WM_RBUTTONUP:
      OnButtonUp(event, kRight);
      return;
    case WM_MBUTTONUP:
      OnButtonUp(event, kMiddle);
      return;
    case WM_LBUTTONDBLCLK: {
      CWin32MouseEvent mouse(event);
      GetMouseTarget()->OnLeftDoubleClick(mouse);
      return;
    }
    case WM_RBUTTONDBLCLK: {
      CWin32MouseEvent mouse(event);
      GetMouseTarget()->OnRightDoubleClick(mouse);
      return;
    }
    case WM_MOUSEWHEEL: {
      CWin32MouseWheelEvent wheel(event);
      GetMouseTarget()->OnMouseWheel(wheel);
      return;
    }
    case WM_MOUSEHOVER: {
      CWin32MouseEvent mouse(event);
      GetMouseTarget()->OnMouseHover(mouse);
      return;
    }
    case WM_MOUSELEAVE: {
      m_mouseOver = false;
      Private::CEvent leave(event);
      GetMouseTarget()->OnMouseLeave(leave);
      m_mouseOverChanged.Notify();
      return;
    }
    case WM_HOTKEY: {
      CWin32HotKeyEvent hotKey(event);
      GetKeyboardTarget()->OnHotKey(hotKey);
      return;
    }
    default:
      // An event that reaches the widget when it has no window is dropped.
      if (m_window) HandleMessage(event);
      return;
  }
}

void CWidget::OnMove() {
  // Nothing of a top-level or hidden window has to be repaired in a parent. The place is still
  // remembered, so that the next visible move starts from the right one.
  if (!m_window || !IsChildWindow(m_window) || !IsVisibleOnScreen()) {
    m_lastPosition = GetPosition();
    m_lastSize = GetSize();
    return;
  }
  const Core::C2DPoint place = GetPosition();
  const Core::C2DSize size = GetSize();
  // Both places need drawing: a child of 20 x 20 moved from (0, 0) to (50, 0) invalidates (50, 0,
  // 20, 20), where it now shows the parent through, and (0, 0, 20, 20), which it uncovered.
  InvalidateInParent(Core::C2DRectangle(place.x, place.y, size.width, size.height));
  InvalidateInParent(Core::C2DRectangle(m_lastPosition.x, m_lastPosition.y, m_lastSize.width, m_lastSize.height));
  m_lastPosition = place;
  m_lastSize = size;
}

void CWidget::OnSizeMessage(const Core::C2DSize& clientSize) {
  if (Graphics::I2DGraphics* graphics = GetGraphics()) graphics->SetSize(clientSize);
  if (m_offscreenType != kNoOffscreen) {
    // Whatever was pending was measured in the old client area. The whole new one replaces it.
    DeletePendingRegion();
    m_pendingRegion = CreateRectRgn(0, 0, clientSize.width, clientSize.height);
  }
  // The old and the new place, both in the parent's client coordinates.
  OnMove();
}

void CWidget::OnButtonDown(INativeEvent& event, int button) {
  m_buttonDown[button] = true;
  CWin32MouseEvent mouse(event);
  if (button == kLeft) GetMouseTarget()->OnLeftButtonDown(mouse);
  if (button == kRight) GetMouseTarget()->OnRightButtonDown(mouse);
  // The target may have destroyed the window in its notification. The test is repeated below
  // because taking the focus sends messages that may do the same.
  if (!m_window) return;
  if (IsMouseSensitive()) SetFocus(true);
  // With the capture a custom target also gets the moves and the release outside the window. The
  // default target takes none, because the native control manages the capture itself.
  if (GetMouseTarget() != &m_mouseTarget && m_window) SetCapture(m_window);
}

void CWidget::OnButtonUp(INativeEvent& event, int button) {
  // Read before it is cleared: a release whose press went to another window gives OnLeftButtonUp
  // but no click.
  const bool wasDown = m_buttonDown[button];
  m_buttonDown[button] = false;
  // The capture goes only with the last button. With left and right both down, releasing the left
  // keeps it until the right comes up. It goes before the target is told, so a target that takes
  // the capture in its notification keeps it.
  if (GetMouseTarget() != &m_mouseTarget && !m_buttonDown[kLeft] && !m_buttonDown[kRight] && !m_buttonDown[kMiddle])
    ReleaseMouseCapture();
  if (button == kMiddle) return;
  CWin32MouseEvent mouse(event);
  IMouseTarget* target = GetMouseTarget();
  if (button == kLeft) {
    target->OnLeftButtonUp(mouse);
    if (wasDown) GetMouseTarget()->OnLeftClick(mouse);
  } else {
    target->OnRightButtonUp(mouse);
    if (wasDown) GetMouseTarget()->OnRightClick(mouse);
  }
}

void CWidget::OnKey(INativeEvent& event, bool down) {
  CWin32KeyEvent key(event);
  IKeyboardTarget* target = GetKeyboardTarget();
  // The target is asked before each key. A refused one is posted on unchanged, so a parent widget
  // puts the same question to its own target when the message arrives.
  if (target->WantsKey(key)) {
    if (down) {
      target->OnKeyDown(key);
    } else {
      target->OnKeyUp(key);
    }
    return;
  }
  // Refused keys travel up to the top-level window, which ends the chain.
  if (HWND parent = NativeWindow::GetParentWindow(event.GetWindowHandle()))
    PostMessageA(parent, event.GetMessage(), event.GetWParam(), event.GetLParam());
}

// ---------------------------------------------------------------- painting

void CWidget::OnEraseBackground(INativeEvent& event) {
  Graphics::I2DGraphics* graphics = GetGraphics();
  if (!graphics) {
    HandleMessage(event);
    return;
  }
  if (m_paintOnEraseBackground) {
    // Cleared while the graphics draw, so that an erase message or DrawClientDirectly reached from
    // this drawing does not draw the background again without end.
    m_paintOnEraseBackground = false;
    LentSurface lent(reinterpret_cast<HDC>(event.GetWParam()));
    if (lent.surface) {
      const Graphics::CSimple2DRegion clip(lent.surface->GetClipRectangle());
      graphics->Draw(*lent.surface, &clip);
    }
    m_paintOnEraseBackground = true;
  }
  // Tells Windows that the background is done, so it does not fill it with a brush.
  event.SetResult(1);
}

void CWidget::OnPrintClient(INativeEvent& event) {
  Graphics::I2DGraphics* graphics = GetGraphics();
  if (!graphics) {
    HandleMessage(event);
    return;
  }
  HDC dc = reinterpret_cast<HDC>(event.GetWParam());
  LentSurface lent(dc);
  if (!lent.surface) return;
  HRGN clip = CreateEmptyRegion();
  if (GetClipRgn(dc, clip) == 1) {
    const Core::C2DVector origin = lent.surface->GetOrigin();
    // GetClipRgn gives device coordinates and the graphics take client ones, so the origin is
    // subtracted: with the origin at (10, 20), a clip starting at (10, 20) starts at (0, 0) for
    // them.
    OffsetRgn(clip, -origin.dx, -origin.dy);
    const Graphics::CSimple2DRegion region(clip, false);
    if (!region.IsEmpty()) graphics->Draw(*lent.surface, &region);
  }
  DeleteObject(clip);
}

Core::C2DRectangle CWidget::GetShownPart(const Core::C2DSize& clientSize) const {
  Core::C2DRectangle shown(0, 0, clientSize.width, clientSize.height);
  POINT origin{0, 0};
  ClientToScreen(m_window, &origin);
  // Each ancestor's client area is brought into this window's client coordinates and cuts the
  // result. A client of 5000 x 300 with its corner at screen (-1000, 50), in a parent of 800 x 600
  // with its corner at (0, 50), shows (1000, 0, 800, 300). The walk stops early once nothing is
  // left.
  for (HWND ancestor = NativeWindow::GetParentWindow(m_window); ancestor && shown.width > 0 && shown.height > 0;
       ancestor = NativeWindow::GetParentWindow(ancestor)) {
    RECT client{};
    GetClientRect(ancestor, &client);
    POINT corner{0, 0};
    ClientToScreen(ancestor, &corner);
    Core::C2DRectangle::IntersectInPlace(
        shown, Core::C2DRectangle(ClampToInt(int64_t{corner.x} - origin.x), ClampToInt(int64_t{corner.y} - origin.y),
                                  client.right, client.bottom));
  }
  return shown;
}

Graphics::IDrawSurface* CWidget::PrepareOffscreen(const Core::C2DSize& clientSize, HDC windowDC,
                                                  HRGN paintRegion) {
  // A null answer means that OnPaint draws straight into the window. It comes for a type that is
  // neither of the two offscreens, an empty or too large part, a compatible picture refused by the
  // budget, or a surface that cannot be made.
  if (m_offscreenType != kCompatibleOffscreen && m_offscreenType != kDIBOffscreen) {
    FreeOffscreens();
    DeletePendingRegion();
    return nullptr;
  }
  // All of the client area while a picture of it may be kept whole; past
  // that, the part of it the ancestors show, so that a window larger than
  // any screen has an offscreen no larger than what it shows.
  const Core::C2DRectangle client(0, 0, clientSize.width, clientSize.height);
  const bool wholeFits = Graphics::FitsWholePicture(clientSize);
  Core::C2DRectangle part = wholeFits ? client : GetShownPart(clientSize);
  const bool dib = m_offscreenType == kDIBOffscreen;
  // An offscreen is used again only if it covers the very same part, is of the wanted kind alone
  // and has the matching size; anything else is freed and made anew.
  const auto holds = [this, dib](const Core::C2DRectangle& candidate) {
    const Core::C2DSize size(candidate.width, candidate.height);
    return m_offscreenSurface && m_offscreenPart == candidate &&
           (dib ? m_dibOffscreen.GetHandle() && !m_compatibleOffscreen && m_dibOffscreen.GetSize() == size
                : m_compatibleOffscreen && !m_dibOffscreen.GetHandle() && m_compatibleOffscreen->GetSize() == size);
  };
  if (holds(part)) return m_offscreenSurface.get();
  // One kept of the part shown because the budget refused the client area
  // stays while that part does.
  if (wholeFits && m_offscreenKept && holds(GetShownPart(clientSize))) return m_offscreenSurface.get();
  FreeOffscreens();
  Core::C2DSize partSize(part.width, part.height);
  if (part.width <= 0 || part.height <= 0 || !Graphics::FitsWholePicture(partSize)) return nullptr;
  // What the budget refuses to keep whole is kept of the part shown, as a
  // larger window's offscreen is; refused again, the offscreen holds only
  // this paint's box and goes when the paint ends.
  m_offscreenKept = m_offscreenAccount.Hold(partSize);
  if (!m_offscreenKept && wholeFits) {
    const Core::C2DRectangle shown = GetShownPart(clientSize);
    if (shown != part && shown.width > 0 && shown.height > 0) {
      part = shown;
      m_offscreenKept = m_offscreenAccount.Hold(Core::C2DSize(part.width, part.height));
    }
  }
  if (!m_offscreenKept) {
    // With a refused part of 4000 x 3000 and a paint box from (100, 100) to (300, 200), only 200 x
    // 100 pixels at (100, 100) are made for this paint.
    RECT box{};
    GetRgnBox(paintRegion, &box);
    const Core::C2DRectangle paintBox(box.left, box.top, ClampToInt(int64_t{box.right} - box.left),
                                      ClampToInt(int64_t{box.bottom} - box.top));
    part = Core::C2DRectangle::Intersection(part, paintBox);
  }
  partSize = Core::C2DSize(part.width, part.height);
  if (part.width <= 0 || part.height <= 0) return nullptr;
  // A compatible picture has no pool of pictures to reuse: refused, the
  // paint draws straight into the window over black, as into a new one.
  if (!dib && !m_offscreenKept) {
    m_drawsOverBlack = true;
    return nullptr;
  }
  LentSurface lent(windowDC);
  Graphics::IDrawSurface* window = lent.surface;
  // What the offscreen's surface keeps to draw text is counted as the
  // offscreen is.
  const Graphics::CPictureBudgetScope pictures(m_offscreenAccount.GetBudget());
  if (dib) {
    // A kept DIB lives in m_dibOffscreen, where the next paint finds it. One that is not kept
    // leaves m_dibOffscreen without a handle, so it is not mistaken for a kept one.
    if (m_offscreenKept) {
      m_dibPicture.emplace(m_offscreenAccount, m_dibOffscreen, partSize);
    } else {
      m_dibPicture.emplace(m_offscreenAccount.GetBudget(), partSize);
    }
    Graphics::CDIBBitmap& picture = m_dibPicture->Get();
    // Zeroed as a new offscreen is, so that what the graphics leave
    // undrawn reads the same.
    if (!m_dibPicture->IsNew()) Graphics::ClearPart(picture, partSize);
    if (picture.GetHandle()) m_offscreenSurface.reset(picture.CreateDrawSurface(window));
  } else {
    m_compatibleOffscreen.reset(new Graphics::CDDBOffscreen(partSize, window));
    if (m_compatibleOffscreen->GetHandle())
      m_offscreenSurface.reset(m_compatibleOffscreen->CreateDrawSurface(window));
  }
  if (!m_offscreenSurface) {
    FreeOffscreens();
    return nullptr;
  }
  // Drawn in client coordinates, the part's corner on the first pixel.
  Graphics::PlaceOnPart(m_offscreenSurface.get(), part);
  m_offscreenPart = part;
  // A new offscreen holds nothing yet: all of it must be drawn.
  DeletePendingRegion();
  m_pendingRegion = CreateRectRgn(0, 0, clientSize.width, clientSize.height);
  return m_offscreenSurface.get();
}

void CWidget::FreeOffscreens() {
  // The surface draws into one of the pictures and so goes before them. The account is released
  // once they are gone.
  m_offscreenSurface.reset();
  m_dibPicture.reset();
  m_dibOffscreen.Resize(Core::C2DSize(0, 0));
  m_compatibleOffscreen.reset();
  m_offscreenAccount.Release();
  m_offscreenKept = false;
}

void CWidget::OnPaint(INativeEvent& event) {
  // The handle stays at hand should drawing destroy the window.
  HWND window = m_window;
  HRGN paintRegion = CreateEmptyRegion();
  // Read before BeginPaint, which empties the update region; afterwards only a bounding rectangle
  // would be left.
  GetUpdateRgn(window, paintRegion, FALSE);
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  RECT box{};
  // An update region that reaches past the rectangle BeginPaint gave is cut to it. An empty one
  // needs no cutting.
  const bool inside = GetRgnBox(paintRegion, &box) == NULLREGION ||
                      (box.left >= paint.rcPaint.left && box.top >= paint.rcPaint.top &&
                       box.right <= paint.rcPaint.right && box.bottom <= paint.rcPaint.bottom);
  if (!inside) {
    HRGN paintRectangle =
        CreateRectRgn(paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right, paint.rcPaint.bottom);
    CombineRgn(paintRegion, paintRegion, paintRectangle, RGN_AND);
    DeleteObject(paintRectangle);
  }
  // While this is set, SetOffscreenType does not free the offscreen that the graphics may be
  // drawing into; it is freed below instead.
  m_painting = true;
  if (dc && !IsEmptyRegion(paintRegion)) {
    Graphics::IDrawSurface* offscreen =
        m_offscreenType != kNoOffscreen ? PrepareOffscreen(GetClientSize(), dc, paintRegion) : nullptr;
    if (!offscreen) {
      if (m_drawsOverBlack) {
        for (const RECT& rect : RegionRectangles(paintRegion))
          FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      }
      m_drawsOverBlack = false;
      LentSurface direct(dc);
      if (direct.surface) DrawClipped(*this, *direct.surface, paintRegion);
    } else {
      // The offscreen is brought up to date first. Without anything pending, a paint such as the
      // one after another window moved away is a copy alone.
      if (m_pendingRegion) DrawPending(*offscreen, paintRegion);
      // A DIB rectangle by rectangle of the paint region, a compatible
      // bitmap whole (the window's clip limits it to the paint region).
      HDC source = offscreen->GetHandle();
      if (m_dibPicture) {
        for (const RECT& rect : RegionRectangles(paintRegion)) {
          // Source and target positions are the same because the offscreen's surface is addressed
          // in client coordinates, even when it holds only a part.
          BitBlt(dc, rect.left, rect.top, ClampToInt(int64_t{rect.right} - rect.left),
                 ClampToInt(int64_t{rect.bottom} - rect.top), source, rect.left, rect.top, SRCCOPY);
        }
      } else if (m_compatibleOffscreen) {
        BitBlt(dc, m_offscreenPart.x, m_offscreenPart.y, m_offscreenPart.width, m_offscreenPart.height, source,
               m_offscreenPart.x, m_offscreenPart.y, SRCCOPY);
      }
    }
  }
  m_painting = false;
  // An offscreen the budget does not hold served this paint alone.
  if (m_offscreenType == kNoOffscreen || !m_offscreenKept) FreeOffscreens();
  EndPaint(window, &paint);
  DeleteObject(paintRegion);
  event.SetResult(0);
}

void CWidget::DrawPending(Graphics::IDrawSurface& offscreen, HRGN paintRegion) {
  // What is due leaves the pending region before it is drawn: what the
  // graphics invalidate while they draw stays pending.
  HRGN due = CreateEmptyRegion();
  // With rows 0 to 100 pending and rows 0 to 30 being painted, rows 0 to 30 are due and rows 30 to
  // 100 stay pending for a later paint.
  int kind = CombineRgn(due, m_pendingRegion, paintRegion, RGN_AND);
  // An offscreen of a part of the client area draws only that part; the
  // rest stays pending for the offscreen that will hold it.
  const Core::C2DSize client = GetClientSize();
  if (kind != NULLREGION && m_offscreenPart != Core::C2DRectangle(0, 0, client.width, client.height)) {
    HRGN part = CreateRectRgn(m_offscreenPart.x, m_offscreenPart.y,
                              ClampToInt(int64_t{m_offscreenPart.x} + m_offscreenPart.width),
                              ClampToInt(int64_t{m_offscreenPart.y} + m_offscreenPart.height));
    kind = CombineRgn(due, due, part, RGN_AND);
    DeleteObject(part);
  }
  if (kind != NULLREGION && kind != ERROR) {
    // An emptied region is deleted, so that a null m_pendingRegion means nothing is due and
    // OnPaint skips this step. If the regions could not be combined, nothing is drawn and the
    // pending region stays as it was.
    if (CombineRgn(m_pendingRegion, m_pendingRegion, due, RGN_DIFF) == NULLREGION) DeletePendingRegion();
    DrawClipped(*this, offscreen, due);
  }
  DeleteObject(due);
}

// ------------------------------------------------- drawing with background

void CWidget::DrawWithBackground(IWidget& widget, Graphics::IDrawSurface& surface,
                                 const Graphics::CSimple2DRegion& region) {
  // Builds the picture from the back: the parent with its own background, by recursion up to the
  // first opaque widget, then the siblings below this one, then the widget itself.
  HWND window = widget.GetHandle();
  // A parent of another thread has no widget here (GetParent): its picture
  // is not drawn under this one.
  IWidget* parent = window && IsChildWindow(window) && widget.IsTransparent() ? widget.GetParent() : nullptr;
  if (parent) {
    surface.SaveState();
    const Core::C2DPoint place = widget.GetPositionInParent();
    // Switches to the parent's coordinates without moving anything on the surface. For a widget at
    // (20, 30) the origin goes back by (20, 30) and the region (0, 0, 10, 10) becomes (20, 30, 10,
    // 10), which covers the same pixels.
    surface.OffsetOrigin(Core::C2DVector(-place.x, -place.y));
    std::unique_ptr<Graphics::ISimple2DRegion> inParent(region.Clone());
    inParent->Offset(Core::C2DVector(place.x, place.y));
    const auto& parentRegion = static_cast<const Graphics::CSimple2DRegion&>(*inParent);
    DrawWithBackground(*parent, surface, parentRegion);
    // The siblings below this widget that meet the region, from the bottom
    // up; the others cost their rectangles alone.
    const Core::C2DRectangle bounds = parentRegion.GetBoundingRectangle();
    POINT origin{0, 0};
    ClientToScreen(::GetParent(window), &origin);
    const RECT area = RectFromRectangle(bounds, Core::C2DPoint(origin.x, origin.y));
    const std::vector<SSiblingMet> below = FindSiblingsMeeting(widget, GW_HWNDNEXT, area);
    // The list runs downwards from this widget, so it is walked in reverse and the higher siblings
    // cover the lower ones.
    for (auto each = below.rbegin(); each != below.rend(); ++each) {
      // Looked up just before drawing; a window without a widget is passed over.
      IWidget* current = GetWidgetForWindow(each->window);
      if (current && current->IsVisibleOnScreen()) DrawChildPart(*current, surface, parentRegion, bounds);
    }
    surface.RestoreState();
  }
  auto* native = dynamic_cast<CWidget*>(&widget);
  // The direct way needs a CWidget that meets its conditions; any other widget goes through its
  // drawer.
  if (!native || !native->DrawClientDirectly(surface, region)) widget.GetDrawer().Draw(surface, &region);
}

bool CWidget::DrawClientDirectly(Graphics::IDrawSurface& surface, const Graphics::CSimple2DRegion& region) {
  Graphics::I2DGraphics* graphics = GetGraphics();
  // The shortcut calls the graphics without going through the window. It is refused where the
  // picture is not theirs alone: a system control, a translucent widget or one that does not show.
  if (!graphics || !m_frameworkClass || !m_window || GetOpacity() < 1.0f || !IsVisibleOnScreen()) return false;
  RECT client{}, outer{};
  GetClientRect(m_window, &client);
  GetWindowRect(m_window, &outer);
  // A client area smaller than the window means a border or scroll bar, which the graphics do not
  // draw.
  if (client.right != outer.right - outer.left || client.bottom != outer.bottom - outer.top) return false;
  surface.SaveState();
  const Core::C2DRectangle clientArea(0, 0, client.right, client.bottom);
  const Core::C2DRectangle bounds = region.GetBoundingRectangle();
  // The clip is narrowed only when the region reaches past the client area; otherwise it would
  // change nothing.
  if (Core::C2DRectangle::Intersection(bounds, clientArea) != bounds) surface.IntersectClipRectangle(clientArea);
  // Draws what the erase message would have drawn first, with the flag cleared for the same reason
  // as in OnEraseBackground.
  if (m_paintOnEraseBackground) {
    m_paintOnEraseBackground = false;
    const Graphics::CSimple2DRegion clip(surface.GetClipRectangle());
    graphics->Draw(surface, &clip);
    m_paintOnEraseBackground = true;
  }
  graphics->Draw(surface, &region);
  surface.RestoreState();
  return true;
}

void CWidget::DrawTree(IWidget& widget, Graphics::IDrawSurface& surface, const Graphics::CSimple2DRegion& region) {
  // The widget comes before its children, and the children go from the last to the first, so that
  // those earlier in the iterator's order cover the later ones. DrawChildPart calls back here for
  // each child that meets the region, which carries the drawing down the tree. Backgrounds are not
  // drawn again, since the parent is already on the surface.
  widget.GetDrawer().Draw(surface, &region);
  const Core::C2DRectangle bounds = region.GetBoundingRectangle();
  CWidgetIterator child(widget);
  for (child.ResetToLast(); !child.IsDone(); child.Previous()) {
    if (child.GetCurrent()->IsVisibleOnScreen()) DrawChildPart(*child.GetCurrent(), surface, region, bounds);
  }
}

}  // namespace GUI
}  // namespace Pollux
