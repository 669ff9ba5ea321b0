// Test driver: the modal-answer script. Every modal call of the stand-in
// (message boxes, pop-up menus, the common file dialogs, drop-down lists) is
// recorded, and answered from the script instead of waiting for a user. A
// call finds its answer at the front of the script: the front answer must be
// of the call's kind, otherwise the call fails at once and the answer stays
// for a later call. A call that finds the script empty asks the responder
// when one is set, and otherwise fails at once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Win32TestDriver {

enum class ModalKind {
  MessageBox,  // MessageBoxA: code is the button id (IDOK, IDCANCEL, IDYES ...)
  // TrackPopupMenu: text is the path of positions of the chosen item, from
  // the menu shown down through its sub-menus ("2/1": the item at position 1
  // of the sub-menu at position 2), code 0; or code -1, a cancel.
  PopupMenu,
  // GetOpenFileNameA and GetSaveFileNameA: text is the chosen file's Windows
  // path; code is the chosen filter (1-based), or 0 to keep the call's, or
  // -1 for a cancel.
  OpenFileDialog,
  SaveFileDialog,
  // A drop-down list opening ("ComboBox" with CBS_DROPDOWNLIST): code is the
  // chosen item's index, or -1 for a cancel. The call's owner is the box,
  // its text the items, one a line, and selection the selection when opened.
  DropDownList,
};

// One modal call as the program made it.
struct ModalCall {
  ModalKind kind = ModalKind::MessageBox;
  uintptr_t owner = 0;  // the owner window's handle value; 0 for none
  std::string title;    // caption as shown (a message box without caption shows "Error")
  std::string text;
  unsigned long flags = 0;  // the call's style flags (MB_...)
  bool answered = false;    // false: nothing fit, the call failed
  long long code = 0;       // the answer the call returned
  std::string answerText;   // text of the answer (a menu path, a file name)
  // Pop-up menus: the point; the text is the menu tree as shown.
  long x = 0;
  long y = 0;
  // File dialogs: the filter pairs (description, pattern), the filter index,
  // the initial folder and file name and the default extension, as given.
  std::vector<std::pair<std::string, std::string>> filters;
  unsigned long filterIndex = 0;
  std::string initialFolder;
  std::string fileName;
  std::string defaultExtension;
  // Drop-down lists: the selected item's index when the list opened (-1: none).
  long long selection = -1;
};

// What a scripted answer says. An answer with a title fits only a call
// with exactly that title.
struct ModalAnswer {
  ModalKind kind = ModalKind::MessageBox;
  long long code = 0;
  std::string text;
  std::string title;
};

// Appends an answer to the script.
void ScriptModalAnswer(const ModalAnswer& answer);
// Appends an answer that the user takes waitMs of the virtual clock to give.
// The call that takes it (at the front of the script when the call shows,
// before the calls made while it waits) waits as a real menu, box or dialog
// does: it serves its thread's queue as the pump below does, and moves the
// virtual clock on through the wait from one of the thread's timers falling
// due to the next, dispatching each and what it sends and posts; paints and
// WM_QUIT stay for the caller's own loop. Then, unless its owner window went
// meanwhile, it gives the answer. Under the real clock the call fails at
// once.
void ScriptModalAnswer(const ModalAnswer& answer, uint32_t waitMs);
// Shorthand for a message box answer: the id of the button pressed.
void ScriptMessageBoxAnswer(int buttonId, const std::string& title = std::string());

// Answers of the script not yet taken.
size_t CountScriptedAnswers();
// Every modal call since the last reset, oldest first.
std::vector<ModalCall> GetModalCalls();
// Forgets the script and the record and stops the pumping below (the
// responder stays).
void ResetModalScript();

// While on, every modal call first serves the calling thread's queue as a
// real menu, box or dialog does while it waits for the user: the messages
// sent and posted to that thread, and those they send and post in turn, are
// dispatched until none is left (paints, timers and WM_QUIT stay for the
// caller's own loop). A call whose owner window went meanwhile then fails, as
// a real one ends with its owner. Off by default.
void SetModalCallsPump(bool pump);

// Answers the calls that find the script empty: it fills the answer and
// returns true, or returns false to let the call fail. An empty function
// removes it. The host program sets one; tests normally script instead.
using ModalResponder = std::function<bool(const ModalCall& call, ModalAnswer& answer)>;
void SetModalResponder(ModalResponder responder);

}  // namespace Win32TestDriver
