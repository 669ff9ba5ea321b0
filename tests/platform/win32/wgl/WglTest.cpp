// WGL over OSMesa: pixel formats set once per window, the multisample
// formats the test driver offers, contexts current on one thread, and the
// buffer swap that copies the rendering top-down into the window.
#include "tests/platform/win32/user/UserTestSupport.h"

#include "testdriver/Gdi.h"
#include "testdriver/Wgl.h"

#include <GL/gl.h>

#include <thread>

namespace {

using UserTest::WindowFixture;

// The attributes the product asks wglChoosePixelFormatARB for, with a sample count.
typedef BOOL(WINAPI* ChooseFormatFunction)(HDC, const int*, const FLOAT*, UINT, int*, UINT*);

class WglTest : public WindowFixture {
 protected:
  void TearDown() override {
    Win32TestDriver::SetMultisampleCounts({});
    wglMakeCurrent(nullptr, nullptr);
    WindowFixture::TearDown();
  }
  // A visible top-level window with a child whose client area is 40 x 30
  // at (11, 11) of the parent (a 1-pixel border around it).
  void MakeWindows() {
    top_ = Create("top", WS_POPUP | WS_VISIBLE, nullptr, 50, 50, 100, 80);
    child_ = Create("gl", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_CLIPSIBLINGS, top_, 10, 10, 42, 32);
    Win32TestDriver::BitmapPixels pixels;
    ASSERT_TRUE(Win32TestDriver::ReadWindowPixels(top_, pixels));  // paints what is pending
  }
  // A context of the child, its pixel format set, current on this thread.
  HGLRC MakeCurrentContext(HDC dc) {
    PIXELFORMATDESCRIPTOR descriptor{};
    descriptor.nSize = sizeof(descriptor);
    EXPECT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &descriptor), &descriptor));
    HGLRC context = wglCreateContext(dc);
    EXPECT_NE(context, nullptr);
    EXPECT_TRUE(wglMakeCurrent(dc, context));
    return context;
  }
  uint32_t TopPixel(int x, int y) {
    Win32TestDriver::BitmapPixels pixels;
    EXPECT_TRUE(Win32TestDriver::ReadWindowPixels(top_, pixels));
    return pixels.At(x, y);
  }
  static std::vector<int> ChooseWithSamples(ChooseFormatFunction choose, HDC dc, int samples) {
    const int attributes[] = {0x2001, 1, 0x2010, 1, 0x2003, 0x2027, 0x2014, 24, 0x201B, 8,  0x2022, 16,
                              0x2023, 0, 0x2011, 1, 0x2041, 1,      0x2042, samples, 0, 0};
    const FLOAT noFloats[] = {0, 0};
    int formats[4] = {};
    UINT count = 99;
    EXPECT_TRUE(choose(dc, attributes, noFloats, 4, formats, &count));
    return std::vector<int>(formats, formats + count);
  }

  HWND top_ = nullptr;
  HWND child_ = nullptr;
};

TEST_F(WglTest, OnePlainFormatIsSetOncePerWindow) {
  MakeWindows();
  HDC dc = GetDC(child_);
  PIXELFORMATDESCRIPTOR asked{};
  asked.nSize = sizeof(asked);
  asked.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  asked.cColorBits = 32;
  asked.cDepthBits = 32;
  EXPECT_EQ(ChoosePixelFormat(dc, &asked), 1);
  EXPECT_EQ(ChoosePixelFormat(dc, nullptr), 0);

  PIXELFORMATDESCRIPTOR described{};
  EXPECT_EQ(DescribePixelFormat(dc, 1, sizeof(described), &described), 1);
  EXPECT_EQ(described.nSize, 40);
  EXPECT_EQ(described.dwFlags, DWORD(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER));
  EXPECT_EQ(described.iPixelType, PFD_TYPE_RGBA);
  EXPECT_EQ(described.cColorBits, 32);
  EXPECT_EQ(described.cAlphaBits, 8);
  EXPECT_EQ(described.cDepthBits, 24);  // 32 asked: OSMesa gives 24
  EXPECT_EQ(DescribePixelFormat(dc, 2, sizeof(described), &described), 0);

  // No context before the window has a format.
  EXPECT_EQ(wglCreateContext(dc), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PIXEL_FORMAT));
  EXPECT_EQ(GetPixelFormat(dc), 0);
  EXPECT_TRUE(SetPixelFormat(dc, 1, &asked));
  EXPECT_EQ(GetPixelFormat(dc), 1);
  // Once per window, even with the same format, and through another DC.
  EXPECT_FALSE(SetPixelFormat(dc, 1, &asked));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PIXEL_FORMAT));
  HDC other = GetDC(child_);
  EXPECT_FALSE(SetPixelFormat(other, 1, &asked));
  EXPECT_EQ(GetPixelFormat(other), 1);
  ReleaseDC(child_, other);
  EXPECT_EQ(Win32TestDriver::WindowSampleCount(child_), 0);
  ReleaseDC(child_, dc);

  // A memory DC has no window to set a format on.
  HDC memory = CreateCompatibleDC(nullptr);
  EXPECT_FALSE(SetPixelFormat(memory, 1, &asked));
  DeleteDC(memory);
}

TEST_F(WglTest, TheDriverScriptsTheMultisampleFormats) {
  MakeWindows();
  HDC dc = GetDC(child_);
  HGLRC context = MakeCurrentContext(dc);
  // Without sample counts there is no function to choose them.
  EXPECT_EQ(wglGetProcAddress("wglChoosePixelFormatARB"), nullptr);
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  ASSERT_NE(extensions, nullptr);
  EXPECT_NE(std::string(extensions).find("GL_ARB_multisample"), std::string::npos);

  Win32TestDriver::SetMultisampleCounts({8, 2});  // formats 2 (8 samples) and 3 (2 samples)
  auto choose = reinterpret_cast<ChooseFormatFunction>(
      reinterpret_cast<void (*)()>(wglGetProcAddress("wglChoosePixelFormatARB")));
  ASSERT_NE(choose, nullptr);
  // The sample count asked is a minimum; the fewest samples come first.
  EXPECT_EQ(ChooseWithSamples(choose, dc, 2), (std::vector<int>{3, 2}));
  EXPECT_EQ(ChooseWithSamples(choose, dc, 4), std::vector<int>{2});
  EXPECT_EQ(ChooseWithSamples(choose, dc, 16), std::vector<int>{});
  EXPECT_EQ(DescribePixelFormat(dc, 1, 0, nullptr), 3);
  wglMakeCurrent(nullptr, nullptr);
  EXPECT_TRUE(wglDeleteContext(context));
  ReleaseDC(child_, dc);

  // A new window takes a multisample format and renders as the plain one.
  HWND second = Create("second", WS_CHILD | WS_VISIBLE, top_, 60, 10, 20, 20);
  HDC secondDC = GetDC(second);
  EXPECT_TRUE(SetPixelFormat(secondDC, 2, nullptr));
  EXPECT_EQ(Win32TestDriver::WindowSampleCount(second), 8);
  EXPECT_EQ(Win32TestDriver::WindowSampleCount(top_), -1);
  HGLRC secondContext = wglCreateContext(secondDC);
  ASSERT_NE(secondContext, nullptr);
  EXPECT_TRUE(wglMakeCurrent(secondDC, secondContext));
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_TRUE(SwapBuffers(secondDC));
  EXPECT_EQ(TopPixel(70, 20), 0xFF00FF00u);
  EXPECT_TRUE(wglDeleteContext(secondContext));
  ReleaseDC(second, secondDC);
}

TEST_F(WglTest, SwapBuffersCopiesTheRenderingTopDownIntoTheClientArea) {
  MakeWindows();
  const uint32_t border = TopPixel(10, 10);
  HDC dc = GetDC(child_);
  HGLRC context = MakeCurrentContext(dc);
  // Blue everywhere, red in the upper half (y up in GL).
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glColor3f(1, 0, 0);
  glBegin(GL_QUADS);
  glVertex2f(-1, 0);
  glVertex2f(1, 0);
  glVertex2f(1, 1);
  glVertex2f(-1, 1);
  glEnd();
  EXPECT_EQ(TopPixel(11, 11), 0xFF000000u);  // nothing shows before the swap
  ASSERT_TRUE(SwapBuffers(dc));
  EXPECT_EQ(TopPixel(11, 11), 0xFFFF0000u);
  EXPECT_EQ(TopPixel(50, 25), 0xFFFF0000u);
  EXPECT_EQ(TopPixel(11, 26), 0xFF0000FFu);
  EXPECT_EQ(TopPixel(50, 40), 0xFF0000FFu);
  // The border and what lies beside the child stay as they were.
  EXPECT_EQ(TopPixel(10, 10), border);
  EXPECT_EQ(TopPixel(51, 41), border);
  EXPECT_EQ(TopPixel(60, 60), 0xFF000000u);

  // A sibling above the child, and the child clips its siblings: the swap
  // leaves what the sibling covers.
  HWND cover = Create("cover", WS_CHILD | WS_VISIBLE, top_, 30, 10, 30, 40);
  SetWindowPos(cover, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  TopPixel(0, 0);
  HDC again = GetDC(child_);
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  ASSERT_TRUE(SwapBuffers(again));
  EXPECT_EQ(TopPixel(20, 20), 0xFF00FF00u);
  EXPECT_NE(TopPixel(40, 20), 0xFF00FF00u);
  ReleaseDC(child_, again);

  wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(context);
  ReleaseDC(child_, dc);
}

TEST_F(WglTest, TheBufferFollowsTheClientSize) {
  MakeWindows();
  HDC dc = GetDC(child_);
  HGLRC context = MakeCurrentContext(dc);
  wglMakeCurrent(nullptr, nullptr);
  ReleaseDC(child_, dc);
  SetWindowPos(child_, nullptr, 0, 0, 62, 52, SWP_NOMOVE | SWP_NOZORDER);
  TopPixel(0, 0);
  dc = GetDC(child_);
  ASSERT_TRUE(wglMakeCurrent(dc, context));
  glViewport(0, 0, 60, 50);
  glClearColor(1, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  ASSERT_TRUE(SwapBuffers(dc));
  EXPECT_EQ(TopPixel(11, 11), 0xFFFFFF00u);
  EXPECT_EQ(TopPixel(70, 60), 0xFFFFFF00u);
  wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(context);
  ReleaseDC(child_, dc);
}

TEST_F(WglTest, AClientAreaLongerThanTheLargestBufferGetsNone) {
  MakeWindows();
  HDC dc = GetDC(child_);
  const size_t others = Win32TestDriver::GLBufferBytes();
  HGLRC context = MakeCurrentContext(dc);
  EXPECT_EQ(Win32TestDriver::GLBufferBytes(), others + 40 * 30 * 4);
  struct Case {
    int width;  // of the window: a 1-pixel border around the client area
    int height;
    size_t buffer;  // bytes after the call; 0: the call fails
  };
  const Case cases[] = {
      {16386, 32, 16384 * 30 * 4},
      {16387, 32, 0},
      {42, 100000002, 0},
      {100000002, 100000002, 0},
  };
  size_t held = 40 * 30 * 4;
  for (const Case& c : cases) {
    SetWindowPos(child_, nullptr, 0, 0, c.width, c.height, SWP_NOMOVE | SWP_NOZORDER);
    SetLastError(0);
    EXPECT_EQ(wglMakeCurrent(dc, context) != FALSE, c.buffer != 0) << c.width << " x " << c.height;
    if (c.buffer != 0) {
      held = c.buffer;
    } else {
      // Nothing allocated; the thread keeps its context.
      EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_ENOUGH_MEMORY));
      EXPECT_EQ(wglGetCurrentContext(), context);
    }
    EXPECT_EQ(Win32TestDriver::GLBufferBytes(), others + held) << c.width << " x " << c.height;
  }
  wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(context);
  EXPECT_EQ(Win32TestDriver::GLBufferBytes(), others);
  ReleaseDC(child_, dc);
}

TEST_F(WglTest, AContextIsCurrentOnOneThreadAndGLDoesNothingWithoutOne) {
  MakeWindows();
  const int before = Win32TestDriver::CountGLContexts();
  HDC dc = GetDC(child_);
  HGLRC context = MakeCurrentContext(dc);
  EXPECT_EQ(Win32TestDriver::CountGLContexts(), before + 1);
  EXPECT_EQ(wglGetCurrentContext(), context);
  EXPECT_EQ(wglGetCurrentDC(), dc);
  EXPECT_NE(glGetString(GL_VENDOR), nullptr);

  DWORD busyError = 0;
  BOOL madeCurrent = TRUE, deleted = TRUE;
  std::thread other([&] {
    madeCurrent = wglMakeCurrent(dc, context);
    busyError = GetLastError();
    deleted = wglDeleteContext(context);
  });
  other.join();
  EXPECT_FALSE(madeCurrent);
  EXPECT_EQ(busyError, DWORD(ERROR_BUSY));
  EXPECT_FALSE(deleted);

  EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
  EXPECT_EQ(wglGetCurrentContext(), nullptr);
  EXPECT_EQ(glGetString(GL_VENDOR), nullptr);
  glClear(GL_COLOR_BUFFER_BIT);  // nothing to clear: no crash
  // Current nowhere: another thread may take it.
  std::thread taker([&] {
    madeCurrent = wglMakeCurrent(dc, context);
    wglMakeCurrent(nullptr, nullptr);
  });
  taker.join();
  EXPECT_TRUE(madeCurrent);

  // Deleting the calling thread's current context leaves it first.
  ASSERT_TRUE(wglMakeCurrent(dc, context));
  EXPECT_TRUE(wglDeleteContext(context));
  EXPECT_EQ(wglGetCurrentContext(), nullptr);
  EXPECT_FALSE(wglDeleteContext(context));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  EXPECT_EQ(Win32TestDriver::CountGLContexts(), before);
  ReleaseDC(child_, dc);
}

}  // namespace
