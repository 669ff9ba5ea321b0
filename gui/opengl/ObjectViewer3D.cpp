/*
 * Subscribes a redraw to the object's change event for the view's lifetime; the destructor
 * unsubscribes first, while the object and the listener, both members, still exist.
 */
#include "gui/opengl/ObjectViewer3D.h"

namespace Pollux {
namespace GUI {
namespace OpenGL {

CGUI3DObjectViewer::CGUI3DObjectViewer(I3DObject* object)
    : m_object(object), m_objectChanged(this, &CGUI3DObjectViewer::OnObjectChanged) {
  m_object->GetChangedEvent().AppendListener(m_objectChanged);
}

CGUI3DObjectViewer::~CGUI3DObjectViewer() { m_object->GetChangedEvent().RemoveListener(m_objectChanged); }

void CGUI3DObjectViewer::DrawScene() {
  if (m_object->IsVisible()) m_object->Draw();
}

}  // namespace OpenGL
}  // namespace GUI
}  // namespace Pollux
