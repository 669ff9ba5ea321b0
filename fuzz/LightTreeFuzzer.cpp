// Light-widget trees as a skin widget or an editor uses them, with listeners
// that close, move and delete widgets while the tree changes. Two frame
// windows, each filled by a light-widget adapter over a root of 200 x 150,
// and up to 62 more light widgets of five kinds (a colour fill, an empty
// area that takes the mouse, a text, a picture, and a plain widget whose
// look may turn transparent), which the input links, moves, shows, hides,
// focuses, points at through the host's mouse messages and deletes. It also
// puts listeners on their focus, mouse-over, redraw-request, invalidated and
// deleted events; each reacts with a step of the same list, nested up to
// three deep, on any widget or on one found from the widget it listens to:
// itself, an ancestor, the parent a move is taking a widget to, a child or a
// sibling. After each step the trees are checked, and a broken invariant
// aborts so that libFuzzer keeps the input:
// - no widget is left half destroyed;
// - every live parent lists only live widgets, each once, each naming it,
//   and every live widget that names a parent is listed there;
// - each parent files exactly its children that can cover the ones below
//   them, and an invalidation reaches the parent as the walk over the
//   siblings drawn later says;
// - each adapter's focus and capture are live widgets of its own tree, its
//   pointer's widget answers, the host paints and hit-tests.
// The roots stay with their adapters: no step moves or deletes them.
//
// The input is a list of steps, read until it ends (256 at most). A step is
// its number (the byte modulo the count of steps), then five operands. A new
// widget takes its kind (low three bits), whether its parent owns it (bit 3)
// and, for a text, its transparency (bit 4); then the parent, its place, and
// its size as sixteen widths and heights of ten pixels up. The step that
// adds a listener takes two (widget, event) and then a whole step, the
// reaction. A widget operand below 128 names a widget by the order it was
// made in, modulo the count made so far (0 and 1 are the roots), so that
// most steps meet a widget; from 128 on, bits 4 to 6 choose whom it names
// from the widget a listener listens to: 0 itself, 1 its ancestor (low bits
// + 1 up), 2 the parent a move is taking a widget to, 3 its child (low
// bits), 4 its sibling (low bits), 5 the focus and 6 the capture of adapter
// (low bit), 7 none. A widget being destroyed is named but never deleted
// again. The dictionary (fuzz/dict/light_tree.dict) holds whole steps and
// listeners.

#include "fuzz/FuzzChecks.h"
#include "graphics/drawers/ColorDrawer.h"
#include "graphics/drawers/Graphics2D.h"
#include "gui/lightwidgets/BitmapLightWidget.h"
#include "gui/lightwidgets/GraphicsLightWidget.h"
#include "gui/lightwidgets/LightInputRouting.h"
#include "gui/lightwidgets/LightWidget.h"
#include "gui/lightwidgets/LightWidgetAdapter.h"
#include "gui/lightwidgets/TextLightWidget.h"
#include "gui/widgets/AdapterRegistry.h"
#include "gui/windows/FrameWindow.h"
#include "testdriver/Clock.h"
#include "testdriver/IdleScript.h"
#include "testdriver/Input.h"
#include "testdriver/User.h"
#include "tests/gui/lightwidgets/support/CoverWalk.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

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

void Pump() {
  MSG message;
  for (int i = 0; i < kMostMessages && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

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

template <class Base>
class TFuzzWidget : public CGoneMark, public Base {
 public:
  template <class... Args>
  explicit TFuzzWidget(SSlot& slot, Args&&... args) : CGoneMark(slot), Base(std::forward<Args>(args)...) {}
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

struct SHost {
  std::unique_ptr<Pollux::GUI::CFrameWindow> window;
  std::unique_ptr<CLightWidgetAdapter> adapter;
  CLightWidget* root = nullptr;
};

SHost g_hosts[kAdapters];
// Reactions are off while the trees are checked and torn down.
bool g_quiet = false;
int g_depth = 0;
int g_reactions = 0;
// The parent the running move or AddChild takes a widget to.
CLightWidget* g_destination = nullptr;

// The slot of a widget pointer, compared as it stands: it may point at a
// widget that has gone, which must not be converted.
SSlot* SlotOf(const CLightWidget* widget) {
  if (widget == nullptr) return nullptr;
  for (int i = 0; i < g_made; ++i) {
    if (g_slots[i].widget == widget) return &g_slots[i];
  }
  return nullptr;
}

// A widget found in a tree, as a light widget of this input (live or being
// destroyed).
CLightWidget* Named(ILightWidget* widget) {
  if (widget == nullptr) return nullptr;
  for (int i = 0; i < g_made; ++i) {
    CLightWidget* named = g_slots[i].widget;
    if (named != nullptr && static_cast<ILightWidget*>(named) == widget) return named;
  }
  return nullptr;
}

bool IsLive(const CLightWidget* widget) {
  const SSlot* slot = SlotOf(widget);
  return slot != nullptr && slot->state == kLive;
}

bool IsRoot(const CLightWidget* widget) {
  const SSlot* slot = SlotOf(widget);
  return slot != nullptr && slot->root;
}

std::vector<ILightWidget*> Children(ILightWidget& parent) {
  std::vector<ILightWidget*> children;
  std::unique_ptr<Pollux::Containers::I2WaysIterator<ILightWidget>> it(parent.CreateChildIterator());
  for (it->Reset(); !it->IsDone(); it->Next()) children.push_back(it->GetCurrent());
  return children;
}

Pollux::GUI::IInputManager* ManagerOf(int host) { return g_hosts[host].root->GetInputManager(); }

// A screen point of an adapter's client area, or of the desktop beside both
// windows for host 2.
POINT Screen(int host, int x, int y) {
  if (host >= kAdapters) return POINT{5 + x % 40, 5 + y % 40};
  POINT point{x, y};
  ClientToScreen(g_hosts[host].adapter->GetHandle(), &point);
  return point;
}

CLightWidget* Resolve(uint8_t operand, CLightWidget* self) {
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
    case 2: {
      // The move's parent may have gone meanwhile.
      const SSlot* slot = SlotOf(g_destination);
      return slot ? slot->widget : nullptr;
    }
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

CLightWidget* Make(uint8_t kind, const C2DPoint& position, const C2DSize& size) {
  if (g_made >= kMostWidgets) return nullptr;
  SSlot& slot = g_slots[g_made];
  const CRGBColor color(static_cast<uint8_t>(40 * g_made), static_cast<uint8_t>(90 + g_made), 200);
  CLightWidget* widget = nullptr;
  switch ((kind & 7) % 5) {
    case 0:
      widget = new TFuzzWidget<Pollux::GUI::LightWidgets::CGraphicsLightWidget>(
          slot, new Pollux::Graphics::CColorDrawer(color, true), true);
      break;
    case 1:
      widget = new TFuzzWidget<Pollux::GUI::LightWidgets::CGraphicsLightWidget>(
          slot, new Pollux::Graphics::C2DEmptyGraphics(true, true), true);
      break;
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

class CReaction;
std::vector<std::unique_ptr<CReaction>> g_listeners;

// Runs a step in a context: 0 at the top, else 1 + the event a listener
// heard (0 to 4) times the depth (1 to 3); see RunIn.
void RunIn(int context, const uint8_t* step, CLightWidget* self);

// Listens to one event of one widget and reacts with its step.
class CReaction : public Pollux::Core::ICommand, public Pollux::Core::TIArgCommand<const C2DRectangle&> {
 public:
  CReaction(int slot, int event, const uint8_t* step) : m_slot(slot), m_event(event) {
    for (int i = 0; i < 6; ++i) m_step[i] = step[i];
  }
  void Execute() override { React(); }
  void Execute(const C2DRectangle&) override { React(); }

 private:
  void React() {
    if (g_quiet || g_depth >= kDeepest || g_reactions >= kMostReactions) return;
    ++g_reactions;
    ++g_depth;
    // The widget listened to lives, or is being destroyed: its event is
    // running.
    RunIn(1 + m_event * kDeepest + g_depth - 1, m_step, g_slots[m_slot].widget);
    --g_depth;
  }

  int m_slot;
  int m_event;
  uint8_t m_step[6];
};

void Listen(CLightWidget& widget, uint8_t event, const uint8_t* reaction) {
  if (static_cast<int>(g_listeners.size()) >= kMostListeners) return;
  SSlot* slot = SlotOf(&widget);
  g_listeners.push_back(std::make_unique<CReaction>(static_cast<int>(slot - g_slots), event % 5, reaction));
  CReaction& listener = *g_listeners.back();
  switch (event % 5) {
    case 0:
      widget.GetFocusChangedEvent().AddListener(listener);
      break;
    case 1:
      widget.GetMouseOverChangedEvent().AddListener(listener);
      break;
    case 2:
      widget.GetRedrawRequestEvent().AddListener(listener);
      break;
    case 3:
      widget.GetInvalidatedEvent().AddListener(listener);
      break;
    default:
      widget.GetDeletedEvent().AddListener(listener);
      break;
  }
}

// Takes a widget to a new parent for the length of a call.
class CDestination {
 public:
  explicit CDestination(CLightWidget* parent) : m_previous(g_destination) { g_destination = parent; }
  ~CDestination() { g_destination = m_previous; }

 private:
  CLightWidget* m_previous;
};

constexpr int kSteps = 21;
constexpr int kListenStep = 18;

// One step; operands from step[1] on. A widget being destroyed takes every
// step but deletion and moves of its own (which it refuses itself). Made
// once for each context, so that the coverage tells a step inside a
// listener of one event at one depth from the same step elsewhere: that is
// what leads the search to the listeners' reactions.
template <int Context>
void Run(const uint8_t* step, CLightWidget* self) {
  const uint8_t a = step[1], b = step[2], c = step[3], d = step[4], e = step[5];
  CLightWidget* w = Resolve(a, self);
  const bool movable = w != nullptr && !IsRoot(w);
  switch (step[0] % kSteps) {
    case 0: {
      // Made under the parent named (most often one in a tree).
      CLightWidget* parent = Resolve(b, self);
      CLightWidget* made =
          Make(a, C2DPoint(c % 220 - 10, d % 170 - 10), C2DSize(10 + 10 * (e & 15), 10 + 10 * (e >> 4)));
      if (made && parent) {
        CDestination destination(parent);
        parent->AddChild(made, (a & 8) != 0);
      }
      break;
    }
    case 1: {
      CLightWidget* child = Resolve(b, self);
      if (w == nullptr || child == nullptr || IsRoot(child)) break;
      CDestination destination(w);
      w->AddChild(child, (c & 1) != 0);
      break;
    }
    case 2: {
      CLightWidget* child = Resolve(b, self);
      if (w != nullptr && child != nullptr) w->RemoveChild(child);
      break;
    }
    case 3: {
      if (!movable) break;
      CLightWidget* parent = Resolve(b, self);
      CDestination destination(parent);
      w->SetParent(parent, (c & 1) != 0);
      break;
    }
    case 4:
      if (!movable) break;
      if (b % 3 < kAdapters) {
        w->SetHost(g_hosts[b % 3].adapter.get(), ManagerOf(b % 3));
      } else {
        w->SetHost(nullptr, nullptr);
      }
      break;
    case 5:
      if (movable && IsLive(w)) delete w;
      break;
    case 6:
      if (w) w->DeleteAllChildren();
      break;
    case 7:
      g_hosts[a % kAdapters].adapter->DeleteAllLightWidgets();
      break;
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
      if (w) w->BringToFront();
      break;
    case 16:
      if (w == nullptr) break;
      if (b & 1) {
        w->Invalidate();
      } else {
        w->InvalidateRect(C2DRectangle(c % 120 - 10, d % 90 - 10, e % 130, b % 100));
      }
      break;
    case 17: {
      const HWND window = g_hosts[a % kAdapters].adapter->GetHandle();
      InvalidateRect(window, nullptr, FALSE);
      UpdateWindow(window);
      break;
    }
    case kListenStep:
      // The reaction follows as a step of its own.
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

template <int... Contexts>
void RunInAny(int context, const uint8_t* step, CLightWidget* self, std::integer_sequence<int, Contexts...>) {
  ((context == Contexts ? Run<Contexts>(step, self) : void()), ...);
}

void RunIn(int context, const uint8_t* step, CLightWidget* self) {
  RunInAny(context, step, self, std::make_integer_sequence<int, 1 + 5 * kDeepest>());
}

// The checks, with every listener quiet.

void CheckTrees() {
  int listed = 0, named = 0;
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
    size_t filed = 0;
    for (size_t k = 0; k < children.size(); ++k) {
      ILightWidget* child = children[k];
      Check(IsLive(Named(child)), "a parent lists a widget that is gone");
      Check(child->GetParent() == &parent, "a parent lists a widget that names another");
      for (size_t j = 0; j < k; ++j) Check(children[j] != child, "a parent lists a widget twice");
      if (child->IsVisible() && (!child->IsTransparent() || !Children(*child).empty())) ++filed;
    }
    listed += static_cast<int>(children.size());
    Check(parent.CountFiledChildren() == filed, "a parent files other children than those that can cover");
  }
  Check(listed == named, "a widget names a parent that does not list it");
}

// Listens to a parent's redraw request while a child invalidates itself.
class CReached : public Pollux::Core::TIArgCommand<const C2DRectangle&> {
 public:
  void Execute(const C2DRectangle& rectangle) override { rectangles.push_back(rectangle); }
  std::vector<C2DRectangle> rectangles;
};

void CheckReach(int step) {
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

void CheckHosts() {
  for (int k = 0; k < kAdapters; ++k) {
    CLightWidgetAdapter& adapter = *g_hosts[k].adapter;
    for (ILightWidget* kept : {adapter.GetInputManager().GetFocus(), adapter.GetInputManager().GetCapture()}) {
      if (kept == nullptr) continue;
      Check(IsLive(Named(kept)), "an adapter keeps a widget that is gone");
      Check(kept->GetInputManager() == ManagerOf(k), "an adapter keeps a widget of another tree");
    }
    // The host paints what the tree holds now, then hit-tests it.
    InvalidateRect(adapter.GetHandle(), nullptr, FALSE);
    UpdateWindow(adapter.GetHandle());
    adapter.GetCursor();
    for (const C2DPoint& point : {C2DPoint(20, 20), C2DPoint(100, 75), C2DPoint(180, 130)}) {
      ILightWidget* hit = Pollux::GUI::FindLightWidgetAt(*g_hosts[k].root, point);
      Check(hit == nullptr || IsLive(Named(hit)), "the hit search finds a widget that is gone");
      adapter.IsHit(point);
    }
  }
}

void CheckAll(int step) {
  g_quiet = true;
  CheckTrees();
  CheckReach(step);
  CheckHosts();
  g_quiet = false;
}

void SetUp() {
  g_made = 0;
  g_depth = 0;
  g_reactions = 0;
  g_destination = nullptr;
  g_quiet = false;
  for (int k = 0; k < kAdapters; ++k) {
    SHost& host = g_hosts[k];
    SSlot& slot = g_slots[g_made++];
    auto* root = new TFuzzWidget<CPlainWidget>(slot, CRGBColor(255, 255, 255));
    root->SetSize(C2DSize(kRootWidth, kRootHeight));
    slot.widget = root;
    slot.state = kLive;
    slot.root = true;
    root->GetDeletedEvent().AddListener(slot.onDeleted);
    host.root = root;
    host.window.reset(new Pollux::GUI::CFrameWindow);
    host.window->SetPosition(C2DPoint(100 + 320 * k, 100));
    Check(host.window->Create(nullptr), "a frame window");
    host.adapter.reset(new CLightWidgetAdapter(root, true));
    Check(host.adapter->CreateInWindow(*host.window), "an adapter");
  }
  Pump();
}

void TearDown() {
  g_quiet = true;
  Win32TestDriver::ResetPointer();
  Pump();
  // Whatever is left outside the roots, then the roots with their adapters.
  for (int i = 0; i < g_made; ++i) {
    if (g_slots[i].state == kLive && !g_slots[i].root) delete g_slots[i].widget;
  }
  for (SHost& host : g_hosts) {
    host.adapter.reset();
    host.window.reset();
    host.root = nullptr;
  }
  Pump();
  Pollux::GUI::ReleaseRegisteredAdapters();
  for (int i = 0; i < g_made; ++i) {
    Check(g_slots[i].state == kGone, "a widget outlives its trees");
    g_slots[i].widget = nullptr;
    g_slots[i].state = kUnused;
    g_slots[i].root = false;
  }
  g_listeners.clear();
  g_made = 0;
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
  for (int step = 0; step < kMostSteps && at + 6 <= size; ++step) {
    const uint8_t* bytes = data + at;
    if (bytes[0] % kSteps == kListenStep) {
      if (at + 9 > size) break;
      if (CLightWidget* widget = Resolve(bytes[1], nullptr)) Listen(*widget, bytes[2], bytes + 3);
      at += 9;
    } else {
      RunIn(0, bytes, nullptr);
      at += 6;
    }
    Pump();
    CheckAll(step);
  }
  TearDown();
  return 0;
}
