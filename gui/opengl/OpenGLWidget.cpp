/*
 * Turns mouse gestures into a camera and draws the scene through it. The translation, angles and
 * scale are the shared state: handlers and setters change them and ask for a redraw, and Render
 * rebuilds the model-view matrix from them. Dragging also depends on Resize, since Pan and Turn
 * work from the viewport and projection it left in the context. A left press must come first, as
 * it supplies the point the first move is measured from.
 */
#include "gui/opengl/OpenGLWidget.h"

#include "gui/opengl/GL.h"
#include "gui/opengl/ViewMath.h"

#include <algorithm>
#include <cmath>

namespace Pollux {
namespace GUI {
namespace OpenGL {

namespace {

constexpr float kWheelStep = 0.3f;
constexpr float kFineWheelStep = 0.03f;
constexpr float kNearest = 0.0f;
constexpr float kFarthest = -10.0f;
// Below this length the trackball's axis counts as none.
constexpr float kTinyAxis = 4.37114e-5f;
constexpr double kPi = 3.14159265358979323846;
constexpr double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

void Vertex(float x, float y, float z) { glVertex3f(x, y, z); }

}  // namespace

// ---------------------------------------------------------------- widget

COpenGLWidget::COpenGLWidget() : m_mouseTarget(*this) {}

// An equal value ends here, so a listener that writes the same value back starts no endless round.
// The value is stored before the event, which lets a listener read the new one.
void COpenGLWidget::SetTranslation(int axis, float value) {
  if (value == m_translation[axis]) return;
  m_translation[axis] = value;
  Invalidate();
  m_translationChanged[axis].Notify();
}

void COpenGLWidget::SetTranslationX(float x) { SetTranslation(0, x); }
void COpenGLWidget::SetTranslationY(float y) { SetTranslation(1, y); }
void COpenGLWidget::SetTranslationZ(float z) { SetTranslation(2, z); }

void COpenGLWidget::SetAngle(int axis, float degrees) {
  const float radians = ToRadians(degrees);
  if (radians == m_angles[axis]) return;
  m_angles[axis] = radians;
  Invalidate();
  m_angleChanged[axis].Notify();
}

void COpenGLWidget::SetAngleX(float degrees) { SetAngle(0, degrees); }
void COpenGLWidget::SetAngleY(float degrees) { SetAngle(1, degrees); }
void COpenGLWidget::SetAngleZ(float degrees) { SetAngle(2, degrees); }

void COpenGLWidget::SetScaleX(float x) {
  if (x == m_scale[0]) return;
  m_scale[0] = x;
  Invalidate();
}

void COpenGLWidget::SetScaleY(float y) {
  if (y == m_scale[1]) return;
  m_scale[1] = y;
  Invalidate();
}

void COpenGLWidget::SetScaleZ(float z) {
  if (z == m_scale[2]) return;
  m_scale[2] = z;
  Invalidate();
}

// All six values are in place before the first event, so no listener reads a half-reset camera.
// The scale is left as it is.
void COpenGLWidget::ResetView() {
  for (int axis = 0; axis < 3; ++axis) {
    m_translation[axis] = m_defaultTranslation[axis];
    m_angles[axis] = m_defaultAngles[axis];
  }
  Invalidate();
  for (Core::CEventProvider& event : m_translationChanged) event.Notify();
  for (Core::CEventProvider& event : m_angleChanged) event.Notify();
}

void COpenGLWidget::NotifyAnglesChanged() {
  for (Core::CEventProvider& event : m_angleChanged) event.Notify();
}

void COpenGLWidget::Resize() {
  const Core::C2DSize client = GetClientSize();
  glViewport(0, 0, client.width, client.height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // A window of no height keeps a finite aspect.
  const float aspect = static_cast<float>(client.width) / static_cast<float>(std::max(client.height, 1));
  // The near plane lies 0.1 in front of the eye, so a scene origin at z 0 is itself clipped.
  gluPerspective(45.0, aspect, 0.1f, 100.0);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();

  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  // With source alpha 0.25, a fragment gives a quarter of its colour and keeps three quarters of
  // what is there, so translucent surfaces depend on drawing order.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_LINE_SMOOTH);
  glEnable(GL_POINT_SMOOTH);
  glEnable(GL_POLYGON_SMOOTH);
  glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
  glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
  glEnable(GL_MULTISAMPLE_ARB);
}

void COpenGLWidget::Render() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_MODELVIEW);
  // The push and pop pair lets DrawScene leave its own translations in the matrix without
  // affecting the next paint.
  glPushMatrix();
  glLoadIdentity();
  // Each call multiplies on the right, so a vertex is scaled first, then rotated, then moved. With
  // scale 2, no rotation and z -5, (1, 0, 0) ends at (2, 0, -5). Moving last keeps turns about the
  // scene's origin, not the eye.
  glTranslatef(m_translation[0], m_translation[1], m_translation[2]);
  float rotation[16];
  RotationMatrix(m_angles[0], m_angles[1], m_angles[2], rotation);
  glMultMatrixf(rotation);
  glScalef(m_scale[0], m_scale[1], m_scale[2]);
  DrawScene();
  glPopMatrix();
}

void COpenGLWidget::DrawScene() {
  // A pyramid on the left: red apex, green and blue base corners.
  glTranslatef(-1.5f, 0.0f, 0.0f);
  glBegin(GL_TRIANGLES);
  const float corners[4][3] = {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}};
  for (int face = 0; face < 4; ++face) {
    const float* first = corners[face];
    const float* second = corners[(face + 1) % 4];
    glColor3f(1, 0, 0);
    Vertex(0, 1, 0);
    // Front and back faces start green, the sides blue.
    const bool greenFirst = face % 2 == 0;
    // The order alternates so that neighbouring faces agree on a shared corner: corner 1 is blue
    // both as the second corner of face 0 and as the first of face 1.
    glColor3f(0, greenFirst ? 1.0f : 0.0f, greenFirst ? 0.0f : 1.0f);
    Vertex(first[0], first[1], first[2]);
    glColor3f(0, greenFirst ? 0.0f : 1.0f, greenFirst ? 1.0f : 0.0f);
    Vertex(second[0], second[1], second[2]);
  }
  glEnd();

  // A cube on the right, one colour a face.
  struct Face {
    float color[3];
    float corners[4][3];
  };
  static const Face kFaces[6] = {
      {{0, 1, 0}, {{1, 1, -1}, {-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}}},          // top, green
      {{1, 0.5f, 0}, {{1, -1, 1}, {-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}}},   // bottom, orange
      {{1, 0, 0}, {{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}}},          // front, red
      {{1, 1, 0}, {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}}},      // back, yellow
      {{0, 0, 1}, {{-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}}},      // left, blue
      {{1, 0, 1}, {{1, 1, -1}, {1, 1, 1}, {1, -1, 1}, {1, -1, -1}}},          // right, magenta
  };
  // Added to the earlier shift of -1.5, this centres the cube at x 1.5.
  glTranslatef(3.0f, 0.0f, 0.0f);
  glBegin(GL_QUADS);
  for (const Face& face : kFaces) {
    glColor3f(face.color[0], face.color[1], face.color[2]);
    for (const float* corner : face.corners) Vertex(corner[0], corner[1], corner[2]);
  }
  glEnd();
}

// ------------------------------------------------------------ mouse target

COpenGLWidget::CMouseTarget::CMouseTarget(COpenGLWidget& owner) : CNativeMouseTarget(owner), m_owner(&owner) {}

void COpenGLWidget::CMouseTarget::OnLeftButtonDown(const IMouseEvent& event) {
  m_owner->m_capture.Capture();
  m_lastPosition = event.GetPosition();
  m_dragging = true;
}

void COpenGLWidget::CMouseTarget::OnLeftButtonUp(const IMouseEvent&) {
  m_dragging = false;
  m_owner->m_capture.Release();
}

void COpenGLWidget::CMouseTarget::OnRightButtonDown(const IMouseEvent&) {
  m_owner->m_capture.Capture();
  m_owner->ResetView();
  m_owner->m_capture.Release();
}

bool COpenGLWidget::CMouseTarget::OnMouseWheel(const IMouseWheelEvent& event) {
  m_owner->m_capture.Capture();
  const float step = event.IsKeyDown(kModifierShift) ? kFineWheelStep : kWheelStep;
  // Positive steps lower z, which is farther away: from -2, one step gives -2.3, or -2.03 with
  // Shift. From -9.9 the result is held at -10.
  float z = m_owner->m_translation[2] - static_cast<float>(event.GetWheelSteps()) * step;
  z = std::min(std::max(z, kFarthest), kNearest);
  // SetTranslationZ stores, redraws and notifies only a change.
  m_owner->SetTranslationZ(z);
  m_owner->m_capture.Release();
  return true;
}

void COpenGLWidget::CMouseTarget::OnMouseDrag(const IMouseEvent& event) {
  if (!m_dragging) return;
  const Core::C2DPoint point = event.GetPosition();
  const Core::C2DSize client = m_owner->GetClientSize();
  if (client.width > 1 && client.height > 1 && COpenGLWidgetBase::IsViewSizeAllowed(client)) {
    int viewport[4] = {0, 0, 0, 0};
    double projection[16];
    std::copy(kIdentity, kIdentity + 16, projection);
    if (m_owner->MakeCurrent()) {
      glGetIntegerv(GL_VIEWPORT, viewport);
      glGetDoublev(GL_PROJECTION_MATRIX, projection);
    }
    // Needed even when MakeCurrent failed, since it may already have taken the window's device
    // context.
    m_owner->ReleaseCurrent();
    if (event.IsKeyDown(kModifierControl) || (event.IsButtonDown(0) && event.IsButtonDown(1))) {
      Pan(point, viewport, projection);
    } else {
      Turn(point, client, viewport, projection);
    }
  }
  m_lastPosition = point;
}

// Both points are unprojected at the depth of the scene's origin, so the pan is measured in scene
// units there, not in pixels.
void COpenGLWidget::CMouseTarget::Pan(const Core::C2DPoint& point, const int viewport[4],
                                      const double projection[16]) {
  const float depth = m_owner->m_translation[2];
  const CPoint3D from = UnprojectAtDepth(m_lastPosition, viewport, projection, depth);
  const CPoint3D to = UnprojectAtDepth(point, viewport, projection, depth);
  // The window's y runs down, the scene's up.
  m_owner->SetTranslationX(static_cast<float>(m_owner->m_translation[0] + (to.x - from.x)));
  m_owner->SetTranslationY(static_cast<float>(m_owner->m_translation[1] - (to.y - from.y)));
}

void COpenGLWidget::CMouseTarget::Turn(const Core::C2DPoint& point, const Core::C2DSize& client,
                                       const int viewport[4], const double projection[16]) {
  // The trackball turns about the scene's origin as it shows in the window.
  double wx = 0, wy = 0, wz = 0;
  // The translation is already in eye coordinates, hence the identity model matrix.
  gluProject(m_owner->m_translation[0], m_owner->m_translation[1], m_owner->m_translation[2], kIdentity, projection,
             viewport, &wx, &wy, &wz);
  // gluProject counts y from the bottom edge, mouse positions from the top: in a window 400 high,
  // wy 300 becomes 100.
  const Core::C2DPoint centre(static_cast<int>(wx), static_cast<int>(client.height - wy));
  const CVector3F from = TrackballVector(m_lastPosition, centre, client);
  const CVector3F to = TrackballVector(point, centre, client);
  float dot = from.x * to.x + from.y * to.y + from.z * to.z;
  // Rounding can push the dot product just past 1, where acos gives no number.
  dot = std::min(std::max(dot, -1.0f), 1.0f);
  const float degrees = static_cast<float>(std::acos(dot) * 180.0 / kPi);
  // The cross product is perpendicular to both vectors. From (0, 0, 1) to (1, 0, 0) the dot
  // product is 0, so 90 degrees, and the axis is (0, 1, 0).
  CVector3F axis{from.y * to.z - from.z * to.y, from.z * to.x - from.x * to.z, from.x * to.y - from.y * to.x};
  const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
  // Equal or opposite vectors define no axis, and normalising one of length zero would divide by
  // zero.
  if (length < kTinyAxis) return;
  axis.x /= length;
  axis.y /= length;
  axis.z /= length;

  float rotation[16];
  RotationMatrix(m_owner->m_angles[0], m_owner->m_angles[1], m_owner->m_angles[2], rotation);
  float turned[16];
  std::copy(rotation, rotation + 16, turned);
  if (m_owner->MakeCurrent()) {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // The new turn goes in before the old rotation, so it acts last on a vertex, about the view's
    // axes rather than those of the already turned scene.
    glRotatef(degrees, axis.x, axis.y, axis.z);
    glMultMatrixf(rotation);
    glGetFloatv(GL_MODELVIEW_MATRIX, turned);
    glPopMatrix();
  }
  m_owner->ReleaseCurrent();
  // The angles are written directly because one drag can change all three; setting them singly
  // would notify listeners with a mixture of old and new angles.
  AnglesFromMatrix(turned, m_owner->m_angles[0], m_owner->m_angles[1], m_owner->m_angles[2]);
  m_owner->Invalidate();
  m_owner->NotifyAnglesChanged();
}

}  // namespace OpenGL
}  // namespace GUI
}  // namespace Pollux
