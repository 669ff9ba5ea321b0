// The in-memory dialog box: shown from its template over a disabled owner,
// run in a loop of its own until a button or Escape ends it, its text copied
// to the clipboard on Ctrl+C.
#include "gui/dialogs/DialogTemplate.h"

#include "core/system/ActivationContext.h"
#include "core/threads/DispatchScope.h"
#include "gui/dialogs/MessageBoxes.h"
#include "gui/services/ModalLoops.h"

#include <cctype>
#include <cstring>

namespace Pollux {
namespace GUI {

namespace {

constexpr char kSeparator[] = "---------------------------\r\n";
// Enough for the largest copy: a title of 1000, a text of 4000 and four labels of up to 299
// characters come to 6196, which leaves room for the separators and line ends.
constexpr int kClipboardSize = 8192;
constexpr int kMaxTitle = 1000;
constexpr int kMaxText = 4000;
// WM_COMMAND with this wParam is ignored.
constexpr WPARAM kIgnoredCommand = 8;

// A text built in a fixed buffer; what does not fit is left out.
class BoundedText {
 public:
  // One byte is held back for the terminator, so the text stops at 8191 characters; null appends
  // nothing.
  void Append(const char* text) {
    for (; text && *text && m_length < kClipboardSize - 1; ++text) m_buffer[m_length++] = *text;
    m_buffer[m_length] = '\0';
  }
  const char* Get() const { return m_buffer; }
  size_t Length() const { return static_cast<size_t>(m_length); }

 private:
  char m_buffer[kClipboardSize] = {};
  int m_length = 0;
};

// Whether a child is of the class "Button", compared without case.
bool IsButton(HWND child) {
  static const char kButton[] = "button";
  // The buffer has one byte more than "button" needs, so a longer class name such as "ButtonEx"
  // comes back as seven characters and fails the length test instead of being cut down to a match.
  char name[sizeof kButton + 1] = {};
  if (GetClassNameA(child, name, sizeof name) != static_cast<int>(sizeof kButton - 1)) return false;
  for (size_t i = 0; i + 1 < sizeof kButton; ++i) {
    if (std::tolower(static_cast<unsigned char>(name[i])) != kButton[i]) return false;
  }
  return true;
}

void PutOnClipboard(HWND dialog, const BoundedText& text) {
  if (!OpenClipboard(dialog)) return;
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, text.Length() + 1);
  if (block) {
    std::memcpy(GlobalLock(block), text.Get(), text.Length() + 1);
    GlobalUnlock(block);
    // Once this call succeeds the system owns the block, so it is freed here only on failure.
    if (!SetClipboardData(CF_TEXT, block)) GlobalFree(block);
  }
  CloseClipboard();
}

// Ctrl+C: the title, the text and the buttons' labels between separators.
bool CopyOnControlC(HWND dialog, const MSG& message) {
  // The sign bit of the key state is set while Ctrl is held, hence the test for a value that is
  // not negative.
  if (message.wParam != 'C' || GetAsyncKeyState(VK_CONTROL) >= 0) return false;
  BoundedText text;
  char part[kMaxText + 1];
  text.Append(kSeparator);
  GetWindowTextA(dialog, part, kMaxTitle + 1);
  text.Append(part);
  text.Append("\r\n");
  text.Append(kSeparator);
  // The buffer still holds the title; without this it would be copied a second time if there were
  // no text item.
  part[0] = '\0';
  if (HWND textItem = GetDlgItem(dialog, CXDialogTemplate::kTextItem)) GetWindowTextA(textItem, part, kMaxText + 1);
  text.Append(part);
  text.Append("\r\n");
  text.Append(kSeparator);
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsButton(child)) continue;
    char label[CXDialogTemplate::kCaptionLength * 3];
    GetWindowTextA(child, label, sizeof label);
    // The mnemonic marks are taken out in place, "&Yes" becoming "Yes"; out never passes in, so no
    // unread character is overwritten.
    char* out = label;
    for (const char* in = label; *in; ++in) {
      if (*in != '&') *out++ = *in;
    }
    *out = '\0';
    text.Append(label);
    text.Append("   ");
  }
  text.Append("\r\n");
  text.Append(kSeparator);
  PutOnClipboard(dialog, text);
  return true;
}

// The icon item's procedure: it paints the icon kept in its user data, and
// nothing else.
LRESULT CALLBACK IconItemProcedure(HWND item, UINT message, WPARAM, LPARAM) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    if (HDC dc = BeginPaint(item, &paint)) {
      DrawIcon(dc, 0, 0, reinterpret_cast<HICON>(GetWindowLongPtrA(item, GWLP_USERDATA)));
      EndPaint(item, &paint);
    }
  }
  return 0;
}

INT_PTR InitDialog(HWND dialog, CXDialogTemplate& box) {
  // Stored before anything else, since DialogProcedure finds its box only through this pointer and
  // the calls below can already send the dialog messages.
  SetWindowLongPtrA(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&box));
  const WPARAM font = reinterpret_cast<WPARAM>(box.m_font);
  if (HWND textItem = GetDlgItem(dialog, CXDialogTemplate::kTextItem)) SendMessageA(textItem, WM_SETFONT, font, FALSE);
  // The range takes in IDOK (1) and the custom buttons (23 to 26). More custom buttons would need
  // a higher bound here, in DialogProcedure and in Build.
  for (int id = 1; id <= 26; ++id) {
    if (HWND item = GetDlgItem(dialog, id)) SendMessageA(item, WM_SETFONT, font, FALSE);
  }
  SetFocus(GetDlgItem(dialog, box.m_defaultButtonId));
  if (box.m_icon) {
    if (HWND iconItem = GetDlgItem(dialog, CXDialogTemplate::kIconItem)) {
      SetWindowLongPtrA(iconItem, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&IconItemProcedure));
      SetWindowLongPtrA(iconItem, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(box.m_icon));
    }
  }
  // Over the owner; a box without one stays centred on the screen.
  if (HWND parent = GetParent(dialog)) {
    RECT parentRect{}, own{};
    GetWindowRect(parent, &parentRect);
    GetWindowRect(dialog, &own);
    // The two centres are made to meet: an owner from 100 to 900 and a box 300 wide give x = 500 -
    // 150 = 350.
    const int x = (parentRect.left + parentRect.right) / 2 - (own.right - own.left) / 2;
    const int y = (parentRect.top + parentRect.bottom) / 2 - (own.bottom - own.top) / 2;
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  SetForegroundWindow(dialog);
  // FALSE tells the system that the focus was set here; TRUE would let it choose the control
  // itself.
  return FALSE;
}

// The answer is given: the box's loop ends, woken if it waits.
void End(CXDialogTemplate& box, int result) {
  box.m_result = result;
  box.m_done = true;
  box.m_wait.Wake();
}

INT_PTR CALLBACK DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return InitDialog(dialog, *reinterpret_cast<CXDialogTemplate*>(lParam));
  auto* box = reinterpret_cast<CXDialogTemplate*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
  // Messages sent before WM_INITDIALOG find no box yet and get the default handling.
  if (!box) return FALSE;
  switch (message) {
    case WM_ERASEBKGND: {
      if (!box->m_backgroundBrush) return FALSE;
      HDC dc = reinterpret_cast<HDC>(wParam);
      RECT client{};
      GetClientRect(dialog, &client);
      FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
      // The white area ends at the bottom of the text item, so the strip with the buttons keeps
      // the face colour painted just before.
      const RECT upper{client.left, client.top, client.right, box->m_textRect.bottom};
      FillRect(dc, &upper, box->m_backgroundBrush);
      return TRUE;
    }
    case WM_CTLCOLORSTATIC: {
      if (!box->m_backgroundBrush) return FALSE;
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetBkColor(dc, box->m_backgroundColor);
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      const bool textItem = GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == CXDialogTemplate::kTextItem;
      return textItem ? reinterpret_cast<INT_PTR>(box->m_backgroundBrush) : 0;
    }
    case WM_COMMAND: {
      if (wParam == kIgnoredCommand) return 1;
      const int id = LOWORD(wParam);
      if (HIWORD(wParam) != 0) return FALSE;  // BN_CLICKED only
      if (id == IDCANCEL) {
        // Escape and the caption's close button arrive as IDCANCEL. With the single OK button they
        // count as OK; with custom buttons they give -1, which no button returns.
        End(*box, box->m_onlyOK ? IDOK : -1);
        return TRUE;
      }
      const bool ownButton = box->m_onlyOK ? id == IDOK
                                           : id >= CXDialogTemplate::kFirstCustomButton &&
                                                 id < CXDialogTemplate::kFirstCustomButton + 4;
      if (!ownButton) return FALSE;
      End(*box, id);
      return TRUE;
    }
    case WM_DESTROY:
      // Lets a waiting loop in Display run again and notice that the window is gone.
      box->m_wait.Wake();
      return FALSE;
    default:
      return FALSE;
  }
}

int Display(CXDialogTemplate& box) {
  CModalLoopScope modal;
  HLOCAL block = box.CreateTemplateBlock();
  if (!block) return box.m_result;
  HWND dialog = System::CallInActivationContext([&] {
    return CreateDialogIndirectParamA(GetModuleHandleA(nullptr), static_cast<LPCDLGTEMPLATEA>(LocalLock(block)),
                                      box.m_owner, DialogProcedure, reinterpret_cast<LPARAM>(&box));
  });
  LocalUnlock(block);
  if (!dialog) {
    LocalFree(block);
    return box.m_result;
  }
  // Done only once the dialog exists, so that a failed creation leaves the owner enabled.
  if (box.m_owner) EnableWindow(box.m_owner, FALSE);
  {
    const Core::CNestedLoopScope waiting;
    MSG message;
    // The box also ends when its window goes (with its owner, say) or when
    // waiting fails, rather than waiting for ever.
    while (!box.m_done && IsWindow(dialog)) {
      // The queue is emptied before waiting, and after each wake the loop's condition is tested
      // again, since an answer may have come without a message left to fetch.
      if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (!box.m_wait.Wait()) break;
        continue;
      }
      if (message.message == WM_QUIT) {
        // The quit request is posted again so that the loop outside this one also receives it; the
        // box then ends with its result unchanged.
        PostQuitMessage(static_cast<int>(message.wParam));
        break;
      }
      // The thread's message filters see it first, as in the system's loops.
      if (CallMsgFilterA(&message, MSGF_MESSAGEBOX)) continue;
      if (message.message == WM_KEYDOWN && CopyOnControlC(dialog, message)) continue;
      // Tab, Return and Escape are handled in here, the last two reaching DialogProcedure as
      // WM_COMMAND.
      if (!IsDialogMessageA(dialog, &message)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
      }
    }
  }
  // The owner is enabled before the dialog is destroyed: a disabled window cannot take the
  // activation back, and another program's window could come forward. It may itself have been
  // destroyed meanwhile, hence the check.
  if (box.m_owner && IsWindow(box.m_owner)) EnableWindow(box.m_owner, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  LocalFree(block);
  return box.m_result;
}

}  // namespace

// Returns IDOK for the single OK button, 23 plus the index for a custom one ("Yes\nNo" answered
// with No gives 24), and -1 when the box could not be made or was dismissed. Without an owner, the
// active window's last popup is taken, so the box disables the window in use. The sound comes
// after Build, so a failed layout stays silent.
int ShowDialogMessageBox(HWND owner, const char* text, const char* caption, UINT type, const char* customButtons) {
  if (!owner) {
    owner = GetActiveWindow();
    if (owner) owner = GetLastActivePopup(owner);
  }
  CXDialogTemplate box(owner, type);
  if (!box.Build(text, caption ? caption : "Error", customButtons)) return -1;
  MessageBeep(type & MB_ICONMASK);
  return Display(box);
}

}  // namespace GUI
}  // namespace Pollux
