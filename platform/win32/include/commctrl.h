// Common controls: the tab control ("SysTabControl32") and image lists; the
// system's "Edit", "Button" and "ComboBox" classes are declared in winuser.h.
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
