// Light-widget trees as a skin widget or an editor uses them, with listeners
// that close, move and delete widgets while the tree changes. Two frame
// windows, each filled by a light-widget adapter over a root of 200 x 150,
// and up to 62 more light widgets of five kinds (a colour fill, an empty
// area that takes the mouse and, while held, follows the pointer as a drag
// handle does, a text, a picture, and a plain widget whose look may turn
// transparent), which the input links, moves, resizes, shows, hides, fades,
// focuses, points at and presses on through the host's mouse messages, and
// deletes. It also puts listeners on their focus, mouse-over,
// redraw-request, invalidated, deleted, visual-state, change (position,
// size, visibility, opacity, enabling) and input events; each reacts with a
// step, nested up to three deep; a reaction may also move the widget under
// the pointer, or delete it only while it is held with the pointer over it
// (once the pointer comes back onto it). After each step the hosts' messages
// are dispatched, all but the paints, and the trees are checked; a broken
// invariant aborts so that libFuzzer keeps the input (a widget used after it
// was freed is AddressSanitizer's to report):
// - no widget is left half destroyed;
// - every live parent lists only live widgets, each once, each naming it,
//   and every live widget that names a parent is listed there;
// - each parent files exactly its children that can cover the ones below
//   them, each with its current place and size, in drawing order; then every
//   live widget refiles itself, so that one that still points at a parent
//   gone since touches freed memory at once;
// - an invalidation of three widgets in turn reaches the parent as the walk
//   over the siblings drawn later says;
// - each adapter's focus and capture are live widgets of its own tree; a
//   host left with something to redraw paints all of its tree as it is now;
//   each host's pointer widget answers and the host hit-tests;
// - and while the input runs, a drag reaches only the widget that holds the
//   capture of its tree.
// The windows, adapters and roots are made with the first input and kept: no
// step moves or deletes a root. After each input every widget made goes, the
// roots lose their listeners and look as made, the pointer leaves, the focus,
// activation and capture are set back, all of which is checked, and the
// clock moves on, so that no press makes a double click with one of the next
// input.
//
// The input is a list of steps, read until it ends (256 at most). A short
// step is one byte: the step (low five bits, EShortStep) and whom it touches
// (high three, Target), found from self: the current widget at the top (the
// last one made or chosen, root 0 at first and once it has gone), the widget
// listened to in a reaction. Whom is self, its parent, the parent the running
// move takes a widget from (else its grandparent), the one it takes it to
// (else its last child), the widgets made just before and after it, its
// sibling, and in a reaction the current widget, at the top the root of the
// other adapter. Steps 0 to 4 make a widget of a kind under it, at one of six
// places in five eighths of its size; 5 to 7 make self listen to an event
// (the high bits) and delete itself, the parent a move takes a widget from
// or the one it takes it to; 9 makes it listen with the step that follows as
// the reaction. A long step is 31, then the step's number and five operands,
// whose widgets are named by the order they were made in or from self (see
// Resolve and RunLong); its listener (step 18) takes the widget and the
// event, and the step that follows as the reaction. The seeds were first
// written as long steps. Each step runs in a context, the top or the event
// whose listener runs it, made once for each, so that the coverage tells a
// step inside a listener from the same step elsewhere. The dictionary
// (fuzz/dict/light_tree.dict) holds listeners with their reactions, a few
// short scenes and long steps that only the long form reaches.

#include "fuzz/FuzzChecks.h"
#include "graphics/drawers/ColorDrawer.h"
#include "graphics/drawers/Graphics2D.h"
#include "gui/interfaces/ForwardingTargets.h"
#include "gui/lightwidgets/BitmapLightWidget.h"
#include "gui/lightwidgets/GraphicsLightWidget.h"
#include "gui/lightwidgets/LightInputRouting.h"
#include "gui/lightwidgets/LightWidget.h"
#include "gui/lightwidgets/LightWidgetAdapter.h"
#include "gui/lightwidgets/TextLightWidget.h"
#include "gui/windows/FrameWindow.h"
#include "testdriver/Clock.h"
#include "testdriver/IdleScript.h"
#include "testdriver/Input.h"
#include "testdriver/User.h"
#include "tests/gui/lightwidgets/support/CoverWalk.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// The target's own code stays out of the coverage: its loops over the widgets
// and the steps would count each new number of widgets as new behaviour.
// Only the steps themselves (Run and what it instantiates) and the code
// under test count.
#define NOT_COVERED __attribute__((no_sanitize("coverage")))

namespace {

using FuzzSupport::Check;
using Pollux::Core::C2DPoint;
using Pollux::Core::C2DRectangle;
using Pollux::Core::C2DSize;
using Pollux::Graphics::CRGBColor;
using Pollux::GUI::CLightWidget;
using Pollux::GUI::CLightWidgetAdapter;
using Pollux::GUI::ILightWidget;

constexpr int kMostWidgets = 64;
constexpr int kMostSteps = 256;
constexpr int kMostListeners = 64;
constexpr int kDeepest = 3;
// Reactions per input: listeners that answer each other would otherwise
// multiply each step's work.
constexpr int kMostReactions = 2048;
constexpr int kMostMessages = 4000;
constexpr int kRootWidth = 200;
constexpr int kRootHeight = 150;
constexpr int kAdapters = 2;
// The events a listener may hear (see ForEachProvider).
constexpr int kEvents = 8;

// One widget the input has made, followed through its destruction: dying
// from its deleted event on, gone once the whole destructor has run.
enum EState { kUnused, kLive, kDying, kGone };

struct SSlot {
  SSlot() : onDeleted(this, &SSlot::OnDeleted) {}
  void OnDeleted() { state = kDying; }
  CLightWidget* widget = nullptr;
  EState state = kUnused;
  bool root = false;
  Pollux::Core::TCommand<SSlot> onDeleted;
};

SSlot g_slots[kMostWidgets];
int g_made = 0;

// Destroyed after the widget's own destructors: the widget is gone.
class CGoneMark {
 public:
  explicit CGoneMark(SSlot& slot) : m_slot(&slot) {}
  ~CGoneMark() {
    m_slot->state = kGone;
    m_slot->widget = nullptr;
  }

 private:
  SSlot* m_slot;
};

void FollowPointer(CLightWidget& widget);

// Whether the widget holds the capture of the tree it is in.
NOT_COVERED bool HoldsCapture(const CLightWidget& widget) {
  const Pollux::GUI::IInputManager* manager = widget.GetInputManager();
  return manager != nullptr && manager->GetCapture() == &widget;
}

// Passes a widget's mouse input on to its own handler. A drag must reach
// the widget that holds the capture of its tree: one that a listener has
// just taken out of the tree, or whose capture it let go, no longer asks for
// it. A widget that follows the pointer (the empty areas, as a drag handle
// does) moves under it at each move and drag told to it while it holds the
// capture, so that it comes back under the held pointer while a move is
// being told.
class CMouseHandler : public Pollux::GUI::CMouseTarget {
 public:
  CMouseHandler(CLightWidget& widget, Pollux::GUI::IMouseTarget& handler)
      : CMouseTarget(&handler), m_widget(&widget) {}
  void MakeDragHandle() { m_follows = true; }
  NOT_COVERED void OnMouseMove(const Pollux::GUI::IMouseEvent& event) override {
    CMouseTarget::OnMouseMove(event);
    FollowWhileHeld();
  }
  NOT_COVERED void OnMouseDrag(const Pollux::GUI::IMouseEvent& event) override {
    Check(HoldsCapture(*m_widget), "a drag reaches a widget that does not hold the capture");
    CMouseTarget::OnMouseDrag(event);
    FollowWhileHeld();
  }

 private:
  NOT_COVERED void FollowWhileHeld() {
    if (m_follows && HoldsCapture(*m_widget)) FollowPointer(*m_widget);
  }

  CLightWidget* m_widget;
  bool m_follows = false;
};

template <class Base>
class TFuzzWidget : public CGoneMark, public Base {
 public:
  template <class... Args>
  explicit TFuzzWidget(SSlot& slot, Args&&... args)
      : CGoneMark(slot), Base(std::forward<Args>(args)...), m_mouse(*this, Base::GetMouseHandler()) {}
  Pollux::GUI::IMouseTarget& GetMouseHandler() override { return m_mouse; }
  CMouseHandler& Mouse() { return m_mouse; }

 private:
  CMouseHandler m_mouse;
};

// Fills its area with a colour, hit inside it; its look may turn
// transparent, and then asks for a redraw, as any graphics does.
class CSwitchGraphics : public Pollux::Graphics::C2DGraphicsBase {
 public:
  explicit CSwitchGraphics(const CRGBColor& color) : m_color(color) {}
  void Draw(Pollux::Graphics::IDrawSurface& surface, const Pollux::Graphics::ISimple2DRegion* region) override {
    surface.SetFillColor(m_color);
    surface.FillRectangle(region ? region->GetBoundingRectangle() : C2DRectangle(C2DPoint(0, 0), GetSize()));
  }
  bool HitTest(const C2DPoint& point) const override {
    return C2DRectangle::Contains(point, C2DRectangle(C2DPoint(0, 0), GetSize()));
  }
  bool IsTransparent() const override { return m_transparent; }
  void FlipTransparency() {
    m_transparent = !m_transparent;
    Invalidate();
  }

 private:
  CRGBColor m_color;
  bool m_transparent = false;
};

class CPlainWidget : public CLightWidget {
 public:
  explicit CPlainWidget(const CRGBColor& color) : m_graphics(color) { ConnectGraphics(); }
  ~CPlainWidget() override { DisconnectGraphics(); }
  Pollux::Graphics::I2DGraphics* GetOwnGraphics() override { return &m_graphics; }
  CSwitchGraphics& Switch() { return m_graphics; }

 private:
  CSwitchGraphics m_graphics;
};

// Made with the first input and kept for all the others, each of which
// finds them as they were made (see TearDown); never destroyed, so that
// nothing of them runs while the process ends.
struct SHost {
  Pollux::GUI::CFrameWindow* window = nullptr;
  CLightWidgetAdapter* adapter = nullptr;
  CLightWidget* root = nullptr;
};

SHost g_hosts[kAdapters];
// The window system as the hosts left it once made: every input starts so.
HWND g_startFocus = nullptr;
HWND g_startActive = nullptr;
// Reactions are off while the trees are checked and torn down.
bool g_quiet = false;
int g_depth = 0;
int g_reactions = 0;
// The widget the steps of the input touch (a slot), the last one it made or
// chose; root 0 once that has gone.
int g_current = 0;
// The running move, delete or letting go of children: the parent a widget
// leaves and the one it goes to (either may be none).
int g_moving = 0;
CLightWidget* g_origin = nullptr;
CLightWidget* g_destination = nullptr;

// The slot of a widget pointer, compared as it stands: it may point at a
// widget that has gone, which must not be converted.
NOT_COVERED SSlot* SlotOf(const CLightWidget* widget) {
  if (widget == nullptr) return nullptr;
  for (int i = 0; i < g_made; ++i) {
    if (g_slots[i].widget == widget) return &g_slots[i];
  }
  return nullptr;
}

// A widget found in a tree, as a light widget of this input (live or being
// destroyed).
NOT_COVERED CLightWidget* Named(ILightWidget* widget) {
  if (widget == nullptr) return nullptr;
  for (int i = 0; i < g_made; ++i) {
    CLightWidget* named = g_slots[i].widget;
    if (named != nullptr && static_cast<ILightWidget*>(named) == widget) return named;
  }
  return nullptr;
}

// The same pointer while it still names a widget of this input.
NOT_COVERED CLightWidget* StillNamed(CLightWidget* widget) {
  const SSlot* slot = SlotOf(widget);
  return slot ? slot->widget : nullptr;
}

NOT_COVERED bool IsLive(const CLightWidget* widget) {
  const SSlot* slot = SlotOf(widget);
  return slot != nullptr && slot->state == kLive;
}

NOT_COVERED bool IsRoot(const CLightWidget* widget) {
  const SSlot* slot = SlotOf(widget);
  return slot != nullptr && slot->root;
}

NOT_COVERED bool Movable(const CLightWidget* widget) { return widget != nullptr && !IsRoot(widget); }

NOT_COVERED std::vector<ILightWidget*> Children(ILightWidget& parent) {
  std::vector<ILightWidget*> children;
  std::unique_ptr<Pollux::Containers::I2WaysIterator<ILightWidget>> it(parent.CreateChildIterator());
  for (it->Reset(); !it->IsDone(); it->Next()) children.push_back(it->GetCurrent());
  return children;
}

NOT_COVERED CLightWidget* Current() {
  const SSlot& slot = g_slots[g_current];
  return slot.widget != nullptr ? slot.widget : g_slots[0].widget;
}

// The steps at the top touch this widget next; a listener may have deleted
// it already.
NOT_COVERED void Choose(CLightWidget* widget) {
  if (const SSlot* slot = SlotOf(widget)) g_current = static_cast<int>(slot - g_slots);
}

NOT_COVERED Pollux::GUI::IInputManager* ManagerOf(int host) { return g_hosts[host].root->GetInputManager(); }

// The adapter whose tree holds the widget, or -1.
NOT_COVERED int HostOf(const CLightWidget* widget) {
  if (widget == nullptr) return -1;
  for (int k = 0; k < kAdapters; ++k) {
    if (widget->GetInputManager() == ManagerOf(k)) return k;
  }
  return -1;
}

// A screen point of an adapter's client area, or of the desktop beside both
// windows for host 2.
NOT_COVERED POINT Screen(int host, int x, int y) {
  if (host >= kAdapters) return POINT{5 + x % 40, 5 + y % 40};
  POINT point{x, y};
  ClientToScreen(g_hosts[host].adapter->GetHandle(), &point);
  return point;
}

// The middle of a widget on the screen; the desktop for a widget outside
// both trees.
NOT_COVERED POINT MiddleOf(CLightWidget* widget) {
  const int host = HostOf(widget);
  if (host < 0) return Screen(kAdapters, 0, 0);
  const C2DPoint at = widget->GetAbsolutePosition();
  const C2DSize size = widget->GetSize();
  return Screen(host, at.x + static_cast<int>(size.width / 2), at.y + static_cast<int>(size.height / 2));
}

// Moves the widget so that the pointer is at its middle, in whatever tree
// holds it; nothing for a widget outside both.
NOT_COVERED void FollowPointer(CLightWidget& widget) {
  const int host = HostOf(&widget);
  if (host < 0) return;
  POINT pointer;
  GetCursorPos(&pointer);
  ScreenToClient(g_hosts[host].adapter->GetHandle(), &pointer);
  // The parent's place in the host: the widget's own less its place in it.
  const C2DPoint at = widget.GetAbsolutePosition();
  const C2DPoint place = widget.GetPosition();
  const C2DSize size = widget.GetSize();
  widget.SetPosition(C2DPoint(pointer.x - (at.x - place.x) - static_cast<int>(size.width / 2),
                              pointer.y - (at.y - place.y) - static_cast<int>(size.height / 2)));
}

NOT_COVERED void PaintHost(int host) {
  const HWND window = g_hosts[host].adapter->GetHandle();
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
}

// Dispatches what the steps have queued, in order, but the paints, which
// the checks make (CheckHosts).
NOT_COVERED void Pump() {
  MSG message;
  for (int i = 0; i < kMostMessages && PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE); ++i) {
    // A paint comes once no posted message is left; only timers may follow.
    const UINT first = message.message == WM_PAINT ? WM_PAINT + 1 : 0;
    if (!PeekMessageA(&message, nullptr, first, first ? UINT_MAX : 0, PM_REMOVE)) break;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

NOT_COVERED bool HasSomethingToRedraw(int host) {
  return GetUpdateRect(g_hosts[host].adapter->GetHandle(), nullptr, FALSE) != FALSE;
}

// A move, a deletion or a parent letting its children go, for the length of
// the call: reactions may name the parent left and the one gone to.
class CMove {
 public:
  CMove(CLightWidget* origin, CLightWidget* destination)
      : m_origin(g_origin), m_destination(g_destination) {
    g_origin = origin;
    g_destination = destination;
    ++g_moving;
  }
  ~CMove() {
    --g_moving;
    g_origin = m_origin;
    g_destination = m_destination;
  }

 private:
  CLightWidget* m_origin;
  CLightWidget* m_destination;
};

NOT_COVERED CLightWidget* ParentOf(CLightWidget* widget) { return widget ? Named(widget->GetParent()) : nullptr; }

// The widget made just before or after this one (by offset), while it is
// there.
NOT_COVERED CLightWidget* MadeBeside(CLightWidget* widget, int offset) {
  const SSlot* slot = SlotOf(widget);
  if (slot == nullptr) return nullptr;
  const int at = static_cast<int>(slot - g_slots) + offset;
  return at >= 0 && at < g_made ? g_slots[at].widget : nullptr;
}

// The sibling drawn after the widget, else the one before.
NOT_COVERED CLightWidget* SiblingOf(CLightWidget* widget) {
  ILightWidget* parent = widget ? widget->GetParent() : nullptr;
  if (parent == nullptr) return nullptr;
  const std::vector<ILightWidget*> children = Children(*parent);
  const auto at = std::find(children.begin(), children.end(), static_cast<ILightWidget*>(widget));
  if (at == children.end()) return nullptr;
  if (at + 1 != children.end()) return Named(at[1]);
  return at != children.begin() ? Named(at[-1]) : nullptr;
}

NOT_COVERED CLightWidget* LastChildOf(CLightWidget* widget) {
  if (widget == nullptr) return nullptr;
  const std::vector<ILightWidget*> children = Children(*widget);
  return children.empty() ? nullptr : Named(children.back());
}

// The widget a short step touches, found from self (the current widget at
// the top, the widget listened to in a reaction) by three bits: itself, its
// parent, the parent the running move takes a widget from (else the
// grandparent), the one it takes it to (else the last child), the widgets
// made just before and after it, its sibling, and in a reaction the current
// widget, at the top the root of the other adapter.
NOT_COVERED CLightWidget* Target(int mode, CLightWidget* self, bool reacting) {
  switch (mode) {
    case 0:
      return self;
    case 1:
      return ParentOf(self);
    case 2:
      return g_moving > 0 ? StillNamed(g_origin) : ParentOf(ParentOf(self));
    case 3:
      return g_moving > 0 ? StillNamed(g_destination) : LastChildOf(self);
    case 4:
      return MadeBeside(self, -1);
    case 5:
      return MadeBeside(self, 1);
    case 6:
      return SiblingOf(self);
    default:
      if (reacting) return Current();
      return g_hosts[HostOf(self) == 0 ? 1 : 0].root;
  }
}

// A long step's widget operand: below 128 a widget by the order it was made
// in, modulo the count made so far (0 and 1 are the roots); from 128 on,
// bits 4 to 6 choose whom it names from self: 0 itself, 1 its ancestor (low
// bits + 1 up), 2 the parent a move is taking a widget to, 3 its child (low
// bits), 4 its sibling (low bits), 5 the focus and 6 the capture of adapter
// (low bit), 7 none.
NOT_COVERED CLightWidget* Resolve(uint8_t operand, CLightWidget* self) {
  if (operand < 128) return g_made > 0 ? g_slots[operand % g_made].widget : nullptr;
  const int mode = (operand >> 4) & 7;
  const int n = operand & 15;
  switch (mode) {
    case 0:
      return self;
    case 1: {
      ILightWidget* ancestor = self;
      for (int up = 0; ancestor != nullptr && up <= n; ++up) ancestor = ancestor->GetParent();
      return Named(ancestor);
    }
    case 2:
      // The move's parent may have gone meanwhile.
      return StillNamed(g_destination);
    case 3:
    case 4: {
      ILightWidget* of = self == nullptr ? nullptr : mode == 3 ? self : self->GetParent();
      if (of == nullptr) return nullptr;
      const std::vector<ILightWidget*> children = Children(*of);
      return children.empty() ? nullptr : Named(children[n % children.size()]);
    }
    case 5:
      return Named(g_hosts[n & 1].adapter->GetInputManager().GetFocus());
    case 6:
      return Named(g_hosts[n & 1].adapter->GetInputManager().GetCapture());
    default:
      return nullptr;
  }
}

NOT_COVERED CLightWidget* Make(uint8_t kind, const C2DPoint& position, const C2DSize& size) {
  if (g_made >= kMostWidgets) return nullptr;
  SSlot& slot = g_slots[g_made];
  const CRGBColor color(static_cast<uint8_t>(40 * g_made), static_cast<uint8_t>(90 + g_made), 200);
  CLightWidget* widget = nullptr;
  switch ((kind & 7) % 5) {
    case 0:
      widget = new TFuzzWidget<Pollux::GUI::LightWidgets::CGraphicsLightWidget>(
          slot, new Pollux::Graphics::CColorDrawer(color, true), true);
      break;
    case 1: {
      auto* area = new TFuzzWidget<Pollux::GUI::LightWidgets::CGraphicsLightWidget>(
          slot, new Pollux::Graphics::C2DEmptyGraphics(true, true), true);
      area->Mouse().MakeDragHandle();
      widget = area;
      break;
    }
    case 2:
      widget = new TFuzzWidget<Pollux::GUI::LightWidgets::CTextLightWidget>(slot, (kind & 16) != 0);
      break;
    case 3:
      widget = new TFuzzWidget<Pollux::GUI::LightWidgets::CBitmapLightWidget>(slot);
      break;
    default:
      widget = new TFuzzWidget<CPlainWidget>(slot, color);
      break;
  }
  slot.widget = widget;
  slot.state = kLive;
  slot.root = false;
  ++g_made;
  widget->GetDeletedEvent().AddListener(slot.onDeleted);
  widget->SetPosition(position);
  widget->SetSize(size);
  return widget;
}

// Made under the parent (none when null) and linked as the kind's bit 3
// says.
NOT_COVERED CLightWidget* MakeUnder(CLightWidget* parent, uint8_t kind, const C2DPoint& position, const C2DSize& size) {
  CLightWidget* made = Make(kind, position, size);
  if (made && parent) {
    CMove move(nullptr, parent);
    parent->AddChild(made, (kind & 8) != 0);
  }
  return made;
}

// The kinds a short step makes (Make's kind byte): a colour fill, a plain
// widget and an empty area, owned by their parent, a transparent text that
// is not, and an owned picture.
constexpr uint8_t kShortKinds[] = {0x08, 0x0c, 0x09, 0x12, 0x0b};
constexpr int kShortKindCount = 5;

// Five eighths of the parent's size, at one of six places in it that
// overlap: siblings cover each other in part and most widgets hold the
// middle of their parent.
NOT_COVERED CLightWidget* MakeShort(int kind, CLightWidget* parent) {
  const C2DSize area = parent ? parent->GetSize() : C2DSize(kRootWidth, kRootHeight);
  const int width = static_cast<int>(std::min<uint32_t>(area.width, 4 * kRootWidth));
  const int height = static_cast<int>(std::min<uint32_t>(area.height, 4 * kRootHeight));
  const C2DPoint position((g_made % 3) * width / 8, (g_made % 2) * height / 8);
  const C2DSize size(std::max(4, width * 5 / 8), std::max(4, height * 5 / 8));
  return MakeUnder(parent, kShortKinds[kind], position, size);
}

class CReaction;
std::vector<std::unique_ptr<CReaction>> g_listeners;

// Runs a step in a context: 0 at the top, else 1 + the event a listener
// heard (0 to 7); see RunIn.
void RunIn(int context, const uint8_t* step, CLightWidget* self);

// Listens to one event of one widget and reacts with its step.
class CReaction : public Pollux::Core::ICommand,
                  public Pollux::Core::TIArgCommand<const C2DRectangle&>,
                  public Pollux::Core::TIArgCommand<const Pollux::GUI::IEvent&> {
 public:
  CReaction(int slot, int event, const uint8_t* step, size_t length) : m_slot(slot), m_event(event) {
    std::copy(step, step + length, m_step);
  }
  void Execute() override { React(); }
  void Execute(const C2DRectangle&) override { React(); }
  void Execute(const Pollux::GUI::IEvent&) override { React(); }
  int Slot() const { return m_slot; }
  int Event() const { return m_event; }

 private:
  NOT_COVERED void React() {
    if (g_quiet || g_depth >= kDeepest || g_reactions >= kMostReactions) return;
    ++g_reactions;
    ++g_depth;
    // The widget listened to lives, or is being destroyed: its event is
    // running.
    RunIn(1 + m_event, m_step, g_slots[m_slot].widget);
    --g_depth;
  }

  int m_slot;
  int m_event;
  uint8_t m_step[7] = {};
};

// Calls each with every provider of an event of the widget: 0 focus, 1
// mouse over, 2 redraw request, 3 invalidated, 4 deleted, 5 visual state, 6
// any change of position, size, visibility, opacity or enabling, 7 any input
// that reaches the widget.
template <class F>
void ForEachProvider(CLightWidget& widget, int event, F&& each) {
  switch (event) {
    case 0:
      each(widget.GetFocusChangedEvent());
      break;
    case 1:
      each(widget.GetMouseOverChangedEvent());
      break;
    case 2:
      each(widget.GetRedrawRequestEvent());
      break;
    case 3:
      each(widget.GetInvalidatedEvent());
      break;
    case 4:
      each(widget.GetDeletedEvent());
      break;
    case 5:
      each(widget.GetVisualStateEvent().GetValueChangedEvent());
      break;
    case 6:
      each(widget.GetPositionChangedEvent());
      each(widget.GetSizeChangedEvent());
      each(widget.GetVisibilityChangedEvent());
      each(widget.GetOpacityChangedEvent());
      each(widget.GetEnabledChangedEvent());
      break;
    default:
      each(widget.GetEventProvider());
      break;
  }
}

NOT_COVERED void Listen(CLightWidget& widget, uint8_t event, const uint8_t* reaction, size_t length) {
  if (static_cast<int>(g_listeners.size()) >= kMostListeners) return;
  SSlot* slot = SlotOf(&widget);
  g_listeners.push_back(
      std::make_unique<CReaction>(static_cast<int>(slot - g_slots), event % kEvents, reaction, length));
  CReaction& listener = *g_listeners.back();
  ForEachProvider(widget, listener.Event(), [&listener](auto& provider) { provider.AddListener(listener); });
}

// A short step is one byte: the step (low five bits) and whom it touches
// (high three, see Target). A long step is kLong, then the step's number
// and five operands.
constexpr int kLong = 31;
constexpr int kLongSize = 7;
constexpr int kLongSteps = 21;
constexpr int kLongListen = 18;

// The short steps, each on whom it touches ("it"); self is the current
// widget at the top, the widget listened to in a reaction.
enum EShortStep {
  // A widget of each kind of kShortKinds, made under it.
  kMakeFirst = 0,
  // Self listens to an event (the high bits) and its reaction deletes
  // itself, the parent a move takes a widget from or the one it takes it to;
  // in a reaction, the step deletes the same.
  kListenDeleteSelf = 5,
  kListenDeleteOrigin = 6,
  kListenDeleteDestination = 7,
  kDelete = 8,
  // Self listens to an event (the high bits) with the step that follows as
  // its reaction; in a reaction, the step deletes it while it holds the
  // capture with the pointer over it, as a dragged item that goes once the
  // pointer comes back onto it.
  kListen = 9,
  kDeleteAll = 10,
  // It leaves its parent, or its host when it has no parent.
  kRemove = 11,
  // Self goes under it (under none when there is none).
  kGoUnder = 12,
  // Self takes it in.
  kTakeIn = 13,
  // It goes to adapter 0, then 1, then none, at the top of a tree of its own.
  kNextHost = 14,
  kFocus = 15,
  kUnfocus = 16,
  // The pointer moves to its middle, or out of both windows when it has no
  // host; then the left button goes down or, when down, up there.
  kPointAt = 17,
  kPressOrRelease = 18,
  // The pointer leaves both windows.
  kPointAway = 19,
  kInvalidate = 20,
  // Its place moves on by (80, 60), its size grows by (70, 50), both
  // wrapping round within the root and a little beyond.
  kShift = 21,
  kResize = 22,
  kShowOrHide = 23,
  // A plain widget turns its look, a change that only asks for a redraw
  // (the long step fades it); the others go opaque, half, none, then opaque
  // again.
  kFade = 24,
  kToFront = 25,
  kFocusOnOver = 26,
  kEnable = 27,
  // At the top, it becomes the current widget; in a reaction, it moves so
  // that the pointer is at its middle, as a widget dragged around does.
  kChoose = 28,
  // The adapter of its tree (adapter 0 when none) lets all its widgets go.
  kAdapterLetsGo = 29,
  // Its host paints all of itself (adapter 0's when it has none).
  kPaint = 30,
};

// The length of the step at data: 1, or kLongSize for a long one; 0 when
// the input ends inside it.
NOT_COVERED size_t StepLength(const uint8_t* data, size_t left) {
  if (left == 0) return 0;
  const size_t length = (data[0] & 31) == kLong ? kLongSize : 1;
  return length <= left ? length : 0;
}

// One long step; operands from step[1] on. A widget being destroyed takes
// every step but deletion and moves of its own (which it refuses itself).
template <int Context>
void RunLong(const uint8_t* step, CLightWidget* self) {
  const uint8_t a = step[1], b = step[2], c = step[3], d = step[4], e = step[5];
  CLightWidget* w = Resolve(a, self);
  const bool movable = Movable(w);
  switch (step[0] % kLongSteps) {
    case 0: {
      // Made under the parent named (most often one in a tree).
      CLightWidget* made = MakeUnder(Resolve(b, self), a, C2DPoint(c % 220 - 10, d % 170 - 10),
                                     C2DSize(10 + 10 * (e & 15), 10 + 10 * (e >> 4)));
      if (Context == 0) Choose(made);
      break;
    }
    case 1: {
      CLightWidget* child = Resolve(b, self);
      if (w == nullptr || child == nullptr || IsRoot(child)) break;
      CMove move(ParentOf(child), w);
      w->AddChild(child, (c & 1) != 0);
      break;
    }
    case 2: {
      CLightWidget* child = Resolve(b, self);
      if (w == nullptr || child == nullptr) break;
      CMove move(w, nullptr);
      w->RemoveChild(child);
      break;
    }
    case 3: {
      if (!movable) break;
      CLightWidget* parent = Resolve(b, self);
      CMove move(ParentOf(w), parent);
      w->SetParent(parent, (c & 1) != 0);
      break;
    }
    case 4: {
      if (!movable) break;
      CMove move(ParentOf(w), nullptr);
      if (b % 3 < kAdapters) {
        w->SetHost(g_hosts[b % 3].adapter, ManagerOf(b % 3));
      } else {
        w->SetHost(nullptr, nullptr);
      }
      break;
    }
    case 5:
      if (movable && IsLive(w)) {
        CMove move(ParentOf(w), nullptr);
        delete w;
      }
      break;
    case 6:
      if (w) {
        CMove move(w, nullptr);
        w->DeleteAllChildren();
      }
      break;
    case 7: {
      CMove move(g_hosts[a % kAdapters].root, nullptr);
      g_hosts[a % kAdapters].adapter->DeleteAllLightWidgets();
      break;
    }
    case 8:
      if (w) w->SetFocus((b & 1) != 0);
      break;
    case 9:
      Win32TestDriver::MovePointer(Screen(a % 3, b % kRootWidth, c % kRootHeight));
      break;
    case 10: {
      const auto button = (d & 2) ? Win32TestDriver::MouseButton::Right : Win32TestDriver::MouseButton::Left;
      const POINT point = Screen(a % 3, b % kRootWidth, c % kRootHeight);
      if (d & 1) {
        Win32TestDriver::PressButton(button, point);
      } else {
        Win32TestDriver::ReleaseButton(button, point);
      }
      break;
    }
    case 11:
      if (movable) w->SetPosition(C2DPoint(b % 220 - 10, c % 170 - 10));
      break;
    case 12:
      if (movable) w->SetSize(C2DSize(b % 210, c % 160));
      break;
    case 13:
      if (w) w->SetVisible((b & 1) != 0);
      break;
    case 14:
      if (w == nullptr) break;
      if (b % 4 == 3) {
        if (auto* plain = dynamic_cast<CPlainWidget*>(w)) plain->Switch().FlipTransparency();
      } else {
        w->SetOpacity(b % 4 == 0 ? 1.0f : b % 4 == 1 ? 0.5f : 0.0f);
      }
      break;
    case 15:
      if (w) {
        CMove move(ParentOf(w), ParentOf(w));
        w->BringToFront();
      }
      break;
    case 16:
      if (w == nullptr) break;
      if (b & 1) {
        w->Invalidate();
      } else {
        w->InvalidateRect(C2DRectangle(c % 120 - 10, d % 90 - 10, e % 130, b % 100));
      }
      break;
    case 17:
      PaintHost(a % kAdapters);
      break;
    case kLongListen:
      // At the top the reaction follows as a step of its own; a reaction
      // adds no listener.
      break;
    case 19:
      if (w == nullptr) break;
      if (b % 3 == 0) w->SetEnabled((c & 1) != 0);
      if (b % 3 == 1) w->SetMouseSensitive((c & 1) != 0);
      if (b % 3 == 2) w->SetFocusOnMouseOver((c & 1) != 0);
      break;
    default:
      Win32TestDriver::AdvanceVirtualClock(500);
      break;
  }
}

// The reaction of a one-byte listener: a short delete of the widget
// listened to, of the parent left or of the parent gone to.
uint8_t DeletionOf(int listenStep) {
  constexpr uint8_t kWhom[] = {0, 2, 3};
  return static_cast<uint8_t>(kDelete | kWhom[listenStep - kListenDeleteSelf] << 5);
}

// One short step. In a reaction, the steps that add a listener at the top
// delete instead.
template <int Context>
void RunShort(uint8_t byte, CLightWidget* self) {
  constexpr bool kReacting = Context != 0;
  int step = byte & 31;
  if (kReacting && step >= kListenDeleteSelf && step <= kListenDeleteDestination) {
    byte = DeletionOf(step);
    step = kDelete;
  }
  CLightWidget* t = Target(byte >> 5, self, kReacting);
  const bool movable = Movable(t);
  if (step < kMakeFirst + kShortKindCount) {
    CLightWidget* made = MakeShort(step - kMakeFirst, t);
    if (!kReacting) Choose(made);
    return;
  }
  switch (step) {
    case kDelete:
    case kListen:
      // At the top a listener is added instead (see LLVMFuzzerTestOneInput).
      if (movable && IsLive(t) && (step == kDelete || (t->IsMouseOver() && HoldsCapture(*t)))) {
        CMove move(ParentOf(t), nullptr);
        delete t;
      }
      break;
    case kDeleteAll:
      if (t) {
        CMove move(t, nullptr);
        t->DeleteAllChildren();
      }
      break;
    case kRemove:
      if (!movable) break;
      if (CLightWidget* parent = ParentOf(t)) {
        CMove move(parent, nullptr);
        parent->RemoveChild(t);
      } else {
        CMove move(nullptr, nullptr);
        t->SetHost(nullptr, nullptr);
      }
      break;
    case kGoUnder:
      if (Movable(self)) {
        CMove move(ParentOf(self), t);
        self->SetParent(t, true);
      }
      break;
    case kTakeIn:
      if (self && movable) {
        CMove move(ParentOf(t), self);
        self->AddChild(t, true);
      }
      break;
    case kNextHost: {
      if (!movable) break;
      // Adapter 0, then 1, then none.
      const int next = HostOf(t) + 1;
      CMove move(ParentOf(t), nullptr);
      if (next < kAdapters) {
        t->SetHost(g_hosts[next].adapter, ManagerOf(next));
      } else {
        t->SetHost(nullptr, nullptr);
      }
      break;
    }
    case kFocus:
      if (t) t->SetFocus(true);
      break;
    case kUnfocus:
      if (t) t->SetFocus(false);
      break;
    case kPointAt:
      Win32TestDriver::MovePointer(MiddleOf(t));
      break;
    case kPressOrRelease: {
      // The pointer moves there first, as a user's does.
      const POINT point = MiddleOf(t);
      Win32TestDriver::MovePointer(point);
      if (Win32TestDriver::HeldButtons() & MK_LBUTTON) {
        Win32TestDriver::ReleaseButton(Win32TestDriver::MouseButton::Left, point);
      } else {
        Win32TestDriver::PressButton(Win32TestDriver::MouseButton::Left, point);
      }
      break;
    }
    case kPointAway:
      Win32TestDriver::MovePointer(Screen(kAdapters, 0, 0));
      break;
    case kInvalidate:
      if (t) t->Invalidate();
      break;
    case kShift:
      if (movable) {
        const C2DPoint at = t->GetPosition();
        t->SetPosition(C2DPoint((at.x + 80) % 230 - 10, (at.y + 60) % 170 - 10));
      }
      break;
    case kResize:
      if (movable) {
        const C2DSize size = t->GetSize();
        t->SetSize(C2DSize((size.width + 70) % 210, (size.height + 50) % 160));
      }
      break;
    case kShowOrHide:
      if (t) t->SetVisible(!t->IsVisible());
      break;
    case kFade:
      if (t == nullptr) break;
      if (auto* plain = dynamic_cast<CPlainWidget*>(t)) {
        plain->Switch().FlipTransparency();
      } else if (t->GetOpacity() == 1.0f) {
        t->SetOpacity(0.5f);
      } else if (t->GetOpacity() > 0.0f) {
        t->SetOpacity(0.0f);
      } else {
        t->SetOpacity(1.0f);
      }
      break;
    case kToFront:
      if (t) {
        CMove move(ParentOf(t), ParentOf(t));
        t->BringToFront();
      }
      break;
    case kFocusOnOver:
      if (t) t->SetFocusOnMouseOver(!t->IsFocusOnMouseOver());
      break;
    case kEnable:
      if (t) t->SetEnabled(!t->IsEnabled());
      break;
    case kChoose:
      if (!kReacting) {
        Choose(t);
      } else if (movable) {
        FollowPointer(*t);
      }
      break;
    case kPaint:
      PaintHost(HostOf(t) == 1 ? 1 : 0);
      break;
    case kAdapterLetsGo: {
      const int host = HostOf(t) == 1 ? 1 : 0;
      CMove move(g_hosts[host].root, nullptr);
      g_hosts[host].adapter->DeleteAllLightWidgets();
      break;
    }
    default:
      break;
  }
}

// Made once for each context, so that the coverage tells a step inside a
// listener of one event at one depth from the same step elsewhere: that is
// what leads the search to the listeners' reactions.
template <int Context>
void Run(const uint8_t* step, CLightWidget* self) {
  if ((step[0] & 31) == kLong) {
    RunLong<Context>(step + 1, self);
  } else {
    RunShort<Context>(step[0], self);
  }
}

template <int... Contexts>
void RunInAny(int context, const uint8_t* step, CLightWidget* self, std::integer_sequence<int, Contexts...>) {
  ((context == Contexts ? Run<Contexts>(step, self) : void()), ...);
}

void RunIn(int context, const uint8_t* step, CLightWidget* self) {
  RunInAny(context, step, self, std::make_integer_sequence<int, 1 + kEvents>());
}

// The checks, with every listener quiet.

NOT_COVERED void CheckTrees() {
  int listed = 0, named = 0;
  std::vector<Pollux::Core::CRectangleIndex::SMet> filed;
  for (int i = 0; i < g_made; ++i) {
    const SSlot& slot = g_slots[i];
    Check(slot.state != kDying, "a widget is left half destroyed");
    if (slot.state != kLive) continue;
    CLightWidget& parent = *slot.widget;
    if (ILightWidget* up = parent.GetParent()) {
      Check(IsLive(Named(up)), "a widget names a parent that is gone");
      ++named;
    }
    const std::vector<ILightWidget*> children = Children(parent);
    parent.ListFiledChildren(filed);
    size_t covering = 0;
    uint64_t lastKey = 0;
    for (size_t k = 0; k < children.size(); ++k) {
      ILightWidget* child = children[k];
      Check(IsLive(Named(child)), "a parent lists a widget that is gone");
      Check(child->GetParent() == &parent, "a parent lists a widget that names another");
      for (size_t j = 0; j < k; ++j) Check(children[j] != child, "a parent lists a widget twice");
      if (!child->IsVisible() || (child->IsTransparent() && Children(*child).empty())) continue;
      // Filed where it is now, after the siblings drawn before it.
      ++covering;
      const auto entry = std::find_if(filed.begin(), filed.end(), [child](const auto& met) {
        return met.item == static_cast<const void*>(child);
      });
      Check(entry != filed.end(), "a parent does not file a child that can cover");
      Check(entry->rectangle == C2DRectangle(child->GetPosition(), child->GetSize()),
            "a parent files a child at another place than its own");
      Check(entry->key > lastKey, "a parent files its children out of drawing order");
      lastKey = entry->key;
    }
    listed += static_cast<int>(children.size());
    Check(filed.size() == covering, "a parent files other children than those that can cover");
  }
  Check(listed == named, "a widget names a parent that does not list it");
}

// Each live widget refiles itself through an empty invalidation, which
// notifies nothing: a widget that still points at a parent gone since makes
// AddressSanitizer report it here, even when no step touches it again.
NOT_COVERED void TouchFilingParents() {
  for (int i = 0; i < g_made; ++i) {
    if (g_slots[i].state == kLive) g_slots[i].widget->InvalidateRect(C2DRectangle(0, 0, 0, 0));
  }
}

// Listens to a parent's redraw request while a child invalidates itself.
class CReached : public Pollux::Core::TIArgCommand<const C2DRectangle&> {
 public:
  void Execute(const C2DRectangle& rectangle) override { rectangles.push_back(rectangle); }
  std::vector<C2DRectangle> rectangles;
};

NOT_COVERED void CheckReach(int step) {
  // A few widgets each step, in turn: the walk over the siblings is the
  // slow part.
  for (int k = 0; k < 3 && g_made > 0; ++k) {
    CLightWidget* widget = g_slots[(step * 3 + k) % g_made].widget;
    if (!IsLive(widget)) continue;
    CLightWidget* parent = Named(widget->GetParent());
    if (parent == nullptr) continue;
    std::vector<C2DRectangle> expected;
    const C2DSize size = widget->GetSize();
    if (widget->IsVisibleOnScreen() && parent->IsVisible() && size.width > 0 && size.height > 0) {
      C2DRectangle area(widget->GetPosition(), size);
      C2DRectangle::IntersectInPlace(area, C2DRectangle(C2DPoint(0, 0), parent->GetSize()));
      if (area.width > 0 && area.height > 0) expected = LightWidgetTest::ReachedAsTheWalkSays(*parent, widget, area);
    }
    CReached reached;
    parent->GetRedrawRequestEvent().AddListener(reached);
    widget->Invalidate();
    parent->GetRedrawRequestEvent().RemoveListener(reached);
    Check(reached.rectangles == expected, "an invalidation reaches the parent other than the walk says");
  }
}

// A host whose tree changed what it shows (changed) paints all of it as it is
// now; the reach check's own invalidations changed nothing.
NOT_COVERED void CheckHosts(const bool* changed) {
  for (int k = 0; k < kAdapters; ++k) {
    CLightWidgetAdapter& adapter = *g_hosts[k].adapter;
    for (ILightWidget* kept : {adapter.GetInputManager().GetFocus(), adapter.GetInputManager().GetCapture()}) {
      if (kept == nullptr) continue;
      Check(IsLive(Named(kept)), "an adapter keeps a widget that is gone");
      Check(kept->GetInputManager() == ManagerOf(k), "an adapter keeps a widget of another tree");
    }
    if (changed[k]) {
      PaintHost(k);
    } else {
      ValidateRect(adapter.GetHandle(), nullptr);
    }
    adapter.GetCursor();
    for (const C2DPoint& point : {C2DPoint(20, 20), C2DPoint(100, 75), C2DPoint(180, 130)}) {
      ILightWidget* hit = Pollux::GUI::FindLightWidgetAt(*g_hosts[k].root, point);
      Check(hit == nullptr || IsLive(Named(hit)), "the hit search finds a widget that is gone");
      adapter.IsHit(point);
    }
  }
}

NOT_COVERED void CheckAll(int step) {
  g_quiet = true;
  CheckTrees();
  TouchFilingParents();
  const bool changed[kAdapters] = {HasSomethingToRedraw(0), HasSomethingToRedraw(1)};
  CheckReach(step);
  CheckHosts(changed);
  g_quiet = false;
}

NOT_COVERED void MakeHosts() {
  for (int k = 0; k < kAdapters; ++k) {
    SHost& host = g_hosts[k];
    SSlot& slot = g_slots[k];
    auto* root = new TFuzzWidget<CPlainWidget>(slot, CRGBColor(255, 255, 255));
    root->SetSize(C2DSize(kRootWidth, kRootHeight));
    slot.widget = root;
    slot.state = kLive;
    slot.root = true;
    root->GetDeletedEvent().AddListener(slot.onDeleted);
    host.root = root;
    host.window = new Pollux::GUI::CFrameWindow;
    // Just larger than the root: the window's pictures are what painting
    // and making a window cost.
    host.window->SetPosition(C2DPoint(100 + 320 * k, 100));
    host.window->SetSize(C2DSize(kRootWidth + 40, kRootHeight + 60));
    Check(host.window->Create(nullptr), "a frame window");
    host.adapter = new CLightWidgetAdapter(root, true);
    Check(host.adapter->CreateInWindow(*host.window), "an adapter");
  }
  Win32TestDriver::MovePointer(Screen(kAdapters, 0, 0));
  Pump();
  g_startFocus = GetFocus();
  g_startActive = GetActiveWindow();
}

NOT_COVERED void SetUp() {
  if (g_hosts[0].adapter == nullptr) MakeHosts();
  g_made = kAdapters;
  g_depth = 0;
  g_reactions = 0;
  g_current = 0;
  g_moving = 0;
  g_origin = nullptr;
  g_destination = nullptr;
  g_quiet = false;
}

// Gives back the roots, their adapters and the window system as the next
// input must find them: every widget made goes, every listener leaves, the
// roots look as made, nothing has the focus, the capture or the pointer in
// them, and the clock moves on so that no press of this input makes a double
// click with one of the next.
NOT_COVERED void TearDown() {
  g_quiet = true;
  // What the input left queued runs first, quietly.
  Win32TestDriver::ResetPointer();
  Pump();
  ReleaseCapture();
  Win32TestDriver::MovePointer(Screen(kAdapters, 0, 0));
  Pump();
  for (const SHost& host : g_hosts) host.adapter->DeleteAllLightWidgets();
  for (int i = kAdapters; i < g_made; ++i) {
    if (g_slots[i].state == kLive) delete g_slots[i].widget;
  }
  for (int i = kAdapters; i < g_made; ++i) {
    Check(g_slots[i].state == kGone, "a widget outlives its trees");
    g_slots[i].widget = nullptr;
    g_slots[i].state = kUnused;
  }
  for (const std::unique_ptr<CReaction>& listener : g_listeners) {
    CLightWidget* root = g_slots[listener->Slot()].root ? g_slots[listener->Slot()].widget : nullptr;
    if (root) ForEachProvider(*root, listener->Event(), [&](auto& provider) { provider.RemoveListener(*listener); });
  }
  g_listeners.clear();
  for (const SHost& host : g_hosts) {
    CLightWidget& root = *host.root;
    root.SetVisible(true);
    root.SetOpacity(1.0f);
    CSwitchGraphics& look = dynamic_cast<CPlainWidget&>(root).Switch();
    if (look.IsTransparent()) look.FlipTransparency();
    root.SetEnabled(true);
    root.SetMouseSensitive(true);
    root.SetFocusOnMouseOver(false);
    // A press that no move came before leaves the flag to no one.
    if (root.IsMouseOver()) root.GetMouseTarget()->OnMouseLeave(Pollux::GUI::Private::CDummyEvent());
  }
  SetActiveWindow(g_startActive);
  SetFocus(g_startFocus);
  Win32TestDriver::AdvanceVirtualClock(1000);
  Pump();
  for (const SHost& host : g_hosts) {
    ValidateRect(host.adapter->GetHandle(), nullptr);
    ValidateRect(host.window->GetHandle(), nullptr);
  }
  Check(GetFocus() == g_startFocus && GetActiveWindow() == g_startActive && GetCapture() == nullptr,
        "the window system is left as the input found it");
  for (const SHost& host : g_hosts) {
    const Pollux::GUI::IInputManager& manager = host.adapter->GetInputManager();
    Check(manager.GetFocus() == nullptr && manager.GetCapture() == nullptr && host.adapter->GetCursor() == nullptr,
          "an adapter is left as the input found it");
    Check(Children(*host.root).empty() && !host.root->IsMouseOver() && host.root->CountFiledChildren() == 0,
          "a root is left as the input found it");
  }
  g_made = kAdapters;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Win32TestDriver::UseVirtualClock(true);
  Win32TestDriver::SetNeverBlocking(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetUp();
  size_t at = 0;
  for (int step = 0; step < kMostSteps && at < size; ++step) {
    const uint8_t* bytes = data + at;
    const int kind = bytes[0] & 31;
    size_t length = StepLength(bytes, size - at);
    if (length == 0) break;
    if (kind >= kListenDeleteSelf && kind <= kListenDeleteDestination) {
      const uint8_t reaction = DeletionOf(kind);
      Listen(*Current(), static_cast<uint8_t>(bytes[0] >> 5), &reaction, 1);
    } else if (kind == kListen) {
      // The reaction follows; the current widget listens.
      const size_t reaction = StepLength(bytes + 1, size - at - 1);
      if (reaction == 0) break;
      Listen(*Current(), static_cast<uint8_t>(bytes[0] >> 5), bytes + 1, reaction);
      length += reaction;
    } else if (kind == kLong && bytes[1] % kLongSteps == kLongListen) {
      const size_t reaction = StepLength(bytes + length, size - at - length);
      if (reaction == 0) break;
      if (CLightWidget* widget = Resolve(bytes[2], Current())) Listen(*widget, bytes[3], bytes + length, reaction);
      length += reaction;
    } else {
      RunIn(0, bytes, Current());
    }
    at += length;
    Pump();
    CheckAll(step);
  }
  TearDown();
  return 0;
}
