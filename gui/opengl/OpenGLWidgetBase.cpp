#include "gui/opengl/OpenGLWidgetBase.h"

#include "gui/opengl/GL.h"

#include <cstring>

namespace Pollux {
namespace GUI {
namespace OpenGL {

namespace {

// WGL_ARB_pixel_format and WGL_ARB_multisample.
enum : int {
  kDrawToWindowARB = 0x2001,
  kAccelerationARB = 0x2003,
  kSupportOpenGLARB = 0x2010,
  kDoubleBufferARB = 0x2011,
  kColorBitsARB = 0x2014,
  kAlphaBitsARB = 0x201B,
  kDepthBitsARB = 0x2022,
  kStencilBitsARB = 0x2023,
  kFullAccelerationARB = 0x2027,
  kSampleBuffersARB = 0x2041,
  kSamplesARB = 0x2042,
};
typedef BOOL(WINAPI* ChoosePixelFormatARBFunction)(HDC dc, const int* intAttributes, const FLOAT* floatAttributes,
                                                   UINT maxFormats, int* formats, UINT* formatCount);

// The sample counts tried, most first.
constexpr int kSampleCounts[] = {4, 2};

PIXELFORMATDESCRIPTOR PlainDescriptor() {
  PIXELFORMATDESCRIPTOR descriptor{};
  descriptor.nSize = sizeof(PIXELFORMATDESCRIPTOR);
  descriptor.nVersion = 1;
  descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  descriptor.iPixelType = PFD_TYPE_RGBA;
  descriptor.cColorBits = 32;
  descriptor.cDepthBits = 32;
  return descriptor;
}

// A text of glGetString; empty when the driver gives none.
Core::CCharString ReadText(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return Core::CCharString(text ? text : "");
}

}  // namespace

COpenGLWidgetBase::COpenGLWidgetBase() : m_descriptor(PlainDescriptor()) {}

COpenGLWidgetBase::~COpenGLWidgetBase() {
  // The window goes in the base destructors; its WM_DESTROY no longer
  // reaches this class then.
  ReleaseCurrent();
  DeleteContext();
}

void COpenGLWidgetBase::RefuseRendering() {
  m_refused = true;
  m_buffers.Release();
}

bool COpenGLWidgetBase::ReserveBuffers(const Core::C2DSize& size) {
  // Asked first, so that the budget's own line about pictures that widgets
  // keep is not written for buffers.
  if (!m_buffers.Fits(size, kBufferBitsPerPixel)) {
    m_buffers.Release();
    return false;
  }
  return m_buffers.Hold(size, kBufferBitsPerPixel);
}

bool COpenGLWidgetBase::CreateNativeWindow(HWND parent) {
  m_descriptor = PlainDescriptor();
  m_pixelFormat = -1;
  if (m_refused) return true;
  if (!CWidget::Create(parent, true, false, CS_OWNDC)) {
    // The system made no window (the process holds its quota): the buffers
    // reserved for one are given back.
    m_buffers.Release();
    return false;
  }
  // Too large to render, or its buffers refused: no buffer for the texts
  // and the formats either.
  if (!CanRender(m_window) || !EnsureContext(m_window)) return true;

  HDC dc = GetDC(m_window);
  wglMakeCurrent(dc, m_context);
  m_vendor = ReadText(GL_VENDOR);
  m_renderer = ReadText(GL_RENDERER);
  m_version = ReadText(GL_VERSION);
  const int multisampleFormat = ChooseMultisampleFormat(dc);
  wglMakeCurrent(nullptr, nullptr);
  ReleaseDC(m_window, dc);
  if (multisampleFormat <= 0) return true;

  // A window's pixel format is set once: a new format needs a new window.
  m_pixelFormat = multisampleFormat;
  DeleteContext();
  Destroy();
  return CWidget::Create(parent, true, false, CS_OWNDC);
}

int COpenGLWidgetBase::ChooseMultisampleFormat(HDC dc) const {
  const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (!extensions || !std::strstr(extensions, "GL_ARB_multisample")) return 0;
  const auto choose = reinterpret_cast<ChoosePixelFormatARBFunction>(
      reinterpret_cast<void (*)()>(wglGetProcAddress("wglChoosePixelFormatARB")));
  if (!choose) return 0;
  for (int samples : kSampleCounts) {
    const int attributes[] = {kDrawToWindowARB, 1,  kSupportOpenGLARB, 1, kAccelerationARB,  kFullAccelerationARB,
                              kColorBitsARB,    24, kAlphaBitsARB,     8, kDepthBitsARB,     16,
                              kStencilBitsARB,  0,  kDoubleBufferARB,  1, kSampleBuffersARB, 1,
                              kSamplesARB,      samples, 0, 0};
    const FLOAT noFloatAttributes[] = {0, 0};
    int format = 0;
    UINT count = 0;
    if (choose(dc, attributes, noFloatAttributes, 1, &format, &count) && count >= 1) return format;
  }
  return 0;
}

void COpenGLWidgetBase::DeleteContext() {
  // The buffers go with the context.
  m_buffers.Release();
  if (!m_context) return;
  if (wglGetCurrentContext() == m_context) wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(m_context);
  m_context = nullptr;
}

bool COpenGLWidgetBase::CanRender(HWND window) {
  if (m_refused) return false;
  RECT client{};
  GetClientRect(window, &client);
  const Core::C2DSize size(client.right - client.left, client.bottom - client.top);
  if (!IsViewSizeAllowed(size)) return false;
  if (ReserveBuffers(size)) return true;
  // What the driver holds goes with the context, made again once they fit.
  ReleaseCurrent();
  DeleteContext();
  if (!m_buffersRefusalSaid && m_onBuffersRefused) {
    m_buffersRefusalSaid = true;
    m_onBuffersRefused();
  }
  return false;
}

bool COpenGLWidgetBase::EnsureContext(HWND window) {
  if (m_context) return true;
  HDC dc = GetDC(window);
  m_context = wglCreateContext(dc);
  ReleaseDC(window, dc);
  return m_context != nullptr;
}

bool COpenGLWidgetBase::MakeCurrent() {
  if (!m_window || !CanRender(m_window) || !EnsureContext(m_window)) return false;
  if (!m_currentDC) m_currentDC = GetDC(m_window);
  return wglMakeCurrent(m_currentDC, m_context) != FALSE;
}

void COpenGLWidgetBase::ReleaseCurrent() {
  if (!m_currentDC) return;
  wglMakeCurrent(nullptr, nullptr);
  ReleaseDC(m_window, m_currentDC);
  m_currentDC = nullptr;
}

void COpenGLWidgetBase::HandleNativeEvent(INativeEvent& event) {
  switch (event.GetMessage()) {
    case WM_CREATE:
      CWidget::HandleNativeEvent(event);
      if (event.GetResult() != -1) OnCreate(event);
      return;
    case WM_DESTROY:
      ReleaseCurrent();
      DeleteContext();
      CWidget::HandleNativeEvent(event);
      return;
    case WM_SIZE:
      CWidget::HandleNativeEvent(event);
      if (MakeCurrent()) Resize();
      ReleaseCurrent();
      return;
    case WM_PAINT:
      OnPaint(event);
      return;
    default:
      CWidget::HandleNativeEvent(event);
      return;
  }
}

void COpenGLWidgetBase::OnCreate(INativeEvent& event) {
  event.SetResult(0);
  if (m_refused) return;
  HWND window = event.GetWindowHandle();
  HDC dc = GetDC(window);
  if (m_pixelFormat == -1) m_pixelFormat = ChoosePixelFormat(dc, &m_descriptor);
  SetPixelFormat(dc, m_pixelFormat, &m_descriptor);
  ReleaseDC(window, dc);
  // The context once its buffers are counted; otherwise at the first paint
  // they fit.
  if (CanRender(window)) EnsureContext(window);
}

void COpenGLWidgetBase::OnPaint(INativeEvent& event) {
  HWND window = event.GetWindowHandle();
  PAINTSTRUCT paint{};
  BeginPaint(window, &paint);
  EndPaint(window, &paint);
  event.SetResult(0);
  if (!CanRender(window) || !EnsureContext(window)) return;
  HDC dc = GetDC(window);
  wglMakeCurrent(dc, m_context);
  Render();
  SwapBuffers(dc);
  wglMakeCurrent(nullptr, nullptr);
  ReleaseDC(window, dc);
  event.SetResult(0);
}

}  // namespace OpenGL
}  // namespace GUI
}  // namespace Pollux
