// How a native widget files the child windows of its window by place and
// z-order, and how the siblings a change meets are found from that filing.
//
// The filing stands in for a walk over the children, so it answers only
// while it is whole: while it holds every child window of the widget's
// window in the window tree, whatever their styles, each carrying a widget
// of the window's thread, with its current outer rectangle and a key that
// follows the z-order. It is read and changed on the window's thread alone;
// any other thread, and any question the filing cannot answer, is left to
// the walk.
//
// A filed child keeps itself current from its own messages: it joins the
// filing of its parent window when its widget attaches and whenever
// WM_WINDOWPOSCHANGED finds it under another parent (SetParent, the
// toolkit's or anyone's), is filed again at every change of its outer
// rectangle (WM_WINDOWPOSCHANGED, which also tells of a frame that changes
// around a client area that stays put), keyed again at every restack
// (WM_WINDOWPOSCHANGED without SWP_NOZORDER, whoever restacked it), and
// leaves when its widget detaches. What a parent cannot learn from its own
// children's messages, it learns from the process's window events
// (ChildWindowEvents.h): a window created under it or given to it, with
// WS_CHILD or without, that has no widget of its thread (a system control,
// a custom widget's own window, another program's window, a window of
// another thread). A window noted on the parent's thread waits, among a
// few that are still there, until the filing next answers; one noted on
// another thread marks the parent. Such a change, or a child that leaves
// its widget behind, makes the filing no longer whole; the next question on
// the window's thread then files the children afresh from one walk, making
// an adapter for each window without a widget as the walk over the children
// would. A child of another thread cannot be kept current from this
// thread: while it is there, every question is left to the walk, and the
// filing is made afresh only once it has gone, not at each question.
#include "gui/widgets/WidgetBase.h"

#include "gui/services/ChildVisits.h"
#include "gui/services/WindowProperties.h"
#include "gui/services/WidgetWindow.h"
#include "gui/widgets/ChildWindowEvents.h"
#include "gui/widgets/WidgetAdapter.h"

#include <algorithm>
#include <vector>

namespace Pollux {
namespace GUI {

namespace {

// The key a child takes until its place is worked out.
constexpr uint64_t kMiddleKey = uint64_t{1} << 63;

// Windows noted under a parent whose filing has not answered since: when
// this many are waiting, those that have gone again leave the list; past
// this many that stayed, the filing is made afresh from one walk when next
// asked.
constexpr size_t kMostArrivals = 64;

DWORD ThreadOf(HWND window) { return GetWindowThreadProcessId(window, nullptr); }

// The widget of a window of the calling thread.
CWidgetBase* WidgetBaseOf(HWND window) { return dynamic_cast<CWidgetBase*>(GetFrameworkWidget(window)); }

}  // namespace

CWidgetBase* CWidgetBase::FiledWidgetOf(HWND window) const {
  return window && ThreadOf(window) == m_windowThread ? WidgetBaseOf(window) : nullptr;
}

void CWidgetBase::NoteChildWindow(HWND window) {
  HWND parent = GetTreeParent(window);
  if (!parent) return;
  if (ThreadOf(parent) != GetCurrentThreadId()) {
    // The parent's widget may go on its own thread meanwhile: only the
    // process's set of widget windows is asked, under its lock.
    MarkChildWindowsChanged(parent);
    return;
  }
  // Settled before the parent's filing next answers: by then a widget of
  // this thread may have attached to the window and filed it.
  if (CWidgetBase* filing = WidgetBaseOf(parent)) filing->NoteArrival(window);
}

void CWidgetBase::NoteArrival(HWND window) {
  // A filing that is not whole takes in every child when it is made afresh.
  if (!m_filingWhole) return;
  if (m_arrivals.size() >= kMostArrivals) {
    // Those that have gone again (destroyed, given elsewhere) leave first:
    // only windows that came and stayed make the filing be made afresh.
    m_arrivals.erase(std::remove_if(m_arrivals.begin(), m_arrivals.end(),
                                    [this](HWND arrived) { return GetTreeParent(arrived) != m_window; }),
                     m_arrivals.end());
    if (m_arrivals.size() >= kMostArrivals) {
      m_arrivals.clear();
      m_filingWhole = false;
      return;
    }
  }
  m_arrivals.push_back(window);
}

bool CWidgetBase::FilingAnswers() {
  if (!m_window || !OnWindowThread() || m_refiling || !AreChildWindowEventsHeard(m_eventsSerial)) return false;
  if (TakeChildWindowsChanged(m_window, m_marksSeen)) m_filingWhole = false;
  if (m_filingWhole) SettleArrivals();
  if (!m_filingWhole) {
    m_arrivals.clear();  // all of them are filed afresh below
    // What kept the filing from being whole is still there: asking again
    // would walk for nothing.
    if (m_unfiled && GetTreeParent(m_unfiled) == m_window && !FiledWidgetOf(m_unfiled)) return false;
    FileAllChildren();
  }
  return m_filingWhole;
}

void CWidgetBase::SettleArrivals() {
  while (!m_arrivals.empty()) {
    std::vector<HWND> arrived;
    arrived.swap(m_arrivals);
    for (HWND window : arrived) {
      if (GetTreeParent(window) != m_window) continue;  // gone again
      if (CWidgetBase* child = FiledWidgetOf(window)) {
        child->JoinParent();
      } else {
        m_filingWhole = false;
      }
    }
  }
}

void CWidgetBase::FileAllChildren() {
  m_refiling = true;
  ForgetChildren();
  // Bottom first; a window without a widget gets an adapter, as a walk over
  // the children makes one, which keeps it current from then on. A window
  // of another thread cannot be filed: it is kept, so that the filing is
  // made again only once it has gone.
  std::vector<CWidgetBase*> children;
  m_unfiled = nullptr;
  uint64_t visits = 0;
  HWND first = GetWindow(m_window, GW_CHILD);
  for (HWND window = first ? GetWindow(first, GW_HWNDLAST) : nullptr; window; window = GetWindow(window, GW_HWNDPREV)) {
    ++visits;
    CWidgetBase* child =
        ThreadOf(window) == m_windowThread ? dynamic_cast<CWidgetBase*>(GetWidgetForWindow(window)) : nullptr;
    if (!child) {
      m_unfiled = window;
      break;
    }
    children.push_back(child);
  }
  AddChildVisits(visits);
  if (!m_unfiled) {
    const CWidgetBase* below = nullptr;
    for (CWidgetBase* child : children) {
      uint64_t key = 0;
      m_childOrder.Place(child, below, nullptr, [](const void*, uint64_t) {});
      m_childOrder.GetKey(child, key);
      m_childIndex.Insert(child, child->RectangleInParent(), key);
      child->FiledBy(*this);
      below = child;
    }
  }
  m_filingWhole = !m_unfiled;
  m_refiling = false;
}

Core::C2DRectangle CWidgetBase::RectangleInParent() const {
  return Core::C2DRectangle(GetPositionInParent(), GetSize());
}

void CWidgetBase::JoinParent() {
  if (!m_window || !OnWindowThread()) return;
  HWND parentWindow = GetTreeParent(m_window);
  if (m_filedIn && m_filedIn != parentWindow) LeaveParent();
  if (!parentWindow) return;
  if (ThreadOf(parentWindow) != m_windowThread) {
    // That filing belongs to another thread: it looks again there.
    MarkChildWindowsChanged(parentWindow);
    return;
  }
  CWidgetBase* parent = WidgetBaseOf(parentWindow);
  if (!parent || parent == this || !parent->FilingAnswers()) return;  // filed afresh there when asked
  if (parent->m_childIndex.Contains(this)) {
    FiledBy(*parent);
    return;
  }
  parent->m_childIndex.Insert(this, RectangleInParent(), kMiddleKey);
  FiledBy(*parent);
  parent->KeyChild(*this);
}

void CWidgetBase::FiledBy(CWidgetBase& parent) {
  if (!parent.m_filing) parent.m_filing = std::make_shared<CWidgetBase*>(&parent);
  m_filedIn = parent.m_window;
  m_filedBy = parent.m_filing;
}

void CWidgetBase::LeaveParent() {
  HWND filedIn = m_filedIn;
  const std::shared_ptr<CWidgetBase*> filedBy = std::move(m_filedBy);
  m_filedIn = nullptr;
  m_filedBy.reset();
  if (!filedIn) return;
  // A widget filed only where its window's thread runs; another thread
  // leaves the filing to be made afresh.
  if (!OnWindowThread()) {
    MarkChildWindowsChanged(filedIn);
    return;
  }
  if (CWidgetBase* parent = filedBy ? *filedBy : nullptr) {
    parent->m_childIndex.Remove(this);
    parent->m_childOrder.Remove(this);
  }
}

CWidgetBase* CWidgetBase::FilingParent() const {
  if (!m_filedBy || !m_window || !OnWindowThread()) return nullptr;
  return *m_filedBy;
}

void CWidgetBase::OnWindowPosChanged(const WINDOWPOS& changed) {
  // A new parent comes with a new place in the z-order.
  if (!(changed.flags & SWP_NOZORDER)) {
    HWND parentWindow = GetTreeParent(m_window);
    if (parentWindow != m_filedIn) {
      // Another parent, whoever gave it.
      JoinParent();
      return;
    }
  }
  CWidgetBase* parent = FilingParent();
  if (!parent || !parent->FilingAnswers() || !parent->m_childIndex.Contains(this)) return;
  if (!(changed.flags & SWP_NOZORDER)) parent->KeyChild(*this);
  if ((changed.flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE))
    parent->m_childIndex.SetRectangle(this, RectangleInParent());
}

void CWidgetBase::ForgetChildren() {
  // What the children hold of this filing no longer leads here.
  if (m_filing) {
    *m_filing = nullptr;
    m_filing.reset();
  }
  m_childIndex.Clear();
  m_childOrder.Clear();
  m_filingWhole = false;
  m_unfiled = nullptr;
}

void CWidgetBase::KeyChild(CWidgetBase& child) {
  // Its neighbours in the z-order, each filed (the filing is whole).
  const auto neighbour = [&](UINT command, CWidgetBase*& widget) {
    HWND window = GetWindow(child.m_window, command);
    widget = FiledWidgetOf(window);
    return !window || (widget && m_childIndex.Contains(widget));
  };
  CWidgetBase* below = nullptr;
  CWidgetBase* above = nullptr;
  const bool known = neighbour(GW_HWNDNEXT, below) && neighbour(GW_HWNDPREV, above);
  uint64_t lowKey = 0, highKey = UINT64_MAX;
  if (!known || (below && !m_childOrder.GetKey(below, lowKey)) || (above && !m_childOrder.GetKey(above, highKey)) ||
      lowKey >= highKey) {
    // The filing does not match the windows: it is filed afresh when asked.
    m_filingWhole = false;
    return;
  }
  const uint64_t looked = m_childOrder.Place(&child, below, above, [this](const void* item, uint64_t key) {
    m_childIndex.SetKey(static_cast<const CWidgetBase*>(item), key);
  });
  AddChildVisits(2 + looked);
}

bool CWidgetBase::FindChildrenMeeting(const Core::C2DRectangle& area, uint64_t above, uint64_t below, bool topmostFirst,
                                      std::vector<SChildMet>& met) {
  met.clear();
  if (!FilingAnswers()) return false;
  std::vector<Core::CRectangleIndex::SMet> found;
  uint64_t visits = 0;
  m_childIndex.FindMeeting(area, above, below, topmostFirst, found, &visits);
  AddChildVisits(visits);
  for (const Core::CRectangleIndex::SMet& each : found) {
    CWidgetBase* child = Core::TRectangleIndex<CWidgetBase>::ItemOf(each);
    // A window whose messages this widget never saw moved away: the walk
    // answers, and the filing is made afresh.
    if (!child->m_window || GetTreeParent(child->m_window) != m_window) {
      m_filingWhole = false;
      met.clear();
      return false;
    }
    met.push_back(SChildMet{child, each.rectangle});
  }
  return true;
}

CWidgetBase* CWidgetBase::GetFilingParent(uint64_t& key) const {
  if (!m_window || !OnWindowThread()) return nullptr;
  CWidgetBase* parent = FilingParent();
  if (parent) {
    // Given another parent and not yet told: the walk answers.
    if (GetTreeParent(m_window) != parent->m_window) return nullptr;
  } else {
    // Not filed: its parent's filing, once whole again, may hold it.
    parent = FiledWidgetOf(GetTreeParent(m_window));
  }
  if (!parent || !parent->FilingAnswers() || !parent->m_childIndex.GetKey(this, key)) return nullptr;
  return parent;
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

namespace {

// A window above a change and the part of it the change meets (screen
// coordinates): a transparent framework widget of the calling thread takes
// the part; a window of another thread is met through Win32 alone.
void OfferToWindowAbove(HWND window, const RECT& common) {
  IWidget* sibling = GetFrameworkWidget(window);
  if (!sibling) {
    if (!IsWindowOfCallingThread(window)) InvalidateWindowOfAnotherThread(window, common);
    return;
  }
  if (!IsWindowVisible(window) || !sibling->IsTransparent()) return;
  const Core::C2DPoint siblingOrigin = sibling->GetScreenPosition();
  Core::C2DRectangle part = RectangleFromRect(common);
  part += Core::C2DVector(-siblingOrigin.x, -siblingOrigin.y);
  sibling->InvalidateRectRecursive(part, false);
}

}  // namespace

void InvalidateTransparentSiblingsAbove(IWidget& widget, const Core::C2DRectangle& rectangle) {
  const RECT area = RectFromRectangle(rectangle, widget.GetScreenPosition());
  for (const SSiblingMet& above : FindSiblingsMeeting(widget, GW_HWNDPREV, area))
    OfferToWindowAbove(above.window, above.common);
}

void InvalidateSeeThroughWindowsAbove(HWND window, const Core::C2DRectangle& rectangle) {
  RECT outer{0, 0, 0, 0};
  GetWindowRect(window, &outer);
  const RECT area = RectFromRectangle(rectangle, Core::C2DPoint(outer.left, outer.top));
  for (const SSiblingMet& above : GetSiblingsMeeting(window, GW_HWNDPREV, area))
    OfferToWindowAbove(above.window, above.common);
}

void InvalidateWindowOfAnotherThread(HWND window, const RECT& area) {
  if (!IsWindowVisible(window) || !IsWidgetWindow(window)) return;
  RECT outer{0, 0, 0, 0};
  RECT common{0, 0, 0, 0};
  if (!GetWindowRect(window, &outer) || !IntersectRect(&common, &area, &outer)) return;
  // From the outer top-left, as a widget takes its part.
  const RECT part{common.left - outer.left, common.top - outer.top, common.right - outer.left,
                  common.bottom - outer.top};
  InvalidateWithDescendants(window, part);
}

void InvalidateWithDescendants(HWND window, const RECT& part) {
  RedrawWindow(window, &part, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

}  // namespace GUI
}  // namespace Pollux
