// The OpenGL widget: a native child widget that owns an OpenGL rendering
// context for its window, with a multisampled pixel format when the driver
// offers one. Derived classes set up the projection when the size changes
// (Resize) and draw (Render); both run with the context current, which it
// is only inside one message handler, or between MakeCurrent and
// ReleaseCurrent, on the widget's thread.
//
// The rendering buffers are the client area's size, and the driver makes
// them only for a view of at most kMaxViewSide pixels a side: a larger view
// is never made current, so it asks for no buffer, and draws nothing (nor
// reads the driver's texts at creation) until it is made smaller. The
// buffers are pictures kept from paint to paint like any other: they count
// against the picture budget of the scope the view was made in, before a
// context is asked for, since the driver does not survive a failed
// allocation; a view whose buffers do not fit renders nothing until they
// do. A view refused by its owner makes no window at all.
#pragma once

#include "core/text/CharString.h"
#include "graphics/images/PictureBudget.h"
#include "gui/widgets/NativeWidget.h"

#include <windows.h>

#include <cstdint>
#include <functional>

namespace Pollux {
namespace GUI {
namespace OpenGL {

class COpenGLWidgetBase : public CWidget {
 public:
  // The longest side of a view that renders.
  static constexpr int kMaxViewSide = 8192;
  // Whether a view of that size renders.
  static bool IsViewSizeAllowed(const Core::C2DSize& size) {
    return size.width <= kMaxViewSide && size.height <= kMaxViewSide;
  }

  // What a view holds per pixel of its client area while it renders: a
  // colour buffer it draws into, one it shows and a depth buffer.
  static constexpr int kBufferBitsPerPixel = 3 * 32;
  // The bytes of the buffers of a view of that size.
  static uint64_t BufferBytes(const Core::C2DSize& size) { return Graphics::PictureBytes(size, kBufferBitsPerPixel); }

  COpenGLWidgetBase();
  // A refused view makes no window, never asks for a context and draws
  // nothing: its owner could not afford it (set before the window is made).
  // What its buffers held is given back.
  void RefuseRendering();
  bool IsRenderingRefused() const { return m_refused; }
  // Counts the buffers of a view of that size against the budget in place
  // of what was counted before: false, holding nothing, when they do not
  // fit. The budget writes no line: the owner says what a refusal means.
  bool ReserveBuffers(const Core::C2DSize& size);
  // Called the first time the window's buffers do not fit (its owner says
  // so); empty: nothing.
  void SetBufferRefusalHandler(std::function<void()> handler) { m_onBuffersRefused = std::move(handler); }
  // The context goes with the window.
  ~COpenGLWidgetBase() override;

  using CWidget::Create;
  // Under the parent's window (none for null).
  bool Create(IWidget* parent) override { return CreateNativeWindow(parent ? parent->GetHandle() : nullptr); }
  // Creates the window with its pixel format and context, reads the
  // driver's texts, and creates the window once more with a multisample
  // format (4 samples, else 2) when the driver offers one: a window takes
  // one pixel format in its life. False when no window could be made (the
  // view then holds no context and no buffers); true without one for a
  // refused view.
  bool CreateNativeWindow(HWND parent);

  // WM_CREATE sets the pixel format and creates the context, WM_DESTROY
  // deletes it; WM_SIZE calls Resize and WM_PAINT Render, then shows the
  // picture, each with the context current.
  void HandleNativeEvent(INativeEvent& event) override;

  // Makes the context current on the calling thread, for work outside the
  // handlers (not for a view too large to render: false then); ReleaseCurrent
  // undoes it.
  bool MakeCurrent();
  void ReleaseCurrent();

  // The driver's vendor, renderer and version texts, read from the first
  // context of the last creation; empty before.
  const char* GetVendor() const { return m_vendor.GetCString(); }
  const char* GetRenderer() const { return m_renderer.GetCString(); }
  const char* GetVersion() const { return m_version.GetCString(); }

  // The pixel format the window was made with; -1 before one was chosen.
  int GetPixelFormatIndex() const { return m_pixelFormat; }
  HGLRC GetRenderingContext() const { return m_context; }

 protected:
  // The viewport and projection for the client size.
  virtual void Resize() = 0;
  // The picture.
  virtual void Render() = 0;

 private:
  // The view is not refused, and the window's client area is small enough
  // to render and its buffers fit.
  bool CanRender(HWND window);
  // The context of a window that can render, made when there is none.
  bool EnsureContext(HWND window);
  void OnCreate(INativeEvent& event);
  void OnPaint(INativeEvent& event);
  void DeleteContext();
  // The multisample format for the first of the sample counts the driver
  // has, with the context current; 0 when it has none.
  int ChooseMultisampleFormat(HDC dc) const;

  HGLRC m_context = nullptr;
  bool m_refused = false;
  Graphics::CKeptPictureAccount m_buffers;
  std::function<void()> m_onBuffersRefused;
  bool m_buffersRefusalSaid = false;
  // Between MakeCurrent and ReleaseCurrent.
  HDC m_currentDC = nullptr;
  int m_pixelFormat = -1;
  PIXELFORMATDESCRIPTOR m_descriptor{};
  Core::CCharString m_vendor;
  Core::CCharString m_version;
  Core::CCharString m_renderer;
};

}  // namespace OpenGL
}  // namespace GUI
}  // namespace Pollux
