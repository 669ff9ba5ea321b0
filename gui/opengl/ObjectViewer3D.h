// The 3-D view of one 3-D object (a scene tree, usually a group): the object
// is the view's scene, drawn while it is visible and redrawn whenever it
// announces a change.
#pragma once

#include "core/events/Command.h"
#include "gui/opengl/Object3D.h"
#include "gui/opengl/OpenGLWidget.h"

#include <memory>

namespace Pollux {
namespace GUI {
namespace OpenGL {

class CGUI3DObjectViewer : public COpenGLWidget {
 public:
  // Takes ownership of the object (not null).
  explicit CGUI3DObjectViewer(I3DObject* object);
  // Stops listening to the object and destroys it.
  ~CGUI3DObjectViewer() override;

  I3DObject& GetObject() { return *m_object; }

 protected:
  void DrawScene() override;

 private:
  void OnObjectChanged() { Invalidate(); }

  std::unique_ptr<I3DObject> m_object;
  Core::TCommand<CGUI3DObjectViewer> m_objectChanged;
};

}  // namespace OpenGL
}  // namespace GUI
}  // namespace Pollux
