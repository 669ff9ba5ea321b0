// The objects a 3-D view draws: a small scene tree of objects that can be
// shown, hidden, made translucent and moved, each drawing itself with
// immediate-mode OpenGL 1.x on the current context and announcing when it
// needs to be drawn again. An object owns its children.
#pragma once

#include "core/events/Command.h"
#include "core/events/EventProvider.h"

#include <memory>
#include <vector>

namespace Pollux {
namespace GUI {
namespace OpenGL {

class I3DObject {
 public:
  virtual void SetVisible(bool visible) = 0;
  virtual bool IsVisible() const = 0;
  // The alpha of every colour the object draws, 0 to 1.
  virtual void SetOpacity(float opacity) = 0;
  virtual float GetOpacity() const = 0;
  // Moves the object and its children.
  virtual void SetPosition(float x, float y, float z) = 0;
  // Draws the object and its visible children with the current context.
  virtual void Draw() = 0;
  // Takes ownership of the child.
  virtual void AddChild(I3DObject* child) = 0;
  // Notified when the object needs to be drawn again.
  virtual Core::IEventProvider& GetChangedEvent() = 0;
  virtual ~I3DObject() = default;
};

// Visibility, opacity, position, children and the change event; a derived
// object draws its own content. While an object is hidden its changes, its
// children's included, are not announced (hiding it is).
class C3DObjectBase : public virtual I3DObject {
 public:
  C3DObjectBase();
  C3DObjectBase(const C3DObjectBase&) = delete;
  C3DObjectBase& operator=(const C3DObjectBase&) = delete;
  // Stops listening to the children and destroys them.
  ~C3DObjectBase() override;

  // A change is stored and announced, also when hiding.
  void SetVisible(bool visible) override;
  bool IsVisible() const override { return m_visible; }
  // A change is stored, and announced while the object is visible.
  void SetOpacity(float opacity) override;
  float GetOpacity() const override { return m_opacity; }
  // Stored as given and announced once while the object is visible.
  void SetPosition(float x, float y, float z) override;
  // Nothing for a hidden object; else, moved to its position (the matrix
  // given back afterwards), the content, then the visible children in the
  // order they were added.
  void Draw() override;
  // The child is listened to and owned; the addition is announced while the
  // object is visible. A null child is ignored.
  void AddChild(I3DObject* child) override;
  Core::IEventProvider& GetChangedEvent() override { return m_changed; }

  // Announces a change while the object is visible (a child changed).
  void OnChildChanged();

 protected:
  // The object's own drawing, in its coordinates.
  virtual void DrawContent() = 0;
  // Announces a change when the object is visible.
  void NotifyChangedIfVisible();
  // The command that runs OnChildChanged, for derived objects to listen to
  // their data with.
  Core::ICommand& GetChangeListener() { return m_listener; }

 private:
  Core::TCommand<C3DObjectBase> m_listener;
  float m_opacity = 1.0f;
  bool m_visible = true;
  float m_position[3] = {0.0f, 0.0f, 0.0f};
  Core::CEventProvider m_changed;
  std::vector<std::unique_ptr<I3DObject>> m_children;
};

// A group: draws nothing of its own, only its children.
class C3DCompositeObject : public C3DObjectBase {
 protected:
  void DrawContent() override {}
};

}  // namespace OpenGL
}  // namespace GUI
}  // namespace Pollux
