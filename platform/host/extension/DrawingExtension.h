// The host extension stand-in's graphics operations, exported by ordinal (see
// OrdinalTable.cpp); their signatures are those DigiExtDrawing.h declares.
#pragma once

#include "DigiExtDrawing.h"

namespace HostExtension {

void GetPort(GrafPtr* port);
void SetPort(GrafPtr port);
void SetOrigin(int16_t h, int16_t v);
void GetPortOrigin(GrafPtr port, Point* origin);
WindowRef GetWindowFromPort(GrafPtr port);
void InvalWindowRect(WindowRef window, const Rect* rect);
void GlobalToLocal(Point* point);
void LocalToGlobal(Point* point);

void SetRect(Rect* rect, int16_t left, int16_t top, int16_t right, int16_t bottom);
uint8_t SectRect(const Rect* a, const Rect* b, Rect* result);
void UnionRect(const Rect* a, const Rect* b, Rect* result);
void InsetRect(Rect* rect, int16_t dh, int16_t dv);
uint8_t PtInRect(Point point, const Rect* rect);

RgnHandle NewRgn();
void DisposeRgn(RgnHandle region);
void RectRgn(RgnHandle region, const Rect* rect);
void DiffRgn(RgnHandle a, RgnHandle b, RgnHandle result);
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

}  // namespace HostExtension
