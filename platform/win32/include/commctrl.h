// Common controls: the tab control ("SysTabControl32"), the tooltip control
// ("tooltips_class32") and image lists; the system's "Edit", "Button" and
// "ComboBox" classes are declared in winuser.h.
//
// The controls are small implementations of the stand-in's own, registered
// when the library loads (InitCommonControls and InitCommonControlsEx change
// nothing and succeed); they paint plainly and tests read their state
// through testdriver/Controls.h.
#pragma once

#include <windows.h>

VOID WINAPI InitCommonControls(void);
typedef struct tagINITCOMMONCONTROLSEX {
  DWORD dwSize;
  DWORD dwICC;
} INITCOMMONCONTROLSEX, *LPINITCOMMONCONTROLSEX;
#define ICC_WIN95_CLASSES 0x000000FF
// TRUE for any request.
BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* request);

// Image lists: images of one size, stored as copies of the bitmaps added.
// Only ILC_COLORDDB lists are offered; masks are not kept.
struct ImageListHandle;
typedef struct ImageListHandle* HIMAGELIST;
#define ILC_COLORDDB 0x00FE
HIMAGELIST WINAPI ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
// Adds the bitmap as width / cx images (its top cy rows); answers the index
// of the first, -1 when the list or the bitmap is not valid or the bitmap is
// narrower than one image or lower than cy.
int WINAPI ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
BOOL WINAPI ImageList_Destroy(HIMAGELIST list);

// The tab control. Tabs lie in rows of 20 px from the control's top-left,
// each as wide as its title's extent plus 12 px, plus 16 with an image; one
// row, or with TCS_MULTILINE (read from the style as it is now) as many as
// the width needs.
#define WC_TABCONTROLA "SysTabControl32"
#define TCS_MULTILINE 0x0200
#define TCIF_TEXT 0x0001
#define TCIF_IMAGE 0x0002
typedef struct tagTCITEMA {
  UINT mask;
  DWORD dwState;
  DWORD dwStateMask;
  LPSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
} TCITEMA, *LPTCITEMA;
#define TCM_FIRST 0x1300
// wParam the position (past the end: appended), lParam the item; answers the
// new tab's index or -1. The first tab of an empty control becomes selected.
#define TCM_INSERTITEMA (TCM_FIRST + 7)
// Removes every tab; nothing is selected afterwards.
#define TCM_DELETEALLITEMS (TCM_FIRST + 9)
// The selected tab, -1 for none.
#define TCM_GETCURSEL (TCM_FIRST + 11)
// Selects tab wParam without notifying; answers the previous selection, or
// -1 (selecting nothing) for an index outside the tabs.
#define TCM_SETCURSEL (TCM_FIRST + 12)
// WM_NOTIFY codes sent to the parent when a press selects another tab: first
// TCN_SELCHANGING (an answer of TRUE keeps the selection), then TCN_SELCHANGE.
#define TCN_FIRST (0U - 550U)
#define TCN_SELCHANGE (TCN_FIRST - 1)
#define TCN_SELCHANGING (TCN_FIRST - 2)

// The tooltip control: a pop-up, hidden until a tip shows, that shows the
// text of the tool under the pointer once the pointer has rested on it for
// the initial delay. The pointer's moves and presses over a tool reach the
// control only as relayed messages (TTM_RELAYEVENT).
#define TOOLTIPS_CLASSA "tooltips_class32"
#define TTS_ALWAYSTIP 0x01
#define TTS_NOPREFIX 0x02
#define TTS_BALLOON 0x40
// The tool is the window uId (hwnd is the window that gets its messages).
#define TTF_IDISHWND 0x0001
#define TTF_TRANSPARENT 0x0100
typedef struct tagTOOLINFOA {
  UINT cbSize;
  UINT uFlags;
  HWND hwnd;
  UINT_PTR uId;
  RECT rect;
  HINSTANCE hinst;
  LPSTR lpszText;
  LPARAM lParam;
  void* lpReserved;
} TTTOOLINFOA, *LPTTTOOLINFOA;
// The sizes of the record's versions: up to lpszText, up to lParam, whole.
#define TTTOOLINFOA_V1_SIZE 56
#define TTTOOLINFOA_V2_SIZE 64
#define TTTOOLINFOA_V3_SIZE 72
// Delays of TTM_SETDELAYTIME and TTM_GETDELAYTIME (wParam).
#define TTDT_RESHOW 1
#define TTDT_AUTOPOP 2
#define TTDT_INITIAL 3
// wParam TRUE or FALSE; FALSE hides a tip that shows.
#define TTM_ACTIVATE (WM_USER + 1)
// wParam a TTDT_ value, the low word of lParam the time in ms as a signed
// value; a negative time restores that delay's default.
#define TTM_SETDELAYTIME (WM_USER + 3)
// lParam a TTTOOLINFOA; answers TRUE when the tool was added.
#define TTM_ADDTOOLA (WM_USER + 4)
// lParam an MSG: a mouse message of a tool window, passed on to the control.
#define TTM_RELAYEVENT (WM_USER + 7)
// lParam a TTTOOLINFOA naming the tool by hwnd and uId, with its new text.
#define TTM_UPDATETIPTEXTA (WM_USER + 12)
#define TTM_GETTOOLCOUNT (WM_USER + 13)
// wParam a COLORREF.
#define TTM_SETTIPBKCOLOR (WM_USER + 19)
#define TTM_SETTIPTEXTCOLOR (WM_USER + 20)
// wParam a TTDT_ value; answers that delay in ms.
#define TTM_GETDELAYTIME (WM_USER + 21)
// lParam the width in pixels at which tips wrap (-1: none); answers the
// previous width.
#define TTM_SETMAXTIPWIDTH (WM_USER + 24)
// Shows the tip of the tool of the last relayed message at once.
#define TTM_POPUP (WM_USER + 34)
