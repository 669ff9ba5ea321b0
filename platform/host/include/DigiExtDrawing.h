// The host extension's graphics operations: ports, regions, colours, pens,
// pixel patterns and mouse state, imported by ordinal like the rest of
// DigiExt.dll (see DigiExt.h, which also holds the resource files that
// GetPixPat reads from).
#pragma once

#include "DigiExt.h"

// A host graphics port (GrafPtr), a region, a pixel pattern and a window: all
// opaque to the plug-in.
typedef OpaqueGrafPtr* GrafPtr;
struct OpaqueRegion;
typedef OpaqueRegion* RgnHandle;
struct OpaquePixPat;
typedef OpaquePixPat* PixPatHandle;
struct OpaqueWindow;
typedef OpaqueWindow* WindowRef;

#pragma pack(push, 2)
// Three unsigned 16-bit channels, 0 to 65535.
struct RGBColor {
  uint16_t red;
  uint16_t green;
  uint16_t blue;
};
static_assert(sizeof(RGBColor) == 6, "RGBColor is three 16-bit channels");

// An 8 by 8 one-bit pattern.
struct Pattern {
  uint8_t bits[8];
};
#pragma pack(pop)

namespace DigiExt {

// Ports: the current one, and a port's origin, window and background pattern.
DIGIEXT_OPERATION(GetPort, 314, void, (GrafPtr * port))
DIGIEXT_OPERATION(SetPort, 6724, void, (GrafPtr port))
DIGIEXT_OPERATION(SetOrigin, 732, void, (int16_t h, int16_t v))
DIGIEXT_OPERATION(GetPortOrigin, 7002, void, (GrafPtr port, Point* origin))
DIGIEXT_OPERATION(GetWindowFromPort, 7130, WindowRef, (GrafPtr port))
DIGIEXT_OPERATION(InvalWindowRect, 6842, void, (WindowRef window, const Rect* rect))
DIGIEXT_OPERATION(GlobalToLocal, 321, void, (Point * point))
DIGIEXT_OPERATION(LocalToGlobal, 361, void, (Point * point))

// Rectangles.
DIGIEXT_OPERATION(SetRect, 6725, void, (Rect * rect, int16_t left, int16_t top, int16_t right, int16_t bottom))
DIGIEXT_OPERATION(SectRect, 459, uint8_t, (const Rect* a, const Rect* b, Rect* result))
DIGIEXT_OPERATION(UnionRect, 6728, void, (const Rect* a, const Rect* b, Rect* result))
DIGIEXT_OPERATION(InsetRect, 6713, void, (Rect * rect, int16_t dh, int16_t dv))
DIGIEXT_OPERATION(PtInRect, 6722, uint8_t, (Point point, const Rect* rect))

// Regions and the clip region of the current port.
DIGIEXT_OPERATION(NewRgn, 387, RgnHandle, ())
DIGIEXT_OPERATION(DisposeRgn, 248, void, (RgnHandle region))
DIGIEXT_OPERATION(RectRgn, 454, void, (RgnHandle region, const Rect* rect))
DIGIEXT_OPERATION(DiffRgn, 244, void, (RgnHandle a, RgnHandle b, RgnHandle result))
DIGIEXT_OPERATION(GetClip, 649, void, (RgnHandle region))
DIGIEXT_OPERATION(SetClip, 465, void, (RgnHandle region))
DIGIEXT_OPERATION(ClipRect, 224, void, (const Rect* rect))

// Colours, modes and the pen of the current port.
DIGIEXT_OPERATION(RGBForeColor, 456, void, (const RGBColor* colour))
DIGIEXT_OPERATION(GetForeColor, 868, void, (RGBColor * colour))
DIGIEXT_OPERATION(RGBBackColor, 721, void, (const RGBColor* colour))
DIGIEXT_OPERATION(GetBackColor, 865, void, (RGBColor * colour))
DIGIEXT_OPERATION(PenMode, 430, void, (int16_t mode))
DIGIEXT_OPERATION(TextMode, 519, void, (int16_t mode))
DIGIEXT_OPERATION(MoveTo, 6740, void, (int16_t h, int16_t v))
DIGIEXT_OPERATION(Move, 693, void, (int16_t dh, int16_t dv))
DIGIEXT_OPERATION(LineTo, 6716, void, (int16_t h, int16_t v))
DIGIEXT_OPERATION(Line, 688, void, (int16_t dh, int16_t dv))
DIGIEXT_OPERATION(PaintRect, 404, void, (const Rect* rect))
DIGIEXT_OPERATION(EraseRect, 265, void, (const Rect* rect))

// Background patterns: the plain one, and pixel patterns.
DIGIEXT_OPERATION(GetPlainPattern, 7047, Pattern*, (Pattern * pattern))
DIGIEXT_OPERATION(BackPat, 1053, void, (const Pattern* pattern))
DIGIEXT_OPERATION(NewPixPat, 1150, PixPatHandle, ())
DIGIEXT_OPERATION(GetPixPat, 2230, PixPatHandle, (int16_t id))
DIGIEXT_OPERATION(DisposePixPat, 1120, void, (PixPatHandle pattern))
DIGIEXT_OPERATION(GetPortBackPixPat, 7018, void, (GrafPtr port, PixPatHandle pattern))
DIGIEXT_OPERATION(SetPortBackPixPat, 7034, void, (GrafPtr port, PixPatHandle pattern))

// The mouse: its position in the current port, and whether the button is held.
DIGIEXT_OPERATION(GetMouse, 309, void, (Point * point))
DIGIEXT_OPERATION(StillDown, 497, uint8_t, ())

}  // namespace DigiExt
