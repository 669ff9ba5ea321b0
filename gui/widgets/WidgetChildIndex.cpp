// How a native widget files the child widgets of its window by place and
// z-order, and how the siblings a change meets are found from that filing.
//
// A child is filed when its widget attaches to its window and when the
// window gets another parent, refiled at each WM_MOVE and WM_SIZE, keyed
// again after each restack the toolkit makes (creation puts a window on
// top, BringToFront, PlaceAbove), and leaves when its widget detaches. Its
// key is worked out from its nearest filed neighbours in the real z-order,
// so keys always follow the windows' order.
#include "gui/widgets/WidgetBase.h"

#include "gui/services/ChildVisits.h"
#include "gui/services/WindowProperties.h"
#include "gui/services/WindowStyles.h"

#include <vector>

namespace Pollux {
namespace GUI {

namespace {

// Keys start in the middle of the range and lie this far apart when the
// children are keyed afresh, so that windows go on top, at the bottom and
// between two windows many times before the children need keys again.
constexpr uint64_t kMiddleKey = uint64_t{1} << 63;
constexpr uint64_t kKeySpacing = uint64_t{1} << 24;

bool OnThisThread(HWND window) { return GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId(); }

CWidgetBase* WidgetBaseOf(HWND window) { return dynamic_cast<CWidgetBase*>(GetFrameworkWidget(window)); }

}  // namespace

Core::C2DRectangle CWidgetBase::RectangleInParent() const {
  return Core::C2DRectangle(GetPositionInParent(), GetSize());
}

void CWidgetBase::JoinParent() {
  if (m_filingParent || !m_window || !IsChildWindow(m_window)) return;
  HWND parentWindow = ::GetParent(m_window);
  CWidgetBase* parent = WidgetBaseOf(parentWindow);
  if (!parent || parent == this) return;
  if (!OnThisThread(parentWindow)) {
    // The parent's filing belongs to its thread: it can no longer answer.
    parent->m_childIndexIncomplete = true;
    return;
  }
  parent->m_childIndex.Insert(this, RectangleInParent(), kMiddleKey);
  m_filingParent = parent;
  parent->KeyChild(*this);
}

void CWidgetBase::LeaveParent() {
  if (!m_filingParent) return;
  m_filingParent->m_childIndex.Remove(this);
  m_filingParent = nullptr;
}

void CWidgetBase::RefileInParent() {
  if (m_filingParent && m_window) m_filingParent->m_childIndex.SetRectangle(this, RectangleInParent());
}

void CWidgetBase::NoteRestacked() {
  if (m_filingParent) m_filingParent->KeyChild(*this);
}

void CWidgetBase::ForgetChildren() {
  std::vector<Core::CRectangleIndex::SMet> all;
  m_childIndex.ListItems(all);
  for (const Core::CRectangleIndex::SMet& each : all)
    Core::TRectangleIndex<CWidgetBase>::ItemOf(each)->m_filingParent = nullptr;
  m_childIndex.Clear();
}

void CWidgetBase::KeyChild(CWidgetBase& child) {
  // The nearest filed window on each side (windows without a filed widget
  // in between are passed over).
  const auto nearest = [&](UINT command, uint64_t& key) {
    uint64_t visits = 0;
    bool found = false;
    for (HWND window = GetWindow(child.m_window, command); window; window = GetWindow(window, command)) {
      ++visits;
      CWidgetBase* widget = WidgetBaseOf(window);
      found = widget && widget != &child && m_childIndex.GetKey(widget, key);
      if (found) break;
    }
    AddChildVisits(visits);
    return found;
  };
  uint64_t above = 0, below = 0;
  const bool hasAbove = nearest(GW_HWNDPREV, above);
  const bool hasBelow = nearest(GW_HWNDNEXT, below);
  uint64_t key = kMiddleKey;
  if (hasAbove && hasBelow) {
    if (above <= below || above - below < 2) {
      KeyAllChildren();
      return;
    }
    key = below + (above - below) / 2;
  } else if (hasBelow) {
    if (below > kNoKeyAbove - kKeySpacing) {
      KeyAllChildren();
      return;
    }
    key = below + kKeySpacing;
  } else if (hasAbove) {
    if (above < kKeySpacing) {
      KeyAllChildren();
      return;
    }
    key = above - kKeySpacing;
  }
  m_childIndex.SetKey(&child, key);
}

void CWidgetBase::KeyAllChildren() {
  // The windows in z-order, bottom first, numbered afresh around the middle.
  std::vector<CWidgetBase*> order;
  uint64_t visits = 0;
  HWND first = GetWindow(m_window, GW_CHILD);
  for (HWND window = first ? GetWindow(first, GW_HWNDLAST) : nullptr; window; window = GetWindow(window, GW_HWNDPREV)) {
    ++visits;
    CWidgetBase* widget = WidgetBaseOf(window);
    if (widget && m_childIndex.Contains(widget)) order.push_back(widget);
  }
  AddChildVisits(visits);
  uint64_t key = kMiddleKey - order.size() / 2 * kKeySpacing;
  for (CWidgetBase* widget : order) {
    m_childIndex.SetKey(widget, key);
    key += kKeySpacing;
  }
}

bool CWidgetBase::FindChildrenMeeting(const Core::C2DRectangle& area, uint64_t above, uint64_t below, bool topmostFirst,
                                      std::vector<SChildMet>& met) {
  met.clear();
  if (m_childIndexIncomplete || !m_window) return false;
  std::vector<Core::CRectangleIndex::SMet> found;
  uint64_t visits = 0;
  m_childIndex.FindMeeting(area, above, below, topmostFirst, found, &visits);
  AddChildVisits(visits);
  for (const Core::CRectangleIndex::SMet& each : found) {
    CWidgetBase* child = Core::TRectangleIndex<CWidgetBase>::ItemOf(each);
    // A window given another parent behind the toolkit's back leaves.
    if (!child->m_window || ::GetParent(child->m_window) != m_window) {
      m_childIndex.Remove(child);
      child->m_filingParent = nullptr;
      continue;
    }
    met.push_back(SChildMet{child, each.rectangle});
  }
  return true;
}

CWidgetBase* CWidgetBase::GetFilingParent(uint64_t& key) const {
  if (!m_filingParent || !m_filingParent->m_childIndex.GetKey(this, key)) return nullptr;
  return m_filingParent;
}

void CWidgetBase::BringToFront() {
  CWidgetRoot::BringToFront();
  NoteRestacked();
}

void CWidgetBase::PlaceAbove(IWidget& other) {
  CWidgetRoot::PlaceAbove(other);
  NoteRestacked();
}

void CWidgetBase::SetParent(IWidget* parent) {
  LeaveParent();
  CWidgetRoot::SetParent(parent);
  JoinParent();
}

std::vector<SSiblingMet> FindSiblingsMeeting(IWidget& widget, UINT command, const RECT& area) {
  HWND window = widget.GetHandle();
  auto* base = dynamic_cast<CWidgetBase*>(&widget);
  uint64_t key = 0;
  CWidgetBase* parent = base ? base->GetFilingParent(key) : nullptr;
  if (parent) {
    POINT origin{0, 0};
    ClientToScreen(parent->GetHandle(), &origin);
    Core::C2DRectangle inParent = RectangleFromRect(area);
    inParent += Core::C2DVector(-origin.x, -origin.y);
    std::vector<CWidgetBase::SChildMet> met;
    const bool above = command == GW_HWNDPREV;
    if (parent->FindChildrenMeeting(inParent, above ? key : CWidgetBase::kNoKeyBelow,
                                    above ? CWidgetBase::kNoKeyAbove : key, !above, met)) {
      std::vector<SSiblingMet> siblings;
      siblings.reserve(met.size());
      for (const CWidgetBase::SChildMet& each : met) {
        const RECT outer = RectFromRectangle(each.rectangle, Core::C2DPoint(origin.x, origin.y));
        RECT common{};
        if (IntersectRect(&common, &area, &outer)) siblings.push_back(SSiblingMet{each.widget->GetHandle(), common});
      }
      return siblings;
    }
  }
  return GetSiblingsMeeting(window, command, area);
}

void InvalidateTransparentSiblingsAbove(IWidget& widget, const Core::C2DRectangle& rectangle) {
  const RECT area = RectFromRectangle(rectangle, widget.GetScreenPosition());
  for (const SSiblingMet& above : FindSiblingsMeeting(widget, GW_HWNDPREV, area)) {
    if (!IsWindowVisible(above.window)) continue;
    IWidget* sibling = GetFrameworkWidget(above.window);
    if (!sibling || !sibling->IsTransparent()) continue;
    const Core::C2DPoint siblingOrigin = sibling->GetScreenPosition();
    Core::C2DRectangle part = RectangleFromRect(above.common);
    part += Core::C2DVector(-siblingOrigin.x, -siblingOrigin.y);
    sibling->InvalidateRectRecursive(part, false);
  }
}

}  // namespace GUI
}  // namespace Pollux
