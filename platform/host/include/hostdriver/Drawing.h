// Driving the host extension's graphics stand-in: ports a test hands to the
// plug-in, the state of those ports, the mouse the plug-in reads, and the
// record of every drawing call the plug-in made. Nothing is rasterised: tests
// check call order, arguments and port state.
#pragma once

#include "DigiExtDrawing.h"

#include <string>
#include <vector>

namespace HostTestDriver {

// A new port, numbered from 1 in the record, with its origin and the position
// of its top-left corner on the screen (for global and local coordinates),
// and the native window behind it (any window; the port does not own it),
// which ordinal 7 answers; null for a port without one.
GrafPtr NewPort(Point origin = {0, 0}, Point screenPosition = {0, 0}, HWND nativeWindow = nullptr);
// The port's number in the record; 0 for null or an unknown port.
int PortNumber(GrafPtr port);
GrafPtr CurrentPort();
Point OriginOf(GrafPtr port);
// The port's clip region as disjoint rectangles (a fresh port's clip is wide open).
std::vector<Rect> ClipOf(GrafPtr port);
RGBColor ForeColorOf(GrafPtr port);
RGBColor BackColorOf(GrafPtr port);
// "plain", or what the installed pixel pattern was made from ("ppat 1001", "new").
std::string BackPatternOf(GrafPtr port);

// The drawing calls made since the last clear, one line each, for example
// "port 1", "origin 0,0", "clip 0,0,20,30", "fore 0000 0000 2222",
// "pen mode 8", "move 4,5", "line 4,5 10,5" (absolute, start and end),
// "paint 2,2,17,27", "erase 0,0,20,30" (top, left, bottom, right),
// "invalidate 1 0,0,20,30", "back pattern ppat 1001", "pixpat ppat 1001",
// "dispose pixpat ppat 1001"; for the control-value, item-list and dialog
// views and the editors "pen normal", "pen size 2,2", "frame 9,2,11,98",
// "erase oval 4,4,96,96", "frame oval 4,4,96,96" and
// "scroll 0,0,100,200 by 0,-10" (the rectangle, then dh, dv).
std::vector<std::string> DrawingCalls();
void ClearDrawingCalls();

// Regions and pixel patterns made and not yet disposed of.
int LiveRegionCount();
int LivePixPatCount();
// Region creation answers null while this is set.
void FailRegionCreation(bool fail);

// The mouse: the button is held for as many position reads as points given
// (in global coordinates); each read takes the next point. A run of 1,000
// button queries with no position read between releases the button.
void SetMousePath(const std::vector<Point>& globalPoints);
// Once the path has run out, the button stays down for this many more button
// queries: for loops that wait for the release without reading the pointer.
void HoldMouseButton(int queries);

// --- The library's leaf views: host controls, text-edit records and the
// clipboard. Their calls are recorded too: "text font 3", "text size 9",
// "text face 1", "text 'abc' at 4,13" (the run and the pen point),
// "text box 'abc' 3,3,17,97 just 1", "control 1 new 'OK' 10,20,30,80 kind 0",
// "control 1 show", "control 1 draw", "control 1 move 5,5",
// "control 1 track 25,15 part 10", "control 1 dispose", "te 1 new 13,1,49,97",
// "te 1 text 'abc'", "te 1 select 0,3", "te 1 key 'x'" (or "te 1 key 8"),
// "te 1 click 20,5 extend 0", "te 1 update 13,1,49,97", "te 1 align 1",
// "te 1 activate", "te 1 deactivate", "te 1 idle", "te 1 dispose",
// "icon ICON 128 0,0,32,32", "picture PICT 128 0,0,40,40" (what the handle was
// read from, "block" for a plain block).

// A live host control: its number in the record, its window's port number,
// and its state.
struct HostControl {
  int number = 0;
  int port = 0;
  Rect bounds{0, 0, 0, 0};
  std::string title;
  bool visible = false;
  int16_t value = 0;
  int16_t minimum = 0;
  int16_t maximum = 0;
  int16_t kind = 0;
  intptr_t reference = 0;
  int draws = 0;  // draw calls (showing is not counted)
};
std::vector<HostControl> LiveControls();

// A live text-edit record.
struct TextEditState {
  int number;
  std::string text;
  int16_t selStart;
  int16_t selEnd;
  int16_t justification;
  bool active;
  Rect destination;
};
std::vector<TextEditState> LiveTextEdits();

// The clipboard's text ('TEXT'); false when it holds none.
void SetScrapText(const std::string& text);
void ClearScrap();
bool ScrapText(std::string& text);

// --- The text, radio-group and pop-up editors: menus, polygons, pauses, the
// screen and the system font, recorded too: "menu 1 new id 1000",
// "menu 1 insert before -1", "menu 1 width 52", "menu 1 height 45",
// "menu delete 1000", "menu 1 dispose", "menu 1 pop up at 120,80 item 4"
// (the point h,v), each message before the routine gets it, with its
// arguments: "menu 1 message 3 rect 0,0,0,0 point 120,80 items 4,0", the
// pop-up's answer "menu 1 answer 1000,3" (the id and the item; "0,0" for
// none), "fill poly 106,100 112,106 100,106 106,100 pattern black" (the
// corners h,v; "pattern other" for any other pattern), "pause 10" (ticks),
// "system font 3", "system font size 9", "last space extra -1"; counted
// strings are drawn as runs are ("text 'abc' at 4,13").
//
// A pop-up makes the screen port current while it runs (a port at the
// screen's corner with origin 0, 0, so that its coordinates are global; made
// on first use and numbered like the test's ports), then the port current
// before. It asks the routine to place the menu (3) for the point with the
// initial item, to draw it whole (0), then reads the mouse path as GetMouse
// does and hands each point to the routine, until the button is up.

// Each point is a choose message (1, the default), or with find messages a
// find (10) and then a hilite (11) from the item found before to the one
// found now. The answer is the item the last choose (or find) left.
void UseMenuFindMessages(bool find);

// A live menu: its number in the record, id, whether it is in the menu list,
// its size and the reference of its item 0.
struct HostMenu {
  int number;
  int16_t id;
  bool inserted;
  int16_t width;
  int16_t height;
  intptr_t reference;
};
std::vector<HostMenu> LiveMenus();
// Polygons made and not yet disposed of.
int LivePolygonCount();

// The screen devices' rectangles in list order (one, the screen
// (0, 0, 1080, 1920), by default); the desktop region holds each of them.
void SetScreenDevices(const std::vector<Rect>& devices);
// The host's system font: family 0 and size 12 at first.
int16_t SystemFontFamily();
int16_t SystemFontSize();

// Forgets ports, patterns, regions, the record, the mouse, controls,
// text-edit records, the clipboard, menus, polygons, the screen devices and
// the system font. Resource files, which pixel patterns,
// control resources, icons, pictures and string lists are read from, are
// driven through hostdriver/Extension.h.
void ResetDrawing();

}  // namespace HostTestDriver
