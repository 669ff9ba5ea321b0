/*
 * Runs a tree of rectangular views linked by parent, first-sub-view and next-sibling pointers,
 * with keys and clicks entering at the root and painting passing from parent to sub-views. The
 * input handlers open a drawing scope, pick the focused or hit view, and end a running edit before
 * the focus moves on. Update works out the visible area, sets port, origin and clip through
 * BeginDrawing, and lets Draw paint the whole subtree within that one state. A view partly under
 * the blocking rectangle also records its area in a queue shared by all trees, which
 * SetBlockingRect drains once it is given a null port. Input handling needs a port to be set
 * first, because BeginDrawing throws without one.
 */
#include "host/views/tree/PlugInView.h"

#include "host/library/entry/LibraryEntry.h"
#include "host/library/errors/DAEError.h"
#include "host/library/group/ProcessGroupInterface.h"
#include "host/views/tree/HostCall.h"

namespace {

// Shared by every tree of the library; touched only on the host's main thread.
struct QueuedUpdate {
  CPlugInView* view;
  Rect rect;
};
// A null port means nothing blocks. The rectangle beside it is kept in global coordinates, since
// the views it may cover can belong to other ports with their own origins.
GrafPtr blockingPort = nullptr;
Rect blockingRect = {0, 0, 0, 0};
QueuedUpdate queuedUpdates[CPlugInView::kMaxQueuedUpdates];
int16_t queuedUpdateCount = 0;
// Non-null only between ApplyBackPattern and RestoreBackPattern; it is one slot for all views, so
// it also serves as the flag that a pattern is already saved.
PixPatHandle savedBackPattern = nullptr;

constexpr RGBColor kHiliteForeColor = {0, 0x6666, 0xFFFF};
constexpr uint16_t kShiftKey = 0x0200;

void YieldToHost() {
  if (CProcessGroupInterface* group = GetLibraryGroup()) group->YieldToHost();
}

// The result may be the same rectangle as an input, which GetVisibleRect and Update rely on to
// narrow an area in place.
bool Intersect(const Rect& a, const Rect& b, Rect* result) { return HostCall(DigiExt::SectRect, &a, &b, result) != 0; }

bool Inside(Point point, const Rect& rect) { return HostCall(DigiExt::PtInRect, point, &rect) != 0; }

// Temporary regions, disposed of on every path.
class Region {
 public:
  // The region is null when the host cannot supply one, so users check get() before drawing with
  // it.
  Region() : region_(HostCall(DigiExt::NewRgn)) {}
  ~Region() {
    if (region_) HostCall(DigiExt::DisposeRgn, region_);
  }
  Region(const Region&) = delete;
  Region& operator=(const Region&) = delete;
  RgnHandle get() const { return region_; }

 private:
  RgnHandle region_;
};

}  // namespace

CPlugInView::CPlugInView() : foreColor_{0, 0, 0x2222}, backColor_{0x8888, 0x8888, 0x8888} {}

// Sub-views go first, while this view is still linked to its parent. Leaving the parent afterwards
// also clears a root focus that points here, and purging the queue keeps SetBlockingRect from
// calling Update on a dead view.
CPlugInView::~CPlugInView() {
  DeleteSubViews();
  if (parent_) parent_->RemoveSubView(this);
  // Queued redraws of this view are dropped with it.
  int16_t kept = 0;
  for (int16_t i = 0; i < queuedUpdateCount; ++i)
    if (queuedUpdates[i].view != this) queuedUpdates[kept++] = queuedUpdates[i];
  queuedUpdateCount = kept;
  while (depth_ > 0) HostCall(DigiExt::DisposeRgn, stack_[--depth_].clip);
}

void CPlugInView::Open() { OpenTree(); }

void CPlugInView::ReadDialogItem(const DialogItemRecord*) {}

// Takes the view out of its former parent, then appends it last. With placeByFrame it sinks to the
// deepest view whose frame encloses it, following the first match at each level: a frame
// {20,20,40,40} added to a root holding {10,10,50,50} becomes a child of that sub-view, not of the
// root.
void CPlugInView::AddSubView(CPlugInView* view, bool placeByFrame) {
  if (view == nullptr) return;
  // Contains counts the view itself, so adding a view to itself is refused as well.
  if (view->Contains(this)) throw CDAEError(DAEErrorCode::kCheckFailed);  // the tree would hold a cycle
  if (view->parent_) view->parent_->RemoveSubView(view);
  if (placeByFrame) {
    const Rect& inner = view->frame_;
    for (CPlugInView* sub = firstSubView_; sub; sub = sub->nextSibling_) {
      const Rect& outer = sub->frame_;
      if (inner.top >= outer.top && inner.left >= outer.left && inner.bottom <= outer.bottom &&
          inner.right <= outer.right) {
        sub->AddSubView(view, true);
        return;
      }
    }
  }
  if (firstSubView_) {
    firstSubView_->AddSibling(view);
  } else {
    view->SetParent(this);
    view->nextSibling_ = nullptr;
    firstSubView_ = view;
  }
}

// Walks to the end of the chain from this view, so the new one lands after all later siblings and
// not directly behind this one. Unlinking it first matters when it is already in the same chain.
void CPlugInView::AddSibling(CPlugInView* view) {
  if (view == nullptr) return;
  if (view->Contains(this)) throw CDAEError(DAEErrorCode::kCheckFailed);
  if (view->parent_) view->parent_->RemoveSubView(view);
  view->SetParent(parent_);
  CPlugInView* last = this;
  while (last->nextSibling_) last = last->nextSibling_;
  last->nextSibling_ = view;
  view->nextSibling_ = nullptr;
}

void CPlugInView::SetParent(CPlugInView* view) { parent_ = view; }

// Descends into the first sub-view in list order that holds the point and returns the deepest
// match. The point is compared with frames directly, so it must be in the port's coordinates.
CPlugInView* CPlugInView::FindViewAt(Point point) {
  if (!Inside(point, frame_)) return nullptr;
  for (CPlugInView* sub = firstSubView_; sub; sub = sub->nextSibling_)
    if (Inside(point, sub->frame_)) return sub->FindViewAt(point);
  return this;
}

void CPlugInView::SubViewMoved(CPlugInView*) {}

void CPlugInView::Deactivate() {
  active_ = false;
  for (CPlugInView* sub = firstSubView_; sub; sub = sub->nextSibling_) sub->Deactivate();
}

void CPlugInView::Activate() {
  active_ = true;
  for (CPlugInView* sub = firstSubView_; sub; sub = sub->nextSibling_) sub->Activate();
}

void CPlugInView::SetPort(GrafPtr port) {
  port_ = port;
  if (port) {
    HostCall(DigiExt::GetPortOrigin, port, &portOrigin_);
  } else if (CPlugInView* focus = focus_) {
    // The focused view loses its port before its edit is abandoned, so an Update called from
    // EndEdit returns early instead of drawing into a port that is going away.
    if (focus != this) focus->SetPort(nullptr);
    focus->EndEdit(false);
    focus_ = nullptr;
  }
  for (CPlugInView* sub = firstSubView_; sub; sub = sub->nextSibling_) sub->SetPort(port);
}

void CPlugInView::GetFrame(Rect* frame) {
  if (frame) *frame = frame_;
}

// Hidden views are parked 16384 to the right, and the position alone records the state. A left
// edge of 100 becomes 16484 on Hide and 100 again on Show; the thresholds around 8192 make a
// repeated call do nothing.
void CPlugInView::Show() {
  if (frame_.left > 8191) MoveBy(-16384, 0);
}

void CPlugInView::Hide() {
  if (frame_.left < 8192) MoveBy(16384, 0);
}

void CPlugInView::HandleKey(char, bool* handled) {
  if (handled) *handled = false;
}

void CPlugInView::EndEdit(bool) {}

void CPlugInView::BeginEdit() {}

bool CPlugInView::WantsFocus() { return false; }

// Acts on the focus held by this view, so it is meant for the root. Without a focus the key is
// reported as unhandled; the editing keys count as handled, and for other keys the focused view
// decides. A null event is passed on as key 0.
int32_t CPlugInView::HandleKeyDown(EventRecord* event, bool* handled) {
  ViewDrawingScope drawing(*this, nullptr);
  bool done = false;
  CPlugInView* focus = focus_;
  const char key = event ? static_cast<char>(event->message & 0xFF) : 0;
  if (focus) {
    done = true;
    switch (key) {
      case 3:  // Enter: commit and keep editing
        focus->EndEdit(true);
        // EndEdit may have removed the view or moved the focus, so editing resumes only if the
        // focus is unchanged.
        if (focus_ == focus) focus->BeginEdit();
        break;
      case 9: {  // Tab: on to the next sibling that takes the focus
        focus->EndEdit(true);
        if (focus_ != focus) break;  // the edit ended by taking the view out of the tree
        const bool backward = event && (event->modifiers & kShiftKey);
        CPlugInView* first = focus->parent_ ? focus->parent_->firstSubView_ : focus;
        CPlugInView* before = nullptr;  // forward: first one before; backward: last one before
        CPlugInView* after = nullptr;   // forward: first one after; backward: last one after
        bool passed = false;
        // One pass finds both the neighbour and the wrap-around target. With A, B, C all willing
        // and the focus on C, Tab leaves after null and before = A, so A is next; Shift-Tab from A
        // finds before null and after = C. If no other sibling qualifies, the focus becomes null.
        for (CPlugInView* view = first; view; view = view->nextSibling_) {
          if (view == focus) {
            passed = true;
            continue;
          }
          if (!view->WantsFocus() || !view->IsEnabled()) continue;
          if (!passed) {
            if (backward || !before) before = view;
          } else if (backward || !after) {
            after = view;
          }
        }
        CPlugInView* next = backward ? (before ? before : after) : (after ? after : before);
        focus_ = next;
        if (next) next->BeginEdit();
        break;
      }
      case 13:  // Return: commit and stop editing
        focus->EndEdit(true);
        focus_ = nullptr;
        break;
      case 27:  // Escape: abandon the edit
        focus->EndEdit(false);
        focus_ = nullptr;
        break;
      default:
        focus->HandleKey(key, &done);
        break;
    }
  }
  if (handled) *handled = done;
  return 0;
}

// A click on a disabled view goes to its nearest enabled ancestor, or nowhere if there is none. A
// click outside the focused view abandons its edit without committing.
int32_t CPlugInView::HandleMouseDown(EventRecord* event) {
  ViewDrawingScope drawing(*this, nullptr);
  if (event == nullptr) return 0;
  CPlugInView* hit = FindViewAt(event->where);
  while (hit && !hit->IsEnabled()) hit = hit->parent_;
  if (focus_ && focus_ != hit) {
    CPlugInView* focus = focus_;
    focus->EndEdit(false);
    focus_ = nullptr;
    if (hit && !Contains(hit)) hit = nullptr;  // the ended edit took the hit view away
  }
  if (hit) {
    // The focus is set before Click, so the view already holds it while handling the click. An
    // inactive tree still gets clicks but gives no focus.
    if (hit->WantsFocus() && active_) focus_ = hit;
    hit->Click(event);
  }
  return 0;
}

// Polls until the button is released and toggles the highlight only when the mouse crosses the
// frame's edge, so each crossing redraws once. The highlight is off at the end wherever the button
// was released.
void CPlugInView::TrackMouse(EventRecord*, bool noTracking) {
  if (noTracking || !HostCall(DigiExt::StillDown)) return;
  bool inside = false;
  while (HostCall(DigiExt::StillDown)) {
    Point mouse{0, 0};
    HostCall(DigiExt::GetMouse, &mouse);
    if (Inside(mouse, frame_) != inside) {
      inside = !inside;
      SetHilite(inside);
    }
    YieldToHost();
  }
  SetHilite(false);
}

// Moves the view along with the mouse until release, keeping it one pixel inside this view's
// frame.
void CPlugInView::DragSubView(EventRecord* event, CPlugInView* view) {
  if (event == nullptr || view == nullptr) return;
  Rect limits = frame_;
  HostCall(DigiExt::InsetRect, &limits, int16_t{1}, int16_t{1});
  Rect dragged;
  view->GetFrame(&dragged);
  const Point start = event->where;
  // The mouse is limited rather than the view. With the frame's top at 10, the inset limit is 11;
  // a view whose top is 20, grabbed at v = 30, gets minV = 30 + (11 - 20) = 21, and a mouse at 21
  // puts the view's top exactly at 11.
  const int minV = start.v + (limits.top - dragged.top), maxV = start.v + (limits.bottom - dragged.bottom);
  const int minH = start.h + (limits.left - dragged.left), maxH = start.h + (limits.right - dragged.right);
  auto clamp = [](int value, int low, int high) {
    if (value < low) return low;
    if (value >= high) return high;
    return value;
  };
  Point last = start;
  view->SetDragging(true);
  while (HostCall(DigiExt::StillDown)) {
    Point mouse{0, 0};
    HostCall(DigiExt::GetMouse, &mouse);
    const Point point = {static_cast<int16_t>(clamp(mouse.v, minV, maxV)),
                         static_cast<int16_t>(clamp(mouse.h, minH, maxH))};
    if (point.h != last.h || point.v != last.v) {
      // Moves by the difference from the last clamped point, so a mouse held beyond the limits
      // causes no movement and no redraw.
      view->MoveAndRedraw(static_cast<int16_t>(point.h - last.h), static_cast<int16_t>(point.v - last.v));
      SubViewMoved(view);
      last = point;
    }
    YieldToHost();
    if (!Contains(view)) return;  // taken out of this view while dragged: not touched again
  }
  view->SetDragging(false);
}

// Paints itself first and then the sub-views in list order, so later siblings appear on top. It
// sets up no port or clip of its own: the caller must have begun drawing, as Update does.
void CPlugInView::Draw(const Rect* rect) {
  Rect area = rect ? *rect : frame_;
  DrawSelf(&area);
  for (CPlugInView* sub = firstSubView_; sub; sub = sub->nextSibling_) {
    Rect part;
    if (Intersect(sub->frame_, area, &part)) sub->Draw(&part);
  }
}

// Redraws at once, limited to the part visible through all ancestors. Without a port, or when
// nothing overlaps, it quietly does nothing.
void CPlugInView::Update(const Rect* rect) {
  if (!port_) return;
  Rect area;
  GetVisibleRect(&area);
  if (!Intersect(area, rect ? *rect : area, &area)) return;
  ViewDrawingScope drawing(*this, &area);
  Draw(&area);
}

// Each view yields after its sub-views, so one pass over a tree yields once per view.
void CPlugInView::Idle(EventRecord* event) {
  for (CPlugInView* sub = firstSubView_; sub; sub = sub->nextSibling_) sub->Idle(event);
  YieldToHost();
}

void CPlugInView::SetHilite(bool hilite) {
  if (hilite == hilite_) return;
  hilite_ = hilite;
  Update(nullptr);
}

void CPlugInView::SetEnabled(bool enabled) { enabled_ = enabled; }

bool CPlugInView::IsEnabled() { return enabled_; }

// Sub-view frames are in the same port coordinates and not relative to the parent, so the whole
// subtree must shift together. Nothing is redrawn here.
void CPlugInView::OffsetBy(int16_t dh, int16_t dv) {
  frame_.top = static_cast<int16_t>(frame_.top + dv);
  frame_.bottom = static_cast<int16_t>(frame_.bottom + dv);
  frame_.left = static_cast<int16_t>(frame_.left + dh);
  frame_.right = static_cast<int16_t>(frame_.right + dh);
  for (CPlugInView* sub = firstSubView_; sub; sub = sub->nextSibling_) sub->OffsetBy(dh, dv);
}

void CPlugInView::GetForeColor(RGBColor* colour) {
  if (colour) *colour = hilite_ ? kHiliteForeColor : foreColor_;
}

// The colour comes from the root unless an ancestor overrides this method; a sub-view's own
// backColor_ is not consulted here.
void CPlugInView::GetBackColor(RGBColor* colour) {
  if (parent_)
    parent_->GetBackColor(colour);
  else if (colour)
    *colour = backColor_;
}

void CPlugInView::SetForeColor(const RGBColor& colour) { foreColor_ = colour; }

void CPlugInView::SetBackColor(const RGBColor& colour) { backColor_ = colour; }

PixPatHandle CPlugInView::GetBackPattern() { return parent_ ? parent_->GetBackPattern() : nullptr; }

// Sets the current port's background pattern, or the plain one when no ancestor supplies a
// pattern. In the plain case nothing is saved, so the matching restore leaves the port alone.
void CPlugInView::ApplyBackPattern() {
  PixPatHandle pattern = GetBackPattern();
  GrafPtr current = nullptr;
  HostCall(DigiExt::GetPort, &current);
  if (pattern) {
    // The port's own pattern is saved once; a second apply before the restore
    // keeps the first saved one.
    if (!savedBackPattern) {
      PixPatHandle saved = HostCall(DigiExt::NewPixPat);
      // Without a place to save the old pattern the port is left unchanged, since it could not be
      // restored.
      if (!saved) return;
      HostCall(DigiExt::GetPortBackPixPat, current, saved);
      savedBackPattern = saved;
    }
    HostCall(DigiExt::SetPortBackPixPat, current, pattern);
  } else {
    Pattern plain;
    HostCall(DigiExt::BackPat, HostCall(DigiExt::GetPlainPattern, &plain));
  }
}

void CPlugInView::RestoreBackPattern() {
  if (!savedBackPattern) return;
  GrafPtr current = nullptr;
  HostCall(DigiExt::GetPort, &current);
  HostCall(DigiExt::SetPortBackPixPat, current, savedBackPattern);
  HostCall(DigiExt::DisposePixPat, savedBackPattern);  // the port holds its own copy
  savedBackPattern = nullptr;
}

void CPlugInView::GetProcessControlIndex(int32_t* index) {
  if (index) *index = 0;
}

bool CPlugInView::IsProcessControlView() { return false; }

bool CPlugInView::IsHighlighted() { return parent_ ? parent_->IsHighlighted() : false; }

// The question climbs to the root, which answers with zeros and an empty name unless a view on the
// way overrides this.
void CPlugInView::GetHighlightInfo(int16_t* colour, int16_t* code, char* name) {
  if (parent_) {
    parent_->GetHighlightInfo(colour, code, name);
    return;
  }
  if (colour) *colour = 0;
  if (code) *code = 0;
  if (name) name[0] = '\0';
}

// Returns null for an id without a resource. GetPixPat builds a separate pattern from the
// resource, so the resource can be released while the caller keeps the pattern.
PixPatHandle CPlugInView::LoadPixPat(int16_t id) {
  Handle resource = HostCall(DigiExt::GetResource, MakeOSType('p', 'p', 'a', 't'), id);
  if (!resource) return nullptr;
  PixPatHandle pattern = HostCall(DigiExt::GetPixPat, id);
  HostCall(DigiExt::ReleaseResource, resource);
  return pattern;
}

// Attaches the tree only when called on its root; on a sub-view it does nothing.
void CPlugInView::OpenTree() {
  if (!parent_) Attach();
}

void CPlugInView::Attach() {
  for (CPlugInView* sub = firstSubView_; sub; sub = sub->nextSibling_) sub->Attach();
}

void CPlugInView::Detach() {
  for (CPlugInView* sub = firstSubView_; sub; sub = sub->nextSibling_) sub->Detach();
}

// Only a root erases: its background already lies beneath the sub-views, which draw on top of it.
// The port's background colour and pattern are put back afterwards.
void CPlugInView::EraseBackground(const Rect* rect) {
  if (parent_) return;
  RGBColor previous{0, 0, 0};
  HostCall(DigiExt::GetBackColor, &previous);
  RGBColor back;
  GetBackColor(&back);
  HostCall(DigiExt::RGBBackColor, &back);
  ApplyBackPattern();
  Rect area;
  if (Intersect(rect ? *rect : frame_, frame_, &area)) HostCall(DigiExt::EraseRect, &area);
  RestoreBackPattern();
  HostCall(DigiExt::RGBBackColor, &previous);
}

void CPlugInView::DrawSelf(const Rect* rect) { EraseBackground(rect); }

// Dragging takes precedence over tracking and is run by the parent, whose frame limits the
// movement. A click carrying the synthetic marker skips tracking, as no real button is held.
void CPlugInView::Click(EventRecord* event) {
  if (draggable_) {
    SetHilite(true);
    if (parent_) parent_->DragSubView(event, this);
    SetHilite(false);
  } else if (enabled_) {
    TrackMouse(event, event && event->message == kSyntheticClickMarker);
  }
}

CPlugInView* CPlugInView::GetRoot() {
  CPlugInView* root = this;
  while (root->parent_) root = root->parent_;
  return root;
}

bool CPlugInView::Contains(const CPlugInView* view) const {
  for (; view; view = view->parent_)
    if (view == this) return true;
  return false;
}

// Intersects the limit and frame of this view and of each ancestor, so a sub-view never shows
// outside its parents.
void CPlugInView::GetVisibleRect(Rect* rect) {
  if (!rect) return;
  Intersect(limit_, frame_, rect);
  if (parent_) {
    Rect outer;
    parent_->GetVisibleRect(&outer);
    Intersect(*rect, outer, rect);
  }
}

// Looks through the direct sub-views before going deeper, so a near match wins over one nested in
// an earlier branch. This view itself is not tested, and kNoId is refused because it is the id of
// every view not given one.
CPlugInView* CPlugInView::FindView(OSType id) {
  if (id == kNoId) return nullptr;
  for (CPlugInView* sub = firstSubView_; sub; sub = sub->nextSibling_)
    if (sub->id_ == id) return sub;
  for (CPlugInView* sub = firstSubView_; sub; sub = sub->nextSibling_)
    if (CPlugInView* found = sub->FindView(id)) return found;
  return nullptr;
}

// Only unlinks: the view and its subtree stay alive and belong to the caller.
void CPlugInView::RemoveSubView(CPlugInView* view) {
  if (view == nullptr) return;
  if (firstSubView_ == view) {
    firstSubView_ = view->nextSibling_;
  } else {
    CPlugInView* before = firstSubView_;
    while (before && before->nextSibling_ != view) before = before->nextSibling_;
    if (!before) return;  // not one of this view's sub-views
    before->nextSibling_ = view->nextSibling_;
  }
  // A focus inside the removed subtree is forgotten: it is no longer in this tree.
  CPlugInView* root = GetRoot();
  // The focus is dropped without EndEdit, which is why callers of EndEdit compare focus_ again
  // afterwards.
  if (root->focus_ && view->Contains(root->focus_)) root->focus_ = nullptr;
  view->SetParent(nullptr);
  view->nextSibling_ = nullptr;
}

void CPlugInView::DeleteSubViews() {
  for (CPlugInView* sub = firstSubView_; sub;) {
    // Read before the removal, which clears the sibling link.
    CPlugInView* next = sub->nextSibling_;
    RemoveSubView(sub);
    delete sub;
    sub = next;
  }
}

// Saves the port's state on this view's stack and narrows the clip to the visible part of the
// rectangle. The checks and the region allocation come before any change to the port, so a throw
// there needs no undoing. At most four states nest per view; a fifth call throws.
void CPlugInView::BeginDrawing(const Rect* rect) {
  if (!port_) throw CDAEError(DAEErrorCode::kNullPointer);
  if (depth_ >= kMaxDrawingDepth) throw CDAEError(DAEErrorCode::kCheckFailed);
  RgnHandle savedClip = HostCall(DigiExt::NewRgn);
  if (!savedClip) throw CDAEError(DAEErrorCode::kNullPointer);
  GrafPtr previousPort = nullptr;
  HostCall(DigiExt::GetPort, &previousPort);
  HostCall(DigiExt::SetPort, port_);
  HostCall(DigiExt::PenMode, int16_t{8});
  HostCall(DigiExt::TextMode, int16_t{8});
  // GetClip reads the current port, so it has to follow SetPort. The clip is saved under the old
  // origin, which EndDrawing therefore restores before the clip.
  HostCall(DigiExt::GetClip, savedClip);
  Point previousOrigin{0, 0};
  HostCall(DigiExt::GetPortOrigin, port_, &previousOrigin);
  HostCall(DigiExt::SetOrigin, portOrigin_.h, portOrigin_.v);
  // Pushed before clipping, so that the catch block can undo everything through EndDrawing.
  stack_[depth_++] = {port_, previousPort, previousOrigin, savedClip};
  try {
    Rect visible;
    GetVisibleRect(&visible);
    if (rect) Intersect(visible, *rect, &visible);
    ClipToVisible(visible);
  } catch (...) {
    EndDrawing();
    throw;
  }
}

// Clips to the visible area minus the blocking rectangle, if that was set for another port.
// GlobalToLocal converts for the current port, so this view's port must already be current.
void CPlugInView::ClipToVisible(const Rect& visible) {
  if (blockingPort && blockingPort != port_) {
    Point topLeft = {blockingRect.top, blockingRect.left};
    Point bottomRight = {blockingRect.bottom, blockingRect.right};
    HostCall(DigiExt::GlobalToLocal, &topLeft);
    HostCall(DigiExt::GlobalToLocal, &bottomRight);
    const Rect blocked = {topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
    Rect covered;
    if (Intersect(blocked, visible, &covered)) {
      Region open, cover;
      if (!open.get() || !cover.get()) throw CDAEError(DAEErrorCode::kNullPointer);
      HostCall(DigiExt::RectRgn, open.get(), &visible);
      HostCall(DigiExt::RectRgn, cover.get(), &blocked);
      HostCall(DigiExt::DiffRgn, open.get(), cover.get(), open.get());
      HostCall(DigiExt::SetClip, open.get());
      // The whole visible area is queued, not just the covered part, so the later redraw repaints
      // all of it.
      QueueHiddenUpdate(this, visible);
      return;
    }
  }
  HostCall(DigiExt::ClipRect, &visible);
}

void CPlugInView::EndDrawing() {
  if (depth_ <= 0) throw CDAEError(DAEErrorCode::kCheckFailed);
  const DrawingState state = stack_[--depth_];
  // The state goes back into the port it was taken from, even when something
  // drawn meanwhile left another port current.
  HostCall(DigiExt::SetPort, state.drawnPort);
  HostCall(DigiExt::SetOrigin, state.origin.h, state.origin.v);
  HostCall(DigiExt::SetClip, state.clip);
  // SetClip copied the region into the port, so the saved one can go.
  HostCall(DigiExt::DisposeRgn, state.clip);
  HostCall(DigiExt::SetPort, state.port);
}

// Marks the frame for a later host update. The drawing scope matters even though nothing is
// painted: it makes this view's port and origin current, in whose coordinates the frame is given.
void CPlugInView::InvalidateFrame() {
  if (!port_) return;
  ViewDrawingScope drawing(*this, nullptr);
  WindowRef window = HostCall(DigiExt::GetWindowFromPort, port_);
  HostCall(DigiExt::InvalWindowRect, window, &frame_);
}

// Invalidates both the old and the new place, so the host repaints what was uncovered as well as
// the moved view.
void CPlugInView::MoveBy(int16_t dh, int16_t dv) {
  if (dh == 0 && dv == 0) return;
  InvalidateFrame();
  OffsetBy(dh, dv);
  InvalidateFrame();
}

void CPlugInView::MoveTo(int16_t h, int16_t v) {
  MoveBy(static_cast<int16_t>(h - frame_.left), static_cast<int16_t>(v - frame_.top));
}

// Moves and repaints immediately, which keeps a dragged view in step with the mouse. Without a
// port only the frames change.
void CPlugInView::MoveAndRedraw(int16_t dh, int16_t dv) {
  if (!port_) {
    OffsetBy(dh, dv);
    return;
  }
  if (dh == 0 && dv == 0) return;
  ViewDrawingScope drawing(*this, nullptr);
  const Rect old = frame_;
  OffsetBy(dh, dv);
  const Rect now = frame_;
  Rect first = old, second = old, overlap;
  // With no overlap the whole old frame is uncovered, so the second rectangle is left empty and
  // its Update returns at once.
  if (!Intersect(old, now, &overlap)) {
    second = {0, 0, 0, 0};
  } else {
    // The uncovered area is an L, split into a horizontal and a vertical strip. Moving
    // {10,10,50,50} (top, left, bottom, right) by dh = 5, dv = -8 gives {2,15,42,55}: the first
    // strip is {42,10,50,50} and the second {10,10,42,15}, cut at 42 so the corner is not painted
    // twice. A zero dh or dv makes its strip empty.
    if (dv < 0)
      first.top = now.bottom;
    else
      first.bottom = now.top;
    if (dh < 0)
      second.left = now.right;
    else
      second.right = now.left;
    if (dh != 0 && dv != 0) {
      if (dv < 0)
        second.bottom = now.bottom;
      else
        second.top = now.top;
    }
  }
  Update(&now);
  CPlugInView* root = GetRoot();
  // The strips are drawn from the root, because what lies under them belongs to the parent or to
  // other views.
  root->Update(&first);
  root->Update(&second);
}

// Sets the blocking area from a rectangle in the current port's local coordinates. A null port
// ends the blocking and redraws the queued views, last entry first.
void CPlugInView::SetBlockingRect(GrafPtr port, const Rect* rect) {
  blockingPort = port;
  if (rect) {
    Point topLeft = {rect->top, rect->left};
    Point bottomRight = {rect->bottom, rect->right};
    HostCall(DigiExt::LocalToGlobal, &topLeft);
    HostCall(DigiExt::LocalToGlobal, &bottomRight);
    blockingRect = {topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
  }
  if (port) return;
  while (queuedUpdateCount > 0) {
    // The entry leaves the queue before its Update runs, and as blockingPort is already null that
    // redraw queues nothing new.
    const QueuedUpdate entry = queuedUpdates[--queuedUpdateCount];
    entry.view->Update(&entry.rect);
  }
}

// Keeps one entry per view and grows it to the enclosing rectangle: {0,0,10,10} and {20,20,30,30}
// become {0,0,30,30}. The limit of 128 therefore counts views, not draws, and one more view
// throws.
void CPlugInView::QueueHiddenUpdate(CPlugInView* view, const Rect& rect) {
  for (int16_t i = 0; i < queuedUpdateCount; ++i)
    if (queuedUpdates[i].view == view) {
      HostCall(DigiExt::UnionRect, &queuedUpdates[i].rect, &rect, &queuedUpdates[i].rect);
      return;
    }
  if (queuedUpdateCount >= kMaxQueuedUpdates) throw CDAEError(DAEErrorCode::kCheckFailed);
  queuedUpdates[queuedUpdateCount++] = {view, rect};
}

int CPlugInView::GetQueuedUpdateCount() { return queuedUpdateCount; }
