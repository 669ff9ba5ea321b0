/*
 * Draws a tree of objects: each one moves the matrix to its position, draws its content and then
 * its visible children, so a child's position is relative to its parent. Change notices travel the
 * other way, from child to parent, and stop at a hidden parent.
 */
#include "gui/opengl/Object3D.h"

#include "gui/opengl/GL.h"

namespace Pollux {
namespace GUI {
namespace OpenGL {

C3DObjectBase::C3DObjectBase() : m_listener(this, &C3DObjectBase::OnChildChanged) {}

C3DObjectBase::~C3DObjectBase() {
  // Unhooked while m_listener and the children both still exist.
  for (const std::unique_ptr<I3DObject>& child : m_children) child->GetChangedEvent().RemoveListener(m_listener);
  m_children.clear();
}

void C3DObjectBase::SetVisible(bool visible) {
  if (visible == m_visible) return;
  m_visible = visible;
  // Notifies directly, since hiding has just cleared the flag that NotifyChangedIfVisible tests.
  m_changed.Notify();
}

void C3DObjectBase::SetOpacity(float opacity) {
  if (opacity == m_opacity) return;
  m_opacity = opacity;
  NotifyChangedIfVisible();
}

void C3DObjectBase::SetPosition(float x, float y, float z) {
  m_position[0] = x;
  m_position[1] = y;
  m_position[2] = z;
  NotifyChangedIfVisible();
}

void C3DObjectBase::Draw() {
  if (!m_visible) return;
  glPushMatrix();
  glTranslatef(m_position[0], m_position[1], m_position[2]);
  DrawContent();
  for (const std::unique_ptr<I3DObject>& child : m_children) {
    if (child->IsVisible()) child->Draw();
  }
  glPopMatrix();
}

void C3DObjectBase::AddChild(I3DObject* child) {
  if (!child) return;
  child->GetChangedEvent().AppendListener(m_listener);
  m_children.emplace_back(child);
  NotifyChangedIfVisible();
}

void C3DObjectBase::OnChildChanged() { NotifyChangedIfVisible(); }

void C3DObjectBase::NotifyChangedIfVisible() {
  if (m_visible) m_changed.Notify();
}

}  // namespace OpenGL
}  // namespace GUI
}  // namespace Pollux
