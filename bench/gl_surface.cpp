// The 3-D colour surface: a rotating view redraws it on every frame. One
// frame is C3DColorSurface::Draw of a 128 x 128-point surface (its axes give
// no point count) into a 64 x 64 OSMesa buffer (small, so that the vertex
// work dominates), the buffer cleared before and finished after. The floor,
// in the same run: the same vertices and colours sent as the same quads by a
// plain loop from arrays worked out before timing. Goal: at most 1.5 times
// the floor (the object samples the surface through its viewer and colours
// every point through the HSV gradient as it draws).
#include "bench/support/RatioReporter.h"

#include "datamodel/capture/CaptureFunction.h"
#include "gui/opengl/ColorSurface3D.h"
#include "gui/opengl/GL.h"

#include <cmath>
#include <vector>

namespace {

using Pollux::DataModel::GUIWidgets::C3DColorSurface;
using Pollux::DataModel::GUIWidgets::CHSVGradient;
using Pollux::Graphics::CRGBColor;

constexpr int kPoints = 128;
constexpr int kBuffer = 64;

// Ripples over the unit square, values 0..1.
class CRipples : public Pollux::Math::IBinaryFunction {
 public:
  double Evaluate(double x, double y) const override { return 0.5 + 0.5 * std::sin(6 * x) * std::cos(6 * y); }
  IBinaryFunction* Clone() const override { return new CRipples(*this); }
  const char* GetClassId() const override { return "{bench-ripples}"; }
  bool Serialize(Pollux::Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(Pollux::Serialization::IReadDataStream&) override { return true; }
};

// A 64 x 64 window with the plain pixel format and a context current on this
// thread, looking at the unit cube from above. Both sides draw with the one
// context of the process, so that each finds the state the driver compiled
// for it (at its first frame, which neither side times).
class CContext {
 public:
  CContext() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &DefWindowProcA;
    wc.lpszClassName = "BenchGLSurface";
    RegisterClassA(&wc);
    m_window = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, kBuffer, kBuffer, nullptr,
                               nullptr, nullptr, nullptr);
    m_dc = GetDC(m_window);
    PIXELFORMATDESCRIPTOR descriptor{};
    descriptor.nSize = sizeof(descriptor);
    SetPixelFormat(m_dc, ChoosePixelFormat(m_dc, &descriptor), &descriptor);
    m_context = wglCreateContext(m_dc);
    wglMakeCurrent(m_dc, m_context);
    glViewport(0, 0, kBuffer, kBuffer);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -2, 2);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glShadeModel(GL_SMOOTH);
  }
  ~CContext() {
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(m_context);
    ReleaseDC(m_window, m_dc);
    DestroyWindow(m_window);
    UnregisterClassA("BenchGLSurface", nullptr);
  }
  bool IsReady() const { return m_context != nullptr; }

  // Made at the first call and kept until the process ends.
  static CContext& Get() {
    static CContext* context = new CContext;
    return *context;
  }

 private:
  HWND m_window = nullptr;
  HDC m_dc = nullptr;
  HGLRC m_context = nullptr;
};

// The surface object on its ripples, with axes of 0..1 and a gradient.
struct CSurfaceScene {
  CSurfaceScene() : surface(&ripples, false), object(surface) {
    for (auto* axis : {&surface.GetSurfaceInfo().GetWritableXInfo(), &surface.GetSurfaceInfo().GetWritableYInfo(),
                       &surface.GetSurfaceInfo().GetWritableZInfo()}) {
      axis->SetMin(0);
      axis->SetMax(1);
    }
    object.SetLowColor(CRGBColor(0, 0, 160));
    object.SetHighColor(CRGBColor(255, 220, 0));
    object.SetOpacity(0.9f);
  }
  CRipples ripples;
  Pollux::DataModel::Objects::CConstCaptureSurface surface;
  C3DColorSurface object;
};

void BM_ColorSurfaceDraw(benchmark::State& state) {
  if (!CContext::Get().IsReady()) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  CSurfaceScene scene;
  auto frame = [&] {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene.object.Draw();
    glFinish();
  };
  frame();
  for (auto _ : state) frame();
  Bench::SetItemsPerIteration(state, 1);
}

void BM_PrecomputedQuads(benchmark::State& state) {
  if (!CContext::Get().IsReady()) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  // The points the object samples and their colours, worked out once.
  CSurfaceScene scene;
  CHSVGradient gradient;
  gradient.SetLowColor(scene.object.GetLowColor());
  gradient.SetHighColor(scene.object.GetHighColor());
  const double step = 1.0 / (kPoints - 1);
  struct Point {
    double z, red, green, blue;
  };
  std::vector<Point> points(kPoints * kPoints);
  for (int i = 0; i < kPoints; ++i) {
    for (int j = 0; j < kPoints; ++j) {
      Point& p = points[i * kPoints + j];
      p.z = scene.object.GetSurfaceViewer().GetZPositionAt(i * step, j * step, false);
      gradient.GetColorAt(p.z, p.red, p.green, p.blue);
    }
  }
  const double alpha = scene.object.GetOpacity();
  auto vertex = [&](int i, int j) {
    const Point& p = points[i * kPoints + j];
    glColor4d(p.red, p.green, p.blue, alpha);
    glVertex3d(i * step, j * step, p.z);
  };
  auto frame = [&] {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    glTranslatef(0, 0, 0);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glBegin(GL_QUADS);
    for (int i = 1; i < kPoints; ++i) {
      for (int j = 0; j < kPoints - 1; ++j) {
        vertex(i - 1, j);
        vertex(i, j);
        vertex(i, j + 1);
        vertex(i - 1, j + 1);
      }
    }
    glEnd();
    glPopMatrix();
    glFinish();
  };
  frame();
  for (auto _ : state) frame();
  Bench::SetItemsPerIteration(state, 1);
}

}  // namespace

BENCHMARK(BM_ColorSurfaceDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrecomputedQuads)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  return Bench::RunWithRatios(argc, argv, {{"BM_ColorSurfaceDraw", "BM_PrecomputedQuads"}}, "frame");
}
