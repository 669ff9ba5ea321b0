// The graphics stand-in's state, shared by the files of the extension that
// draw: ports, regions, pixel patterns, the mouse and the record of drawing
// calls. One mutex guards it and everything those files keep beside it.
#pragma once

#include "DigiExtDrawing.h"

#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace HostDrawing {

constexpr Rect kWideOpen = {-32767, -32767, 32767, 32767};

inline bool IsEmpty(const Rect& r) { return r.bottom <= r.top || r.right <= r.left; }

struct PortState {
  int number = 0;
  Point origin{0, 0};
  Point screen{0, 0};
  std::vector<Rect> clip{kWideOpen};
  RGBColor fore{0, 0, 0};
  RGBColor back{0xFFFF, 0xFFFF, 0xFFFF};
  int16_t penMode = 8;
  Point penSize{1, 1};  // v: height, h: width
  int16_t textMode = 1;
  int16_t textFont = 0;
  int16_t textSize = 9;
  int16_t textFace = 0;
  Point pen{0, 0};
  std::string backPattern = "plain";
  char window = 0;  // its address stands for the port's window
  HWND nativeWindow = nullptr;  // the native window behind it, if any
};

struct RegionState {
  std::vector<Rect> rects;
};

struct PixPatState {
  std::string source;
};

// A polygon: its corners in order, the first where its first edge began.
struct PolygonState {
  std::vector<Point> corners;
  bool open = true;
};

struct DrawingState {
  std::mutex mutex;
  std::vector<std::unique_ptr<PortState>> ports;
  PortState* current = nullptr;
  std::set<RegionState*> regions;
  std::set<PixPatState*> pixPats;
  std::set<PolygonState*> polygons;
  PolygonState* openPolygon = nullptr;  // the pen's lines make its edges
  // The desktop region: the host's own, never disposed of by the plug-in.
  RegionState desktop;
  // The port menus are drawn in while popped up: the whole screen, made on
  // first use.
  PortState* screenPort = nullptr;
  std::vector<std::string> calls;
  std::deque<Point> mousePath;
  Point lastMouse{0, 0};
  int heldQueries = 0;    // button queries still answered "down" once the path ran out
  int unreadQueries = 0;  // button queries since the last position read
  bool failRegions = false;
};

// Every function below expects the caller to hold State().mutex.
DrawingState& State();
PortState* PortOf(GrafPtr port);
// The port whose window this is; null for any other value.
PortState* PortOfWindow(WindowRef window);
// A global point in the coordinates of the port (unchanged without one).
Point ToLocal(Point global, const PortState* port);

std::string Text(const Rect& r);
std::string Text(const RGBColor& c);
std::string Text(int16_t h, int16_t v);
std::string Text(const std::vector<Rect>& rects);
void Record(const std::string& call);

// The region of a handle: a live region or the desktop; null otherwise.
RegionState* RegionOf(RgnHandle region);
// The screen port, made on first use.
PortState* ScreenPort();
// Forget what the other drawing files keep (called by ResetDrawing, which
// does not hold the mutex then: they take it).
void ResetControls();
void ResetTextEdits();
void ResetMenus();
void ResetScreens();

}  // namespace HostDrawing
