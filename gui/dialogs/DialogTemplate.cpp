/*
 * Measures a message box in pixels and turns the result into the binary dialog template that
 * Windows builds windows from. Build comes first: it fixes the base units and button size,
 * measures the texts in the message font, and places icon, text and buttons from top to bottom,
 * each step using the rectangles of the one before. AddItem converts every rectangle to dialog
 * units as it stores the item. CreateTemplateBlock then writes the stored items into memory. The
 * font, the brush and the text rectangle stay in the object, because the dialog's procedure uses
 * them while the window lives.
 */
#include "gui/dialogs/DialogTemplate.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Pollux {
namespace GUI {

namespace {

// The order matters: kOKCaption (11) is an index into this table and must keep pointing at "OK".
const char* const kDefaultCaptions[CXDialogTemplate::kCaptionCount] = {
    "&Abort",     "Cancel",     "&Continue", "Don't ask me again", "Don't tell me again", "Don't show again",
    "&Help",      "&Ignore",    "I&gnore All", "&No",              "N&o to All",          "OK",
    "Re&port",    "&Retry",     "&Skip",     "S&kip All",          "&Try Again",          "&Yes",
    "Y&es to All"};

// WS_VISIBLE makes the dialog appear on creation, without a ShowWindow call. No DS_SETFONT is
// given, so the template carries no font entry.
constexpr DWORD kDialogStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_CENTER | DS_MODALFRAME;
constexpr DWORD kStaticStyle = WS_CHILD | WS_VISIBLE;
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kDefaultPushButton = 0x00000001L;  // BS_DEFPUSHBUTTON
// DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX
constexpr UINT kMeasureText = 0xC50;
// The longest title the template carries, in characters.
constexpr int kMaxTitle = 1023;

// Pixels as dialog units (times scale, over the base unit), held to what a
// template's 16-bit fields can carry, so that a huge text cannot wrap a size
// round to a negative one.
short ToDialogUnits(int pixels, int scale, int unit) {
  // Horizontal sizes use scale 4 and vertical ones 8: with base units of 8 by 16, 300 pixels
  // across give 150 units and 100 pixels down give 50. The product is taken in 64 bits so that it
  // cannot overflow before the limits apply.
  const long long units = static_cast<long long>(pixels) * scale / unit;
  return static_cast<short>(std::min<long long>(std::max<long long>(units, -32768), 32767));
}

// Copies text into a buffer of size characters, cut to size - 1 and
// terminated; null copies as empty.
void CopyBounded(char* buffer, size_t size, const char* text) {
  size_t length = 0;
  while (text && length < size - 1 && text[length] != '\0') ++length;
  if (length) std::memcpy(buffer, text, length);
  buffer[length] = '\0';
}

// The width of a one-line label with its mnemonics taken out.
int LabelWidth(HDC dc, const char* label) {
  RECT extent{0, 0, 0, 0};
  DrawTextA(dc, label, -1, &extent, DT_CALCRECT | DT_SINGLELINE);
  return extent.right - extent.left;
}

// The height of a text wrapped to width.
int TextHeight(HDC dc, const char* text, int width) {
  RECT extent{0, 0, width, width};
  DrawTextA(dc, text, -1, &extent, kMeasureText);
  return extent.bottom - extent.top;
}

LPCSTR IconOfType(UINT iconBits) {
  switch (iconBits) {
    case MB_ICONHAND:
      return IDI_HAND;
    case MB_ICONQUESTION:
      return IDI_QUESTION;
    case MB_ICONASTERISK:
      return IDI_ASTERISK;
    default:
      return IDI_EXCLAMATION;
  }
}

// Writes the template's words into a locked block.
class BlockWriter {
 public:
  explicit BlockWriter(unsigned char* bytes) : m_bytes(bytes) {}
  template <typename T>
  void Put(const T& value) {
    // Copied bytewise, since the template's fields may fall on addresses that do not suit their
    // type. There is no bounds check: CreateTemplateBlock must have counted every byte put here.
    std::memcpy(m_bytes + m_offset, &value, sizeof value);
    m_offset += sizeof value;
  }
  void Units(const std::vector<WCHAR>& units) {
    for (WCHAR unit : units) Put(static_cast<WORD>(unit));
  }
  // Rounds up to a multiple of four: 30 becomes 32, and 32 stays.
  void AlignTo4() { m_offset = (m_offset + 3) & ~size_t{3}; }

 private:
  unsigned char* m_bytes;
  size_t m_offset = 0;
};

// A text in UTF-16 with its terminator, at most maxLength characters of it.
std::vector<WCHAR> Wide(const std::string& text, int maxLength) {
  const int length = std::min(static_cast<int>(text.size()), maxLength);
  std::vector<WCHAR> units(static_cast<size_t>(length) + 1, 0);
  // With an explicit length the conversion writes no terminator; the extra zero element of the
  // vector provides it.
  if (length > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), length, units.data(), length);
  return units;
}

}  // namespace

CXDialogItem::CXDialogItem(DWORD style, WORD classAtom, WORD id, const RECT& pixels, int unitX, int unitY,
                           const char* text)
    : m_style(style),
      m_x(ToDialogUnits(pixels.left, 4, unitX)),
      m_y(ToDialogUnits(pixels.top, 8, unitY)),
      m_cx(ToDialogUnits(pixels.right - pixels.left, 4, unitX)),
      m_cy(ToDialogUnits(pixels.bottom - pixels.top, 8, unitY)),
      m_id(id),
      m_classAtom(classAtom),
      m_text(text ? text : "") {}

CXDialogItem::~CXDialogItem() = default;

CXDialogTemplate::CXDialogTemplate(HWND owner, UINT type)
    : m_text(new char[kTextBufferSize]()),
      m_caption(new char[kTextBufferSize]()),
      m_owner(owner),
      m_type(type),
      m_dialogStyle(kDialogStyle) {
  for (int i = 0; i < kCaptionCount; ++i) CopyBounded(m_captions[i], kCaptionLength, kDefaultCaptions[i]);
}

// The dialog must be destroyed before this object, as it still draws with the font and brush and
// keeps a pointer to the box; Display does so before it returns.
CXDialogTemplate::~CXDialogTemplate() {
  if (m_icon) DestroyIcon(m_icon);
  if (m_font) DeleteObject(m_font);
  if (m_backgroundBrush) DeleteObject(m_backgroundBrush);
  for (int i = 0; i < m_itemCount; ++i) delete m_items[i];
}

// Uses the base units, so Build sets them before the first item. Build can ignore the result:
// icon, text and four buttons make six items at most, well under the limit of 20.
bool CXDialogTemplate::AddItem(DWORD style, WORD classAtom, WORD id, const RECT& pixels, const char* text) {
  if (m_itemCount >= kMaxItems) return false;
  m_items[m_itemCount++] = new CXDialogItem(style, classAtom, id, pixels, m_unitX, m_unitY, text);
  return true;
}

bool CXDialogTemplate::Build(const char* text, const char* caption, const char* customButtons) {
  CopyBounded(m_text.get(), kTextBufferSize, text);
  CopyBounded(m_caption.get(), kTextBufferSize, caption);

  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
  m_vistaLook = GetVersionExA(&version) && version.dwMajorVersion > 5;
  // These units describe the system font, which a dialog without a font entry is also scaled by,
  // so pixels and dialog units agree. The message font is sent to the controls only after
  // creation.
  const LONG units = GetDialogBaseUnits();
  m_unitX = LOWORD(units);
  m_unitY = HIWORD(units);
  // With base units of 8 by 16 a button is 76 by 24 pixels, and 88 by 26 with the Vista look.
  m_buttonWidth = MulDiv(38, m_unitX, 4);
  m_buttonHeight = MulDiv(12, m_unitY, 8);
  if (m_vistaLook) {
    m_buttonWidth += MulDiv(6, m_unitX, 4);
    m_buttonHeight += MulDiv(1, m_unitY, 8);
    m_backgroundColor = GetSysColor(COLOR_WINDOW);
    m_backgroundBrush = CreateSolidBrush(m_backgroundColor);
  }

  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return false;
  m_font = CreateFontIndirectA(&metrics.lfMessageFont);
  HDC dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  if (!m_font || !dc) {
    // Only the DC needs releasing here; a font already made belongs to the object and goes with
    // it.
    if (dc) DeleteDC(dc);
    return false;
  }
  HGDIOBJ oldFont = SelectObject(dc, m_font);

  for (int i = 0; i < kCaptionCount; ++i) {
    m_captionWidths[i] = std::max(LabelWidth(dc, m_captions[i]) + 20, m_buttonWidth);
  }

  // The text area, from the text's extent.
  int maxWidth = GetSystemMetrics(SM_CXSCREEN) / 2 + (m_vistaLook ? -10 : 80);
  const UINT iconBits = m_type & MB_ICONMASK;
  // On a screen 1920 wide the Vista look allows 960 - 10 = 950 pixels of text, and 902 beside an
  // icon 32 wide.
  if (iconBits) maxWidth -= GetSystemMetrics(SM_CXICON) + 16;
  RECT textRect{0, 0, maxWidth, maxWidth};
  DrawTextA(dc, m_text.get(), -1, &textRect, kMeasureText);
  // Taken before the margins are added, because the icon branch compares it with the height of a
  // single line.
  const int textHeight = textRect.bottom - textRect.top;
  // The measured extent becomes the item's rectangle. With the Vista look a text of 200 by 16
  // gives left 16, top 32, right 228 and bottom 77, which leaves 12 pixels spare across and 29
  // down.
  textRect.right += 28;
  textRect.bottom += m_vistaLook ? 61 : 29;
  textRect.top = m_vistaLook ? 32 : 16;
  textRect.left = 16;
  int width = textRect.right + (m_vistaLook ? 16 : 0);

  // The icon, left of the text.
  RECT iconRect{0, 0, 0, 0};
  if (iconBits) {
    m_icon = LoadIconA(nullptr, IconOfType(iconBits));
    const int margin = m_vistaLook ? 24 : 8;
    const int iconWidth = GetSystemMetrics(SM_CXICON), iconHeight = GetSystemMetrics(SM_CYICON);
    OffsetRect(&textRect, margin + iconWidth, 0);
    width = textRect.right + 8 + (m_vistaLook ? 16 : 0);
    // The extra is the margin plus 2, so the item comes out 2 pixels larger than the icon either
    // way: 24 to 58 for an icon of 32, or 8 to 42 without the Vista look.
    const int extra = m_vistaLook ? 26 : 10;
    iconRect = RECT{margin, margin, iconWidth + extra, iconHeight + extra};
    AddItem(kStaticStyle, kStaticClass, kIconItem, iconRect, "");
    // A text of several lines starts level with the icon.
    if (m_vistaLook && textHeight > TextHeight(dc, "My", maxWidth)) OffsetRect(&textRect, 0, iconRect.top - textRect.top);
  }
  // Kept after the last shift, since the dialog's procedure paints the white area down to this
  // bottom edge.
  m_textRect = textRect;
  AddItem(kStaticStyle, kStaticClass, kTextItem, textRect, m_text.get());

  // The buttons: the custom labels, else one OK button.
  std::vector<std::string> labels;
  if (customButtons && *customButtons) {
    const char* start = customButtons;
    // At most four labels are taken and the rest of the string is ignored; DialogProcedure accepts
    // exactly that many identifiers.
    while (labels.size() < 4) {
      const char* end = std::strchr(start, '\n');
      labels.emplace_back(start, end ? static_cast<size_t>(end - start) : std::strlen(start));
      if (!end) break;
      start = end + 1;
    }
  }
  m_onlyOK = labels.empty();
  std::vector<int> widths;
  if (m_onlyOK) {
    labels.emplace_back(m_captions[kOKCaption]);
    widths.push_back(m_captionWidths[kOKCaption]);
  } else {
    for (const std::string& label : labels) widths.push_back(std::max(LabelWidth(dc, label.c_str()) + 20, m_buttonWidth));
  }
  SelectObject(dc, oldFont);
  DeleteDC(dc);

  // Buttons stand 6 pixels apart, so two of 88 make a row of 182.
  int rowWidth = 6 * (static_cast<int>(widths.size()) - 1);
  for (int each : widths) rowWidth += each;
  const int rowTop = std::max(textRect.bottom, iconRect.bottom) + (iconBits || m_backgroundBrush ? 14 : 5);
  width = std::max(width, rowWidth + 32);
  // In a box 244 wide, that row starts at 244 - 182 - 16 = 46 with the Vista look, leaving 16
  // pixels at the right; centred, it starts at 31.
  int x = m_vistaLook ? width - rowWidth - 16 : (width - rowWidth) / 2;
  for (size_t i = 0; i < labels.size(); ++i) {
    const WORD id = m_onlyOK ? IDOK : static_cast<WORD>(kFirstCustomButton + i);
    const RECT rect{x, rowTop, x + widths[i], rowTop + m_buttonHeight};
    AddItem(kButtonStyle | (i == 0 ? kDefaultPushButton : 0), kButtonClass, id, rect, labels[i].c_str());
    // The first button is the default one, and InitDialog gives it the focus through this
    // identifier.
    if (i == 0) m_defaultButtonId = id;
    x += widths[i] + 6;
  }
  const int height = rowTop + m_buttonHeight + 12;
  m_dialogWidth = ToDialogUnits(width, 4, m_unitX);
  m_dialogHeight = ToDialogUnits(height, 8, m_unitY);
  return true;
}

// Works in two passes, one adding up the size and one writing. Both must follow the same layout,
// so a field added to one has to be added to the other.
HLOCAL CXDialogTemplate::CreateTemplateBlock() const {
  const std::vector<WCHAR> title = Wide(m_caption.get(), kMaxTitle);
  std::vector<std::vector<WCHAR>> texts;
  size_t size = sizeof(DLGTEMPLATE) + 2 * sizeof(WORD) + title.size() * sizeof(WORD);
  for (int i = 0; i < m_itemCount; ++i) {
    texts.push_back(Wide(m_items[i]->m_text, kTextBufferSize - 1));
    // Each item header must start on a 4-byte boundary. A title "Box" ends at 18 + 4 + 8 = 30, so
    // the first item begins at 32.
    size = (size + 3) & ~size_t{3};
    size += sizeof(DLGITEMTEMPLATE) + 2 * sizeof(WORD) + texts.back().size() * sizeof(WORD) + sizeof(WORD);
  }
  HLOCAL block = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, size);
  if (!block) return nullptr;
  auto* bytes = static_cast<unsigned char*>(LocalLock(block));
  if (!bytes) {
    LocalFree(block);
    return nullptr;
  }
  BlockWriter writer(bytes);
  writer.Put(DLGTEMPLATE{m_dialogStyle, 0, static_cast<WORD>(m_itemCount), 0, 0, m_dialogWidth, m_dialogHeight});
  writer.Put(WORD{0});  // no menu
  writer.Put(WORD{0});  // the default class
  writer.Units(title);
  for (int i = 0; i < m_itemCount; ++i) {
    const CXDialogItem& item = *m_items[i];
    writer.AlignTo4();
    writer.Put(DLGITEMTEMPLATE{item.m_style, item.m_extendedStyle, item.m_x, item.m_y, item.m_cx, item.m_cy, item.m_id});
    // This word announces that a class atom follows instead of a class name.
    writer.Put(WORD{0xFFFF});
    writer.Put(item.m_classAtom);
    writer.Units(texts[static_cast<size_t>(i)]);
    writer.Put(WORD{0});  // no creation data
  }
  LocalUnlock(block);
  return block;
}

}  // namespace GUI
}  // namespace Pollux
