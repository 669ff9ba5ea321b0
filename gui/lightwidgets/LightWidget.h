// The base of every light widget: the tree (parent, children in drawing
// order with ownership, host and input manager, all reached through the
// root), geometry, visibility, enabling, opacity, focus, mouse over, the
// visual state, the cursor, the events, and the two input targets through
// which the host delivers input. Its recursive graphics draws the widget
// with its children, optionally through a cached picture; invalidations
// travel up the tree to the host, minus what opaque widgets drawn later
// cover. GUI thread only.
//
// A concrete light widget supplies GetOwnGraphics (its content: size, hit
// test, look), calls ConnectGraphics at the end of its constructor and
// DisconnectGraphics at the start of its destructor, and may override the
// keyboard and mouse handlers.
//
// A child's place in its parent's list and its own link to the parent
// change together, before anything is told: a widget is held exactly by the
// parent it names, whatever a listener then does. A widget that leaves a
// hosted tree (removed, moved under another parent or host, destroyed) is
// then forgotten by the input manager it left (capture and hover), gives up
// the focus held inside it, and it and its descendants are no longer under
// the mouse; those are the listeners' moments, and any tree call they make
// is an ordinary one on a whole tree, so the widget ends where the last call
// put it. A widget being destroyed notifies its deleted event first, then
// leaves its parent, then detaches its children, destroying the ones it
// owns; nothing takes it in meanwhile.
//
// Any listener of a widget, of its own graphics or of the input manager may
// destroy any light widget it is told about: the widget itself, its parent,
// the parent it moves to, an ancestor, a sibling or a child. Every step that
// calls out (an event, the input manager, the host) watches the widgets it
// will touch afterwards (CLightWidgetWatch) and touches only those still
// alive; a step whose own widget is gone ends there. The same holds for the
// input handlers and graphics of the skin widgets built on this base, for
// their own events, for the values they show, for the capture of what they
// drive and for the actions they run (EditInOwnGesture frames their one-edit
// gestures), and for the fine-edit dialog a widget holds once it is open: a
// widget destroyed while a dispatch runs (its dialog's edit box wrote the
// value or let go of the gesture, say) takes the dialog out, and the dialog
// and its windows go when the outermost dispatch ends
// (FineEditDialogOpener.h). A parent of another kind (an ILightWidget that
// is not a CLightWidget) cannot be watched: it must stay alive while a step
// calls it (BringToFront calls its RemoveChild, then its AddChild). And a
// widget must not be destroyed while it opens a fine-edit dialog: the dialog
// takes the focus, redraws the widget and begins its edit gesture while its
// window is being made, and its making goes on with what it edits (the
// widget's own control), which the widget takes with it.
#pragma once

#include "core/events/ArgEventProvider.h"
#include "core/events/Command.h"
#include "core/events/EventProvider.h"
#include "core/geometry/RectangleIndex.h"
#include "core/objects/Capture.h"
#include "core/objects/LifeWatch.h"
#include "core/objects/Ownership.h"
#include "core/objects/Value.h"
#include "graphics/bitmaps/Bitmap.h"
#include "graphics/drawers/Graphics2D.h"
#include "graphics/images/PictureBudget.h"
#include "gui/interfaces/ForwardingTargets.h"
#include "gui/interfaces/LightWidget.h"
#include "gui/interfaces/Object.h"

#include <deque>
#include <memory>
#include <vector>

namespace Pollux {
namespace GUI {

class CLightWidgetWatch;

class CLightWidget : public virtual ILightWidget, public virtual IDeletedEventSource {
 public:
  // Draws a light widget and its children as one graphics object: the own
  // graphics, then each visible child at its place, clipped to it. A
  // buffered widget, and one below full opacity, draws through a 32-bit
  // picture of the part a draw shows; a buffered one keeps a picture of all
  // of itself while it has at most kLargestWholePicture pixels, of the part
  // shown otherwise, and redraws it only after an invalidation of itself or
  // a descendant, or when a draw shows more than it holds. The picture is
  // counted through an account made with the widget; past what the budget
  // holds, the part a draw shows is kept when the budget holds that, else
  // drawn in a scratch picture of the budget's pool (ScratchPictures.h)
  // leased for that draw.
  class CRecursiveGraphics : public virtual Graphics::I2DGraphics {
   public:
    explicit CRecursiveGraphics(CLightWidget& owner);
    CRecursiveGraphics(const CRecursiveGraphics&) = delete;
    CRecursiveGraphics& operator=(const CRecursiveGraphics&) = delete;
    ~CRecursiveGraphics() override;

    // Those of the owner's own graphics.
    Core::C2DSize GetSize() const override;
    void SetSize(const Core::C2DSize& size) override;
    Core::IEventProvider& GetSizeChangedEvent() const override;
    // Every invalidation of the owner, in its coordinates.
    Core::TIArgEventProvider<const Core::C2DRectangle&>& GetRedrawEvent() override { return m_redraw; }
    // The own graphics' answer; the opacity is not considered.
    bool IsTransparent() const override;
    // Nothing when the owner is hidden; region and surface in the owner's
    // coordinates (null region: all of it).
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
    // The own graphics, then each child at its place (visible or not).
    bool HitTest(const Core::C2DPoint& point) const override;

    void SetBuffered(bool buffered);
    bool IsBuffered() const { return m_buffered; }
    // The cached picture no longer matches the widget.
    bool IsDirty() const { return m_dirty; }

   private:
    void OnRedrawRequest(const Core::C2DRectangle& rectangle);
    // Through the picture: buffered, or composed with the opacity alpha.
    void DrawThroughPicture(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region, uint32_t alpha);
    // The own graphics, then the visible children over it; region never null.
    void DrawContent(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion& region);
    void FreePicture();

    CLightWidget* m_owner;
    Core::TArgEventProvider<const Core::C2DRectangle&> m_redraw;
    Core::TArgCommand<CRecursiveGraphics, const Core::C2DRectangle&> m_redrawRequestListener;
    bool m_buffered = false;
    // The picture holds the part m_picturePart of the widget, drawn at the
    // widget's size m_pictureWidgetSize: the whole widget while a buffered
    // widget may keep it whole, otherwise the part a draw shows, so that it
    // is never larger than what the surface shows.
    Graphics::CDIBBitmap m_picture{Core::C2DSize(0, 0), 32};
    Core::C2DRectangle m_picturePart;
    Core::C2DSize m_pictureWidgetSize;
    bool m_dirty = true;
    // The budget holds the picture, which then stays after the draw.
    bool m_kept = false;
    Graphics::CKeptPictureAccount m_account;
  };

  CLightWidget();
  CLightWidget(const CLightWidget&) = delete;
  CLightWidget& operator=(const CLightWidget&) = delete;
  ~CLightWidget() override;

  // The top-left corner on the screen; (0, 0) without host.
  virtual Core::C2DPoint GetScreenPosition() const;
  // After each invalidation that reached the widget.
  virtual Core::IEventProvider& GetInvalidatedEvent() const { return m_invalidated; }
  // The invalidated rectangle, in the widget's coordinates.
  virtual Core::TIArgEventProvider<const Core::C2DRectangle&>& GetRedrawRequestEvent() { return m_redrawRequest; }
  // The widget's own input handlers; by default they ignore everything.
  virtual IKeyboardTarget& GetKeyboardHandler() { return m_defaultKeyboardHandler; }
  virtual IMouseTarget& GetMouseHandler() { return m_defaultMouseHandler; }

  // After each change of the position.
  Core::IEventProvider& GetPositionChangedEvent() const { return m_positionChanged; }
  // Notified at the start of the destruction.
  Core::IEventProvider& GetDeletedEvent() const override { return m_deleted; }

  // ILightWidget
  IWidget* GetHostWidget() const override;
  IInputManager* GetInputManager() const override;
  void SetParent(ILightWidget* parent, bool owned) override;
  void SetHost(IWidget* host, IInputManager* manager) override;
  ILightWidget* GetParent() const override { return m_parent; }
  // Adding the widget itself or one of its ancestors does nothing, nor
  // does adding a widget being destroyed or adding to one.
  void AddChild(ILightWidget* child, bool owned) override;
  bool RemoveChild(ILightWidget* child) override;
  // Every child is detached (no parent, host or input manager); the owned
  // ones are then destroyed, unless a listener has placed one elsewhere
  // meanwhile. Listeners may free or move any child, or free this widget,
  // while this runs.
  void DeleteAllChildren() override;
  Containers::I2WaysIterator<ILightWidget>* CreateChildIterator() override;
  Graphics::I2DGraphics* GetGraphics() override { return GetOwnGraphics(); }
  Graphics::I2DGraphics* GetRecursiveGraphics() override { return &m_recursiveGraphics; }
  IKeyboardTarget* GetKeyboardTarget() override { return &m_keyboardTarget; }
  IMouseTarget* GetMouseTarget() override { return &m_mouseTarget; }
  const Core::TIConstValue<EWidgetState>& GetVisualStateEvent() const override { return m_visualState; }
  void SetBuffered(bool buffered) override { m_recursiveGraphics.SetBuffered(buffered); }
  bool IsBuffered() const override { return m_recursiveGraphics.IsBuffered(); }

  // IConstEnable, IEnable
  bool IsEnabled() const override { return m_enabled; }
  Core::IEventProvider& GetEnabledChangedEvent() const override { return m_enabledChanged; }
  void SetEnabled(bool enabled) override;
  // IConst2DSize, I2DSize: the own graphics' size. The size-changed event
  // follows the own graphics' one, and comes again when one of its
  // listeners changed the size meanwhile, up to four times for one change
  // of the graphics: a listener that always answers with another size stops
  // being told there, its last size redrawn and filed all the same.
  Core::C2DSize GetSize() const override;
  Core::IEventProvider& GetSizeChangedEvent() const override { return m_sizeChanged; }
  void SetSize(const Core::C2DSize& size) override;

  // IObject
  HWND GetOwnerWindowHandle() const override;
  void SetVisible(bool visible) override;
  bool IsVisible() const override { return m_visible; }
  // Visible itself and the host on screen; light ancestors are not asked.
  bool IsVisibleOnScreen() const override;
  Core::IEventProvider& GetVisibilityChangedEvent() const override { return m_visibilityChanged; }
  void SetPosition(const Core::C2DPoint& position) override;
  void Move(const Core::C2DVector& offset) override;
  Core::C2DPoint GetPosition() const override { return m_position; }
  // The last child of its parent, same ownership; it keeps focus and capture.
  void BringToFront() override;
  // The own graphics is transparent or the opacity is below 1.
  bool IsTransparent() const override;
  void SetFocus(bool focus) override;
  bool HasFocus() const override;
  Core::IEventProvider& GetFocusChangedEvent() const override { return m_focusChanged; }
  // Clamped to [0, 1]; NaN reads 1.
  void SetOpacity(float opacity) override;
  float GetOpacity() const override { return m_opacity; }
  Core::IEventProvider& GetOpacityChangedEvent() const override { return m_opacityChanged; }
  // Every mouse and keyboard event that reaches the widget.
  Core::TIArgEventProvider<const IEvent&>& GetEventProvider() const override { return m_input; }

  // IWidgetBase
  void SetFocusOnMouseOver(bool focus) override;
  bool IsFocusOnMouseOver() const override { return m_mouseTarget.m_focusOnMouseOver; }
  bool IsMouseOver() const override { return m_mouseTarget.m_mouseOver; }
  bool HitTest(const Core::C2DPoint& point) override;
  Core::TIArgEventProvider<const Core::C2DPoint&>& GetMouseHoverEvent() const override { return m_mouseHover; }
  Core::IEventProvider& GetMouseOverChangedEvent() const override { return m_mouseOverChanged; }
  void SetMouseSensitive(bool sensitive) override { m_mouseSensitive = sensitive; }
  bool IsMouseSensitive() const override { return m_mouseSensitive; }
  // Refiles the widget in its parent while it is that parent's child (its
  // look may have changed); then reaches the host first, then each ancestor
  // before the widget below it, trimmed at each level by the opaque siblings
  // drawn later; then the widget's redraw-request and invalidated events. An
  // empty rectangle, or a widget not on screen, notifies nothing.
  void InvalidateRect(const Core::C2DRectangle& rectangle) override;
  void Invalidate() override;
  void SetCursor(const ICursor* cursor) override;
  ICursor* GetCursor() const override { return m_cursor.get(); }
  // In the host's client coordinates.
  Core::C2DPoint GetAbsolutePosition() const override;

  // The children filed as able to cover (tests).
  size_t CountFiledChildren() const { return m_childIndex.Size(); }
  // The same children with the rectangle and key each is filed with, in no
  // particular order (tests).
  void ListFiledChildren(std::vector<Core::CRectangleIndex::SMet>& filed) const { m_childIndex.ListItems(filed); }

  // Cuts from area (in the parent's coordinates) the band that the sibling
  // hides: an opaque visible sibling by its rectangle, a transparent one by
  // its own children's (only those that can cover and meet the area are
  // looked at).
  static void SubtractCoveredArea(Core::C2DRectangle& area, ILightWidget& sibling);

 protected:
  // Recomputes the visual state: disabled, else mouse over, else focused,
  // else normal.
  void UpdateVisualState();
  // Ties the widget's invalidation to the own graphics' redraw and size
  // events; the last step of a concrete widget's construction.
  void ConnectGraphics();
  // The first step of a concrete widget's destruction: the own graphics is
  // not asked anything afterwards.
  void DisconnectGraphics();

 private:
  friend class CLightWidgetWatch;
  class CChildIterator;

  // Each passes input to the widget's handler, then to the input event, with
  // the widget's own state kept around it.
  class CLightMouseTarget : public IMouseTarget {
   public:
    explicit CLightMouseTarget(CLightWidget& owner) : m_owner(&owner) {}
    void OnLeftButtonDown(const IMouseEvent& event) override;
    void OnLeftButtonUp(const IMouseEvent& event) override;
    void OnLeftClick(const IMouseEvent& event) override;
    void OnLeftDoubleClick(const IMouseEvent& event) override;
    void OnRightButtonDown(const IMouseEvent& event) override;
    void OnRightButtonUp(const IMouseEvent& event) override;
    void OnRightClick(const IMouseEvent& event) override;
    void OnRightDoubleClick(const IMouseEvent& event) override;
    void OnMouseEnter(const IMouseEvent& event) override;
    void OnMouseMove(const IMouseEvent& event) override;
    void OnMouseHover(const IMouseEvent& event) override;
    void OnMouseLeave(const IEvent& event) override;
    void OnMouseDrag(const IMouseEvent& event) override;
    bool OnMouseWheel(const IMouseWheelEvent& event) override;

    CLightWidget* m_owner;
    bool m_mouseOver = false;
    bool m_focusOnMouseOver = false;

   private:
    // Sets the flag and the visual state; false when a listener of the
    // state destroyed the widget.
    bool SetMouseOver(bool over);
    // The widget's handler, then the input event; false (nothing more
    // done) when either destroyed the widget.
    template <class Event>
    bool Pass(void (IMouseTarget::*handler)(const Event&), const Event& event);
  };

  class CLightKeyboardTarget : public IKeyboardTarget {
   public:
    explicit CLightKeyboardTarget(CLightWidget& owner) : m_owner(&owner) {}
    void OnKeyDown(const IKeyEvent& event) override;
    void OnKeyUp(const IKeyEvent& event) override;
    void OnHotKey(const IHotKeyEvent& event) override;
    bool WantsKey(const IKeyEvent& event) override;
    void OnFocusIn(const IEvent& event) override;
    void OnFocusOut(const IEvent& event) override;

   private:
    // The widget's handler, then the input event; false (nothing more
    // done) when either destroyed the widget.
    template <class Event>
    bool Pass(void (IKeyboardTarget::*handler)(const Event&), const Event& event);
    // The visual state, the handler, the input event, then the focus event,
    // while the widget lives.
    void PassFocus(void (IKeyboardTarget::*handler)(const IEvent&), const IEvent& event);

    CLightWidget* m_owner;
  };

  enum EGraphicsLink { kGraphicsNotConnected, kGraphicsConnected, kGraphicsDisconnected };

  // The own graphics while it may be asked; null once disconnected.
  Graphics::I2DGraphics* LiveGraphics() const;
  void OnGraphicsSizeChanged();
  // How many times one change of the own graphics' size is told at most.
  static constexpr int kMostSizeTellings = 4;
  // Position and size of a child, in this widget's coordinates.
  static Core::C2DRectangle ChildRectangle(ILightWidget& child);
  // Gives a child just appended to the list the next key and files it.
  void FileChild(ILightWidget& child);
  // A child just taken from the list leaves the filing for good: it is
  // filed here again only when it is added again.
  void UnfileChild(ILightWidget& child);
  // Visible, and opaque or holding children: only such a widget can hide
  // anything of the siblings drawn before it.
  bool CanCover() const;
  // Files the widget in the parent that holds it (m_filingParent) while it
  // can cover, with its current rectangle, and takes it out when it no
  // longer can; after each change of its place, size, visibility, opacity or
  // children, and at each of its invalidations. Nothing without such a
  // parent: a widget on its way out refiles nowhere.
  void RefileInParent();
  // The own graphics asks for a redraw: an invalidation.
  void OnGraphicsRedraw(const Core::C2DRectangle& rectangle);
  // Cuts from area (the parent's coordinates) what the siblings drawn after
  // the widget hide, looking only at those that meet it; nothing once the
  // parent no longer holds the widget, which then has no siblings.
  void SubtractSiblingsAbove(Core::C2DRectangle& area) const;
  // Cuts from area (this widget's coordinates) what the children filed
  // with keys above after hide, looking only at those that meet it.
  void SubtractChildrenAfter(Core::C2DRectangle& area, uint64_t after) const;
  // The index of the child's holder, or -1.
  int FindChild(const ILightWidget* child) const;
  // True for this widget and its descendants.
  bool Contains(const ILightWidget* widget) const;
  // The one change of the widget's place: under parent (appended, owned as
  // given) or under none, then with host and manager (a child has neither).
  // The links change at once; then the manager left behind lets the widget
  // go (ForgetIn, LoseFocusAndPointer) and the old and new parents redraw
  // the old and new place, each while it lives (the new one only while it
  // still holds the widget). Refused (false, nothing done) under itself or
  // a descendant, or when the widget or the new parent is being destroyed.
  // Returns whether the old parent owned the widget.
  bool Relink(ILightWidget* parent, bool owned, IWidget* host, IInputManager* manager);
  // Appends a child to the list and files it; takes one out of both,
  // answering whether it was owned. Neither notifies anything nor touches
  // the child's parent link.
  void PutIn(ILightWidget& child, bool owned);
  bool TakeOut(ILightWidget& child);
  // The manager the widget has left drops the capture held inside it and
  // forgets it (nothing is notified).
  void ForgetIn(IInputManager& manager);
  // Then takes the focus held inside it, and the mouse leaves it and its
  // descendants, unless a listener destroyed it or brought it back under
  // the manager.
  void LoseFocusAndPointer(IInputManager& manager);
  // Clears the mouse-over flag of the widget and its descendants, all of
  // them before any is told (nothing else will tell them that the mouse
  // left); then each that had it updates its visual state and notifies its
  // mouse-over event, while it lives. Listeners may free any of them, this
  // widget included.
  void DropMouseOver();
  // Clears the flags of the widget and its descendants, noting the widgets
  // that had one; nothing is told.
  void ClearMouseOver(std::vector<CLightWidget*>& cleared);

  // A deque: a skin's items leave oldest first, from near the front.
  std::deque<Core::TOwnership<ILightWidget>> m_children;
  // The children that can cover (CanCover) by place, each with its key: a
  // child is appended with a key above all before it, so keys grow along the
  // list, and the siblings that may hide part of a change are found without
  // walking the others. A change of a widget's look, transparency included,
  // comes with an invalidation of the widget, which refiles it: from its own
  // graphics' redraw event or from whatever else asks for the redraw. Only
  // adding a child enters it here and only taking it out removes it for
  // good; a refile moves or drops the entry of a child still held.
  Core::TRectangleIndex<ILightWidget> m_childIndex;
  uint64_t m_lastChildKey = 0;
  // This widget's key among its parent's children.
  uint64_t m_keyInParent = 0;
  // The parent whose filing may hold this widget: set when the parent
  // appends it to its children, cleared when the parent takes it from them,
  // before the widget learns that it left. Whatever the widget does on its
  // way out (it gives up the focus and the pointer, its look changes, a
  // listener redraws it, it is destroyed) happens after that, so it is never
  // filed in a parent that no longer holds it.
  CLightWidget* m_filingParent = nullptr;
  bool m_visible = true;
  bool m_enabled = true;
  bool m_mouseSensitive = true;
  Core::C2DPoint m_position{0, 0};
  float m_opacity = 1.0f;
  Core::TValue<EWidgetState> m_visualState{kStateNormal};
  std::unique_ptr<ICursor> m_cursor;
  ILightWidget* m_parent = nullptr;
  IWidget* m_host = nullptr;
  IInputManager* m_inputManager = nullptr;
  mutable Core::CEventProvider m_visibilityChanged;
  mutable Core::CEventProvider m_enabledChanged;
  mutable Core::CEventProvider m_positionChanged;
  mutable Core::CEventProvider m_invalidated;
  Core::TArgEventProvider<const Core::C2DRectangle&> m_redrawRequest;
  mutable Core::CEventProvider m_sizeChanged;
  mutable Core::CEventProvider m_mouseOverChanged;
  mutable Core::CEventProvider m_focusChanged;
  mutable Core::CEventProvider m_opacityChanged;
  mutable Core::TArgEventProvider<const Core::C2DPoint&> m_mouseHover;
  mutable Core::TArgEventProvider<const IEvent&> m_input;
  mutable Core::CEventProvider m_deleted;
  CKeyboardTarget m_defaultKeyboardHandler{nullptr};
  CMouseTarget m_defaultMouseHandler;
  CLightMouseTarget m_mouseTarget{*this};
  CLightKeyboardTarget m_keyboardTarget{*this};
  CRecursiveGraphics m_recursiveGraphics{*this};
  Core::TArgCommand<CLightWidget, const Core::C2DRectangle&> m_graphicsRedrawListener;
  Core::TCommand<CLightWidget> m_graphicsSizeListener;
  Core::C2DSize m_lastKnownSize{0, 0};
  EGraphicsLink m_graphicsLink = kGraphicsNotConnected;
  // Set while BringToFront moves the widget within a parent of another
  // kind, through its RemoveChild and AddChild.
  bool m_movingToFront = false;
  // Set when the destruction starts: an input handler may destroy its
  // widget (a modal loop inside it reloads the skin), and so may any
  // listener of a change in the tree. A widget being destroyed is taken in
  // by no parent.
  bool m_destroying = false;
  // Ended when the destruction starts: every watch of the widget is told.
  Core::CWatchedLife m_life;
};

// Tells whether a light widget has been destroyed since the watch began,
// without asking the widget anything: the widget tells its watches when its
// destruction starts. A widget already being destroyed when the watch began
// counts as alive (its destructor, further up the stack, has not ended), and
// so does a widget of another kind, of which nothing is known. No watch: a
// null widget. GUI thread only, like the widget; watches cost no allocation.
class CLightWidgetWatch {
 public:
  explicit CLightWidgetWatch(const CLightWidget* widget) : m_watch(widget ? &widget->m_life : nullptr) {}
  explicit CLightWidgetWatch(const CLightWidget& widget) : CLightWidgetWatch(&widget) {}
  // For a light widget of any kind, or null.
  explicit CLightWidgetWatch(const ILightWidget* widget)
      : CLightWidgetWatch(dynamic_cast<const CLightWidget*>(widget)) {}
  CLightWidgetWatch(const CLightWidgetWatch&) = delete;
  CLightWidgetWatch& operator=(const CLightWidgetWatch&) = delete;

  bool Gone() const { return m_watch.Gone(); }

 private:
  Core::CLifeWatch m_watch;
};

// One edit made as a gesture of its own by a part of a light widget (its
// handler, on the widget's own control): the capture is taken unless another
// gesture holds it (Core::CaptureUnlessHeld), the edit made, and the capture
// released again, each step only while the widget lives. A listener of any
// step may destroy the widget, its control with it, which then ends the
// gesture itself. False when the widget has gone.
template <class Edit>
bool EditInOwnGesture(const CLightWidgetWatch& widget, Core::ICapture& capture, Edit&& edit) {
  const bool began = Core::CaptureUnlessHeld(capture);
  if (widget.Gone()) return false;
  edit();
  if (widget.Gone()) return false;
  if (began) capture.Release();
  return !widget.Gone();
}

// Converts a point in the widget's coordinates to the screen, in place;
// without host the point stays as it is.
void ConvertWidgetPointToScreen(const ILightWidget& widget, Core::C2DPoint& point);
// The widget's top-left corner on the screen; (0, 0) without host.
Core::C2DPoint GetWidgetScreenPosition(const ILightWidget& widget);

}  // namespace GUI
}  // namespace Pollux
