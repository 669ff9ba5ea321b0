// User: window classes, windows, messages, timers.
//
// Windows live in memory. Each window belongs to the thread that created it
// and each thread has its own message queue; a send to a window of another
// thread waits until that thread reads its queue.
#pragma once

#include <libloaderapi.h>
#include <windef.h>
#include <wingdi.h>

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef VOID(CALLBACK* TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

// Class styles: a CS_OWNDC window keeps one device context for its life; a
// CS_DBLCLKS window receives double clicks (WM_LBUTTONDBLCLK ...).
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020

typedef struct tagWNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
} WNDCLASSA, *PWNDCLASSA, *LPWNDCLASSA;

typedef struct tagCREATESTRUCTA {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
} CREATESTRUCTA, *LPCREATESTRUCTA;

typedef struct tagMSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
} MSG, *PMSG, *LPMSG;

#define MAKELPARAM(low, high) ((LPARAM)(DWORD)MAKELONG(low, high))
#define MAKEWPARAM(low, high) ((WPARAM)(DWORD)MAKELONG(low, high))
#define GET_WHEEL_DELTA_WPARAM(wParam) ((short)HIWORD(wParam))
#define GET_KEYSTATE_WPARAM(wParam) (LOWORD(wParam))

// A class name given as an atom returned by RegisterClassA.
#define MAKEINTATOM(atom) ((LPCSTR)((ULONG_PTR)((WORD)(atom))))

// Window styles. Non-client areas follow one fixed table (platform/README.md).
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_TABSTOP 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_OVERLAPPEDWINDOW (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define DS_MODALFRAME 0x80L

// Extended window styles.
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_TOOLWINDOW 0x00000080L
#define WS_EX_CLIENTEDGE 0x00000200L
#define WS_EX_LAYERED 0x00080000L

// CreateWindowExA: a top-level window at the default place (100, 100) or of
// the default outer size (800 x 600); a child takes 0.
#define CW_USEDEFAULT ((int)0x80000000)

// Window data indexes of GetWindowLongPtrA / SetWindowLongPtrA (and of the
// 32-bit forms for the styles).
#define GWLP_WNDPROC (-4)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWLP_USERDATA (-21)

// Messages.
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_CLOSE 0x0010
#define WM_PAINT 0x000F
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SETCURSOR 0x0020
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_NOTIFY 0x004E
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCLBUTTONDBLCLK 0x00A3
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCRBUTTONUP 0x00A5
#define WM_NCRBUTTONDBLCLK 0x00A6
#define WM_NCMBUTTONDOWN 0x00A7
#define WM_NCMBUTTONUP 0x00A8
#define WM_NCMBUTTONDBLCLK 0x00A9
#define WM_GETDLGCODE 0x0087
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_COMMAND 0x0111
#define WM_TIMER 0x0113
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORBTN 0x0135
#define WM_CTLCOLORSTATIC 0x0138
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSEWHEEL 0x020A
#define WM_CAPTURECHANGED 0x0215
#define WM_MOUSEHOVER 0x02A1
#define WM_MOUSELEAVE 0x02A3
#define WM_HOTKEY 0x0312
#define WM_PRINT 0x0317
#define WM_PRINTCLIENT 0x0318
#define WM_USER 0x0400
#define WM_APP 0x8000

// The wParam bits of mouse messages.
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010
#define MK_XBUTTON1 0x0020
#define MK_XBUTTON2 0x0040

#define WHEEL_DELTA 120

// WM_NCHITTEST answers.
#define HTERROR (-2)
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTHSCROLL 6
#define HTVSCROLL 7
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTBORDER 18

// WM_GETDLGCODE answers: the keys a control handles itself.
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_BUTTON 0x2000

// WM_PRINT options (PRF_CHILDREN is accepted and does nothing: children are
// not printed).
#define PRF_CHECKVISIBLE 0x00000001L
#define PRF_NONCLIENT 0x00000002L
#define PRF_CLIENT 0x00000004L
#define PRF_ERASEBKGND 0x00000008L
#define PRF_CHILDREN 0x00000010L

// The header of every WM_NOTIFY: the control that sends it first.
typedef struct tagNMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
} NMHDR, *LPNMHDR;

// Virtual keys.
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_DELETE 0x2E
#define VK_F1 0x70
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3
#define VK_LMENU 0xA4
#define VK_RMENU 0xA5
#define VK_OEM_1 0xBA
#define VK_OEM_PLUS 0xBB
#define VK_OEM_COMMA 0xBC
#define VK_OEM_MINUS 0xBD
#define VK_OEM_PERIOD 0xBE
#define VK_OEM_2 0xBF
#define VK_OEM_3 0xC0
#define VK_OEM_4 0xDB
#define VK_OEM_5 0xDC
#define VK_OEM_6 0xDD
#define VK_OEM_7 0xDE

#define SIZE_RESTORED 0

// PeekMessageA options.
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

#define USER_TIMER_MINIMUM 0x0000000A
#define USER_TIMER_MAXIMUM 0x7FFFFFFF

// Window classes.
ATOM WINAPI RegisterClassA(const WNDCLASSA* windowClass);
BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance);

// Windows. Creation sends WM_NCCREATE, WM_CREATE, WM_SIZE (the client size),
// WM_MOVE (the client origin in the parent's client area, or on the screen);
// a window created with WS_VISIBLE is shown after them.
HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                            int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
BOOL WINAPI DestroyWindow(HWND window);
BOOL WINAPI IsWindow(HWND window);
HWND WINAPI GetParent(HWND window);
// The desktop: the parent GetAncestor answers for a top-level window. The
// stand-in keeps no window behind it; other calls take it for no window.
HWND WINAPI GetDesktopWindow(void);
// GA_PARENT alone: the window's parent in the tree whatever its style (a
// window given a parent by SetParent without WS_CHILD included), the desktop
// for a top-level window. Other flags fail (ERROR_INVALID_PARAMETER).
#define GA_PARENT 1
HWND WINAPI GetAncestor(HWND window, UINT flags);
DWORD WINAPI GetWindowThreadProcessId(HWND window, LPDWORD processId);
// The menu a top-level window was created with (there are no menu bars); NULL
// for a child window, whose menu argument is its identifier.
HMENU WINAPI GetMenu(HWND window);
// Styles set here take effect at once (the client area follows them).
LONG_PTR WINAPI GetWindowLongPtrA(HWND window, int index);
LONG_PTR WINAPI SetWindowLongPtrA(HWND window, int index, LONG_PTR value);
// The 32-bit forms reach only the 32-bit slots (GWL_STYLE, GWL_EXSTYLE); a
// pointer-sized slot fails with ERROR_INVALID_INDEX, as on 64-bit Windows.
LONG WINAPI GetWindowLongA(HWND window, int index);
LONG WINAPI SetWindowLongA(HWND window, int index, LONG value);

// The tree and the z-order. A new child goes to the bottom of its siblings,
// so GW_CHILD is the first one created; a new top-level window goes on top
// of the other windows that are not topmost.
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5
HWND WINAPI GetWindow(HWND window, UINT command);
// Moves window to the top of newParent's children (NULL: the top-level
// windows) and returns the previous parent (NULL for a top-level window).
// Runs on the window's thread, which then gets WM_WINDOWPOSCHANGED (neither
// moved nor sized, restacked on top) and raises EVENT_OBJECT_PARENTCHANGE.
HWND WINAPI SetParent(HWND window, HWND newParent);

// Geometry. Outer rectangles on the screen, client rectangles from (0, 0).
BOOL WINAPI GetWindowRect(HWND window, LPRECT rect);
BOOL WINAPI GetClientRect(HWND window, LPRECT rect);
BOOL WINAPI ClientToScreen(HWND window, LPPOINT point);
BOOL WINAPI ScreenToClient(HWND window, LPPOINT point);
// The outer rectangle of a client rectangle, the exact inverse of the frame
// table, scroll bars included; there are no menu bars, so menu changes nothing.
BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXSIZEFRAME SM_CXFRAME
#define SM_CYSIZEFRAME SM_CYFRAME
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CYSMCAPTION 51
// 0 for any index the table does not have.
int WINAPI GetSystemMetrics(int index);

#define HWND_TOP ((HWND)0)
#define HWND_TOPMOST ((HWND)-1)
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_NOCOPYBITS 0x0100
#define SWP_NOOWNERZORDER 0x0200
#define SWP_DEFERERASE 0x2000
#define SWP_ASYNCWINDOWPOS 0x4000
// Sends WM_WINDOWPOSCHANGED when the outer rectangle or the place in the
// z-order changed, then WM_MOVE when the client origin moved, then WM_SIZE
// when the client size changed; nothing when none did. Never activates.
// Other flags fail.
BOOL WINAPI SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
// SetWindowPos to the top of the window's siblings, neither moved nor sized.
BOOL WINAPI BringWindowToTop(HWND window);

// What WM_WINDOWPOSCHANGED points at: the outer rectangle in the parent's
// client coordinates (on the screen for a top-level window), the window now
// just above it (HWND_TOP when none is), and the flags of the call with
// SWP_NOMOVE, SWP_NOSIZE and SWP_NOZORDER set for what did not change.
typedef struct tagWINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  UINT flags;
} WINDOWPOS, *LPWINDOWPOS, *PWINDOWPOS;

// Events on windows, for the whole process. Only in-context hooks
// (WINEVENT_INCONTEXT) are kept: the procedure runs on the thread that made
// the change, once the change is done, with no lock held. The events raised
// are EVENT_OBJECT_CREATE (a window was created, after its creation messages
// and before it is first shown) and EVENT_OBJECT_PARENTCHANGE (SetParent gave
// a window another parent), with OBJID_WINDOW and CHILDID_SELF.
DECLARE_HANDLE(HWINEVENTHOOK);
typedef VOID(CALLBACK* WINEVENTPROC)(HWINEVENTHOOK hook, DWORD event, HWND window, LONG idObject, LONG idChild,
                                     DWORD idEventThread, DWORD eventTime);
#define EVENT_OBJECT_CREATE 0x8000
#define EVENT_OBJECT_PARENTCHANGE 0x800F
#define WINEVENT_OUTOFCONTEXT 0x0000
#define WINEVENT_INCONTEXT 0x0004
#define OBJID_WINDOW 0
#define CHILDID_SELF 0
// idProcess: 0 or GetCurrentProcessId(); idThread: 0 (every thread) or the
// thread whose changes are wanted. Other flags than WINEVENT_INCONTEXT, and
// an in-context hook without a module, fail with ERROR_INVALID_PARAMETER.
HWINEVENTHOOK WINAPI SetWinEventHook(DWORD eventMin, DWORD eventMax, HMODULE module, WINEVENTPROC procedure,
                                     DWORD idProcess, DWORD idThread, DWORD flags);
// Once it has returned, the procedure is not called for the hook, nor still
// running on another thread: it waits for those calls (serving messages
// sent to the calling thread meanwhile), so that the module that holds the
// procedure can go.
BOOL WINAPI UnhookWinEvent(HWINEVENTHOOK hook);

// Message-filter hooks (WH_MSGFILTER) of the calling thread: the modal loops
// of the system's message boxes, menus and dialogs call CallMsgFilterA with
// each message before they dispatch it, as a loop of the application's own
// may; a hook that answers nonzero keeps the message from being dispatched.
// Only thread hooks of WH_MSGFILTER are there.
#define WH_MSGFILTER (-1)
#define MSGF_DIALOGBOX 0
#define MSGF_MESSAGEBOX 1
#define MSGF_MENU 2
DECLARE_HANDLE(HHOOK);
typedef LRESULT(CALLBACK* HOOKPROC)(int code, WPARAM wParam, LPARAM lParam);
// Null unless idHook is WH_MSGFILTER and thread is the calling thread's id.
HHOOK WINAPI SetWindowsHookExA(int idHook, HOOKPROC procedure, HINSTANCE module, DWORD thread);
BOOL WINAPI UnhookWindowsHookEx(HHOOK hook);
// Calls the hook after the one running, or answers 0.
LRESULT WINAPI CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
// Calls the thread's newest hook with code and the message; TRUE when a hook
// answered nonzero.
BOOL WINAPI CallMsgFilterA(LPMSG message, int code);

// Rectangles.
BOOL WINAPI SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL WINAPI SetRectEmpty(LPRECT rect);
BOOL WINAPI IsRectEmpty(const RECT* rect);
BOOL WINAPI EqualRect(const RECT* a, const RECT* b);
BOOL WINAPI PtInRect(const RECT* rect, POINT point);
BOOL WINAPI OffsetRect(LPRECT rect, int dx, int dy);
BOOL WINAPI InflateRect(LPRECT rect, int dx, int dy);
BOOL WINAPI IntersectRect(LPRECT destination, const RECT* a, const RECT* b);
BOOL WINAPI UnionRect(LPRECT destination, const RECT* a, const RECT* b);

// Window texts, through WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH.
BOOL WINAPI SetWindowTextA(HWND window, LPCSTR text);
int WINAPI GetWindowTextA(HWND window, LPSTR buffer, int size);
int WINAPI GetWindowTextLengthA(HWND window);

// Window properties: pointer-sized values by name (names compare without
// case; an atom from MAKEINTATOM works too). They go with the window after
// its WM_NCDESTROY.
BOOL WINAPI SetPropA(HWND window, LPCSTR name, HANDLE data);
HANDLE WINAPI GetPropA(HWND window, LPCSTR name);
HANDLE WINAPI RemovePropA(HWND window, LPCSTR name);

// Visibility and enabling.
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOW 5
#define SW_SHOWNA 8
// Returns whether the window was visible. SW_SHOW and SW_SHOWNORMAL activate
// a top-level window; hiding takes the focus from the window and passes its
// activation on to its owner. Other commands fail.
BOOL WINAPI ShowWindow(HWND window, int command);
// The window and all its ancestors have WS_VISIBLE.
BOOL WINAPI IsWindowVisible(HWND window);
// Returns whether the window was disabled; WM_ENABLE only on a change.
// Disabling takes the focus and the capture from the window and below.
BOOL WINAPI EnableWindow(HWND window, BOOL enable);
BOOL WINAPI IsWindowEnabled(HWND window);

// Focus and activation, per thread. SetFocus refuses windows of other threads
// and disabled ones (or below a disabled one), activates the top-level window
// first, then sends WM_KILLFOCUS (wParam the new window) and WM_SETFOCUS
// (wParam the old one). Activation sends no messages.
HWND WINAPI SetFocus(HWND window);
HWND WINAPI GetFocus(void);
HWND WINAPI GetActiveWindow(void);
HWND WINAPI SetActiveWindow(HWND window);
// Recorded (testdriver/User.h); activates a window of the calling thread.
BOOL WINAPI SetForegroundWindow(HWND window);
HWND WINAPI GetLastActivePopup(HWND window);

// The mouse capture: WM_CAPTURECHANGED (lParam the new window) to the window
// that loses it.
HWND WINAPI SetCapture(HWND window);
BOOL WINAPI ReleaseCapture(void);
HWND WINAPI GetCapture(void);

// The cursor and the pointer. One current cursor per process; SetCursor
// answers the previous one. The pointer stays where the test driver put it
// (testdriver/User.h), at (0, 0) to begin with.
HCURSOR WINAPI GetCursor(void);
HCURSOR WINAPI SetCursor(HCURSOR cursor);
BOOL WINAPI GetCursorPos(LPPOINT point);

// Cursors. The system's cursors (LoadCursorA without instance and an IDC_
// identifier) are shared: the same handle on every call, never destroyed.
// Cursor files (".cur": the first image, AND and XOR masks in BMP form at 1,
// 4, 8 or 32 bits) load as new cursors, which DestroyCursor frees. A cursor is
// no GDI object: DeleteObject refuses it.
#define IDC_ARROW MAKEINTRESOURCEA(32512)
#define IDC_IBEAM MAKEINTRESOURCEA(32513)
#define IDC_WAIT MAKEINTRESOURCEA(32514)
#define IDC_CROSS MAKEINTRESOURCEA(32515)
#define IDC_UPARROW MAKEINTRESOURCEA(32516)
#define IDC_SIZENWSE MAKEINTRESOURCEA(32642)
#define IDC_SIZENESW MAKEINTRESOURCEA(32643)
#define IDC_SIZEWE MAKEINTRESOURCEA(32644)
#define IDC_SIZENS MAKEINTRESOURCEA(32645)
#define IDC_SIZEALL MAKEINTRESOURCEA(32646)
#define IDC_NO MAKEINTRESOURCEA(32648)
#define IDC_HAND MAKEINTRESOURCEA(32649)
#define IDC_APPSTARTING MAKEINTRESOURCEA(32650)
HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name);
HCURSOR WINAPI LoadCursorFromFileA(LPCSTR fileName);
BOOL WINAPI DestroyCursor(HCURSOR cursor);


// Hover and leave tracking of the pointer over a window of the calling
// thread (size, flags and window are checked). WM_MOUSEHOVER is posted once
// the pointer has rested on the window's client area for the hover time
// (HOVER_DEFAULT: 400 ms on the stand-in's clock) within 4 px;
// WM_MOUSELEAVE when it leaves the client area or moves onto another window,
// at once when it is not over the window now. Either ends the tracking.
#define TME_HOVER 0x00000001
#define TME_LEAVE 0x00000002
#define TME_CANCEL 0x80000000
#define HOVER_DEFAULT 0xFFFFFFFF
typedef struct tagTRACKMOUSEEVENT {
  DWORD cbSize;
  DWORD dwFlags;
  HWND hwndTrack;
  DWORD dwHoverTime;
} TRACKMOUSEEVENT, *LPTRACKMOUSEEVENT;
BOOL WINAPI TrackMouseEvent(LPTRACKMOUSEEVENT track);

// Key state from the test driver's key table (testdriver/User.h): 0x8000
// while down.
SHORT WINAPI GetKeyState(int virtualKey);
SHORT WINAPI GetAsyncKeyState(int virtualKey);
// No hot key is ever registered and there are no accelerator tables.
BOOL WINAPI UnregisterHotKey(HWND window, int id);
int WINAPI TranslateAcceleratorA(HWND window, HACCEL table, LPMSG message);

// System colours from one fixed table, and their stock brushes.
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24
#define COLOR_HOTLIGHT 26
#define COLOR_GRADIENTACTIVECAPTION 27
#define COLOR_GRADIENTINACTIVECAPTION 28
#define COLOR_MENUHILIGHT 29
#define COLOR_MENUBAR 30
DWORD WINAPI GetSysColor(int index);
HBRUSH WINAPI GetSysColorBrush(int index);

// Layered windows: the colour key and alpha are stored for snapshots.
#define LWA_COLORKEY 0x00000001
#define LWA_ALPHA 0x00000002
// Fails without WS_EX_LAYERED.
BOOL WINAPI SetLayeredWindowAttributes(HWND window, COLORREF key, BYTE alpha, DWORD flags);
BOOL WINAPI GetLayeredWindowAttributes(HWND window, COLORREF* key, BYTE* alpha, DWORD* flags);

// Window procedures. DefWindowProcA answers WM_NCCREATE (TRUE), the text
// messages from the stored text (the creation's window name included),
// WM_CLOSE by destroying the window, painting, printing, hit tests, control
// colours and WM_SETCURSOR (the parent first, then the class cursor in the
// client area, the arrow elsewhere; TRUE) as platform/README.md lists;
// everything else with 0.
LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Messages and queues.
BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL WINAPI GetMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax);
BOOL WINAPI PeekMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage);
// GetMessageA and WaitMessage run the thread's idle script instead of
// blocking (testdriver/IdleScript.h).
BOOL WINAPI WaitMessage(void);
LRESULT WINAPI DispatchMessageA(const MSG* message);
// WM_KEYDOWN posts the key's WM_CHAR (US layout, Shift and Control from the
// key table: letters, digits, symbols, Space, Return 13, Tab 9, Escape 27,
// Backspace 8, Control with a letter 1 to 26). Nonzero for key messages.
BOOL WINAPI TranslateMessage(const MSG* message);
VOID WINAPI PostQuitMessage(int exitCode);

// Message boxes. The stand-in shows nothing: the answer comes from the test
// driver's modal-answer script (testdriver/ModalScript.h), and a box without
// an answer fails at once (0, ERROR_CANCELLED).
#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_CANCELTRYCONTINUE 0x00000006L
#define MB_ICONHAND 0x00000010L
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONASTERISK 0x00000040L
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONMASK 0x000000F0L

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDTRYAGAIN 10
#define IDCONTINUE 11

// The id of the button pressed; 0 when the box failed (a dead owner, an
// unknown button set, no scripted answer).
int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// MessageBeep plays nothing: each call's type is recorded (testdriver/User.h).
BOOL WINAPI MessageBeep(UINT type);

// Dialogs from templates in memory (platform/README.md, "Dialogs"). A
// template is a DLGTEMPLATE (no menu, the default dialog class, a UTF-16
// title; the extended form and DS_SETFONT fail), then one DLGITEMTEMPLATE per
// control on a 4-byte boundary: its class as 0xFFFF and an atom (0x0080
// "Button", 0x0081 "Edit", 0x0082 "Static", 0x0085 "ComboBox"), its UTF-16
// text and a creation-data word of 0. Places and sizes are in dialog units:
// x * 2 and y * 2 pixels with the base units (8, 16). The controls are created
// in template order, so GW_CHILD is the first and Tab follows the template.
#define DS_SETFONT 0x40L
#define DS_CENTER 0x0800L
#define WM_INITDIALOG 0x0110
#pragma pack(push, 2)
typedef struct {
  DWORD style;
  DWORD dwExtendedStyle;
  WORD cdit;
  short x;
  short y;
  short cx;
  short cy;
} DLGTEMPLATE, *LPDLGTEMPLATEA;
typedef const DLGTEMPLATE* LPCDLGTEMPLATEA;
typedef struct {
  DWORD style;
  DWORD dwExtendedStyle;
  short x;
  short y;
  short cx;
  short cy;
  WORD id;
} DLGITEMTEMPLATE, *PDLGITEMTEMPLATEA;
#pragma pack(pop)
// A dialog procedure answers FALSE for the messages it leaves to the dialog
// class; any other answer is the message's result (there is no
// DWLP_MSGRESULT slot).
typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);
// Creates the dialog hidden, its controls in order, sends WM_INITDIALOG
// (wParam the first WS_TABSTOP control, lParam the parameter; TRUE gives that
// control the focus), then shows it when the template has WS_VISIBLE. NULL
// when the template is not offered or a control cannot be made.
HWND WINAPI CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND owner,
                                       DLGPROC dialogProc, LPARAM initParam);
// The dialog manager: for a message addressed to the dialog or a window
// below it, Tab and Shift+Tab move the focus among the visible, enabled
// WS_TABSTOP children in template order (wrapping), Escape sends WM_COMMAND
// IDCANCEL, Return WM_COMMAND with the focused push button's id, else the
// default push button's, else IDOK, unless the focused control's
// WM_GETDLGCODE claims the key; anything else is translated and dispatched.
// TRUE when the message was the dialog's.
BOOL WINAPI IsDialogMessageA(HWND dialog, LPMSG message);
HWND WINAPI GetDlgItem(HWND dialog, int id);
int WINAPI GetDlgCtrlID(HWND window);
#define DLGC_STATIC 0x0100
// WM_SYSCOMMAND SC_CLOSE (what a window's close box sends) becomes WM_CLOSE
// in DefWindowProcA.
#define WM_SYSCOMMAND 0x0112
#define SC_CLOSE 0xF060

// The class name of a window, cut to the buffer; the count copied.
int WINAPI GetClassNameA(HWND window, LPSTR className, int size);

// "Static": left-aligned text, broken at spaces to the control's width,
// drawn with the font of WM_SETFONT (DEFAULT_GUI_FONT without one) in the
// colours and on the brush the parent answers to WM_CTLCOLORSTATIC.
#define SS_LEFT 0x00000000L
#define SS_NOPREFIX 0x00000080L

// Icons: the system's four message-box icons, shared 32 x 32 pictures that
// DestroyIcon keeps. DrawIcon blends one at its natural size.
#define IDI_HAND MAKEINTRESOURCEA(32513)
#define IDI_QUESTION MAKEINTRESOURCEA(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCEA(32515)
#define IDI_ASTERISK MAKEINTRESOURCEA(32516)
#define IDI_ERROR IDI_HAND
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_INFORMATION IDI_ASTERISK
HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name);
BOOL WINAPI DrawIcon(HDC dc, int x, int y, HICON icon);
BOOL WINAPI DestroyIcon(HICON icon);

// The clipboard: one per process, open to one window (or task) at a time,
// CF_TEXT only. SetClipboardData takes over the global block; EmptyClipboard
// frees it. The test driver reads the text (testdriver/User.h).
#define CF_TEXT 1
BOOL WINAPI OpenClipboard(HWND owner);
BOOL WINAPI EmptyClipboard(void);
HANDLE WINAPI SetClipboardData(UINT format, HANDLE memory);
HANDLE WINAPI GetClipboardData(UINT format);
BOOL WINAPI CloseClipboard(void);

// Menus (platform/README.md, "Menus"). A menu lives in memory until
// DestroyMenu, which also destroys the sub-menus still attached to it; a
// handle is never reused. Items are addressed by position only, and the
// structures' cbSize must be their sizeof.
#define WM_MENUCOMMAND 0x0126

#define MF_BYCOMMAND 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_CHECKED 0x00000008L
#define MF_BYPOSITION 0x00000400L
#define MF_SEPARATOR 0x00000800L

#define MFT_STRING 0x00000000L
#define MFT_SEPARATOR MF_SEPARATOR
#define MFS_ENABLED 0x00000000L
#define MFS_UNCHECKED 0x00000000L
#define MFS_GRAYED 0x00000003L
#define MFS_DISABLED MFS_GRAYED
#define MFS_CHECKED MF_CHECKED

#define MIIM_STATE 0x00000001
#define MIIM_ID 0x00000002
#define MIIM_SUBMENU 0x00000004
#define MIIM_DATA 0x00000020
#define MIIM_STRING 0x00000040
#define MIIM_BITMAP 0x00000080
#define MIIM_FTYPE 0x00000100

#define MIM_STYLE 0x00000010
#define MNS_NOTIFYBYPOS 0x08000000

typedef struct tagMENUINFO {
  DWORD cbSize;
  DWORD fMask;
  DWORD dwStyle;
  UINT cyMax;
  HBRUSH hbrBack;
  DWORD dwContextHelpID;
  ULONG_PTR dwMenuData;
} MENUINFO, *LPMENUINFO;
typedef const MENUINFO* LPCMENUINFO;

typedef struct tagMENUITEMINFOA {
  UINT cbSize;
  UINT fMask;
  UINT fType;
  UINT fState;
  UINT wID;
  HMENU hSubMenu;
  HBITMAP hbmpChecked;
  HBITMAP hbmpUnchecked;
  ULONG_PTR dwItemData;
  LPSTR dwTypeData;
  UINT cch;
  HBITMAP hbmpItem;
} MENUITEMINFOA, *LPMENUITEMINFOA;
typedef const MENUITEMINFOA* LPCMENUITEMINFOA;

HMENU WINAPI CreateMenu(void);
HMENU WINAPI CreatePopupMenu(void);
BOOL WINAPI DestroyMenu(HMENU menu);
BOOL WINAPI IsMenu(HMENU menu);
// fMask MIM_STYLE only.
BOOL WINAPI SetMenuInfo(HMENU menu, LPCMENUINFO info);
int WINAPI GetMenuItemCount(HMENU menu);
// byPosition must be TRUE; a position past the end appends.
BOOL WINAPI InsertMenuItemA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info);
BOOL WINAPI GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOA info);
BOOL WINAPI SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info);
// MF_BYPOSITION only; a sub-menu is detached, not destroyed.
BOOL WINAPI RemoveMenu(HMENU menu, UINT position, UINT flags);

// Pop-up menus show nothing: the choice comes from the modal-answer script
// (a path of positions, or a cancel). A choice posts WM_MENUCOMMAND (the
// item's position, the menu holding it) to the owner when the menu shown has
// MNS_NOTIFYBYPOS, else WM_COMMAND with the item's id. TRUE for a choice and
// for a cancel; FALSE (ERROR_CANCELLED) when no fitting answer was found.
#define TPM_LEFTBUTTON 0x0000L
#define TPM_RIGHTBUTTON 0x0002L
BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);

// Device contexts of windows (GDI and painting, platform/README.md). A
// window DC draws into the backing store of its top-level window: its origin
// is the client area's top-left; it is clipped to the client area, to the
// parents' client areas, minus the children with WS_CLIPCHILDREN and the
// siblings above with WS_CLIPSIBLINGS. A CS_OWNDC window gives the same DC
// every time, its state kept. GetDC(NULL) gives a new DC on the screen (32
// bits per pixel, 1920 x 1080, nothing drawn there is shown). ReleaseDC gives
// a DC back.
HDC WINAPI GetDC(HWND window);
int WINAPI ReleaseDC(HWND window, HDC dc);
// The window a DC from GetDC draws into; NULL for memory and screen DCs.
HWND WINAPI WindowFromDC(HDC dc);

// Update regions and painting. A visible window collects invalidations in its
// update region; WM_PAINT comes once no sent or posted message is left (after
// WM_QUIT, before WM_TIMER), a parent before its children. Invalidating a
// window without WS_CLIPCHILDREN also invalidates the parts of its children
// it covers. BeginPaint sends WM_NCPAINT when the frame is part of the
// update, WM_ERASEBKGND when an invalidation asked for erasing, validates, and
// answers a DC clipped to the update region (its system clip: GetClipBox
// reports it, GetClipRgn does not).
typedef struct tagPAINTSTRUCT {
  HDC hdc;
  BOOL fErase;  // TRUE: WM_ERASEBKGND left the background to the painter
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
} PAINTSTRUCT, *PPAINTSTRUCT, *LPPAINTSTRUCT;
HDC WINAPI BeginPaint(HWND window, LPPAINTSTRUCT paint);
BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT* paint);
// NULL rect or region: the whole client area.
BOOL WINAPI InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL WINAPI InvalidateRgn(HWND window, HRGN region, BOOL erase);
BOOL WINAPI ValidateRect(HWND window, const RECT* rect);
// RDW_INVALIDATE (with RDW_ERASE: WM_ERASEBKGND first) of the region or,
// when it is NULL, the rectangle (client coordinates; both NULL: the client
// area), and which windows it reaches: with RDW_ALLCHILDREN also every
// visible window of the tree below that meets it, whatever clips children;
// with RDW_NOCHILDREN the window alone; with neither, as InvalidateRect.
// Other flags, and a NULL window (the desktop), fail (ERROR_INVALID_PARAMETER).
#define RDW_INVALIDATE 0x0001
#define RDW_ERASE 0x0004
#define RDW_NOCHILDREN 0x0040
#define RDW_ALLCHILDREN 0x0080
BOOL WINAPI RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags);
// The client part of the update region; with erase, WM_ERASEBKGND first when
// an invalidation asked for it.
BOOL WINAPI GetUpdateRect(HWND window, LPRECT rect, BOOL erase);
int WINAPI GetUpdateRgn(HWND window, HRGN region, BOOL erase);
// Sends WM_PAINT at once when the update region is not empty.
BOOL WINAPI UpdateWindow(HWND window);

// Scroll bars of windows with WS_HSCROLL or WS_VSCROLL, and window scrolling
// (platform/README.md, "User: scroll bars and scrolling"). The bars are drawn
// flat and take no clicks; the test driver sends the requests a bar would
// (testdriver/ScrollBars.h). SetScrollInfo clamps the position to
// [nMin, nMax - max(nPage - 1, 0)] and answers it.
#define WM_SETFONT 0x0030
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define SB_HORZ 0
#define SB_VERT 1
#define SB_LINEUP 0
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGELEFT 2
#define SB_PAGEDOWN 3
#define SB_PAGERIGHT 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_LEFT 6
#define SB_BOTTOM 7
#define SB_RIGHT 7
#define SB_ENDSCROLL 8
#define SIF_RANGE 0x0001
#define SIF_PAGE 0x0002
#define SIF_POS 0x0004
#define SIF_DISABLENOSCROLL 0x0008
#define SIF_TRACKPOS 0x0010
#define SIF_ALL (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)
typedef struct tagSCROLLINFO {
  UINT cbSize;
  UINT fMask;
  int nMin;
  int nMax;
  UINT nPage;
  int nPos;
  int nTrackPos;
} SCROLLINFO, *LPSCROLLINFO;
typedef const SCROLLINFO* LPCSCROLLINFO;
int WINAPI SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw);
BOOL WINAPI GetScrollInfo(HWND window, int bar, LPSCROLLINFO info);
// Moves the client area's pixels and every child window by (dx, dy) (the
// children get WM_WINDOWPOSCHANGED, then WM_MOVE) and invalidates, with
// erase, what the move uncovers.
// Only NULL rectangles are offered.
BOOL WINAPI ScrollWindow(HWND window, int dx, int dy, const RECT* rect, const RECT* clip);

// Fills left to right - 1 and top to bottom - 1 (logical coordinates) with
// the brush; a rectangle with right <= left or bottom <= top fills nothing.
int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush);

// Formatted text (GDI, platform/README.md): lines break at "\n" and "\r\n"
// unless DT_SINGLELINE; DT_WORDBREAK breaks at spaces, a word wider than the
// rectangle staying whole on its own line; '&' underlines the next character
// and "&&" shows one '&' unless DT_NOPREFIX; vertical alignment acts on
// single-line text only; output is clipped to the rectangle. DT_CALCRECT
// draws nothing and sets right to the widest line and bottom to the text's
// height. Answers the text's height (with DT_VCENTER or DT_BOTTOM: from the
// rectangle's top to the text's bottom).
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
int WINAPI DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format);

// System metrics for text: the non-client metrics with their fonts (the
// message font is "Segoe UI" at -12 px) and the dialog base units (8, 16).
#define SPI_GETNONCLIENTMETRICS 0x0029
typedef struct tagNONCLIENTMETRICSA {
  UINT cbSize;  // 340
  int iBorderWidth;
  int iScrollWidth;
  int iScrollHeight;
  int iCaptionWidth;
  int iCaptionHeight;
  LOGFONTA lfCaptionFont;
  int iSmCaptionWidth;
  int iSmCaptionHeight;
  LOGFONTA lfSmCaptionFont;
  int iMenuWidth;
  int iMenuHeight;
  LOGFONTA lfMenuFont;
  LOGFONTA lfStatusFont;
  LOGFONTA lfMessageFont;
} NONCLIENTMETRICSA, *PNONCLIENTMETRICSA, *LPNONCLIENTMETRICSA;
BOOL WINAPI SystemParametersInfoA(UINT action, UINT parameter, PVOID data, UINT update);
LONG WINAPI GetDialogBaseUnits(void);

// Images from files, no module. Bitmap files (BMP) loaded as DIB sections:
// IMAGE_BITMAP with LR_LOADFROMFILE | LR_CREATEDIBSECTION, optionally
// LR_DEFAULTSIZE, at the file's own size (cx and cy 0). The DIB section has
// the file's depth (16-bit ones as x-5-5-5) and bottom-up rows. Cursor files:
// IMAGE_CURSOR with LR_LOADFROMFILE, optionally LR_DEFAULTSIZE, as
// LoadCursorFromFileA (cx and cy 0 or the image's own size; no scaling).
// Every other request, and a file that is not sound, gives null.
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#define LR_DEFAULTCOLOR 0x00000000
#define LR_LOADFROMFILE 0x00000010
#define LR_DEFAULTSIZE 0x00000040
#define LR_CREATEDIBSECTION 0x00002000
HANDLE WINAPI LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags);

// Window timers.
UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC timerProc);
BOOL WINAPI KillTimer(HWND window, UINT_PTR id);

// The system's control classes "Edit", "Button" and "ComboBox" (stand-in
// versions of our own, platform/README.md "Common controls"). They notify
// their parent with WM_COMMAND (the id, the code in the high word; lParam the
// control) and ask it for their colours with WM_CTLCOLOR...
#define WM_GETFONT 0x0031
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_F4 0x73

// "Edit": one line of text with a caret and a selection.
#define ES_LEFT 0x0000L
#define ES_UPPERCASE 0x0008L
#define ES_LOWERCASE 0x0010L
#define ES_PASSWORD 0x0020L
#define ES_AUTOHSCROLL 0x0080L
#define ES_READONLY 0x0800L
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
// Answers MAKELONG(start, end) of the selection and stores both through
// wParam and lParam when they are not null.
#define EM_GETSEL 0x00B0
// Selects from wParam (the anchor) to lParam (the caret); -1 in lParam is the
// end of the text, -1 in wParam removes the selection.
#define EM_SETSEL 0x00B1
// Shows wParam in place of every character (0: the text itself).
#define EM_SETPASSWORDCHAR 0x00CC
// Sets or clears ES_READONLY.
#define EM_SETREADONLY 0x00CF

// "Button": push buttons and automatic check boxes.
#define BS_PUSHBUTTON 0x00000000L
#define BS_DEFPUSHBUTTON 0x00000001L
#define BS_AUTOCHECKBOX 0x00000003L
#define BS_TYPEMASK 0x0000000FL
#define BS_PUSHLIKE 0x00001000L
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_CLICK 0x00F5
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BN_CLICKED 0
#define BN_KILLFOCUS 5

// "ComboBox": drop-down lists (CBS_DROPDOWNLIST), whose items are chosen from
// the modal-answer script when the list opens.
#define CBS_DROPDOWNLIST 0x0003L
#define CB_OKAY 0
#define CB_ERR (-1)
#define CB_ADDSTRING 0x0143
#define CB_DELETESTRING 0x0144
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_INSERTSTRING 0x014A
#define CB_RESETCONTENT 0x014B
#define CB_SETCURSEL 0x014E
#define CB_INITSTORAGE 0x0161
#define CBN_SELCHANGE 1
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8
#define CBN_SELENDOK 9
#define CBN_SELENDCANCEL 10
