// For the tests of the 3-D view: a context current on a small window, and a
// recorder that runs drawing code in GL's feedback mode under a known
// orthographic projection and gives back the primitives drawn, their
// vertices in model coordinates with their colours.
#pragma once

#include "gui/opengl/GL.h"

#include "testdriver/Wgl.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace GLTest {

struct Vertex {
  double x, y, z;
  double red, green, blue, alpha;
};

struct Primitive {
  enum Kind { kPoint, kLine, kPolygon } kind;
  std::vector<Vertex> vertices;
};

struct Recording {
  std::vector<Primitive> primitives;

  int Count(Primitive::Kind kind) const {
    int count = 0;
    for (const Primitive& primitive : primitives) count += primitive.kind == kind;
    return count;
  }
  // Polygons come as triangles: a quad is two of them.
  int Triangles() const { return Count(Primitive::kPolygon); }
  int Lines() const { return Count(Primitive::kLine); }
  int Points() const { return Count(Primitive::kPoint); }
};

// Model space -2 .. 3 on every axis maps onto a 4096 x 4096 viewport.
constexpr double kLow = -2.0, kHigh = 3.0;
constexpr int kViewport = 4096;

// Runs draw in feedback mode (GL_3D_COLOR) with the identity model view and
// the orthographic projection above; capacity in floats.
inline Recording Record(const std::function<void()>& draw, size_t capacity = 1 << 22) {
  std::vector<GLfloat> buffer(capacity);
  glViewport(0, 0, kViewport, kViewport);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Eye z runs from -near to -far: model z from kHigh down to kLow.
  glOrtho(kLow, kHigh, kLow, kHigh, -kHigh, -kLow);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glFeedbackBuffer(static_cast<GLsizei>(capacity), GL_3D_COLOR, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  const GLint count = glRenderMode(GL_RENDER);
  EXPECT_GE(count, 0) << "feedback buffer too small";
  Recording recording;
  const double span = kHigh - kLow;
  auto vertexAt = [&](GLint& i) {
    Vertex v;
    v.x = kLow + buffer[i] / kViewport * span;
    v.y = kLow + buffer[i + 1] / kViewport * span;
    // Window z 0 is the near plane, model z kHigh.
    v.z = kHigh - buffer[i + 2] * span;
    v.red = buffer[i + 3];
    v.green = buffer[i + 4];
    v.blue = buffer[i + 5];
    v.alpha = buffer[i + 6];
    i += 7;
    return v;
  };
  for (GLint i = 0; i < count;) {
    const GLint token = static_cast<GLint>(buffer[i++]);
    Primitive primitive{Primitive::kPoint, {}};
    int vertices = 0;
    if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
        token == GL_COPY_PIXEL_TOKEN) {
      vertices = 1;
    } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
      primitive.kind = Primitive::kLine;
      vertices = 2;
    } else if (token == GL_POLYGON_TOKEN) {
      primitive.kind = Primitive::kPolygon;
      vertices = static_cast<int>(buffer[i++]);
    } else if (token == GL_PASS_THROUGH_TOKEN) {
      ++i;
      continue;
    } else {
      ADD_FAILURE() << "unknown feedback token " << token;
      break;
    }
    for (int k = 0; k < vertices; ++k) primitive.vertices.push_back(vertexAt(i));
    recording.primitives.push_back(std::move(primitive));
  }
  return recording;
}

// A visible 64 x 64 top-level window with the plain pixel format and a
// context current on the test's thread.
class GLContextFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &DefWindowProcA;
    wc.hInstance = kInstance;
    wc.lpszClassName = kClassName;
    ASSERT_NE(RegisterClassA(&wc), 0);
    window_ = CreateWindowExA(0, kClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, 64, 64, nullptr, nullptr, kInstance,
                              nullptr);
    ASSERT_NE(window_, nullptr);
    dc_ = GetDC(window_);
    PIXELFORMATDESCRIPTOR descriptor{};
    descriptor.nSize = sizeof(descriptor);
    ASSERT_TRUE(SetPixelFormat(dc_, ChoosePixelFormat(dc_, &descriptor), &descriptor));
    context_ = wglCreateContext(dc_);
    ASSERT_NE(context_, nullptr);
    ASSERT_TRUE(wglMakeCurrent(dc_, context_));
  }
  void TearDown() override {
    wglMakeCurrent(nullptr, nullptr);
    if (context_) wglDeleteContext(context_);
    if (dc_) ReleaseDC(window_, dc_);
    if (window_) DestroyWindow(window_);
    EXPECT_TRUE(UnregisterClassA(kClassName, kInstance));
  }

  static constexpr const char* kClassName = "GLTestWindow";
  HINSTANCE const kInstance = reinterpret_cast<HINSTANCE>(0x9700);
  HWND window_ = nullptr;
  HDC dc_ = nullptr;
  HGLRC context_ = nullptr;
};

}  // namespace GLTest
