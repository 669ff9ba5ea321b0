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
// A host control, the host's clipboard (its scrap): opaque to the plug-in.
struct OpaqueControl;
typedef OpaqueControl* ControlHandle;
struct OpaqueScrap;
typedef OpaqueScrap* ScrapRef;
// A menu and a polygon of the host: opaque to the plug-in.
struct OpaqueMenu;
typedef OpaqueMenu* MenuRef;
struct OpaquePolygon;
typedef OpaquePolygon* PolyHandle;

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

// The metrics of the current port's font, in pixels.
struct FontInfo {
  int16_t ascent;
  int16_t descent;
  int16_t widMax;  // the widest character
  int16_t leading;
};
static_assert(sizeof(FontInfo) == 8, "FontInfo is four 16-bit values");
#pragma pack(pop)

// A text-edit record: an editable text in a rectangle of a port. The host
// makes and disposes of it; the plug-in reads its fields by name.
struct TERecord {
  Rect destRect;  // where the text is laid out
  Rect viewRect;  // what of it is shown
  int16_t selStart;
  int16_t selEnd;
  int16_t just;      // -2 flush left, -1 flush right, 0 default, 1 centred
  int16_t teLength;  // the text's length in characters
  uint8_t active;
  Handle hText;  // the text, teLength characters (a block of the host's)
};
typedef TERecord* TEHandle;

// A screen device of the host: the plug-in reads only its rectangle on the
// desktop, by name.
struct GDevice {
  Rect gdRect;
};
typedef GDevice* GDHandle;

// The two item numbers a menu definition routine is handed and answers:
// choose (1) reads the item chosen so far from `first` and leaves the item
// under the point there; find (10) writes the item under the point into
// both; hilite (11) is handed the item hilited before in `first` and the one
// to hilite in `second`; message 7 answers in `first`.
#pragma pack(push, 2)
struct MenuItemPair {
  int16_t first;
  int16_t second;
};
#pragma pack(pop)
static_assert(sizeof(MenuItemPair) == 4, "MenuItemPair is two 16-bit items");

// A custom menu's definition routine: the host calls it with a message, the
// menu, a rectangle (the menu's, or the one to fill), a point in global
// coordinates and the items.
typedef void (*MenuDefinitionProc)(int16_t message, MenuRef menu, Rect* rect, Point point, MenuItemPair* items);
enum MenuDefinitionMessage : int16_t {
  kMenuDrawMessage = 0,       // draw the menu within the rectangle
  kMenuChooseMessage = 1,     // track the point: hilite and answer its item
  kMenuSizeMessage = 2,       // set the menu's width and height
  kMenuPopUpMessage = 3,      // place the menu for the point: fill the rectangle
  kMenuFindItemMessage = 10,  // the item under the point, without drawing
  kMenuHiliteItemMessage = 11,
};

// Status answers of the clipboard operations.
constexpr int32_t kScrapNoTypeError = -102;
// The answer of the resource error operation after a lookup found nothing.
constexpr int16_t kResourceNotFound = -192;

namespace DigiExt {

// Ports: the current one, and a port's origin, window and background pattern.
DIGIEXT_OPERATION(GetPort, 314, void, (GrafPtr * port))
DIGIEXT_OPERATION(SetPort, 6724, void, (GrafPtr port))
DIGIEXT_OPERATION(SetOrigin, 732, void, (int16_t h, int16_t v))
DIGIEXT_OPERATION(GetPortOrigin, 7002, void, (GrafPtr port, Point* origin))
DIGIEXT_OPERATION(GetWindowFromPort, 7130, WindowRef, (GrafPtr port))
// The native window behind a port, in which a plug-in may open windows of
// its own; null for a port without one.
DIGIEXT_OPERATION(GetPortNativeWindow, 7, HWND, (GrafPtr port))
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

// --- What the library's leaf views use: text, colour constants, host
// controls, text-edit records, icons and pictures, the clipboard and string
// lists.

// The current port's text: font number, size in points, style (bit 0 bold),
// read back from a port with the mode; the font's metrics, the width of a run
// of characters, drawing a run at the pen (which moves past it), and a text
// wrapped in a box with a justification.
DIGIEXT_OPERATION(TextFont, 518, void, (int16_t font))
DIGIEXT_OPERATION(TextSize, 520, void, (int16_t size))
DIGIEXT_OPERATION(TextFace, 755, void, (int16_t style))
DIGIEXT_OPERATION(GetPortTextFont, 7008, int16_t, (GrafPtr port))
DIGIEXT_OPERATION(GetPortTextFace, 7009, int16_t, (GrafPtr port))
DIGIEXT_OPERATION(GetPortTextSize, 7011, int16_t, (GrafPtr port))
DIGIEXT_OPERATION(GetPortTextMode, 7022, int16_t, (GrafPtr port))
DIGIEXT_OPERATION(GetFontInfo, 542, void, (FontInfo * info))
DIGIEXT_OPERATION(TextWidth, 756, int16_t, (const void* text, int16_t first, int16_t count))
DIGIEXT_OPERATION(DrawText, 6733, void, (const void* text, int16_t first, int16_t count))
DIGIEXT_OPERATION(TETextBox, 802, void, (const void* text, int32_t length, const Rect* box, int16_t justification))

// The foreground and background of the current port from a classic colour
// constant (33 black, 30 white).
DIGIEXT_OPERATION(ForeColor, 643, void, (int32_t colour))
DIGIEXT_OPERATION(BackColor, 621, void, (int32_t colour))

// Host controls in a window: made from their settings (the title a counted
// string, the kind 0 push button, 1 check box, 2 radio button; the reference
// is the plug-in's) or from a control resource ('CNTL') of the current
// resource file; shown, drawn, disposed of; a click tracked from its start
// point, answering the part under the mouse when the button went up (0:
// none); moved to a top-left corner; their bounds.
DIGIEXT_OPERATION(NewControl, 380, ControlHandle,
                  (WindowRef window, const Rect* bounds, const unsigned char* title, uint8_t visible, int16_t value,
                   int16_t minimum, int16_t maximum, int16_t kind, intptr_t reference))
DIGIEXT_OPERATION(GetNewControl, 1047, ControlHandle, (int16_t resourceId, WindowRef window))
DIGIEXT_OPERATION(ShowControl, 489, void, (ControlHandle control))
DIGIEXT_OPERATION(Draw1Control, 630, void, (ControlHandle control))
DIGIEXT_OPERATION(DisposeControl, 628, void, (ControlHandle control))
DIGIEXT_OPERATION(TrackControl, 523, int16_t, (ControlHandle control, Point start, void* action))
DIGIEXT_OPERATION(MoveControl, 375, void, (ControlHandle control, int16_t h, int16_t v))
DIGIEXT_OPERATION(GetControlBounds, 7058, Rect*, (ControlHandle control, Rect* bounds))

// Text-edit records: made for a destination and a view rectangle, disposed
// of, activated and deactivated; a click at a point (extending the selection
// or not), the caret's blink, a typed key (replacing the selection; 8 deletes
// backwards), the selection, the text, a redraw in a rectangle, the text's
// handle and the justification.
DIGIEXT_OPERATION(TENew, 748, TEHandle, (const Rect* destination, const Rect* view))
DIGIEXT_OPERATION(TEDispose, 746, void, (TEHandle record))
DIGIEXT_OPERATION(TEActivate, 509, void, (TEHandle record))
DIGIEXT_OPERATION(TEDeactivate, 513, void, (TEHandle record))
DIGIEXT_OPERATION(TEClick, 512, void, (Point point, uint8_t extend, TEHandle record))
DIGIEXT_OPERATION(TEIdle, 514, void, (TEHandle record))
DIGIEXT_OPERATION(TEKey, 516, void, (int16_t key, TEHandle record))
DIGIEXT_OPERATION(TESetSelect, 750, void, (int32_t start, int32_t end, TEHandle record))
DIGIEXT_OPERATION(TESetText, 751, void, (const void* text, int32_t length, TEHandle record))
DIGIEXT_OPERATION(TEUpdate, 754, void, (const Rect* rect, TEHandle record))
DIGIEXT_OPERATION(TEGetText, 897, Handle, (TEHandle record))
DIGIEXT_OPERATION(TESetAlignment, 899, void, (int16_t justification, TEHandle record))

// An icon ('ICON' data) plotted in a rectangle; a picture ('PICT' data) drawn
// in a rectangle; the error of the last resource lookup (0, or
// kResourceNotFound when it found nothing).
DIGIEXT_OPERATION(PlotIcon, 707, void, (const Rect* rect, Handle icon))
DIGIEXT_OPERATION(DrawPicture, 259, void, (Handle picture, const Rect* rect))
DIGIEXT_OPERATION(ResError, 719, int16_t, ())

// The clipboard: the current scrap, the size of its data of a kind ('TEXT'),
// and that data (at most *size bytes; *size becomes the count copied). A kind
// the scrap lacks answers kScrapNoTypeError.
DIGIEXT_OPERATION(GetCurrentScrap, 7211, int32_t, (ScrapRef * scrap))
DIGIEXT_OPERATION(GetScrapFlavorSize, 7213, int32_t, (ScrapRef scrap, OSType kind, int32_t* size))
DIGIEXT_OPERATION(GetScrapFlavorData, 7214, int32_t, (ScrapRef scrap, OSType kind, int32_t* size, void* data))

// The index-th string (from 1) of a string list ('STR#') of the current
// resource file, as a counted string (256 bytes); empty when there is none.
DIGIEXT_OPERATION(GetIndString, 302, void, (unsigned char* text, int16_t listId, int16_t index))

// --- What the control-value, item-list and dialog views and the control
// editors use.

// The pen back to normal (1 by 1, mode 8), and its size in pixels.
DIGIEXT_OPERATION(PenNormal, 431, void, ())
DIGIEXT_OPERATION(PenSize, 433, void, (int16_t width, int16_t height))
// A rectangle's outline with the pen; the oval inside a rectangle erased with
// the background, and its outline with the pen.
DIGIEXT_OPERATION(FrameRect, 6708, void, (const Rect* rect))
DIGIEXT_OPERATION(EraseOval, 634, void, (const Rect* rect))
DIGIEXT_OPERATION(FrameOval, 645, void, (const Rect* rect))
// Moves the pixels of a rectangle of the current port by (dh, dv); the part
// of the rectangle they no longer cover goes into the region.
DIGIEXT_OPERATION(ScrollRect, 458, void, (const Rect* rect, int16_t dh, int16_t dv, RgnHandle uncovered))
// The bounding rectangle of a region (all 0 for an empty one); answers bounds.
DIGIEXT_OPERATION(GetRegionBounds, 7051, Rect*, (RgnHandle region, Rect* bounds))
// The angle of a point around the centre of a rectangle, in whole degrees
// from 0 to 359: 0 straight up, growing clockwise, measured on the
// rectangle's proportions (its top right corner is at 45).
DIGIEXT_OPERATION(PointToAngle, 717, void, (const Rect* rect, Point point, int16_t* angle))
// Whether two points are the same.
DIGIEXT_OPERATION(EqualPoints, 860, uint8_t, (Point a, Point b))

// --- What the text, radio-group and pop-up editors use.

// Custom menus: made with a definition routine and a menu id, disposed of; a
// pointer-sized reference kept per item (the plug-in keeps its own at item
// 0); inserted into the menu list (-1: as a pop-up) and deleted from it by
// id; their size asked of the routine (message 2), which sets width and
// height. A pop-up at a global point with an initial item drives the routine
// until the button goes up and answers the menu id in the upper 16 bits and
// the item chosen in the lower ones (0 for none).
DIGIEXT_OPERATION(NewCustomMenu, 7185, MenuRef, (MenuDefinitionProc definition, int16_t menuId))
DIGIEXT_OPERATION(DisposeMenu, 247, void, (MenuRef menu))
DIGIEXT_OPERATION(SetMenuItemReference, 7188, void, (MenuRef menu, int16_t item, intptr_t reference))
DIGIEXT_OPERATION(GetMenuItemReference, 7189, void, (MenuRef menu, int16_t item, intptr_t* reference))
DIGIEXT_OPERATION(InsertMenu, 6712, void, (MenuRef menu, int16_t beforeId))
DIGIEXT_OPERATION(DeleteMenu, 6703, void, (int16_t menuId))
DIGIEXT_OPERATION(CalcMenuSize, 215, void, (MenuRef menu))
DIGIEXT_OPERATION(SetMenuWidth, 7083, void, (MenuRef menu, int16_t width))
DIGIEXT_OPERATION(SetMenuHeight, 7084, void, (MenuRef menu, int16_t height))
DIGIEXT_OPERATION(PopUpMenuSelect, 434, int32_t, (MenuRef menu, int16_t top, int16_t left, int16_t item))

// Polygons: opened in the current port (the pen's lines then make its edges
// instead of drawing), closed, filled with a pattern, disposed of; the black
// pattern.
DIGIEXT_OPERATION(OpenPoly, 699, PolyHandle, ())
DIGIEXT_OPERATION(ClosePoly, 624, void, ())
DIGIEXT_OPERATION(FillPoly, 7046, void, (PolyHandle polygon, const Pattern* pattern))
DIGIEXT_OPERATION(KillPoly, 9104, void, (PolyHandle polygon))
DIGIEXT_OPERATION(GetBlackPattern, 1058, Pattern*, (Pattern * pattern))

// Waits for a number of ticks (sixtieths of a second); the tick count after
// it is written when asked for.
DIGIEXT_OPERATION(Delay, 626, void, (int32_t ticks, uint32_t* finalTicks))
// The width of a counted string in the current port's text settings, and the
// string drawn at the pen (which moves past it).
DIGIEXT_OPERATION(StringWidth, 501, int16_t, (const unsigned char* text))
DIGIEXT_OPERATION(DrawString, 260, void, (const unsigned char* text))
// Moves a rectangle by (dh, dv).
DIGIEXT_OPERATION(OffsetRect, 6719, void, (Rect * rect, int16_t dh, int16_t dv))
// Whether two counted strings are the same, character for character.
DIGIEXT_OPERATION(EqualString, 1160, uint8_t, (const unsigned char* a, const unsigned char* b))

// The screen: the desktop region (the host's; not to be disposed of) and the
// list of screen devices, walked from the first.
DIGIEXT_OPERATION(GetGrayRgn, 821, RgnHandle, ())
DIGIEXT_OPERATION(GetDeviceList, 653, GDHandle, ())
DIGIEXT_OPERATION(GetNextDevice, 663, GDHandle, (GDHandle device))
// The host's system font, which its menus draw with: family and size read and
// set; a last space extra of -1 makes the host take a changed font up.
DIGIEXT_OPERATION(GetSystemFontFamily, 6234, int16_t, ())
DIGIEXT_OPERATION(GetSystemFontSize, 6235, int16_t, ())
DIGIEXT_OPERATION(SetSystemFontFamily, 6239, void, (int16_t family))
DIGIEXT_OPERATION(SetSystemFontSize, 6236, void, (int16_t size))
DIGIEXT_OPERATION(SetLastSpaceExtra, 6240, void, (int32_t extra))

}  // namespace DigiExt
