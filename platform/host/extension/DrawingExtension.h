// The host extension stand-in's graphics operations, exported by ordinal (see
// OrdinalTable.cpp); their signatures are those DigiExtDrawing.h declares.
#pragma once

#include "DigiExtDrawing.h"

namespace HostExtension {

void GetPort(GrafPtr* port);
// State keeps a single current port, and the drawing calls below that take no port act on it. Code
// that switches ports should first save the old one with GetPort and put it back afterwards.
void SetPort(GrafPtr port);
void SetOrigin(int16_t h, int16_t v);
void GetPortOrigin(GrafPtr port, Point* origin);
// The reference is an address inside the port's own record, so use it as an identity to compare or
// hand back, not as a structure to read.
WindowRef GetWindowFromPort(GrafPtr port);
// Null for a port without a native window behind it, which is how a port's record starts.
HWND GetPortNativeWindow(GrafPtr port);
void InvalWindowRect(WindowRef window, const Rect* rect);
void GlobalToLocal(Point* point);
void LocalToGlobal(Point* point);

void SetRect(Rect* rect, int16_t left, int16_t top, int16_t right, int16_t bottom);
// Rectangles that merely share an edge do not intersect: spans 0 to 10 and 10 to 20 overlap from
// 10 to 10, which IsEmpty counts as empty.
uint8_t SectRect(const Rect* a, const Rect* b, Rect* result);
void UnionRect(const Rect* a, const Rect* b, Rect* result);
void InsetRect(Rect* rect, int16_t dh, int16_t dv);
// The left and top edges are inside, the right and bottom ones outside: with left 0 and right 10,
// h 9 is in and h 10 is not.
uint8_t PtInRect(Point point, const Rect* rect);

RgnHandle NewRgn();
void DisposeRgn(RgnHandle region);
void RectRgn(RgnHandle region, const Rect* rect);
void DiffRgn(RgnHandle a, RgnHandle b, RgnHandle result);
// Copies the clip into a region the caller has already made with NewRgn, so that SetClip can
// restore it later.
void GetClip(RgnHandle region);
void SetClip(RgnHandle region);
void ClipRect(const Rect* rect);

void RGBForeColor(const RGBColor* colour);
void GetForeColor(RGBColor* colour);
void RGBBackColor(const RGBColor* colour);
void GetBackColor(RGBColor* colour);
void PenMode(int16_t mode);
void TextMode(int16_t mode);
void MoveTo(int16_t h, int16_t v);
void Move(int16_t dh, int16_t dv);
void LineTo(int16_t h, int16_t v);
void Line(int16_t dh, int16_t dv);
void PaintRect(const Rect* rect);
void EraseRect(const Rect* rect);

Pattern* GetPlainPattern(Pattern* pattern);
void BackPat(const Pattern* pattern);
PixPatHandle NewPixPat();
PixPatHandle GetPixPat(int16_t id);
void DisposePixPat(PixPatHandle pattern);
void GetPortBackPixPat(GrafPtr port, PixPatHandle pattern);
void SetPortBackPixPat(GrafPtr port, PixPatHandle pattern);

void GetMouse(Point* point);
uint8_t StillDown();

// What the library's leaf views use (TextDrawing.cpp, Drawing.cpp for the
// colour constants, Controls.cpp, TextEdit.cpp, Pictures.cpp, Scrap.cpp,
// ResourceFiles.cpp for the string lists and the resource error).
void TextFont(int16_t font);
void TextSize(int16_t size);
void TextFace(int16_t style);
int16_t GetPortTextFont(GrafPtr port);
int16_t GetPortTextFace(GrafPtr port);
int16_t GetPortTextSize(GrafPtr port);
int16_t GetPortTextMode(GrafPtr port);
void GetFontInfo(FontInfo* info);
// Both first and count are in bytes: first 2 with count 3 measures bytes 2, 3 and 4.
int16_t TextWidth(const void* text, int16_t first, int16_t count);
void DrawText(const void* text, int16_t first, int16_t count);
void TETextBox(const void* text, int32_t length, const Rect* box, int16_t justification);

void ForeColor(int32_t colour);
void BackColor(int32_t colour);

ControlHandle NewControl(WindowRef window, const Rect* bounds, const unsigned char* title, uint8_t visible,
                         int16_t value, int16_t minimum, int16_t maximum, int16_t kind, intptr_t reference);
ControlHandle GetNewControl(int16_t resourceId, WindowRef window);
void ShowControl(ControlHandle control);
void Draw1Control(ControlHandle control);
void DisposeControl(ControlHandle control);
int16_t TrackControl(ControlHandle control, Point start, void* action);
void MoveControl(ControlHandle control, int16_t h, int16_t v);
Rect* GetControlBounds(ControlHandle control, Rect* bounds);

TEHandle TENew(const Rect* destination, const Rect* view);
void TEDispose(TEHandle record);
void TEActivate(TEHandle record);
void TEDeactivate(TEHandle record);
void TEClick(Point point, uint8_t extend, TEHandle record);
void TEIdle(TEHandle record);
void TEKey(int16_t key, TEHandle record);
void TESetSelect(int32_t start, int32_t end, TEHandle record);
void TESetText(const void* text, int32_t length, TEHandle record);
void TEUpdate(const Rect* rect, TEHandle record);
Handle TEGetText(TEHandle record);
void TESetAlignment(int16_t justification, TEHandle record);

void PlotIcon(const Rect* rect, Handle icon);
void DrawPicture(Handle picture, const Rect* rect);
int16_t ResError();

int32_t GetCurrentScrap(ScrapRef* scrap);
int32_t GetScrapFlavorSize(ScrapRef scrap, OSType kind, int32_t* size);
// On entry size holds the room in data, on return the number of bytes, so set it again before each
// call.
int32_t GetScrapFlavorData(ScrapRef scrap, OSType kind, int32_t* size, void* data);

// No buffer size is passed, so text needs room for 256 bytes: the length byte and up to 255
// characters.
void GetIndString(unsigned char* text, int16_t listId, int16_t index);

// What the control-value, item-list and dialog views and the control editors
// use (Drawing.cpp).
void PenNormal();
void PenSize(int16_t width, int16_t height);
void FrameRect(const Rect* rect);
void EraseOval(const Rect* rect);
void FrameOval(const Rect* rect);
// The strip left vacant comes back in uncovered, and the caller has to redraw it.
void ScrollRect(const Rect* rect, int16_t dh, int16_t dv, RgnHandle uncovered);
Rect* GetRegionBounds(RgnHandle region, Rect* bounds);
void PointToAngle(const Rect* rect, Point point, int16_t* angle);
uint8_t EqualPoints(Point a, Point b);

// What the text, radio-group and pop-up editors use (Menus.cpp for menus and
// the system font, Screens.cpp, Drawing.cpp for polygons and rectangles,
// TextDrawing.cpp for counted strings, Events.cpp for the pause).
MenuRef NewCustomMenu(MenuDefinitionProc definition, int16_t menuId);
void DisposeMenu(MenuRef menu);
void SetMenuItemReference(MenuRef menu, int16_t item, intptr_t reference);
void GetMenuItemReference(MenuRef menu, int16_t item, intptr_t* reference);
void InsertMenu(MenuRef menu, int16_t beforeId);
void DeleteMenu(int16_t menuId);
void CalcMenuSize(MenuRef menu);
void SetMenuWidth(MenuRef menu, int16_t width);
void SetMenuHeight(MenuRef menu, int16_t height);
// Here top comes before left, unlike the h, v order of MoveTo. The menu number is in the high 16
// bits of the result and the item in the low 16: menu 128, item 3 gives 8388611.
int32_t PopUpMenuSelect(MenuRef menu, int16_t top, int16_t left, int16_t item);
int16_t GetSystemFontFamily();
int16_t GetSystemFontSize();
void SetSystemFontFamily(int16_t family);
void SetSystemFontSize(int16_t size);
void SetLastSpaceExtra(int32_t extra);

// There is one slot for an open polygon, so call ClosePoly before opening another.
PolyHandle OpenPoly();
void ClosePoly();
void FillPoly(PolyHandle polygon, const Pattern* pattern);
void KillPoly(PolyHandle polygon);
Pattern* GetBlackPattern(Pattern* pattern);
void OffsetRect(Rect* rect, int16_t dh, int16_t dv);

// Takes the drawing mutex to record the pause, so the caller must not hold it; it is released
// before the wait. The wait runs to a tick boundary, so the first tick may be short: one tick from
// 1000 ms ends at 1017 ms, from 1010 ms also at 1017. Zero or negative ticks are recorded without
// waiting, and finalTicks may be null.
void Delay(int32_t ticks, uint32_t* finalTicks);
// The first byte is the length and no terminator is needed.
int16_t StringWidth(const unsigned char* text);
void DrawString(const unsigned char* text);
uint8_t EqualString(const unsigned char* a, const unsigned char* b);

// This region belongs to the host and is kept apart from the set of live regions, so do not pass
// it to DisposeRgn.
RgnHandle GetGrayRgn();
GDHandle GetDeviceList();
GDHandle GetNextDevice(GDHandle device);

}  // namespace HostExtension
