// The node of the library's view tree: a rectangle in a host graphics port that
// holds sub-views, draws itself clipped, takes clicks and keys, keeps the
// keyboard focus (at the root), can be dragged and highlighted. All views of a
// tree share the coordinates of the port the root is attached to.
#pragma once

#include "DigiExtDrawing.h"

#include <cstdint>

class CProcess;
struct DialogItemRecord;

class CPlugInView {
 public:
  // Stack depth of nested drawing states per view, and queued hidden updates.
  static constexpr int kMaxDrawingDepth = 4;
  static constexpr int kMaxQueuedUpdates = 128;
  // Put in an event's message by code that clicks a view itself: such a click
  // is not tracked.
  static constexpr uint32_t kSyntheticClickMarker = 0x53796E43;  // 'SynC'
  static constexpr OSType kNoId = MakeOSType('N', 'O', 'N', 'E');

  CPlugInView();
  CPlugInView(const CPlugInView&) = delete;
  CPlugInView& operator=(const CPlugInView&) = delete;

  virtual ~CPlugInView();
  virtual void Open();
  virtual void ReadDialogItem(const DialogItemRecord* item);
  virtual void AddSubView(CPlugInView* view, bool placeByFrame);
  virtual void AddSibling(CPlugInView* view);
  virtual void SetParent(CPlugInView* view);
  virtual CPlugInView* FindViewAt(Point point);
  virtual void SubViewMoved(CPlugInView* view);
  virtual void Deactivate();
  virtual void Activate();
  virtual void SetPort(GrafPtr port);
  virtual void GetFrame(Rect* frame);
  virtual void Show();
  virtual void Hide();
  virtual void HandleKey(char key, bool* handled);
  virtual void EndEdit(bool commit);
  virtual void BeginEdit();
  virtual bool WantsFocus();
  virtual int32_t HandleKeyDown(EventRecord* event, bool* handled);
  virtual int32_t HandleMouseDown(EventRecord* event);
  virtual void TrackMouse(EventRecord* event, bool noTracking);
  virtual void DragSubView(EventRecord* event, CPlugInView* view);
  virtual void Draw(const Rect* rect);
  virtual void Update(const Rect* rect);
  virtual void Idle(EventRecord* event);
  virtual void SetHilite(bool hilite);
  virtual void SetEnabled(bool enabled);
  virtual bool IsEnabled();
  virtual void OffsetBy(int16_t dh, int16_t dv);
  virtual void GetForeColor(RGBColor* colour);
  virtual void GetBackColor(RGBColor* colour);
  virtual void SetForeColor(const RGBColor& colour);
  virtual void SetBackColor(const RGBColor& colour);
  virtual PixPatHandle GetBackPattern();
  virtual void ApplyBackPattern();
  virtual void RestoreBackPattern();
  virtual void GetProcessControlIndex(int32_t* index);
  virtual bool IsProcessControlView();
  virtual bool IsHighlighted();
  virtual void GetHighlightInfo(int16_t* colour, int16_t* code, char* name);
  virtual PixPatHandle LoadPixPat(int16_t id);
  virtual void OpenTree();
  virtual void Attach();
  virtual void Detach();
  virtual void EraseBackground(const Rect* rect);
  virtual void DrawSelf(const Rect* rect);
  virtual void Click(EventRecord* event);

  // Stores the frame; nothing is redrawn.
  void SetSize(const Rect& frame) { frame_ = frame; }
  CPlugInView* GetParent() const { return parent_; }
  CPlugInView* GetFirstSubView() const { return firstSubView_; }
  CPlugInView* GetNextSibling() const { return nextSibling_; }
  void SetNextSibling(CPlugInView* view) { nextSibling_ = view; }
  GrafPtr GetPort() const { return port_; }
  OSType GetId() const { return id_; }
  void SetId(OSType id) { id_ = id; }
  bool IsHilited() const { return hilite_; }
  void SetDraggable(bool draggable) { draggable_ = draggable; }
  bool IsDraggable() const { return draggable_; }
  void SetDragging(bool dragging) { dragging_ = dragging; }
  bool IsDragging() const { return dragging_; }
  void SetLimitRect(const Rect& limit) { limit_ = limit; }
  bool IsActive() const { return active_; }
  // The view holding the keyboard focus; kept at the root.
  CPlugInView* GetFocus() const { return focus_; }
  int GetDrawingDepth() const { return depth_; }

  CPlugInView* GetRoot();
  // Whether the view lies in this view's subtree (itself included).
  bool Contains(const CPlugInView* view) const;
  void GetVisibleRect(Rect* rect);
  CPlugInView* FindView(OSType id);
  void RemoveSubView(CPlugInView* view);
  void DeleteSubViews();
  // Every BeginDrawing that returns is matched by one EndDrawing; a failing
  // BeginDrawing leaves the drawing state as it was.
  void BeginDrawing(const Rect* rect);
  void EndDrawing();
  void InvalidateFrame();
  void MoveBy(int16_t dh, int16_t dv);
  void MoveTo(int16_t h, int16_t v);
  void MoveAndRedraw(int16_t dh, int16_t dv);

  // A host window or menu covering part of the views: drawing skips the
  // covered part and redraws it once the port is cleared (null).
  static void SetBlockingRect(GrafPtr port, const Rect* rect);
  static void QueueHiddenUpdate(CPlugInView* view, const Rect& rect);
  static int GetQueuedUpdateCount();

 protected:
  RGBColor foreColor_;
  RGBColor backColor_;
  GrafPtr port_ = nullptr;
  CPlugInView* parent_ = nullptr;
  CPlugInView* focus_ = nullptr;
  bool active_ = false;
  Point portOrigin_{0, 0};
  Rect frame_{0, 0, 0, 0};
  Rect limit_{-32000, -32000, 32000, 32000};
  bool enabled_ = false;
  bool hilite_ = false;
  bool draggable_ = false;
  bool dragging_ = false;
  OSType id_ = kNoId;
  CPlugInView* firstSubView_ = nullptr;
  CPlugInView* nextSibling_ = nullptr;

 private:
  struct DrawingState {
    GrafPtr drawnPort;
    GrafPtr port;
    Point origin;
    RgnHandle clip;
  };
  DrawingState stack_[kMaxDrawingDepth] = {};
  int16_t depth_ = 0;

  void ClipToVisible(const Rect& visible);
};

// Begins drawing in a view for one scope and ends it on every path out.
class ViewDrawingScope {
 public:
  ViewDrawingScope(CPlugInView& view, const Rect* rect) : view_(view) { view_.BeginDrawing(rect); }
  ~ViewDrawingScope() {
    if (view_.GetDrawingDepth() > 0) view_.EndDrawing();
  }
  ViewDrawingScope(const ViewDrawingScope&) = delete;
  ViewDrawingScope& operator=(const ViewDrawingScope&) = delete;

 private:
  CPlugInView& view_;
};
