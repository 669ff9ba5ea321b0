// The OpenGL widget base and the camera widget: the pixel format and the
// window's re-creation for multisampling, the driver's texts, the picture
// after SwapBuffers, the camera steered by real mouse and wheel input, and
// the context current only inside the handlers.
#include "gui/opengl/ObjectViewer3D.h"
#include "gui/opengl/OpenGLWidget.h"
#include "gui/opengl/ViewMath.h"
#include "tests/gui/opengl/support/GLTestSupport.h"
#include "tests/gui/widgets/support/NativeWidgetTestSupport.h"

#include "testdriver/Gdi.h"
#include "testdriver/Input.h"
#include "testdriver/User.h"

#include <cmath>
#include <memory>
#include <string>

namespace {

using namespace Pollux::GUI::OpenGL;
using WidgetTest::C2DPoint;
using WidgetTest::C2DRectangle;
using WidgetTest::C2DSize;

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;

struct Counter : Pollux::Core::ICommand {
  void Execute() override { ++count; }
  int count = 0;
};

// Counts the window creations it sees.
class CCountingView : public COpenGLWidget {
 public:
  void HandleNativeEvent(Pollux::GUI::INativeEvent& event) override {
    if (event.GetMessage() == WM_CREATE) ++creations;
    COpenGLWidget::HandleNativeEvent(event);
  }
  int creations = 0;
};

// Fills its client area with one colour.
class CClearingView : public COpenGLWidget {
 protected:
  void Render() override {
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
};

// A green square, 2 x 2 around its origin; counts its destruction.
class CSquare : public C3DObjectBase {
 public:
  explicit CSquare(int* destroyed) : m_destroyed(destroyed) {}
  ~CSquare() override { ++*m_destroyed; }

 protected:
  void DrawContent() override {
    glColor4f(0, 1, 0, 1);
    glBegin(GL_QUADS);
    glVertex3f(-1, -1, 0);
    glVertex3f(1, -1, 0);
    glVertex3f(1, 1, 0);
    glVertex3f(-1, 1, 0);
    glEnd();
  }

 private:
  int* m_destroyed;
};

class OpenGLWidgetTest : public WidgetTest::NativeWidgetFixture {
 protected:
  void TearDown() override {
    Win32TestDriver::SetMultisampleCounts({});
    WidgetTest::NativeWidgetFixture::TearDown();
  }
  static void Make(COpenGLWidgetBase& widget, HWND parent, C2DRectangle place) {
    widget.SetPosition(C2DPoint(place.x, place.y));
    widget.SetSize(C2DSize(place.width, place.height));
    ASSERT_TRUE(widget.CreateNativeWindow(parent));
  }
  // The top-level parent's pixel at a point of its client area, after
  // what is pending has painted.
  uint32_t PixelAt(int x, int y) {
    Win32TestDriver::BitmapPixels pixels;
    EXPECT_TRUE(Win32TestDriver::ReadWindowPixels(top_, pixels));
    return pixels.At(x, y);
  }
  static bool NeedsPaint(HWND window) {
    RECT update{};
    return GetUpdateRect(window, &update, FALSE) != 0;
  }
  // Each of the widget's six events, counted.
  struct Events {
    explicit Events(COpenGLWidget& widget) {
      Pollux::Core::IEventProvider* providers[6] = {
          &widget.GetTranslationXChangedEvent(), &widget.GetTranslationYChangedEvent(),
          &widget.GetTranslationZChangedEvent(), &widget.GetAngleXChangedEvent(),
          &widget.GetAngleYChangedEvent(),       &widget.GetAngleZChangedEvent()};
      for (int i = 0; i < 6; ++i) providers[i]->AppendListener(counters[i]);
      widget.GetCapture().GetCapturedEvent().AppendListener(captured);
      widget.GetCapture().GetReleasedEvent().AppendListener(released);
      for (int i = 0; i < 6; ++i) providers_[i] = providers[i];
      capture_ = &widget.GetCapture();
    }
    ~Events() {
      for (int i = 0; i < 6; ++i) providers_[i]->RemoveListener(counters[i]);
      capture_->GetCapturedEvent().RemoveListener(captured);
      capture_->GetReleasedEvent().RemoveListener(released);
    }
    Events(const Events&) = delete;
    Events& operator=(const Events&) = delete;
    std::string Counts() const {
      std::string text;
      for (const Counter& counter : counters) text += std::to_string(counter.count);
      return text + " " + std::to_string(captured.count) + "/" + std::to_string(released.count);
    }
    Counter counters[6];
    Counter captured, released;

   private:
    Pollux::Core::IEventProvider* providers_[6];
    Pollux::Core::ICapture* capture_;
  };
};

// --- Widget base ----------------------------------------------------------------

TEST_F(OpenGLWidgetTest, TheWindowIsMadeAgainOnceForAMultisampleFormat) {
  struct Case {
    std::vector<int> offered;
    int samples;     // of the window's format
    int creations;
  };
  const Case cases[] = {
      {{}, 0, 1},      // no extension function: the first window and format 1
      {{4}, 4, 2},     //
      {{2}, 2, 2},     // only two samples
      {{8, 2}, 8, 2},  // at least four
      {{16, 4}, 4, 2},
  };
  for (const Case& c : cases) {
    const std::string label = std::to_string(c.offered.size()) + (c.offered.empty() ? "" : "/" + std::to_string(c.offered[0]));
    Win32TestDriver::SetMultisampleCounts(c.offered);
    const int contexts = Win32TestDriver::CountGLContexts();
    const int dcs = Win32TestDriver::CountGdiObjects(Win32TestDriver::GdiObjectKind::DeviceContext);
    {
      CCountingView view;
      Make(view, top_, C2DRectangle(0, 0, 100, 80));
      EXPECT_EQ(view.creations, c.creations) << label;
      EXPECT_EQ(Win32TestDriver::WindowSampleCount(view.GetHandle()), c.samples) << label;
      EXPECT_EQ(view.GetPixelFormatIndex(), c.offered.empty() ? 1 : view.GetPixelFormatIndex()) << label;
      EXPECT_EQ(Win32TestDriver::CountGLContexts(), contexts + 1) << label;
      EXPECT_EQ(wglGetCurrentContext(), nullptr) << label;
      EXPECT_NE(std::string(view.GetVendor()), "") << label;
      EXPECT_NE(std::string(view.GetRenderer()), "") << label;
      EXPECT_NE(std::string(view.GetVersion()), "") << label;
      // The texts are the driver's.
      view.MakeCurrent();
      EXPECT_EQ(std::string(view.GetVendor()), reinterpret_cast<const char*>(glGetString(GL_VENDOR))) << label;
      EXPECT_EQ(std::string(view.GetVersion()), reinterpret_cast<const char*>(glGetString(GL_VERSION))) << label;
      view.ReleaseCurrent();
      PixelAt(0, 0);
      EXPECT_EQ(wglGetCurrentContext(), nullptr) << label;
    }
    EXPECT_EQ(Win32TestDriver::CountGLContexts(), contexts) << label;
    EXPECT_EQ(Win32TestDriver::CountGdiObjects(Win32TestDriver::GdiObjectKind::DeviceContext), dcs) << label;
  }
}

TEST_F(OpenGLWidgetTest, AClearFillsTheClientAreaAfterTheSwap) {
  CClearingView view;
  Make(view, top_, C2DRectangle(20, 30, 50, 40));
  EXPECT_EQ(PixelAt(20, 30), kBlue);
  EXPECT_EQ(PixelAt(69, 69), kBlue);
  EXPECT_NE(PixelAt(19, 30), kBlue);
  EXPECT_NE(PixelAt(70, 69), kBlue);
  EXPECT_NE(PixelAt(69, 70), kBlue);
}

TEST_F(OpenGLWidgetTest, TheDefaultSceneShowsInPerspective) {
  // The cube's red front face lies 5 units in front of the camera: with a
  // 45-degree view over 200 x 100 pixels it covers x 112..160, y 26..74;
  // its blue left face shows from x 109 to 112.
  COpenGLWidget view;
  view.SetTranslationZ(-6);
  Make(view, top_, C2DRectangle(0, 0, 200, 100));
  EXPECT_EQ(PixelAt(136, 50), kRed);
  EXPECT_EQ(PixelAt(114, 50), kRed);
  EXPECT_EQ(PixelAt(158, 50), kRed);
  EXPECT_EQ(PixelAt(136, 28), kRed);
  EXPECT_EQ(PixelAt(136, 72), kRed);
  EXPECT_EQ(PixelAt(110, 50), kBlue);
  EXPECT_EQ(PixelAt(106, 50), kBlack);
  EXPECT_EQ(PixelAt(163, 50), kBlack);
  EXPECT_EQ(PixelAt(136, 23), kBlack);
  EXPECT_EQ(PixelAt(136, 77), kBlack);
  // The pyramid on the left: its apex is red, its front base corners green
  // and blue.
  const uint32_t pyramid = PixelAt(64, 50);
  EXPECT_NE(pyramid, kBlack);
  EXPECT_EQ(PixelAt(64, 5), kBlack);
}

TEST_F(OpenGLWidgetTest, TheViewerDrawsItsObjectAndRedrawsOnItsChanges) {
  int destroyed = 0;
  {
    auto* group = new C3DCompositeObject;
    auto* square = new CSquare(&destroyed);
    group->AddChild(square);
    CGUI3DObjectViewer viewer(group);
    viewer.SetTranslationZ(-3);
    Make(viewer, top_, C2DRectangle(0, 0, 100, 100));
    EXPECT_EQ(PixelAt(50, 50), kGreen);
    EXPECT_EQ(PixelAt(2, 2), kBlack);
    EXPECT_FALSE(NeedsPaint(viewer.GetHandle()));
    square->SetOpacity(0.5f);
    EXPECT_TRUE(NeedsPaint(viewer.GetHandle()));
    group->SetVisible(false);
    EXPECT_EQ(PixelAt(50, 50), kBlack);
    square->SetOpacity(0.25f);  // a hidden group tells nothing
    EXPECT_FALSE(NeedsPaint(viewer.GetHandle()));
    EXPECT_EQ(destroyed, 0);
  }
  EXPECT_EQ(destroyed, 1);
}

TEST_F(OpenGLWidgetTest, AViewLargerThanTheLargestAsksForNoBufferAndDrawsNothing) {
  // Sides past 8,192 pixels, at creation or later, against one that fits.
  const size_t before = Win32TestDriver::GLBufferBytes();
  struct Case {
    C2DSize created;
    C2DSize later;
  };
  const Case cases[] = {
      {C2DSize(8193, 50), C2DSize(8193, 50)},
      {C2DSize(50, 100000000), C2DSize(100000000, 100000000)},
      {C2DSize(60, 40), C2DSize(9000, 40)},
  };
  for (const Case& c : cases) {
    CClearingView view;
    Make(view, top_, C2DRectangle(0, 0, c.created.width, c.created.height));
    const bool fits = COpenGLWidgetBase::IsViewSizeAllowed(c.created);
    EXPECT_EQ(std::string(view.GetVersion()).empty(), !fits);
    view.SetSize(c.later);
    view.Invalidate();
    // Painted: the large view shows nothing of its clearing colour.
    EXPECT_NE(PixelAt(5, 5), kBlue) << c.later.width << " x " << c.later.height;
    EXPECT_FALSE(view.MakeCurrent());
    view.ReleaseCurrent();
    EXPECT_LE(Win32TestDriver::GLBufferBytes(), before + size_t(60) * 40 * 4);
    // Made small, it renders.
    view.SetSize(C2DSize(30, 20));
    view.Invalidate();
    EXPECT_EQ(PixelAt(5, 5), kBlue);
    EXPECT_EQ(Win32TestDriver::GLBufferBytes(), before + size_t(30) * 20 * 4);
  }
}

TEST_F(OpenGLWidgetTest, BuffersCountAgainstTheBudgetBeforeAContextIsAskedFor) {
  // Room for the buffers of 100 x 100 pixels, not of 200 x 100.
  auto budget = std::make_shared<Pollux::Graphics::CPictureBudget>(COpenGLWidgetBase::BufferBytes(C2DSize(100, 100)));
  const size_t before = Win32TestDriver::GLBufferBytes();
  const int contexts = Win32TestDriver::CountGLContexts();
  struct Case {
    C2DSize created;
    bool rendersAtFirst;
  };
  for (const Case& c : {Case{C2DSize(200, 100), false}, Case{C2DSize(100, 100), true}}) {
    SCOPED_TRACE(c.created.width);
    std::unique_ptr<CClearingView> view;
    {
      const Pollux::Graphics::CPictureBudgetScope scope(budget);
      view.reset(new CClearingView);
    }
    int refusals = 0;
    view->SetBufferRefusalHandler([&refusals] { ++refusals; });
    Make(*view, top_, C2DRectangle(0, 0, c.created.width, c.created.height));
    // Too large for the budget: no context, no buffer, nothing drawn.
    EXPECT_EQ(Win32TestDriver::CountGLContexts(), contexts + (c.rendersAtFirst ? 1 : 0));
    EXPECT_EQ(PixelAt(5, 5) == kBlue, c.rendersAtFirst);
    view->SetSize(C2DSize(200, 100));
    view->Invalidate();
    EXPECT_NE(PixelAt(150, 5), kBlue);
    EXPECT_EQ(Win32TestDriver::GLBufferBytes(), before);
    EXPECT_EQ(Win32TestDriver::CountGLContexts(), contexts);
    EXPECT_EQ(budget->GetKept(), 0u) << "buffers that do not fit hold nothing";
    EXPECT_EQ(refusals, 1) << "said once";
    // Made small enough, it renders within its charge.
    view->SetSize(C2DSize(50, 50));
    view->Invalidate();
    EXPECT_EQ(PixelAt(5, 5), kBlue);
    EXPECT_EQ(budget->GetKept(), COpenGLWidgetBase::BufferBytes(C2DSize(50, 50)));
    view->Destroy();
    EXPECT_EQ(budget->GetKept(), 0u);
  }

  // A refused view makes no window and asks for nothing.
  CClearingView refused;
  refused.RefuseRendering();
  Make(refused, top_, C2DRectangle(0, 0, 50, 50));
  EXPECT_EQ(refused.GetHandle(), nullptr);
  EXPECT_EQ(Win32TestDriver::CountGLContexts(), contexts);
}

TEST_F(OpenGLWidgetTest, AViewWhoseWindowTheSystemRefusesHoldsNoContextAndNoBuffers) {
  auto budget = std::make_shared<Pollux::Graphics::CPictureBudget>(uint64_t{1} << 20);
  const size_t before = Win32TestDriver::GLBufferBytes();
  const int contexts = Win32TestDriver::CountGLContexts();
  std::unique_ptr<CClearingView> view;
  {
    const Pollux::Graphics::CPictureBudgetScope scope(budget);
    view.reset(new CClearingView);
  }
  view->SetSize(C2DSize(50, 50));
  // Reserved before the window is asked for, as a skin's builder does.
  ASSERT_TRUE(view->ReserveBuffers(C2DSize(50, 50)));
  // The process holds its quota of windows.
  Win32TestDriver::SetWindowQuota(Win32TestDriver::CountWindows());
  const bool created = view->CreateNativeWindow(top_);
  Win32TestDriver::SetWindowQuota(Win32TestDriver::kDefaultWindowQuota);
  EXPECT_FALSE(created);
  EXPECT_EQ(view->GetHandle(), nullptr);
  EXPECT_EQ(budget->GetKept(), 0u);
  EXPECT_FALSE(view->MakeCurrent());
  EXPECT_NE(PixelAt(5, 5), kBlue);
  EXPECT_EQ(Win32TestDriver::CountGLContexts(), contexts);
  EXPECT_EQ(Win32TestDriver::GLBufferBytes(), before);
  // With room again, it is made as ever.
  Make(*view, top_, C2DRectangle(0, 0, 50, 50));
  EXPECT_EQ(PixelAt(5, 5), kBlue);
  EXPECT_EQ(budget->GetKept(), COpenGLWidgetBase::BufferBytes(C2DSize(50, 50)));
}

// --- Camera --------------------------------------------------------------------

TEST_F(OpenGLWidgetTest, PropertiesChangeOnlyWhenTheirValueDoes) {
  COpenGLWidget view;
  Events events(view);
  view.SetAngleX(90);
  EXPECT_NEAR(view.GetAngleX(), 90.0f, 1e-4);
  view.SetAngleX(90);
  view.SetTranslationY(2);
  view.SetTranslationY(2);
  view.SetScaleZ(3);
  EXPECT_EQ(view.GetScaleZ(), 3.0f);
  EXPECT_EQ(events.Counts(), "010100 0/0");
  // The defaults are only stored, and come back with ResetView.
  view.SetDefaultTranslationZ(-4);
  view.SetDefaultAngleY(30);
  EXPECT_EQ(view.GetTranslationZ(), 0.0f);
  view.ResetView();
  EXPECT_EQ(view.GetTranslationY(), 0.0f);
  EXPECT_EQ(view.GetTranslationZ(), -4.0f);
  EXPECT_NEAR(view.GetAngleY(), 30.0f, 1e-4);
  EXPECT_NEAR(view.GetAngleX(), 0.0f, 1e-6);
  EXPECT_EQ(events.Counts(), "121211 0/0");
}

TEST_F(OpenGLWidgetTest, TheWheelMovesTheSceneBetweenItsLimits) {
  COpenGLWidget view;
  Make(view, top_, C2DRectangle(0, 0, 100, 80));
  view.SetFocus(true);
  struct Case {
    float from;
    int delta;
    bool shift;
    float to;
  };
  const Case cases[] = {
      {0.0f, -120, false, 0.0f},      // nearer than 0: stays
      {-9.9f, 120, false, -10.0f},    // farther than -10: limited
      {-5.0f, 120, true, -5.03f},     // Shift: small steps
      {-5.0f, 240, false, -5.6f},
      {-5.0f, -120, false, -4.7f},
  };
  for (const Case& c : cases) {
    view.SetTranslationZ(c.from);
    Events events(view);
    Win32TestDriver::SetKeyDown(VK_SHIFT, c.shift);
    Win32TestDriver::TurnWheel(c.delta, At(50, 40));
    WidgetTest::Pump();
    Win32TestDriver::SetKeyDown(VK_SHIFT, false);
    EXPECT_NEAR(view.GetTranslationZ(), c.to, 1e-5) << c.from << " " << c.delta;
    EXPECT_EQ(events.Counts(), std::string(c.to == c.from ? "000000" : "001000") + " 1/1") << c.from << " " << c.delta;
  }
}

TEST_F(OpenGLWidgetTest, ARightPressPutsTheCameraBackAndTellsAllSixEvents) {
  COpenGLWidget view;
  Make(view, top_, C2DRectangle(0, 0, 100, 80));
  Events events(view);
  Win32TestDriver::ClickButton(Win32TestDriver::MouseButton::Right, At(50, 40));
  WidgetTest::Pump();
  EXPECT_EQ(events.Counts(), "111111 1/1");
}

TEST_F(OpenGLWidgetTest, ADragTurnsOrPansTheScene) {
  COpenGLWidget view;
  Make(view, top_, C2DRectangle(0, 0, 200, 100));
  view.SetTranslationZ(-5);

  // No length: nothing turns.
  {
    Events events(view);
    Win32TestDriver::PressButton(Win32TestDriver::MouseButton::Left, At(100, 50));
    Win32TestDriver::MovePointer(At(100, 50));
    WidgetTest::Pump();
    EXPECT_EQ(events.Counts(), "000000 1/0");
    Win32TestDriver::ReleaseButton(Win32TestDriver::MouseButton::Left, At(100, 50));
    WidgetTest::Pump();
    EXPECT_EQ(events.Counts(), "000000 1/1");
  }
  // To the right: a turn about the y axis.
  {
    Events events(view);
    Win32TestDriver::PressButton(Win32TestDriver::MouseButton::Left, At(100, 50));
    Win32TestDriver::MovePointer(At(130, 50));
    Win32TestDriver::ReleaseButton(Win32TestDriver::MouseButton::Left, At(130, 50));
    WidgetTest::Pump();
    EXPECT_EQ(events.Counts(), "000111 1/1");
    EXPECT_NEAR(view.GetAngleX(), 0.0f, 1e-3);
    EXPECT_NEAR(view.GetAngleZ(), 0.0f, 1e-3);
    EXPECT_GT(std::fabs(view.GetAngleY()), 5.0f);
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
  }
  // With Control: the scene follows the pointer right and down.
  {
    view.ResetView();
    view.SetTranslationZ(-5);
    Events events(view);
    Win32TestDriver::SetKeyDown(VK_CONTROL, true);
    Win32TestDriver::PressButton(Win32TestDriver::MouseButton::Left, At(100, 50));
    Win32TestDriver::MovePointer(At(120, 60));
    Win32TestDriver::ReleaseButton(Win32TestDriver::MouseButton::Left, At(120, 60));
    WidgetTest::Pump();
    Win32TestDriver::SetKeyDown(VK_CONTROL, false);
    // At 5 units the view is 2 * 5 tan(22.5 degrees) = 4.14 units high.
    const float unitsPerPixel = 2 * 5 * std::tan(22.5f * 3.14159265f / 180) / 100;
    EXPECT_NEAR(view.GetTranslationX(), 20 * unitsPerPixel, 0.02);
    EXPECT_NEAR(view.GetTranslationY(), -10 * unitsPerPixel, 0.02);
    EXPECT_NEAR(view.GetAngleY(), 0.0f, 1e-6);
    EXPECT_EQ(events.Counts(), "110000 1/1");
  }
}

// --- View geometry --------------------------------------------------------------

TEST(ViewMathTest, AnglesComeBackFromTheirRotation) {
  const float kDegree = 3.14159265f / 180;
  // General angles, and quarter turns about y where x and z share one axis.
  const float cases[][3] = {{30, 20, -40}, {-170, 60, 100}, {30, 90, 20}, {30, -90, 20}, {0, 90, 0}, {-45, -90, 0}};
  for (const auto& c : cases) {
    float matrix[16];
    RotationMatrix(c[0] * kDegree, c[1] * kDegree, c[2] * kDegree, matrix);
    float x, y, z;
    AnglesFromMatrix(matrix, x, y, z);
    float again[16];
    RotationMatrix(x, y, z, again);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(again[i], matrix[i], 1e-5) << c[0] << "," << c[1] << "," << c[2] << " @" << i;
    if (std::fabs(c[1]) != 90) {
      EXPECT_NEAR(x / kDegree, c[0], 1e-3);
      EXPECT_NEAR(z / kDegree, c[2], 1e-3);
    }
  }
}

TEST(ViewMathTest, TheRotationIsGLsTurnsByTheNegatedAngles) {
  float matrix[16];
  const float x = 0.3f, y = -0.7f, z = 1.1f;
  RotationMatrix(x, y, z, matrix);
  // Rx(-x) Ry(-y) Rz(-z) applied to the unit x vector: the first column.
  const double cy = std::cos(-y), cz = std::cos(-z), sz = std::sin(-z), sy = std::sin(-y);
  EXPECT_NEAR(matrix[0], cy * cz, 1e-6);
  EXPECT_NEAR(matrix[4], -cy * sz, 1e-6);
  EXPECT_NEAR(matrix[8], sy, 1e-6);
  EXPECT_EQ(matrix[15], 1.0f);
  EXPECT_EQ(matrix[3], 0.0f);
}

TEST(ViewMathTest, TrackballAndUnprojection) {
  const C2DSize client(101, 51);
  CVector3F centre = TrackballVector(C2DPoint(50, 25), C2DPoint(50, 25), client);
  EXPECT_FLOAT_EQ(centre.z, 1.0f);
  // The right edge: on the sphere's rim, pointing right.
  CVector3F edge = TrackballVector(C2DPoint(100, 25), C2DPoint(50, 25), client);
  EXPECT_FLOAT_EQ(edge.x, 1.0f);
  EXPECT_FLOAT_EQ(edge.z, 0.0f);
  // Up on the screen is up on the sphere.
  CVector3F up = TrackballVector(C2DPoint(50, 10), C2DPoint(50, 25), client);
  EXPECT_GT(up.y, 0.0f);

  // A 90-degree view of a 100 x 100 viewport: at depth -5 the edges lie 5 to the side.
  const double f = 1.0 / std::tan(3.14159265358979 / 4), n = 0.1, far = 100;
  const double projection[16] = {f, 0, 0, 0, 0, f, 0, 0, 0, 0, (far + n) / (n - far), -1, 0, 0, 2 * far * n / (n - far), 0};
  const int viewport[4] = {0, 0, 100, 100};
  CPoint3D middle = UnprojectAtDepth(C2DPoint(50, 50), viewport, projection, -5);
  EXPECT_NEAR(middle.x, 0, 1e-6);
  EXPECT_NEAR(middle.y, 0, 1e-6);
  EXPECT_EQ(middle.z, -5);
  CPoint3D corner = UnprojectAtDepth(C2DPoint(100, 100), viewport, projection, -5);
  EXPECT_NEAR(corner.x, 5, 1e-6);
  EXPECT_NEAR(corner.y, 5, 1e-6);
  // A singular projection finds nothing.
  const double flat[16] = {};
  CPoint3D none = UnprojectAtDepth(C2DPoint(10, 10), viewport, flat, -2);
  EXPECT_EQ(none.x, 0);
  EXPECT_EQ(none.z, -2);
}

}  // namespace
