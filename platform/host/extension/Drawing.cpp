// Ports, rectangles, regions, colours, pens, background patterns and the mouse
// of the host extension. Nothing is rasterised: each port keeps the state the
// plug-in sets, and every drawing call is written to a record for tests.
#include "platform/host/extension/DrawingExtension.h"
#include "platform/host/extension/DrawingState.h"
#include "platform/host/extension/Extension.h"

#include "hostdriver/Drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace HostDrawing {

// Stands in for a drawing library: it keeps the state a caller sets and writes accepted drawing
// calls as lines of text. Handles are the addresses of ports, regions, patterns and polygons,
// looked up among the live ones before use. Calls such as LineTo act on the current port, chosen
// by SetPort, and do nothing without one. Functions that use the shared state take its mutex,
// while the lookup and text helpers do not, so a function must release the lock before calling
// another that takes it. Tests create ports, feed in mouse input, read the record and reset.
DrawingState& State() {
  static DrawingState* state = new DrawingState;
  return *state;
}

// Compares addresses without reading through the one given, so null or a foreign pointer gives
// null. Needs the lock held.
PortState* PortOf(GrafPtr port) {
  for (auto& each : State().ports)
    if (reinterpret_cast<GrafPtr>(each.get()) == port) return each.get();
  return nullptr;
}

// A window is the address of its port's window field, so finding the window finds the port.
PortState* PortOfWindow(WindowRef window) {
  for (auto& each : State().ports)
    if (reinterpret_cast<WindowRef>(&each->window) == window) return each.get();
  return nullptr;
}

// Takes off the port's screen position and adds its origin. With screen h 100 and origin h 10,
// global h 150 becomes local h 60. Without a port the point is returned unchanged.
Point ToLocal(Point global, const PortState* port) {
  if (!port) return global;
  return {static_cast<int16_t>(global.v - port->screen.v + port->origin.v),
          static_cast<int16_t>(global.h - port->screen.h + port->origin.h)};
}

// Rectangles are written top, left, bottom, right, whereas the overload for a point writes the
// horizontal value first.
std::string Text(const Rect& r) {
  char text[64];
  std::snprintf(text, sizeof text, "%d,%d,%d,%d", r.top, r.left, r.bottom, r.right);
  return text;
}

std::string Text(const RGBColor& c) {
  char text[32];
  std::snprintf(text, sizeof text, "%04X %04X %04X", c.red, c.green, c.blue);
  return text;
}

std::string Text(int16_t h, int16_t v) { return std::to_string(h) + "," + std::to_string(v); }

std::string Text(const std::vector<Rect>& rects) {
  std::string text;
  for (const Rect& r : rects) text += (text.empty() ? "" : " ") + Text(r);
  return text.empty() ? "empty" : text;
}

void Record(const std::string& call) { State().calls.push_back(call); }

// The desktop region is not in the set of created regions, so it needs its own test. Needs the
// lock held.
RegionState* RegionOf(RgnHandle region) {
  auto* state = reinterpret_cast<RegionState*>(region);
  if (state == &State().desktop) return state;
  return State().regions.count(state) ? state : nullptr;
}

// Made on first request and reused after that. The port list owns it and its number follows the
// ports made before it; screenPort merely points to it.
PortState* ScreenPort() {
  DrawingState& state = State();
  if (state.screenPort == nullptr) {
    auto port = std::make_unique<PortState>();
    port->number = static_cast<int>(state.ports.size()) + 1;
    state.screenPort = port.get();
    state.ports.push_back(std::move(port));
  }
  return state.screenPort;
}

}  // namespace HostDrawing

namespace {

using namespace HostDrawing;

PolygonState* PolygonOf(PolyHandle polygon) {
  auto* state = reinterpret_cast<PolygonState*>(polygon);
  return State().polygons.count(state) ? state : nullptr;
}

// Called with the lock held: while a polygon is open, a line from the pen
// is one of its edges and draws nothing.
bool AddPolygonEdge(Point from, Point to) {
  PolygonState* polygon = State().openPolygon;
  if (polygon == nullptr) return false;
  // The first edge adds its start as well, later ones just their end. Two lines from 0,0 to 10,0
  // and on to 10,10 give three corners.
  if (polygon->corners.empty()) polygon->corners.push_back(from);
  polygon->corners.push_back(to);
  return true;
}

PixPatState* PixPatOf(PixPatHandle pattern) {
  auto* state = reinterpret_cast<PixPatState*>(pattern);
  return State().pixPats.count(state) ? state : nullptr;
}

// The classic colour constants: black 33, white 30, red 205, green 341, blue
// 409, cyan 273, magenta 137, yellow 69. Any other value changes nothing.
bool ClassicColor(int32_t constant, RGBColor& colour) {
  struct Entry {
    int32_t constant;
    RGBColor colour;
  };
  static const Entry kColors[] = {
      {33, {0, 0, 0}},       {30, {0xFFFF, 0xFFFF, 0xFFFF}}, {205, {0xFFFF, 0, 0}},      {341, {0, 0xFFFF, 0}},
      {409, {0, 0, 0xFFFF}}, {273, {0, 0xFFFF, 0xFFFF}},     {137, {0xFFFF, 0, 0xFFFF}}, {69, {0xFFFF, 0xFFFF, 0}}};
  for (const Entry& entry : kColors)
    if (entry.constant == constant) {
      // Written only on a match, so callers must test the result before using the colour.
      colour = entry.colour;
      return true;
    }
  return false;
}

// The parts of a that b does not cover: at most four bands.
void Subtract(const Rect& a, const Rect& b, std::vector<Rect>& out) {
  // The overlap of the two. Cutting with this instead of b keeps the bands inside a when b sticks
  // out.
  const Rect cut = {std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
                    std::min(a.right, b.right)};
  if (IsEmpty(cut)) {
    out.push_back(a);
    return;
  }
  // Top and bottom bands take the full width and the side bands just the height of the cut, so no
  // two overlap. Cutting 2,3,6,8 from 0,0,10,10 (top, left, bottom, right) leaves 0,0,2,10, then
  // 6,0,10,10, then 2,0,6,3 and 2,8,6,10.
  const Rect bands[4] = {{a.top, a.left, cut.top, a.right},
                         {cut.bottom, a.left, a.bottom, a.right},
                         {cut.top, a.left, cut.bottom, cut.left},
                         {cut.top, cut.right, cut.bottom, a.right}};
  for (const Rect& band : bands)
    if (!IsEmpty(band)) out.push_back(band);
}

}  // namespace

namespace HostExtension {

void GetPort(GrafPtr* port) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (port) *port = reinterpret_cast<GrafPtr>(State().current);
}

void SetPort(GrafPtr port) {
  std::lock_guard<std::mutex> lock(State().mutex);
  // Null or an unknown port leaves no current port, which is recorded as port 0.
  State().current = PortOf(port);
  Record("port " + std::to_string(State().current ? State().current->number : 0));
}

void SetOrigin(int16_t h, int16_t v) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (!State().current) return;
  // Point and Rect store the vertical value first, while the parameters here start with the
  // horizontal one.
  State().current->origin = {v, h};
  Record("origin " + Text(h, v));
}

void GetPortOrigin(GrafPtr port, Point* origin) {
  std::lock_guard<std::mutex> lock(State().mutex);
  PortState* state = PortOf(port);
  if (origin) *origin = state ? state->origin : Point{0, 0};
}

WindowRef GetWindowFromPort(GrafPtr port) {
  std::lock_guard<std::mutex> lock(State().mutex);
  PortState* state = PortOf(port);
  // PortOfWindow reverses this, as the address is that of a field inside the port.
  return state ? reinterpret_cast<WindowRef>(&state->window) : nullptr;
}

HWND GetPortNativeWindow(GrafPtr port) {
  std::lock_guard<std::mutex> lock(State().mutex);
  PortState* state = PortOf(port);
  return state ? state->nativeWindow : nullptr;
}

// Works on the port of the given window, whichever port is current.
void InvalWindowRect(WindowRef window, const Rect* rect) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (const PortState* port = PortOfWindow(window))
    if (rect) Record("invalidate " + std::to_string(port->number) + " " + Text(*rect));
}

void GlobalToLocal(Point* point) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (point) *point = ToLocal(*point, State().current);
}

// The reverse of ToLocal: local h 60 with screen h 100 and origin h 10 gives 150 again. Without a
// current port the point stays as it is.
void LocalToGlobal(Point* point) {
  std::lock_guard<std::mutex> lock(State().mutex);
  const PortState* port = State().current;
  if (!point || !port) return;
  point->h = static_cast<int16_t>(point->h + port->screen.h - port->origin.h);
  point->v = static_cast<int16_t>(point->v + port->screen.v - port->origin.v);
}

void SetRect(Rect* rect, int16_t left, int16_t top, int16_t right, int16_t bottom) {
  if (rect) *rect = {top, left, bottom, right};
}

uint8_t SectRect(const Rect* a, const Rect* b, Rect* result) {
  if (!a || !b || !result) return 0;
  // Worked out in full before the result is written, so the result may be the same rectangle as a
  // or b.
  const Rect cut = {std::max(a->top, b->top), std::max(a->left, b->left), std::min(a->bottom, b->bottom),
                    std::min(a->right, b->right)};
  *result = IsEmpty(cut) ? Rect{0, 0, 0, 0} : cut;
  return IsEmpty(cut) ? 0 : 1;
}

// Empty inputs are not treated specially: their edges count like those of any other rectangle.
void UnionRect(const Rect* a, const Rect* b, Rect* result) {
  if (!a || !b || !result) return;
  *result = {std::min(a->top, b->top), std::min(a->left, b->left), std::max(a->bottom, b->bottom),
             std::max(a->right, b->right)};
}

// Negative amounts enlarge the rectangle. Insetting 0,0,10,10 by 6 both ways would give 6,6,4,4,
// which is turned inside out and so becomes 0,0,0,0.
void InsetRect(Rect* rect, int16_t dh, int16_t dv) {
  if (!rect) return;
  Rect r = {static_cast<int16_t>(rect->top + dv), static_cast<int16_t>(rect->left + dh),
            static_cast<int16_t>(rect->bottom - dv), static_cast<int16_t>(rect->right - dh)};
  *rect = IsEmpty(r) ? Rect{0, 0, 0, 0} : r;
}

// The left and top edges belong to the rectangle, the right and bottom ones do not, so a point on
// a shared edge lies in just one of two neighbours.
uint8_t PtInRect(Point point, const Rect* rect) {
  return rect && point.h >= rect->left && point.h < rect->right && point.v >= rect->top && point.v < rect->bottom;
}

RgnHandle NewRgn() {
  std::lock_guard<std::mutex> lock(State().mutex);
  // Lets tests see how a caller copes with a null region; FailRegionCreation sets it.
  if (State().failRegions) return nullptr;
  auto* region = new RegionState;
  State().regions.insert(region);
  return reinterpret_cast<RgnHandle>(region);
}

void DisposeRgn(RgnHandle region) {
  std::lock_guard<std::mutex> lock(State().mutex);
  auto* state = reinterpret_cast<RegionState*>(region);
  if (State().regions.count(state)) {  // never the desktop: the host's own
    State().regions.erase(state);
    delete state;
  }
}

void RectRgn(RgnHandle region, const Rect* rect) {
  std::lock_guard<std::mutex> lock(State().mutex);
  RegionState* state = RegionOf(region);
  if (!state || !rect) return;
  state->rects.clear();
  // A region is a list of rectangles, and an empty one is held as an empty list.
  if (!IsEmpty(*rect)) state->rects.push_back(*rect);
}

void DiffRgn(RgnHandle a, RgnHandle b, RgnHandle result) {
  std::lock_guard<std::mutex> lock(State().mutex);
  RegionState *first = RegionOf(a), *second = RegionOf(b), *target = RegionOf(result);
  if (!first || !second || !target) return;
  // Works on a copy and stores it at the end, so the result may be the same region as a or b.
  std::vector<Rect> rest = first->rects;
  for (const Rect& cut : second->rects) {
    std::vector<Rect> next;
    // Each cut is applied to the pieces left by the cuts before it, and what remains is outside
    // all of them.
    for (const Rect& r : rest) Subtract(r, cut, next);
    rest.swap(next);
  }
  target->rects = rest;
}

void GetClip(RgnHandle region) {
  std::lock_guard<std::mutex> lock(State().mutex);
  RegionState* state = RegionOf(region);
  // The rectangles are copied, so a clip saved here can be put back with SetClip after the port's
  // clip has changed.
  if (state && State().current) state->rects = State().current->clip;
}

void SetClip(RgnHandle region) {
  std::lock_guard<std::mutex> lock(State().mutex);
  RegionState* state = RegionOf(region);
  if (!state || !State().current) return;
  // Also a copy, so the caller may change or dispose of the region afterwards.
  State().current->clip = state->rects;
  Record("clip " + Text(state->rects));
}

void ClipRect(const Rect* rect) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (!rect || !State().current) return;
  State().current->clip.clear();
  if (!IsEmpty(*rect)) State().current->clip.push_back(*rect);
  Record("clip " + Text(State().current->clip));
}

void RGBForeColor(const RGBColor* colour) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (!colour || !State().current) return;
  State().current->fore = *colour;
  Record("fore " + Text(*colour));
}

void GetForeColor(RGBColor* colour) {
  std::lock_guard<std::mutex> lock(State().mutex);
  // Without a current port the caller's colour is left unwritten.
  if (colour && State().current) *colour = State().current->fore;
}

void RGBBackColor(const RGBColor* colour) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (!colour || !State().current) return;
  State().current->back = *colour;
  Record("back " + Text(*colour));
}

void GetBackColor(RGBColor* colour) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (colour && State().current) *colour = State().current->back;
}

void ForeColor(int32_t constant) {
  RGBColor colour;
  // No lock is taken here, because RGBForeColor takes it. An unknown constant leaves both the port
  // and the record alone.
  if (ClassicColor(constant, colour)) RGBForeColor(&colour);
}

void BackColor(int32_t constant) {
  RGBColor colour;
  if (ClassicColor(constant, colour)) RGBBackColor(&colour);
}

void PenMode(int16_t mode) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (!State().current) return;
  State().current->penMode = mode;
  Record("pen mode " + std::to_string(mode));
}

void TextMode(int16_t mode) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (!State().current) return;
  State().current->textMode = mode;
  Record("text mode " + std::to_string(mode));
}

void MoveTo(int16_t h, int16_t v) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (!State().current) return;
  State().current->pen = {v, h};
  Record("move " + Text(h, v));
}

// Turns the step into an absolute position for MoveTo: from 10,20 a step of 5,-3 goes to 15,17.
void Move(int16_t dh, int16_t dv) {
  Point pen;
  {
    // Held in an inner block so that it is released before MoveTo locks the same mutex, which
    // would otherwise block for ever.
    std::lock_guard<std::mutex> lock(State().mutex);
    if (!State().current) return;
    pen = State().current->pen;
  }
  MoveTo(static_cast<int16_t>(pen.h + dh), static_cast<int16_t>(pen.v + dv));
}

void LineTo(int16_t h, int16_t v) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (!State().current) return;
  // Read before the pen moves, since the recorded line and the polygon edge both need the old
  // position.
  const Point from = State().current->pen;
  State().current->pen = {v, h};
  // The pen has moved by now, so the next edge of an open polygon starts where this one ended.
  if (AddPolygonEdge(from, {v, h})) return;
  Record("line " + Text(from.h, from.v) + " " + Text(h, v));
}

void Line(int16_t dh, int16_t dv) {
  Point pen;
  {
    // Released before LineTo, which takes the same lock.
    std::lock_guard<std::mutex> lock(State().mutex);
    if (!State().current) return;
    pen = State().current->pen;
  }
  LineTo(static_cast<int16_t>(pen.h + dh), static_cast<int16_t>(pen.v + dv));
}

void PaintRect(const Rect* rect) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (rect && State().current) Record("paint " + Text(*rect));
}

void EraseRect(const Rect* rect) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (rect && State().current) Record("erase " + Text(*rect));
}

Pattern* GetPlainPattern(Pattern* pattern) {
  if (pattern) *pattern = Pattern{{0, 0, 0, 0, 0, 0, 0, 0}};
  return pattern;
}

void BackPat(const Pattern* pattern) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (!pattern || !State().current) return;
  // Any pattern given here is kept as plain, without looking at its bits.
  State().current->backPattern = "plain";
  Record("back pattern plain");
}

PixPatHandle NewPixPat() {
  std::lock_guard<std::mutex> lock(State().mutex);
  // The text stands for the pattern's content; GetPortBackPixPat replaces it with that of a port.
  auto* pattern = new PixPatState{"new"};
  State().pixPats.insert(pattern);
  return reinterpret_cast<PixPatHandle>(pattern);
}

PixPatHandle GetPixPat(int16_t id) {
  std::vector<uint8_t> data;
  // The resource has to exist, but its data is not read: the pattern is known by its id alone.
  if (!FindCurrentResource(MakeOSType('p', 'p', 'a', 't'), id, data)) return nullptr;
  std::lock_guard<std::mutex> lock(State().mutex);
  auto* pattern = new PixPatState{"ppat " + std::to_string(id)};
  State().pixPats.insert(pattern);
  Record("pixpat " + pattern->source);
  return reinterpret_cast<PixPatHandle>(pattern);
}

void DisposePixPat(PixPatHandle pattern) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (PixPatState* state = PixPatOf(pattern)) {
    Record("dispose pixpat " + state->source);
    State().pixPats.erase(state);
    delete state;
  }
}

// Together with SetPortBackPixPat this saves and restores a background. A port on "plain" saved
// here, then set to "ppat 128", returns to "plain" when the saved pattern is set.
void GetPortBackPixPat(GrafPtr port, PixPatHandle pattern) {
  std::lock_guard<std::mutex> lock(State().mutex);
  PortState* state = PortOf(port);
  PixPatState* target = PixPatOf(pattern);
  if (state && target) target->source = state->backPattern;
}

void SetPortBackPixPat(GrafPtr port, PixPatHandle pattern) {
  std::lock_guard<std::mutex> lock(State().mutex);
  PortState* state = PortOf(port);
  PixPatState* source = PixPatOf(pattern);
  if (!state || !source) return;
  state->backPattern = source->source;
  Record("back pattern " + source->source);
}

void GetMouse(Point* point) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (!point) return;
  // Reading the pointer shows that the caller's loop is following the mouse, so the count in
  // StillDown starts again.
  State().unreadQueries = 0;
  // One point is used up per call. When the path has run out, the pointer rests at its last point.
  if (!State().mousePath.empty()) {
    State().lastMouse = State().mousePath.front();
    State().mousePath.pop_front();
  }
  *point = ToLocal(State().lastMouse, State().current);
}

uint8_t StillDown() {
  std::lock_guard<std::mutex> lock(State().mutex);
  DrawingState& state = State();
  // A loop that only waits for the release, never reading the pointer, sees
  // it after this many queries instead of waiting for ever.
  constexpr int kReleaseAfterUnreadQueries = 1000;
  // The first 1000 unread queries are answered normally; the next one drops the path and the hold.
  // The count is not cleared here, so the button stays up until the pointer is read or new input
  // is set.
  if (++state.unreadQueries > kReleaseAfterUnreadQueries) {
    state.mousePath.clear();
    state.heldQueries = 0;
  }
  // The button counts as down while path points remain. Queries made meanwhile do not use up
  // heldQueries.
  if (!state.mousePath.empty()) return 1;
  // With no path, HoldMouseButton(3) gives three answers of 1 and then 0.
  if (state.heldQueries > 0) {
    --state.heldQueries;
    return 1;
  }
  return 0;
}

// Resets the size and mode of the pen; its position stays.
void PenNormal() {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (!State().current) return;
  State().current->penSize = {1, 1};
  State().current->penMode = 8;
  Record("pen normal");
}

void PenSize(int16_t width, int16_t height) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (!State().current) return;
  State().current->penSize = {height, width};
  Record("pen size " + Text(width, height));
}

void FrameRect(const Rect* rect) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (rect && State().current) Record("frame " + Text(*rect));
}

void EraseOval(const Rect* rect) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (rect && State().current) Record("erase oval " + Text(*rect));
}

void FrameOval(const Rect* rect) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (rect && State().current) Record("frame oval " + Text(*rect));
}

void ScrollRect(const Rect* rect, int16_t dh, int16_t dv, RgnHandle uncovered) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (!rect || !State().current) return;
  Record("scroll " + Text(*rect) + " by " + Text(dh, dv));
  // The region is optional: without a valid one the scroll is still recorded.
  RegionState* region = RegionOf(uncovered);
  if (!region) return;
  region->rects.clear();
  if (IsEmpty(*rect)) return;
  const Rect moved = {static_cast<int16_t>(rect->top + dv), static_cast<int16_t>(rect->left + dh),
                      static_cast<int16_t>(rect->bottom + dv), static_cast<int16_t>(rect->right + dh)};
  // What the moved content no longer covers is the old area minus the moved one. Scrolling
  // 0,0,10,10 down by 3 moves it to 3,0,13,10 and uncovers 0,0,3,10.
  Subtract(*rect, moved, region->rects);
}

Rect* GetRegionBounds(RgnHandle region, Rect* bounds) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (!bounds) return bounds;
  *bounds = {0, 0, 0, 0};
  const RegionState* state = RegionOf(region);
  if (!state || state->rects.empty()) return bounds;
  *bounds = state->rects.front();
  // Starts from the first rectangle rather than from zeros, which would stretch the bounds to the
  // point 0,0.
  for (const Rect& r : state->rects)
    *bounds = {std::min(bounds->top, r.top), std::min(bounds->left, r.left), std::max(bounds->bottom, r.bottom),
               std::max(bounds->right, r.right)};
  return bounds;
}

// Gives the angle in whole degrees from 0 to 359, clockwise from straight up, as seen from the
// centre of the rectangle.
void PointToAngle(const Rect* rect, Point point, int16_t* angle) {
  if (!rect || !angle) return;
  // Dividing by the size puts the corners at 45 degrees from the axes even when the rectangle is
  // not square. The minimum of 1 prevents a division by zero.
  const double width = std::max(rect->right - rect->left, 1), height = std::max(rect->bottom - rect->top, 1);
  const double dh = (point.h - (rect->left + rect->right) / 2.0) / width;
  const double dv = (point.v - (rect->top + rect->bottom) / 2.0) / height;
  if (dh == 0 && dv == 0) {  // the centre itself
    *angle = 0;
    return;
  }
  // Vertical values grow downwards, hence the minus sign. For 0,0,100,200 the top right corner has
  // dh 0.5 and dv -0.5, which gives 45.
  double degrees = std::atan2(dh, -dv) * 180.0 / 3.14159265358979323846;
  // The left half comes out negative: straight left is -90 and becomes 270. The remainder below
  // turns a value rounded up to 360 into 0.
  if (degrees < 0) degrees += 360.0;
  *angle = static_cast<int16_t>(static_cast<int>(std::lround(degrees)) % 360);
}

uint8_t EqualPoints(Point a, Point b) { return a.h == b.h && a.v == b.v; }

// From here on LineTo and Line add corners instead of drawing, until ClosePoly. The polygon lives
// until KillPoly or a reset.
PolyHandle OpenPoly() {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (!State().current) return nullptr;
  auto* polygon = new PolygonState;
  State().polygons.insert(polygon);
  State().openPolygon = polygon;
  return reinterpret_cast<PolyHandle>(polygon);
}

// Ends the collecting of edges; the polygon itself stays live, so FillPoly can still use its
// handle.
void ClosePoly() {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (State().openPolygon) State().openPolygon->open = false;
  State().openPolygon = nullptr;
}

void FillPoly(PolyHandle polygon, const Pattern* pattern) {
  std::lock_guard<std::mutex> lock(State().mutex);
  const PolygonState* state = PolygonOf(polygon);
  if (!state || !pattern || !State().current) return;
  std::string corners;
  for (const Point& corner : state->corners) corners += Text(corner.h, corner.v) + " ";
  bool black = true;
  // Black means that every row of the pattern is fully set, as GetBlackPattern makes it; one clear
  // bit is enough for "other".
  for (uint8_t row : pattern->bits) black = black && row == 0xFF;
  Record("fill poly " + corners + "pattern " + (black ? "black" : "other"));
}

void KillPoly(PolyHandle polygon) {
  std::lock_guard<std::mutex> lock(State().mutex);
  PolygonState* state = PolygonOf(polygon);
  if (!state) return;
  // A polygon may be killed while open. Without this, the next line would add a corner to freed
  // memory.
  if (State().openPolygon == state) State().openPolygon = nullptr;
  State().polygons.erase(state);
  delete state;
}

Pattern* GetBlackPattern(Pattern* pattern) {
  if (pattern) *pattern = Pattern{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
  return pattern;
}

void OffsetRect(Rect* rect, int16_t dh, int16_t dv) {
  if (!rect) return;
  *rect = {static_cast<int16_t>(rect->top + dv), static_cast<int16_t>(rect->left + dh),
           static_cast<int16_t>(rect->bottom + dv), static_cast<int16_t>(rect->right + dh)};
}

}  // namespace HostExtension

namespace HostTestDriver {

GrafPtr NewPort(Point origin, Point screenPosition, HWND nativeWindow) {
  std::lock_guard<std::mutex> lock(State().mutex);
  auto port = std::make_unique<PortState>();
  // Numbers start at 1, which leaves 0 to mean no port in PortNumber and in the record.
  port->number = static_cast<int>(State().ports.size()) + 1;
  port->origin = origin;
  port->screen = screenPosition;
  port->nativeWindow = nativeWindow;
  State().ports.push_back(std::move(port));
  // The address is that of the port object, not of its place in the list, so it stays valid as
  // more ports are added. The new port does not become current.
  return reinterpret_cast<GrafPtr>(State().ports.back().get());
}

int PortNumber(GrafPtr port) {
  std::lock_guard<std::mutex> lock(State().mutex);
  const PortState* state = PortOf(port);
  return state ? state->number : 0;
}

GrafPtr CurrentPort() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return reinterpret_cast<GrafPtr>(State().current);
}

Point OriginOf(GrafPtr port) {
  std::lock_guard<std::mutex> lock(State().mutex);
  const PortState* state = PortOf(port);
  return state ? state->origin : Point{0, 0};
}

// An unknown port gives the same empty list as a port whose clip is empty.
std::vector<Rect> ClipOf(GrafPtr port) {
  std::lock_guard<std::mutex> lock(State().mutex);
  const PortState* state = PortOf(port);
  return state ? state->clip : std::vector<Rect>();
}

RGBColor ForeColorOf(GrafPtr port) {
  std::lock_guard<std::mutex> lock(State().mutex);
  const PortState* state = PortOf(port);
  return state ? state->fore : RGBColor{0, 0, 0};
}

RGBColor BackColorOf(GrafPtr port) {
  std::lock_guard<std::mutex> lock(State().mutex);
  const PortState* state = PortOf(port);
  return state ? state->back : RGBColor{0, 0, 0};
}

std::string BackPatternOf(GrafPtr port) {
  std::lock_guard<std::mutex> lock(State().mutex);
  const PortState* state = PortOf(port);
  return state ? state->backPattern : std::string();
}

std::vector<std::string> DrawingCalls() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().calls;
}

void ClearDrawingCalls() {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().calls.clear();
}

// The desktop region is kept apart from this set and is not counted.
int LiveRegionCount() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return static_cast<int>(State().regions.size());
}

int LivePolygonCount() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return static_cast<int>(State().polygons.size());
}

int LivePixPatCount() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return static_cast<int>(State().pixPats.size());
}

void FailRegionCreation(bool fail) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().failRegions = fail;
}

// Replaces what was left of an earlier path. The pointer itself moves only when a point is used
// up.
void SetMousePath(const std::vector<Point>& globalPoints) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().mousePath.assign(globalPoints.begin(), globalPoints.end());
  State().unreadQueries = 0;
}

void HoldMouseButton(int queries) {
  std::lock_guard<std::mutex> lock(State().mutex);
  // Negative counts are taken as 0, meaning not held.
  State().heldQueries = queries > 0 ? queries : 0;
  State().unreadQueries = 0;
}

// Invalidates the handles given out so far, so callers must make new ports, regions, patterns and
// polygons afterwards.
void ResetDrawing() {
  {
    // The block ends before ResetControls, which takes the same mutex and would otherwise wait for
    // ever.
    std::lock_guard<std::mutex> lock(State().mutex);
    DrawingState& state = State();
    state.ports.clear();
    state.current = nullptr;
    // The set holds plain pointers, so clearing it alone would leak the regions; the ports above
    // are freed by their list.
    for (RegionState* region : state.regions) delete region;
    state.regions.clear();
    for (PixPatState* pattern : state.pixPats) delete pattern;
    state.pixPats.clear();
    for (PolygonState* polygon : state.polygons) delete polygon;
    state.polygons.clear();
    state.openPolygon = nullptr;
    // The screen port was freed with the list. Clearing the pointer makes ScreenPort create a new
    // one instead of returning the old address.
    state.screenPort = nullptr;
    state.calls.clear();
    state.mousePath.clear();
    state.lastMouse = {0, 0};
    state.heldQueries = 0;
    state.unreadQueries = 0;
    state.failRegions = false;
  }
  ResetControls();
  ResetTextEdits();
  ResetMenus();
  ResetScreens();
  ClearScrap();
}

}  // namespace HostTestDriver
