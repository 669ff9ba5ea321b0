// Rendering contexts over OSMesa: one OSMesa context each, drawing into a
// buffer of the client size of the window it was last made current with (at
// most kMaxBufferSide pixels a side, as OSMesa draws); SwapBuffers copies
// that buffer into the window.
#include "platform/win32/wgl/MesaLibrary.h"
#include "platform/win32/wgl/Wgl.h"

#include "platform/win32/gdi/DeviceContext.h"
#include "testdriver/Wgl.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace Win32Wgl {

namespace {

// The longest side of a buffer: a window whose client area is longer cannot
// have a context made current on it.
constexpr int kMaxBufferSide = 16384;

struct Context {
  OSMesaContext mesa = nullptr;
  // The window it last drew into, and its rendering: BGRA pixels, bottom
  // row first (OSMesa's order).
  HWND window = nullptr;
  int width = 0;
  int height = 0;
  std::vector<uint32_t> buffer;
  // The thread it is current on; 0 for none.
  DWORD thread = 0;
};

struct ContextTable {
  std::mutex mutex;
  std::unordered_map<uintptr_t, std::unique_ptr<Context>> contexts;
  uintptr_t nextSerial = 1;
};

ContextTable& Table() {
  static ContextTable* table = new ContextTable;  // never destroyed, as the other tables
  return *table;
}

// Under the table's lock.
Context* FindLocked(HGLRC handle) {
  auto found = Table().contexts.find(reinterpret_cast<uintptr_t>(handle));
  if (found == Table().contexts.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return found->second.get();
}

// The calling thread's current context, its handle and DC.
thread_local Context* t_current = nullptr;
thread_local HGLRC t_currentHandle = nullptr;
thread_local HDC t_currentDC = nullptr;

// Under the table's lock: the calling thread's context, its drawing
// finished, is current no more.
void LeaveCurrentLocked() {
  if (!t_current) return;
  const MesaLibrary* mesa = LoadMesa();
  MesaCall call;
  mesa->finish();
  mesa->makeCurrent(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0);
  t_current->thread = 0;
  t_current = nullptr;
  t_currentHandle = nullptr;
  t_currentDC = nullptr;
}

SIZE ClientSize(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return SIZE{client.right > 0 ? client.right : 0, client.bottom > 0 ? client.bottom : 0};
}

// Copies the context's rendering, top row first, into the DC's window: its
// client area as the DC clips it.
void CopyIntoWindow(const Context& context, Win32Gdi::DeviceContext& dc) {
  const std::shared_ptr<Win32Gdi::Bitmap>& surface = dc.Surface();
  if (!surface || !surface->Image() || context.buffer.empty()) return;
  const POINT offset = dc.SurfaceOffset();
  Win32Gdi::Region32 area(offset.x, offset.y, Win32Gdi::Clamp32(int64_t(offset.x) + context.width),
                          Win32Gdi::Clamp32(int64_t(offset.y) + context.height));
  area.Intersect(dc.DrawableArea());
  if (area.IsEmpty()) return;
  // The last row first, walking backwards: the picture turned top-down.
  const int stride = context.width * 4;
  auto* lastRow = const_cast<uint32_t*>(context.buffer.data()) + size_t(context.height - 1) * context.width;
  pixman_image_t* picture = pixman_image_create_bits(PIXMAN_a8r8g8b8, context.width, context.height, lastRow, -stride);
  if (!picture) return;
  int count = 0;
  const pixman_box32_t* boxes = area.Rectangles(count);
  for (int i = 0; i < count; ++i) {
    const pixman_box32_t& box = boxes[i];
    pixman_image_composite32(PIXMAN_OP_SRC, picture, nullptr, surface->Image(), box.x1 - offset.x,
                             box.y1 - offset.y, 0, 0, box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1);
  }
  pixman_image_unref(picture);
}

}  // namespace

}  // namespace Win32Wgl

using namespace Win32Wgl;

HGLRC WINAPI wglCreateContext(HDC dc) {
  HWND window = WindowOfDC(dc);
  if (!window) return nullptr;
  if (WindowPixelFormat(window) == 0) {
    SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return nullptr;
  }
  const MesaLibrary* mesa = LoadMesa();
  if (!mesa) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  // Every format renders alike: 32-bit BGRA with a 24-bit depth buffer.
  OSMesaContext created;
  {
    MesaCall call;
    created = mesa->createContext(OSMESA_BGRA, 24, 0, 0, nullptr);
  }
  if (!created) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto context = std::make_unique<Context>();
  context->mesa = created;
  ContextTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  const uintptr_t value = (table.nextSerial++ << 4) | 0xB;
  table.contexts.emplace(value, std::move(context));
  return reinterpret_cast<HGLRC>(value);
}

BOOL WINAPI wglDeleteContext(HGLRC handle) {
  ContextTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  Context* context = FindLocked(handle);
  if (!context) return FALSE;
  if (context == t_current) {
    LeaveCurrentLocked();
  } else if (context->thread != 0) {
    SetLastError(ERROR_BUSY);
    return FALSE;
  }
  {
    MesaCall call;
    LoadMesa()->destroyContext(context->mesa);
  }
  table.contexts.erase(reinterpret_cast<uintptr_t>(handle));
  return TRUE;
}

BOOL WINAPI wglMakeCurrent(HDC dc, HGLRC handle) {
  ContextTable& table = Table();
  if (!handle) {
    std::lock_guard<std::mutex> lock(table.mutex);
    LeaveCurrentLocked();
    return TRUE;
  }
  HWND window = WindowOfDC(dc);
  if (!window) return FALSE;
  if (WindowPixelFormat(window) == 0) {
    SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return FALSE;
  }
  const SIZE client = ClientSize(window);
  std::lock_guard<std::mutex> lock(table.mutex);
  Context* context = FindLocked(handle);
  if (!context) return FALSE;
  if (client.cx > kMaxBufferSide || client.cy > kMaxBufferSide) {
    // No buffer that large: the thread keeps its context, if any.
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  const DWORD thread = GetCurrentThreadId();
  if (context->thread != 0 && context->thread != thread) {
    SetLastError(ERROR_BUSY);
    return FALSE;
  }
  const MesaLibrary* mesa = LoadMesa();
  MesaCall call;
  // The context this thread leaves is done with its drawing, and so is this
  // one before its buffer changes.
  if (t_current && (t_current != context || client.cx != context->width || client.cy != context->height))
    mesa->finish();
  if (t_current && t_current != context) t_current->thread = 0;
  // OSMesa wants at least one pixel.
  const int width = client.cx > 0 ? client.cx : 1;
  const int height = client.cy > 0 ? client.cy : 1;
  if (width != context->width || height != context->height || context->buffer.empty()) {
    context->buffer.assign(size_t(width) * height, 0);
    context->width = width;
    context->height = height;
  }
  if (!mesa->makeCurrent(context->mesa, context->buffer.data(), GL_UNSIGNED_BYTE, width, height)) {
    t_current = nullptr;
    t_currentHandle = nullptr;
    t_currentDC = nullptr;
    context->thread = 0;
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  context->window = window;
  context->thread = thread;
  t_current = context;
  t_currentHandle = handle;
  t_currentDC = dc;
  return TRUE;
}

HGLRC WINAPI wglGetCurrentContext() { return t_currentHandle; }

HDC WINAPI wglGetCurrentDC() { return t_currentDC; }

PROC WINAPI wglGetProcAddress(LPCSTR name) {
  if (!t_current || !name) return nullptr;
  if (std::strcmp(name, "wglChoosePixelFormatARB") == 0)
    return HasMultisampleFormats() ? reinterpret_cast<PROC>(reinterpret_cast<void (*)()>(&ChoosePixelFormatARB))
                                   : nullptr;
  return reinterpret_cast<PROC>(LoadMesa()->getProcAddress(name));
}

BOOL WINAPI SwapBuffers(HDC dc) {
  std::shared_ptr<Win32Gdi::DeviceContext> context = Win32Gdi::LookupDC(dc);
  if (!context) return FALSE;
  HWND window = context->window;
  if (!window || WindowPixelFormat(window) == 0) {
    SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return FALSE;
  }
  ContextTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  // The calling thread's context when it draws into the window, else one
  // that last drew into it and is current nowhere (its drawing finished).
  const Context* drawn = nullptr;
  if (t_current && t_current->window == window) {
    MesaCall call;
    LoadMesa()->finish();
    drawn = t_current;
  } else {
    for (const auto& entry : table.contexts) {
      if (entry.second->window == window && entry.second->thread == 0) drawn = entry.second.get();
    }
  }
  if (!drawn) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  CopyIntoWindow(*drawn, *context);
  return TRUE;
}

namespace Win32TestDriver {

int CountGLContexts() {
  ContextTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  return static_cast<int>(table.contexts.size());
}

size_t GLBufferBytes() {
  ContextTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  size_t bytes = 0;
  for (const auto& entry : table.contexts) bytes += entry.second->buffer.size() * sizeof(uint32_t);
  return bytes;
}

}  // namespace Win32TestDriver
