#include "gui/lightwidgets/LightWidget.h"

#include "core/containers/FindFromBothEnds.h"
#include "core/threads/DispatchScope.h"
#include "gui/services/ChildVisits.h"
#include "gui/services/WidgetWindow.h"
#include "gui/widgets/Cursor.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace Pollux {
namespace GUI {

// Walks the children list by index, so that it survives holders being
// appended behind it.
class CLightWidget::CChildIterator : public Containers::I2WaysIterator<ILightWidget> {
 public:
  explicit CChildIterator(CLightWidget& owner) : m_owner(&owner) {}

  bool IsDone() const override { return m_index < 0 || m_index >= Count(); }
  void Stop() override { m_index = -1; }
  void Reset() override { m_index = 0; }
  void Next() override {
    if (!IsDone()) ++m_index;
  }
  const ILightWidget* GetCurrent() const override { return IsDone() ? nullptr : m_owner->m_children[m_index].Get(); }
  ILightWidget* GetCurrent() override { return IsDone() ? nullptr : m_owner->m_children[m_index].Get(); }
  void ResetToLast() override { m_index = Count() - 1; }
  void Previous() override {
    if (!IsDone()) --m_index;
  }

 private:
  int Count() const { return static_cast<int>(m_owner->m_children.size()); }

  CLightWidget* m_owner;
  int m_index = -1;
};

CLightWidget::CLightWidget()
    : m_cursor(CCursor::CreateSystemCursor(kCursorArrow)),
      m_graphicsRedrawListener(this, &CLightWidget::OnGraphicsRedraw),
      m_graphicsSizeListener(this, &CLightWidget::OnGraphicsSizeChanged) {}

CLightWidget::~CLightWidget() {
  m_destroying = true;
  m_life.End();
  // The own graphics belonged to the concrete widget, which is gone: it is
  // asked nothing more, also by whoever meets the widget in the tree while
  // its deleted event runs, and the size last read stands for it.
  m_graphicsLink = kGraphicsDisconnected;
  m_deleted.Notify();
  Relink(nullptr, false, nullptr, nullptr);
  DeleteAllChildren();
}

// Tree

namespace {

CLightWidget* AsLight(ILightWidget* widget) { return dynamic_cast<CLightWidget*>(widget); }

}  // namespace

IWidget* CLightWidget::GetHostWidget() const { return m_parent ? m_parent->GetHostWidget() : m_host; }

IInputManager* CLightWidget::GetInputManager() const { return m_parent ? m_parent->GetInputManager() : m_inputManager; }

void CLightWidget::ForgetIn(IInputManager& manager) {
  if (Contains(manager.GetCapture())) manager.SetCapture(nullptr);
  manager.ForgetWidget(*this);
}

void CLightWidget::LoseFocusAndPointer(IInputManager& manager) {
  const CLightWidgetWatch self(*this);
  if (Contains(manager.GetFocus())) manager.SetFocus(nullptr);
  if (self.Gone()) return;
  // Unless a listener has put it back under the same manager.
  if (GetInputManager() != &manager) DropMouseOver();
}

void CLightWidget::ClearMouseOver(std::vector<CLightWidget*>& cleared) {
  if (m_mouseTarget.m_mouseOver) {
    m_mouseTarget.m_mouseOver = false;
    cleared.push_back(this);
  }
  for (const Core::TOwnership<ILightWidget>& holder : m_children) {
    if (auto* child = AsLight(holder.Get())) child->ClearMouseOver(cleared);
  }
}

void CLightWidget::DropMouseOver() {
  // Every flag goes before anyone is told, so that a listener finds the
  // whole subtree without the mouse whatever it then changes; each widget
  // is then told while it lives.
  std::vector<CLightWidget*> cleared;
  ClearMouseOver(cleared);
  if (cleared.empty()) return;
  std::deque<CLightWidgetWatch> watches;
  for (CLightWidget* widget : cleared) watches.emplace_back(widget);
  for (size_t i = 0; i < cleared.size(); ++i) {
    if (watches[i].Gone()) continue;
    cleared[i]->UpdateVisualState();
    if (!watches[i].Gone()) cleared[i]->m_mouseOverChanged.Notify();
  }
}

bool CLightWidget::Contains(const ILightWidget* widget) const {
  for (; widget != nullptr; widget = widget->GetParent()) {
    if (widget == this) return true;
  }
  return false;
}

void CLightWidget::SetParent(ILightWidget* parent, bool owned) { Relink(parent, owned, nullptr, nullptr); }

void CLightWidget::SetHost(IWidget* host, IInputManager* manager) { Relink(nullptr, false, host, manager); }

bool CLightWidget::Relink(ILightWidget* parent, bool owned, IWidget* host, IInputManager* manager) {
  CLightWidget* const newLight = AsLight(parent);
  // Never under itself or a descendant, and nothing goes under or into a
  // widget being destroyed.
  if (parent != nullptr) {
    if (Contains(parent) || m_destroying) return false;
    if (newLight && newLight->m_destroying) return false;
  }
  ILightWidget* const oldParent = m_parent;
  CLightWidget* const oldLight = AsLight(oldParent);
  IInputManager* const oldManager = GetInputManager();
  const Core::C2DRectangle oldPlace = ChildRectangle(*this);
  // Whoever is told below may destroy this widget, the parent it leaves or
  // the one it goes to.
  const CLightWidgetWatch self(*this), oldWatch(oldLight), newWatch(newLight);

  // The links change together: the old parent's children, the new one's,
  // their filings and this widget's own links, before anything is told.
  bool wasOwned = false;
  if (parent != oldParent) {
    m_parent = nullptr;
    if (oldLight) {
      wasOwned = oldLight->TakeOut(*this);
    } else if (oldParent) {
      // Another kind of parent unlinks this widget itself; its call back
      // into SetParent finds nothing left to do.
      wasOwned = oldParent->RemoveChild(this);
      if (self.Gone()) return wasOwned;
      if (newWatch.Gone()) parent = nullptr;
    }
    m_parent = parent;
    if (newLight && parent) {
      newLight->PutIn(*this, owned);
    } else if (parent) {
      parent->AddChild(this, owned);
      if (self.Gone()) return wasOwned;
    }
  }
  m_host = host;
  m_inputManager = manager;

  // Then what the change means, to listeners that may do anything: the
  // input manager left behind forgets the widget, then takes the focus from
  // it and the pointer leaves it; the old place and the new are redrawn,
  // in the parents that are still there.
  if (oldManager && oldManager != GetInputManager() && !m_movingToFront) {
    ForgetIn(*oldManager);
    LoseFocusAndPointer(*oldManager);
  }
  if (parent != oldParent) {
    if (oldLight && !oldWatch.Gone()) oldLight->InvalidateRect(oldPlace);
    if (newLight && !newWatch.Gone() && !self.Gone() && m_parent == parent)
      newLight->InvalidateRect(ChildRectangle(*this));
  }
  return wasOwned;
}

int CLightWidget::FindChild(const ILightWidget* child) const {
  // Children come at the end and leave in runs, oldest or newest first.
  const auto found = Containers::FindFromBothEnds(
      m_children.begin(), m_children.end(),
      [child](const Core::TOwnership<ILightWidget>& holder) { return holder.Get() == child; });
  return found == m_children.end() ? -1 : static_cast<int>(found - m_children.begin());
}

Core::C2DRectangle CLightWidget::ChildRectangle(ILightWidget& child) {
  return Core::C2DRectangle(child.GetPosition(), child.GetSize());
}

void CLightWidget::AddChild(ILightWidget* child, bool owned) {
  // A widget cannot hold itself or an ancestor.
  for (const ILightWidget* ancestor = this; ancestor != nullptr; ancestor = ancestor->GetParent()) {
    if (ancestor == child) return;
  }
  if (child == nullptr) return;
  if (CLightWidget* light = AsLight(child)) {
    if (light->m_parent != this) {
      light->Relink(this, owned, nullptr, nullptr);
    } else if (const int index = FindChild(child); index >= 0) {
      // Already here: it keeps its place, with the new flag.
      m_children[index].Set(child, owned);
    }
    return;
  }
  // Another kind of widget links itself through its SetParent, which calls
  // back here once it names this widget.
  if (const int index = FindChild(child); index >= 0) {
    m_children[index].Set(child, owned);
    return;
  }
  if (m_destroying) return;
  const CLightWidgetWatch self(*this);
  if (child->GetParent() != this) child->SetParent(this, owned);
  if (self.Gone() || child->GetParent() != this || FindChild(child) >= 0) return;
  PutIn(*child, owned);
  InvalidateRect(ChildRectangle(*child));
}

void CLightWidget::PutIn(ILightWidget& child, bool owned) {
  m_children.emplace_back(&child, owned);
  FileChild(child);
  RefileInParent();
}

bool CLightWidget::TakeOut(ILightWidget& child) {
  const int index = FindChild(&child);
  if (index < 0) return false;
  const bool owned = m_children[index].IsOwned();
  m_children[index].Set(&child, false);
  m_children.erase(m_children.begin() + index);
  UnfileChild(child);
  RefileInParent();
  return owned;
}

void CLightWidget::FileChild(ILightWidget& child) {
  const uint64_t key = ++m_lastChildKey;
  if (auto* light = AsLight(&child)) {
    light->m_keyInParent = key;
    light->m_filingParent = this;
    light->RefileInParent();
  } else {
    // Nothing tells when another kind of widget could cover: it is always
    // looked at.
    m_childIndex.Insert(&child, ChildRectangle(child), key);
  }
}

void CLightWidget::UnfileChild(ILightWidget& child) {
  m_childIndex.Remove(&child);
  if (auto* light = AsLight(&child)) {
    if (light->m_filingParent == this) light->m_filingParent = nullptr;
  }
}

bool CLightWidget::CanCover() const { return IsVisible() && (!m_children.empty() || !IsTransparent()); }

void CLightWidget::RefileInParent() {
  CLightWidget* parent = m_filingParent;
  if (parent == nullptr) return;
  if (CanCover()) {
    parent->m_childIndex.Insert(this, ChildRectangle(*this), m_keyInParent);
  } else {
    parent->m_childIndex.Remove(this);
  }
}

bool CLightWidget::RemoveChild(ILightWidget* child) {
  // A light child is held here exactly while it names this widget.
  if (CLightWidget* light = AsLight(child))
    return light->m_parent == this && light->Relink(nullptr, false, nullptr, nullptr);
  if (FindChild(child) < 0) return false;
  // Another kind of widget: out of the list first, so that its call back
  // from SetParent finds nothing.
  const Core::C2DRectangle rectangle = ChildRectangle(*child);
  const bool owned = TakeOut(*child);
  const CLightWidgetWatch self(*this);
  child->SetParent(nullptr, true);
  if (!self.Gone()) InvalidateRect(rectangle);
  return owned;
}

void CLightWidget::DeleteAllChildren() {
  // Every child leaves the list, the filing and its link to this widget
  // before anything is told; then each hears of it in turn. Listeners may
  // free, move or bring back any of them, or free this widget, meanwhile: a
  // child is looked at only while it lives, and deleted only when it was
  // owned here and nothing has placed it anywhere since; its place is
  // redrawn only while this widget lives.
  struct SLeaving {
    SLeaving(ILightWidget* child, bool owned)
        : child(child),
          light(AsLight(child)),
          watch(light),
          dying(light && light->m_destroying),
          owned(owned),
          place(ChildRectangle(*child)) {}
    ILightWidget* child;
    CLightWidget* light;
    CLightWidgetWatch watch;
    // Being destroyed by whoever called here: never deleted again.
    bool dying;
    bool owned;
    Core::C2DRectangle place;
  };
  const CLightWidgetWatch self(*this);
  IInputManager* const manager = GetInputManager();
  std::deque<SLeaving> leaving;
  for (Core::TOwnership<ILightWidget>& holder : m_children) {
    ILightWidget* child = holder.Get();
    leaving.emplace_back(child, holder.IsOwned());
    holder.Set(child, false);
    if (CLightWidget* light = leaving.back().light) {
      light->m_filingParent = nullptr;
      light->m_parent = nullptr;
    }
  }
  m_children.clear();
  m_childIndex.Clear();
  RefileInParent();

  // The manager lets go of every leaving widget before any listener runs:
  // first what it keeps silently, then the focus.
  if (manager) {
    ILightWidget* const focus = manager->GetFocus();
    bool focusLeaves = false;
    for (const SLeaving& each : leaving) {
      if (!each.light) continue;
      each.light->ForgetIn(*manager);
      focusLeaves = focusLeaves || each.light->Contains(focus);
    }
    if (focusLeaves && manager->GetFocus() == focus) manager->SetFocus(nullptr);
  }
  for (SLeaving& each : leaving) {
    if (each.watch.Gone()) continue;
    if (!self.Gone()) InvalidateRect(each.place);
    if (each.watch.Gone()) continue;
    if (!each.light) {
      // Another kind of widget unlinks itself; its call back into
      // RemoveChild finds nothing.
      each.child->SetParent(nullptr, true);
    } else if (!each.dying && manager && each.light->GetInputManager() != manager) {
      each.light->DropMouseOver();
    }
    if (!each.owned || each.dying || each.watch.Gone()) continue;
    if (each.child->GetParent() == nullptr && each.child->GetHostWidget() == nullptr) delete each.child;
  }
}

Containers::I2WaysIterator<ILightWidget>* CLightWidget::CreateChildIterator() { return new CChildIterator(*this); }

// Graphics link

Graphics::I2DGraphics* CLightWidget::LiveGraphics() const {
  if (m_graphicsLink == kGraphicsDisconnected) return nullptr;
  return const_cast<CLightWidget*>(this)->GetOwnGraphics();
}

void CLightWidget::ConnectGraphics() {
  Graphics::I2DGraphics* graphics = GetOwnGraphics();
  graphics->GetRedrawEvent().AppendListener(m_graphicsRedrawListener);
  graphics->GetSizeChangedEvent().AddListener(m_graphicsSizeListener);
  m_graphicsLink = kGraphicsConnected;
  RefileInParent();
}

void CLightWidget::DisconnectGraphics() {
  if (m_graphicsLink != kGraphicsConnected) return;
  Graphics::I2DGraphics* graphics = GetOwnGraphics();
  graphics->GetRedrawEvent().RemoveListener(m_graphicsRedrawListener);
  graphics->GetSizeChangedEvent().RemoveListener(m_graphicsSizeListener);
  m_lastKnownSize = graphics->GetSize();
  m_graphicsLink = kGraphicsDisconnected;
  RefileInParent();
}

// A redraw may come with a change of what the graphics cover (a picture
// with holes for one without), so the widget refiles itself too.
void CLightWidget::OnGraphicsRedraw(const Core::C2DRectangle& rectangle) {
  const CLightWidgetWatch self(*this);
  InvalidateRect(rectangle);
  if (!self.Gone()) RefileInParent();
}

// A listener told of the change may change the size again while the size
// event is still being walked, which then does not reach this widget a
// second time: the widget goes round, telling its listeners again, while
// the size it filed is not the size the graphics have. A listener that
// always answers with another size would keep it going for ever, so one
// change is told at most kMostSizeTellings times; a size set in the last
// telling is redrawn and filed, not told. Nothing is told after the last
// filing, so the filed size is the graphics' own when the change ends.
void CLightWidget::OnGraphicsSizeChanged() {
  const CLightWidgetWatch self(*this);
  for (int told = 0;; ++told) {
    InvalidateRect(Core::C2DRectangle(Core::C2DPoint(0, 0), m_lastKnownSize));
    if (self.Gone()) return;
    m_lastKnownSize = GetSize();
    RefileInParent();
    Invalidate();
    if (self.Gone()) return;
    if (told == kMostSizeTellings) break;
    m_sizeChanged.Notify();
    if (self.Gone()) return;
    if (GetSize() == m_lastKnownSize) break;
  }
  // Whoever was told last may have changed the size once more.
  RefileInParent();
}

// Size and enabling

Core::C2DSize CLightWidget::GetSize() const {
  Graphics::I2DGraphics* graphics = LiveGraphics();
  return graphics ? graphics->GetSize() : m_lastKnownSize;
}

void CLightWidget::SetSize(const Core::C2DSize& size) {
  if (Graphics::I2DGraphics* graphics = LiveGraphics()) graphics->SetSize(size);
}

void CLightWidget::SetEnabled(bool enabled) {
  if (enabled == m_enabled) return;
  m_enabled = enabled;
  const CLightWidgetWatch self(*this);
  UpdateVisualState();
  if (!self.Gone()) m_enabledChanged.Notify();
}

void CLightWidget::UpdateVisualState() {
  EWidgetState state = kStateNormal;
  if (!m_enabled) {
    state = kStateDisabled;
  } else if (IsMouseOver()) {
    state = kStateMouseOver;
  } else if (HasFocus()) {
    state = kStateFocused;
  }
  m_visualState.SetValue(state);
}

// IObject

HWND CLightWidget::GetOwnerWindowHandle() const {
  IWidget* host = GetHostWidget();
  return host ? host->GetOwnerWindowHandle() : nullptr;
}

void CLightWidget::SetVisible(bool visible) {
  if (visible == m_visible) return;
  const CLightWidgetWatch self(*this);
  if (m_visible) Invalidate();
  if (self.Gone()) return;
  m_visible = visible;
  RefileInParent();
  if (m_visible) Invalidate();
  if (!self.Gone()) m_visibilityChanged.Notify();
}

bool CLightWidget::IsVisibleOnScreen() const {
  if (!m_visible) return false;
  IWidget* host = GetHostWidget();
  return host != nullptr && host->IsVisibleOnScreen();
}

void CLightWidget::SetPosition(const Core::C2DPoint& position) {
  if (position == m_position) return;
  const Core::C2DPoint newPosition = position;
  const CLightWidgetWatch self(*this);
  const bool onScreen = IsVisibleOnScreen();
  if (onScreen) Invalidate();
  if (self.Gone()) return;
  m_position = newPosition;
  RefileInParent();
  if (onScreen) Invalidate();
  if (!self.Gone()) m_positionChanged.Notify();
}

void CLightWidget::Move(const Core::C2DVector& offset) {
  if (offset == Core::C2DVector(0, 0)) return;
  Core::C2DPoint position = m_position;
  position += offset;
  SetPosition(position);
}

void CLightWidget::BringToFront() {
  ILightWidget* parent = m_parent;
  if (parent == nullptr) return;
  // The widget stays in the tree, so focus, capture and hover stay with it.
  const CLightWidgetWatch self(*this);
  if (CLightWidget* light = AsLight(parent)) {
    const CLightWidgetWatch parentWatch(*light);
    const Core::C2DRectangle place = ChildRectangle(*this);
    light->PutIn(*this, light->TakeOut(*this));
    light->InvalidateRect(place);
    if (self.Gone() || parentWatch.Gone()) return;
    if (m_parent == light) light->InvalidateRect(ChildRectangle(*this));
  } else {
    m_movingToFront = true;
    const bool owned = parent->RemoveChild(this);
    if (self.Gone()) return;
    parent->AddChild(this, owned);
    if (self.Gone()) return;
    m_movingToFront = false;
  }
  if (!self.Gone() && IsVisibleOnScreen()) Invalidate();
}

bool CLightWidget::IsTransparent() const {
  if (m_opacity < 1.0f) return true;
  Graphics::I2DGraphics* graphics = LiveGraphics();
  return graphics == nullptr || graphics->IsTransparent();
}

void CLightWidget::SetFocus(bool focus) {
  IInputManager* manager = GetInputManager();
  if (manager == nullptr) return;
  const CLightWidgetWatch self(*this);
  if (focus) {
    manager->SetFocus(this);
  } else if (manager->GetFocus() == this) {
    manager->SetFocus(nullptr);
  }
  // A manager that sends no focus events still changes the state.
  if (!self.Gone()) UpdateVisualState();
}

bool CLightWidget::HasFocus() const {
  IInputManager* manager = GetInputManager();
  return manager != nullptr && manager->GetFocus() == this;
}

void CLightWidget::SetOpacity(float opacity) {
  if (std::isnan(opacity)) {
    opacity = 1.0f;
  } else if (opacity < 0.0f) {
    opacity = 0.0f;
  } else if (opacity > 1.0f) {
    opacity = 1.0f;
  }
  if (opacity == m_opacity) return;
  m_opacity = opacity;
  RefileInParent();
  const CLightWidgetWatch self(*this);
  if (IsVisibleOnScreen()) Invalidate();
  if (!self.Gone()) m_opacityChanged.Notify();
}

// IWidgetBase

void CLightWidget::SetFocusOnMouseOver(bool focus) {
  if (focus == m_mouseTarget.m_focusOnMouseOver) return;
  m_mouseTarget.m_focusOnMouseOver = focus;
  if (focus && m_mouseTarget.m_mouseOver) SetFocus(true);
}

bool CLightWidget::HitTest(const Core::C2DPoint& point) {
  Graphics::I2DGraphics* graphics = LiveGraphics();
  return graphics != nullptr && graphics->HitTest(point);
}

void CLightWidget::SetCursor(const ICursor* cursor) { m_cursor.reset(cursor ? cursor->Clone() : nullptr); }

Core::C2DPoint CLightWidget::GetAbsolutePosition() const {
  Core::C2DPoint position = m_position;
  for (const ILightWidget* ancestor = m_parent; ancestor != nullptr; ancestor = ancestor->GetParent()) {
    const Core::C2DPoint offset = ancestor->GetPosition();
    position += Core::C2DVector(offset.x, offset.y);
  }
  return position;
}

Core::C2DPoint CLightWidget::GetScreenPosition() const { return GetWidgetScreenPosition(*this); }

// Invalidation

void CLightWidget::Invalidate() { InvalidateRect(Core::C2DRectangle(Core::C2DPoint(0, 0), GetSize())); }

void CLightWidget::InvalidateRect(const Core::C2DRectangle& rectangle) {
  // Whoever asks for the redraw (the own graphics, the widget itself, a
  // custom widget through its notifier), what the widget shows, and so
  // whether it can cover its siblings, may have changed.
  RefileInParent();
  if (rectangle.width <= 0 || rectangle.height <= 0) return;
  if (!IsVisibleOnScreen()) return;
  // The listeners above and here may destroy this widget, and with it
  // whatever the rectangle was read from.
  const Core::C2DRectangle changed = rectangle;
  const CLightWidgetWatch self(*this);
  if (m_parent) {
    Core::C2DRectangle area = changed;
    area += Core::C2DVector(m_position.x, m_position.y);
    Core::C2DRectangle::IntersectInPlace(area, Core::C2DRectangle(Core::C2DPoint(0, 0), m_parent->GetSize()));
    SubtractSiblingsAbove(area);
    m_parent->InvalidateRect(area);
  } else if (m_host) {
    m_host->InvalidateRect(changed);
  }
  if (self.Gone()) return;
  m_redrawRequest.Notify(changed);
  if (!self.Gone()) m_invalidated.Notify();
}

namespace {

bool IsEmpty(const Core::C2DRectangle& area) { return area.width <= 0 || area.height <= 0; }

}  // namespace

void CLightWidget::SubtractSiblingsAbove(Core::C2DRectangle& area) const {
  if (m_filingParent) m_filingParent->SubtractChildrenAfter(area, m_keyInParent);
}

void CLightWidget::SubtractChildrenAfter(Core::C2DRectangle& area, uint64_t after) const {
  // Only the children that can cover are filed. One that misses the area
  // never cuts it, however it shrinks; those that meet it cut it in list
  // order, as drawn, until nothing is left.
  if (IsEmpty(area)) return;
  Core::CRectangleIndex::CWalk walk(m_childIndex.Untyped(), area, after, UINT64_MAX, false);
  Core::CRectangleIndex::SMet child{};
  while (!IsEmpty(area) && walk.Next(child))
    SubtractCoveredArea(area, *Core::TRectangleIndex<ILightWidget>::ItemOf(child));
  AddChildVisits(walk.Visits());
}

void CLightWidget::SubtractCoveredArea(Core::C2DRectangle& area, ILightWidget& sibling) {
  if (!sibling.IsVisible()) return;
  const Core::C2DPoint position = sibling.GetPosition();
  const Core::C2DRectangle covered(position, sibling.GetSize());
  if (!sibling.IsTransparent()) {
    Core::C2DRectangle::Subtract(area, covered);
    return;
  }
  if (IsEmpty(Core::C2DRectangle::Intersection(area, covered))) return;
  area += Core::C2DVector(-position.x, -position.y);
  if (auto* light = dynamic_cast<CLightWidget*>(&sibling)) {
    light->SubtractChildrenAfter(area, 0);
  } else {
    std::unique_ptr<Containers::I2WaysIterator<ILightWidget>> child(sibling.CreateChildIterator());
    for (child->Reset(); !child->IsDone() && !IsEmpty(area); child->Next()) {
      SubtractCoveredArea(area, *child->GetCurrent());
    }
  }
  area += Core::C2DVector(position.x, position.y);
}

// Light input targets. Whatever a handler or a listener does may destroy
// the widget, and this target with it: each step watches the widget and
// ends once it has gone. Each input is a dispatch of its own (one inside
// the host's, or the only one when a caller hands the input over itself),
// so that what its consequences put aside waits for its end.

template <class Event>
bool CLightWidget::CLightMouseTarget::Pass(void (IMouseTarget::*handler)(const Event&), const Event& event) {
  CLightWidget* const owner = m_owner;
  const CLightWidgetWatch watch(*owner);
  (owner->GetMouseHandler().*handler)(event);
  if (watch.Gone()) return false;
  owner->m_input.Notify(event);
  return !watch.Gone();
}

template <class Event>
bool CLightWidget::CLightKeyboardTarget::Pass(void (IKeyboardTarget::*handler)(const Event&), const Event& event) {
  CLightWidget* const owner = m_owner;
  const CLightWidgetWatch watch(*owner);
  (owner->GetKeyboardHandler().*handler)(event);
  if (watch.Gone()) return false;
  owner->m_input.Notify(event);
  return !watch.Gone();
}

bool CLightWidget::CLightMouseTarget::SetMouseOver(bool over) {
  CLightWidget* const owner = m_owner;
  m_mouseOver = over;
  const CLightWidgetWatch watch(*owner);
  owner->UpdateVisualState();
  return !watch.Gone();
}

void CLightWidget::CLightMouseTarget::OnLeftButtonDown(const IMouseEvent& event) {
  const Core::CDispatchScope dispatch;
  if (!SetMouseOver(true) || !Pass(&IMouseTarget::OnLeftButtonDown, event)) return;
  m_owner->SetFocus(true);
}

void CLightWidget::CLightMouseTarget::OnRightButtonDown(const IMouseEvent& event) {
  const Core::CDispatchScope dispatch;
  if (!SetMouseOver(true) || !Pass(&IMouseTarget::OnRightButtonDown, event)) return;
  m_owner->SetFocus(true);
}

void CLightWidget::CLightMouseTarget::OnMouseEnter(const IMouseEvent& event) {
  const Core::CDispatchScope dispatch;
  if (!SetMouseOver(true) || !Pass(&IMouseTarget::OnMouseEnter, event)) return;
  CLightWidget* const owner = m_owner;
  const CLightWidgetWatch watch(*owner);
  owner->m_mouseOverChanged.Notify();
  if (watch.Gone() || !m_focusOnMouseOver) return;
  IWidget* host = owner->GetHostWidget();
  if (host != nullptr && IsInActiveWindow(*host)) owner->SetFocus(true);
}

void CLightWidget::CLightMouseTarget::OnMouseHover(const IMouseEvent& event) {
  const Core::CDispatchScope dispatch;
  if (!SetMouseOver(true) || !Pass(&IMouseTarget::OnMouseHover, event)) return;
  m_owner->m_mouseHover.Notify(event.GetPosition());
}

void CLightWidget::CLightMouseTarget::OnMouseLeave(const IEvent& event) {
  const Core::CDispatchScope dispatch;
  if (!SetMouseOver(false) || !Pass(&IMouseTarget::OnMouseLeave, event)) return;
  m_owner->m_mouseOverChanged.Notify();
}

bool CLightWidget::CLightMouseTarget::OnMouseWheel(const IMouseWheelEvent& event) {
  const Core::CDispatchScope dispatch;
  CLightWidget* const owner = m_owner;
  const CLightWidgetWatch watch(*owner);
  const bool handled = owner->GetMouseHandler().OnMouseWheel(event);
  if (!watch.Gone()) owner->m_input.Notify(event);
  return handled;
}

void CLightWidget::CLightMouseTarget::OnLeftButtonUp(const IMouseEvent& event) {
  const Core::CDispatchScope dispatch;
  Pass(&IMouseTarget::OnLeftButtonUp, event);
}

void CLightWidget::CLightMouseTarget::OnLeftClick(const IMouseEvent& event) {
  const Core::CDispatchScope dispatch;
  Pass(&IMouseTarget::OnLeftClick, event);
}

void CLightWidget::CLightMouseTarget::OnLeftDoubleClick(const IMouseEvent& event) {
  const Core::CDispatchScope dispatch;
  Pass(&IMouseTarget::OnLeftDoubleClick, event);
}

void CLightWidget::CLightMouseTarget::OnRightButtonUp(const IMouseEvent& event) {
  const Core::CDispatchScope dispatch;
  Pass(&IMouseTarget::OnRightButtonUp, event);
}

void CLightWidget::CLightMouseTarget::OnRightClick(const IMouseEvent& event) {
  const Core::CDispatchScope dispatch;
  Pass(&IMouseTarget::OnRightClick, event);
}

void CLightWidget::CLightMouseTarget::OnRightDoubleClick(const IMouseEvent& event) {
  const Core::CDispatchScope dispatch;
  Pass(&IMouseTarget::OnRightDoubleClick, event);
}

void CLightWidget::CLightMouseTarget::OnMouseMove(const IMouseEvent& event) {
  const Core::CDispatchScope dispatch;
  Pass(&IMouseTarget::OnMouseMove, event);
}

void CLightWidget::CLightMouseTarget::OnMouseDrag(const IMouseEvent& event) {
  const Core::CDispatchScope dispatch;
  Pass(&IMouseTarget::OnMouseDrag, event);
}

void CLightWidget::CLightKeyboardTarget::OnKeyDown(const IKeyEvent& event) {
  const Core::CDispatchScope dispatch;
  Pass(&IKeyboardTarget::OnKeyDown, event);
}

void CLightWidget::CLightKeyboardTarget::OnKeyUp(const IKeyEvent& event) {
  const Core::CDispatchScope dispatch;
  Pass(&IKeyboardTarget::OnKeyUp, event);
}

void CLightWidget::CLightKeyboardTarget::OnHotKey(const IHotKeyEvent& event) {
  const Core::CDispatchScope dispatch;
  Pass(&IKeyboardTarget::OnHotKey, event);
}

bool CLightWidget::CLightKeyboardTarget::WantsKey(const IKeyEvent& event) {
  const Core::CDispatchScope dispatch;
  CLightWidget* const owner = m_owner;
  const CLightWidgetWatch watch(*owner);
  const bool wanted = owner->GetKeyboardHandler().WantsKey(event);
  if (!watch.Gone()) owner->m_input.Notify(event);
  return wanted;
}

void CLightWidget::CLightKeyboardTarget::OnFocusIn(const IEvent& event) {
  const Core::CDispatchScope dispatch;
  PassFocus(&IKeyboardTarget::OnFocusIn, event);
}

void CLightWidget::CLightKeyboardTarget::OnFocusOut(const IEvent& event) {
  const Core::CDispatchScope dispatch;
  PassFocus(&IKeyboardTarget::OnFocusOut, event);
}

void CLightWidget::CLightKeyboardTarget::PassFocus(void (IKeyboardTarget::*handler)(const IEvent&),
                                                   const IEvent& event) {
  CLightWidget* const owner = m_owner;
  const CLightWidgetWatch watch(*owner);
  owner->UpdateVisualState();
  if (watch.Gone() || !Pass(handler, event)) return;
  owner->m_focusChanged.Notify();
}

// Screen positions

void ConvertWidgetPointToScreen(const ILightWidget& widget, Core::C2DPoint& point) {
  IWidget* host = widget.GetHostWidget();
  if (host == nullptr) return;
  const Core::C2DPoint absolute = widget.GetAbsolutePosition();
  point += Core::C2DVector(absolute.x, absolute.y);
  ConvertClientToScreen(*host, point);
}

Core::C2DPoint GetWidgetScreenPosition(const ILightWidget& widget) {
  Core::C2DPoint point(0, 0);
  ConvertWidgetPointToScreen(widget, point);
  return point;
}

}  // namespace GUI
}  // namespace Pollux
