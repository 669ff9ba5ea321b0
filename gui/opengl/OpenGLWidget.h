// The 3-D view: the OpenGL widget with a camera (translation, rotation,
// scale) that the mouse steers: a left drag turns the scene like a
// trackball, a Control drag or a drag with both buttons pans it, the wheel
// moves it nearer or farther (Shift: in small steps) and a right click puts
// the camera back. The camera's translation and angles are observable
// properties; every mouse gesture is framed by the view's capture. It draws a
// scene (DrawScene), by default a small demonstration.
#pragma once

#include "core/events/EventProvider.h"
#include "core/objects/Capture.h"
#include "gui/opengl/OpenGLWidgetBase.h"
#include "gui/widgets/NativeMouseTarget.h"

namespace Pollux {
namespace GUI {
namespace OpenGL {

class COpenGLWidget : public COpenGLWidgetBase {
 public:
  // Left button: trackball (or pan); right button: reset; wheel: distance.
  // Other mouse messages keep the default handling.
  class CMouseTarget : public CNativeMouseTarget {
   public:
    explicit CMouseTarget(COpenGLWidget& owner);

    void OnLeftButtonDown(const IMouseEvent& event) override;
    void OnLeftButtonUp(const IMouseEvent& event) override;
    void OnRightButtonDown(const IMouseEvent& event) override;
    void OnMouseDrag(const IMouseEvent& event) override;
    // Handled: the scene moves by 0.3 a notch (0.03 with Shift), farther
    // for notches toward the user, between z 0 and -10.
    bool OnMouseWheel(const IMouseWheelEvent& event) override;

   private:
    void Pan(const Core::C2DPoint& point, const int viewport[4], const double projection[16]);
    void Turn(const Core::C2DPoint& point, const Core::C2DSize& client, const int viewport[4],
              const double projection[16]);

    bool m_dragging = false;
    Core::C2DPoint m_lastPosition{0, 0};
    COpenGLWidget* m_owner;
  };

  COpenGLWidget();

  // Each setter takes effect only when the value changes: it stores it and
  // redraws, and the translation and angle setters notify their event.
  void SetTranslationX(float x);
  void SetTranslationY(float y);
  void SetTranslationZ(float z);
  float GetTranslationX() const { return m_translation[0]; }
  float GetTranslationY() const { return m_translation[1]; }
  float GetTranslationZ() const { return m_translation[2]; }
  // Angles in degrees, kept in radians.
  void SetAngleX(float degrees);
  void SetAngleY(float degrees);
  void SetAngleZ(float degrees);
  float GetAngleX() const { return ToDegrees(m_angles[0]); }
  float GetAngleY() const { return ToDegrees(m_angles[1]); }
  float GetAngleZ() const { return ToDegrees(m_angles[2]); }
  void SetScaleX(float x);
  void SetScaleY(float y);
  void SetScaleZ(float z);
  float GetScaleX() const { return m_scale[0]; }
  float GetScaleY() const { return m_scale[1]; }
  float GetScaleZ() const { return m_scale[2]; }
  Core::IEventProvider& GetTranslationXChangedEvent() { return m_translationChanged[0]; }
  Core::IEventProvider& GetTranslationYChangedEvent() { return m_translationChanged[1]; }
  Core::IEventProvider& GetTranslationZChangedEvent() { return m_translationChanged[2]; }
  Core::IEventProvider& GetAngleXChangedEvent() { return m_angleChanged[0]; }
  Core::IEventProvider& GetAngleYChangedEvent() { return m_angleChanged[1]; }
  Core::IEventProvider& GetAngleZChangedEvent() { return m_angleChanged[2]; }

  // What ResetView restores; stored only.
  void SetDefaultTranslationX(float x) { m_defaultTranslation[0] = x; }
  void SetDefaultTranslationY(float y) { m_defaultTranslation[1] = y; }
  void SetDefaultTranslationZ(float z) { m_defaultTranslation[2] = z; }
  void SetDefaultAngleX(float degrees) { m_defaultAngles[0] = ToRadians(degrees); }
  void SetDefaultAngleY(float degrees) { m_defaultAngles[1] = ToRadians(degrees); }
  void SetDefaultAngleZ(float degrees) { m_defaultAngles[2] = ToRadians(degrees); }

  // The default translation and angles back, a redraw, then all six events,
  // changed or not.
  void ResetView();
  // The gesture of the view: captured during every mouse interaction.
  Core::ICapture& GetCapture() { return m_capture; }
  void NotifyAnglesChanged();

  IMouseTarget* GetMouseTarget() override { return &m_mouseTarget; }

 protected:
  // The viewport of the client area, a 45-degree perspective, and the
  // depth, blending and smoothing state the scene is drawn with.
  void Resize() override;
  // Clears, places the camera and draws the scene.
  void Render() override;
  // The scene, in model coordinates. By default a pyramid and a cube.
  virtual void DrawScene();

 private:
  static float ToRadians(float degrees) { return static_cast<float>(degrees * 0.017453292519943295); }
  static float ToDegrees(float radians) { return static_cast<float>(radians * 180 * 0.3183098861837907); }
  void SetTranslation(int axis, float value);
  void SetAngle(int axis, float degrees);

  float m_translation[3] = {0.0f, 0.0f, 0.0f};
  float m_defaultTranslation[3] = {0.0f, 0.0f, 0.0f};
  float m_scale[3] = {1.0f, 1.0f, 1.0f};
  float m_angles[3] = {0.0f, 0.0f, 0.0f};
  float m_defaultAngles[3] = {0.0f, 0.0f, 0.0f};
  CMouseTarget m_mouseTarget;
  Core::CEventProvider m_translationChanged[3];
  Core::CEventProvider m_angleChanged[3];
  Core::CCapture m_capture;
};

}  // namespace OpenGL
}  // namespace GUI
}  // namespace Pollux
