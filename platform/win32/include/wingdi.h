// GDI: device contexts, bitmaps, pens, brushes, fonts and text, regions and
// clipping.
//
// Everything is drawn into memory. Memory DCs draw into the bitmap selected
// in them, the screen's DC into a 1920 x 1080 bitmap of 32 bits per pixel
// that nothing shows. Every GDI object lives in one handle table whose
// handles are never reused (platform/README.md, "GDI").
#pragma once

#include <windef.h>

typedef DWORD COLORREF;
typedef DWORD* LPCOLORREF;

#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))

#define CLR_INVALID 0xFFFFFFFF
#define HGDI_ERROR ((HGDIOBJ)(LONG_PTR)-1)

// Object types (GetCurrentObject).
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_MEMDC 10

// Stock objects (GetStockObject).
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define SYSTEM_FONT 13       // the font every new DC starts with
#define DEFAULT_GUI_FONT 17  // "MS Shell Dlg", -11 px

// Pen styles.
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_STYLE_MASK 0x0000000F

// Brush styles.
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL

// Background modes.
#define TRANSPARENT 1
#define OPAQUE 2

// Stretching modes.
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4

// Region combinations and region types.
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5
#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RDH_RECTANGLES 1

// Bitmaps.
#define BI_RGB 0L
#define BI_BITFIELDS 3L  // 16- and 32-bit pixels described by colour masks
#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1

typedef struct tagBITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;  // bytes from one row to the next
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;  // the pixels of a DIB section; null for other bitmaps
} BITMAP, *PBITMAP, *LPBITMAP;

typedef struct tagRGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
} RGBQUAD;

typedef struct tagBITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // positive: rows stored bottom-up; negative: top-down
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
} BITMAPINFOHEADER, *PBITMAPINFOHEADER, *LPBITMAPINFOHEADER;

typedef struct tagBITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
} BITMAPINFO, *PBITMAPINFO, *LPBITMAPINFO;

typedef struct tagLOGPEN {
  UINT lopnStyle;
  POINT lopnWidth;  // x is the width
  COLORREF lopnColor;
} LOGPEN, *PLOGPEN, *LPLOGPEN;

typedef struct tagLOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  ULONG_PTR lbHatch;
} LOGBRUSH, *PLOGBRUSH, *LPLOGBRUSH;

// Fonts. Text is drawn with FreeType from the DejaVu faces that the face name
// maps to (platform/README.md, "GDI: fonts and text").
#define LF_FACESIZE 32

typedef struct tagLOGFONTA {
  LONG lfHeight;  // < 0: character (em) height; > 0: cell height; 0: a 16 px cell
  LONG lfWidth;   // average character width; 0: the face's own proportions
  LONG lfEscapement;  // base line angle, tenths of a degree counter-clockwise
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  CHAR lfFaceName[LF_FACESIZE];
} LOGFONTA, *PLOGFONTA, *LPLOGFONTA;

#define FW_DONTCARE 0
#define FW_NORMAL 400
#define FW_SEMIBOLD 600
#define FW_BOLD 700

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define CLIP_DEFAULT_PRECIS 0
#define CLIP_STROKE_PRECIS 2
#define DEFAULT_PITCH 0

// Font quality: antialiased, ClearType and default give 8-bit grey coverage,
// non-antialiased 1 bit.
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define CLEARTYPE_QUALITY 5

// AddFontResourceExA / RemoveFontResourceExA.
#define FR_PRIVATE 0x10
#define FR_NOT_ENUM 0x20

typedef struct _RGNDATAHEADER {
  DWORD dwSize;  // of this header
  DWORD iType;   // RDH_RECTANGLES
  DWORD nCount;  // rectangles
  DWORD nRgnSize;
  RECT rcBound;
} RGNDATAHEADER, *PRGNDATAHEADER;

typedef struct _RGNDATA {
  RGNDATAHEADER rdh;
  char Buffer[1];  // nCount RECTs, in bands from top to bottom, left to right in a band
} RGNDATA, *PRGNDATA, *LPRGNDATA;

// Device contexts. A new memory DC holds the black pen, the white brush and
// a 1 x 1 monochrome bitmap; none of these is ever deleted.
HDC WINAPI CreateCompatibleDC(HDC dc);
// "DISPLAY" only (no device, no output, no mode): a DC of the screen, as
// GetDC(NULL) gives, that DeleteDC frees.
HDC WINAPI CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR output, const void* mode);
BOOL WINAPI DeleteDC(HDC dc);
int WINAPI SaveDC(HDC dc);
BOOL WINAPI RestoreDC(HDC dc, int savedLevel);
BOOL WINAPI SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous);
BOOL WINAPI OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT previous);
BOOL WINAPI GetViewportOrgEx(HDC dc, LPPOINT origin);
COLORREF WINAPI SetTextColor(HDC dc, COLORREF color);
COLORREF WINAPI GetTextColor(HDC dc);
COLORREF WINAPI SetBkColor(HDC dc, COLORREF color);
COLORREF WINAPI GetBkColor(HDC dc);
int WINAPI SetBkMode(HDC dc, int mode);
int WINAPI GetBkMode(HDC dc);
int WINAPI SetStretchBltMode(HDC dc, int mode);

// Objects.
HGDIOBJ WINAPI GetStockObject(int index);
HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object);
BOOL WINAPI DeleteObject(HGDIOBJ object);
HGDIOBJ WINAPI GetCurrentObject(HDC dc, UINT type);
int WINAPI GetObjectA(HANDLE object, int size, LPVOID buffer);
HPEN WINAPI CreatePen(int style, int width, COLORREF color);
HPEN WINAPI CreatePenIndirect(const LOGPEN* pen);
HBRUSH WINAPI CreateSolidBrush(COLORREF color);
HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* brush);
HFONT WINAPI CreateFontIndirectA(const LOGFONTA* font);

// Private fonts: a font file (Windows path) whose faces this process may use
// by family name, before the fixed face table. Answers the faces added, 0
// when the file cannot be read as a font.
int WINAPI AddFontResourceExA(LPCSTR file, DWORD flags, PVOID reserved);
BOOL WINAPI RemoveFontResourceExA(LPCSTR file, DWORD flags, PVOID reserved);

// Text with the DC's font, text colour and background mode and colour. The
// top-left corner of the text's cell goes to (x, y), also for rotated fonts.
BOOL WINAPI TextOutA(HDC dc, int x, int y, LPCSTR text, int count);
// The sum of the advances by the cell height, never rotated.
BOOL WINAPI GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size);

// Bitmaps.
HBITMAP WINAPI CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, VOID** bits, HANDLE section, DWORD offset);
HBITMAP WINAPI CreateCompatibleBitmap(HDC dc, int width, int height);

// Blits between the bitmaps of two DCs, in logical coordinates on both sides,
// clipped by the destination's clip (platform/README.md, "GDI: blits").
// Copying is the only raster operation. Colour into a 1-bit bitmap sets the
// pixels equal to the source DC's background colour; 1 bit into colour maps
// 0 to the destination's text colour and 1 to its background colour; a
// source without alpha leaves alpha 0 in a 32-bit DIB section. StretchBlt
// takes the destination's stretch mode: HALFTONE averages (a box filter),
// every other mode picks the nearest pixel.
#define SRCCOPY 0x00CC0020
BOOL WINAPI BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                   DWORD rop);
BOOL WINAPI StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                       int sourceWidth, int sourceHeight, DWORD rop);

// Alpha blending (MSIMG32): the source over the destination, premultiplied,
// with the constant alpha on top of the source's own alpha (AC_SRC_ALPHA: a
// 32-bit DIB section's alpha; any other source counts as opaque). Stretching
// always picks the nearest pixel; a source rectangle that leaves the source
// bitmap fails.
#define AC_SRC_OVER 0x00
#define AC_SRC_ALPHA 0x01
typedef struct _BLENDFUNCTION {
  BYTE BlendOp;     // AC_SRC_OVER
  BYTE BlendFlags;  // 0
  BYTE SourceConstantAlpha;
  BYTE AlphaFormat;  // 0 or AC_SRC_ALPHA
} BLENDFUNCTION, *PBLENDFUNCTION;
BOOL WINAPI AlphaBlend(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                       int sourceWidth, int sourceHeight, BLENDFUNCTION blend);

// Pixels, lines and shapes, in logical coordinates.
COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF WINAPI GetPixel(HDC dc, int x, int y);
BOOL WINAPI MoveToEx(HDC dc, int x, int y, LPPOINT previous);
BOOL WINAPI LineTo(HDC dc, int x, int y);
BOOL WINAPI Polyline(HDC dc, const POINT* points, int count);
BOOL WINAPI Rectangle(HDC dc, int left, int top, int right, int bottom);

// Regions.
HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom);
int WINAPI CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode);
int WINAPI OffsetRgn(HRGN region, int dx, int dy);
int WINAPI GetRgnBox(HRGN region, LPRECT box);
DWORD WINAPI GetRegionData(HRGN region, DWORD size, LPRGNDATA data);

// Clipping. The application's clip region is kept in device coordinates.
int WINAPI IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int WINAPI SelectClipRgn(HDC dc, HRGN region);
int WINAPI ExtSelectClipRgn(HDC dc, HRGN region, int mode);
int WINAPI GetClipRgn(HDC dc, HRGN region);
int WINAPI GetClipBox(HDC dc, LPRECT box);

// ---- OpenGL on windows (WGL) ----------------------------------------------
//
// OpenGL 1.x itself is Mesa's (<GL/gl.h>, <GL/glu.h>); these calls join it to
// windows (platform/README.md, "WGL"). There is one plain pixel format,
// number 1: RGBA, 32 colour bits with 8 of alpha, 24 depth bits, double
// buffered, drawing to a window. A window's pixel format is set once.
// Rendering goes into a buffer of the window's client size that SwapBuffers
// copies into the window.

typedef struct tagPIXELFORMATDESCRIPTOR {
  WORD nSize;  // 40
  WORD nVersion;  // 1
  DWORD dwFlags;
  BYTE iPixelType;
  BYTE cColorBits;
  BYTE cRedBits;
  BYTE cRedShift;
  BYTE cGreenBits;
  BYTE cGreenShift;
  BYTE cBlueBits;
  BYTE cBlueShift;
  BYTE cAlphaBits;
  BYTE cAlphaShift;
  BYTE cAccumBits;
  BYTE cAccumRedBits;
  BYTE cAccumGreenBits;
  BYTE cAccumBlueBits;
  BYTE cAccumAlphaBits;
  BYTE cDepthBits;
  BYTE cStencilBits;
  BYTE cAuxBuffers;
  BYTE iLayerType;
  BYTE bReserved;
  DWORD dwLayerMask;
  DWORD dwVisibleMask;
  DWORD dwDamageMask;
} PIXELFORMATDESCRIPTOR, *PPIXELFORMATDESCRIPTOR, *LPPIXELFORMATDESCRIPTOR;

#define PFD_TYPE_RGBA 0
#define PFD_TYPE_COLORINDEX 1
#define PFD_MAIN_PLANE 0
#define PFD_DOUBLEBUFFER 0x00000001
#define PFD_STEREO 0x00000002
#define PFD_DRAW_TO_WINDOW 0x00000004
#define PFD_DRAW_TO_BITMAP 0x00000008
#define PFD_SUPPORT_GDI 0x00000010
#define PFD_SUPPORT_OPENGL 0x00000020
#define PFD_GENERIC_FORMAT 0x00000040

// Format 1 for any descriptor of a valid DC; 0 for a null descriptor.
int WINAPI ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor);
// Fills up to size bytes of the descriptor of a format and answers the
// number of formats (the plain one and the multisample ones the test driver
// offers); a null descriptor only answers the number.
int WINAPI DescribePixelFormat(HDC dc, int format, UINT size, LPPIXELFORMATDESCRIPTOR descriptor);
// The pixel format of the DC's window; 0 when none was set.
int WINAPI GetPixelFormat(HDC dc);
// Sets the pixel format of the DC's window, once: a second call fails
// (ERROR_INVALID_PIXEL_FORMAT), with the same format too.
BOOL WINAPI SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* descriptor);
// Copies the rendering of the window's context, top row first, into the
// window's client area, clipped as the DC clips.
BOOL WINAPI SwapBuffers(HDC dc);

// A rendering context for windows of the DC's window's pixel format.
HGLRC WINAPI wglCreateContext(HDC dc);
// Deletes a context that is current on no thread, or on the calling one
// (which it leaves first).
BOOL WINAPI wglDeleteContext(HGLRC context);
// Makes the context current on the calling thread, drawing into the DC's
// window; a null context makes the thread's context not current. A context
// is current on one thread at a time.
BOOL WINAPI wglMakeCurrent(HDC dc, HGLRC context);
HGLRC WINAPI wglGetCurrentContext();
HDC WINAPI wglGetCurrentDC();
// An extension function by name, for the calling thread's current context;
// null without one.
PROC WINAPI wglGetProcAddress(LPCSTR name);
