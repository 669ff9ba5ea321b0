// The in-memory dialog of the button message box: its items, its layout from
// the text and button sizes in the style of the system's own message box (a
// white upper area and right-aligned buttons from Windows Vista on, centred
// buttons on a plain face before), and the template the dialog is made from.
#pragma once

#include <windows.h>

#include "gui/services/ModalWait.h"

#include <memory>
#include <string>

namespace Pollux {
namespace GUI {

// One control of the dialog, its place and size in dialog units.
class CXDialogItem {
 public:
  // The rectangle is in pixels; unitX and unitY are the dialog base units.
  CXDialogItem(DWORD style, WORD classAtom, WORD id, const RECT& pixels, int unitX, int unitY, const char* text);
  virtual ~CXDialogItem();

  DWORD m_style;
  DWORD m_extendedStyle = 0;
  short m_x;
  short m_y;
  short m_cx;
  short m_cy;
  WORD m_id;
  WORD m_classAtom;
  std::string m_text;
};

class CXDialogTemplate {
 public:
  static constexpr int kMaxItems = 20;
  static constexpr int kCaptionCount = 19;
  static constexpr int kCaptionLength = 100;
  static constexpr int kTextBufferSize = 65536;
  static constexpr int kOKCaption = 11;
  // Item identifiers and class atoms.
  static constexpr WORD kIconItem = 1000;
  static constexpr WORD kTextItem = 1001;
  static constexpr WORD kFirstCustomButton = 23;
  static constexpr WORD kButtonClass = 0x0080;
  static constexpr WORD kStaticClass = 0x0082;

  // type: the MB_ICON... bits and flags of the box.
  CXDialogTemplate(HWND owner, UINT type);
  virtual ~CXDialogTemplate();
  CXDialogTemplate(const CXDialogTemplate&) = delete;
  CXDialogTemplate& operator=(const CXDialogTemplate&) = delete;

  // Lays the box out for the text, the caption and the custom button labels
  // (separated by "\n"; null or empty: one OK button) and makes its items.
  // False when the font or the display DC cannot be made.
  bool Build(const char* text, const char* caption, const char* customButtons);
  // The template in one movable local block (the caller frees it), or null.
  HLOCAL CreateTemplateBlock() const;

  CXDialogItem* m_items[kMaxItems] = {};
  int m_itemCount = 0;
  char m_captions[kCaptionCount][kCaptionLength] = {};
  int m_captionWidths[kCaptionCount] = {};
  std::unique_ptr<char[]> m_text;
  std::unique_ptr<char[]> m_caption;
  HWND m_owner;
  UINT m_type;
  HICON m_icon = nullptr;
  HFONT m_font = nullptr;
  COLORREF m_backgroundColor = 0;
  HBRUSH m_backgroundBrush = nullptr;  // only with the Vista look
  int m_buttonWidth = 0;
  int m_buttonHeight = 0;
  int m_checkboxHeight = 0;  // no box of this system has a check box
  RECT m_textRect{};
  DWORD m_dialogStyle;
  short m_dialogWidth = 0;   // dialog units
  short m_dialogHeight = 0;  // dialog units
  int m_defaultButtonId = IDOK;
  int m_result = -1;  // -1 until a button ends the box
  bool m_done = false;
  // The box's loop waits here; an answer or the window's end wakes it.
  CModalWait m_wait;
  bool m_vistaLook = false;
  bool m_onlyOK = false;

 private:
  bool AddItem(DWORD style, WORD classAtom, WORD id, const RECT& pixels, const char* text);
  int m_unitX = 8;
  int m_unitY = 16;
};

}  // namespace GUI
}  // namespace Pollux
