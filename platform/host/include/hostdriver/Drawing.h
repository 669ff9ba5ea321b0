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
// of its top-left corner on the screen (for global and local coordinates).
GrafPtr NewPort(Point origin = {0, 0}, Point screenPosition = {0, 0});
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
// "dispose pixpat ppat 1001".
std::vector<std::string> DrawingCalls();
void ClearDrawingCalls();

// Regions and pixel patterns made and not yet disposed of.
int LiveRegionCount();
int LivePixPatCount();
// Region creation answers null while this is set.
void FailRegionCreation(bool fail);

// The mouse: the button is held for as many position reads as points given
// (in global coordinates); each read takes the next point.
void SetMousePath(const std::vector<Point>& globalPoints);

// Forgets ports, patterns, regions, the record and the mouse. Resource files,
// which pixel patterns are read from, are driven through hostdriver/Extension.h.
void ResetDrawing();

}  // namespace HostTestDriver
