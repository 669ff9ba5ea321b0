/*
 * Draws a counted string in a view's frame and edits it in place through a host text-edit record.
 * An edit runs from BeginEdit, which copies text_ into the record, through TrackMouse, HandleKey
 * and Idle, to EndEdit, which copies the characters back and stores them with SetText. Between the
 * two, edit_ is not null, and the port colours found at the start wait in savedFore_ and
 * savedBack_. Text settings and colours are set around the host calls by scope objects, so early
 * returns and exceptions restore them too.
 */
#include "host/views/leaf/StaticTextView.h"

#include "host/library/errors/DAEError.h"
#include "host/library/utilities/HostQueries.h"
#include "host/views/descriptions/ViewDescriptionParser.h"
#include "host/views/leaf/PortTextSettings.h"
#include "host/views/leaf/SavedPortColors.h"
#include "host/views/tree/HostCall.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint16_t kShiftKey = 0x0200;
// Text modes: drawn over the background while drawing; for edit records.
constexpr int16_t kDrawingTextMode = 1;
constexpr int16_t kEditingTextMode = 2;
// The colour of a highlighted text within its highlight colour set.
constexpr int kHighlightTextColor = 4;

}  // namespace

CStaticTextView::~CStaticTextView() { CloseEditRecord(); }

void CStaticTextView::CloseEditRecord() {
  if (!edit_) return;
  HostCall(DigiExt::TEDeactivate, edit_);
  HostCall(DigiExt::TEDispose, edit_);
  edit_ = nullptr;
}

void CStaticTextView::ReadDescription(ViewDescriptionParser& parser) {
  CCustomView::ReadDescription(parser);
  // Texts are appended below, so the old text has to go first; otherwise a second reading would
  // add to it. "Gain" followed by " (dB)" gives "Gain (dB)".
  text_[0] = 0;
  justification_ = kDefaultJustification;
  parser.BeginList();
  while (!parser.AtListEnd()) {
    const ViewDescriptionNode& element = parser.NextElement();
    if (element.kind == kDescriptionText) {
      AppendCountedString(kMaxCountedStringLength, element.Text(), text_);
      continue;
    }
    ThrowDAEErrorIfFalse(element.kind == kDescriptionConstant);
    switch (element.Integer()) {
      case kDescribedLeft:
        justification_ = kFlushLeft;
        break;
      case kDescribedRight:
        justification_ = kFlushRight;
        break;
      case kDescribedCenter:
        justification_ = kCentered;
        break;
      case kDescribedDefault:
        justification_ = kDefaultJustification;
        break;
      default:
        throw CDAEError(DAEErrorCode::kCheckFailed);
    }
  }
}

void CStaticTextView::DrawSelf(const Rect* rect) {
  EraseBackground(rect);
  DrawText(rect);
}

void CStaticTextView::GetForeColor(RGBColor* colour) {
  if (!colour) return;
  // The highlight colour needs an enabled parent (or none), IsHighlighted and hilite_ all at once.
  // A highlight code without a colour set falls back to the base class's colour, not to the plate
  // colours below.
  if ((!parent_ || parent_->IsEnabled()) && IsHighlighted() && hilite_) {
    int16_t code = -1, ignored = 0;
    char name[kLargeCountedStringSize] = "";
    GetHighlightInfo(&code, &ignored, name);
    const int16_t set = GetHighlightColorSet(code);
    if (set >= 0)
      *colour = GetPlateColor(set, kHighlightTextColor);
    else
      CCustomView::GetForeColor(colour);
  } else if (GetPlateColorSet() == 1) {
    *colour = {0, 0x6666, 0xFFFF};
  } else if (GetPlateColorSet() == 4) {
    *colour = {0, 0, 0xAAAA};
  } else {
    CCustomView::GetForeColor(colour);
  }
}

void CStaticTextView::TrackMouse(EventRecord* event, bool noTracking) {
  if (!WantsFocus()) {
    CCustomView::TrackMouse(event, noTracking);
    return;
  }
  PortTextSettings text(kEditingTextMode, GetTextFont(), GetTextSize(), GetTextStyle());
  // With an edit open, a click places the insertion point, and with the shift key it extends the
  // selection. The click that opens an edit is not passed on, so the whole text stays selected as
  // BeginEdit leaves it.
  if (edit_) {
    if (event) HostCall(DigiExt::TEClick, event->where, uint8_t{(event->modifiers & kShiftKey) != 0}, edit_);
  } else if (active_) {
    BeginEdit();
  }
}

void CStaticTextView::BeginEdit() {
  if (edit_) return;
  ViewDrawingScope drawing(*this, nullptr);
  PortTextSettings text(kEditingTextMode, GetTextFont(), GetTextSize(), GetTextStyle());
  Rect area;
  GetVisibleRect(&area);
  AdjustEditRect(&area);
  HostCall(DigiExt::GetForeColor, &savedFore_);
  HostCall(DigiExt::GetBackColor, &savedBack_);
  UseBlackOnWhite();
  // TENew takes its font, size, style and mode from the current port, so the drawing scope, the
  // text settings and the colours must be in place before this call.
  edit_ = HostCall(DigiExt::TENew, &area, &area);
  if (!edit_) {
    HostCall(DigiExt::RGBForeColor, &savedFore_);
    HostCall(DigiExt::RGBBackColor, &savedBack_);
    throw CDAEError(DAEErrorCode::kNullPointer);
  }
  HostCall(DigiExt::TESetAlignment, justification_, edit_);
  // The flag is set before the redraw so that the view is drawn as highlighted; the record then
  // draws its text on top.
  SetHilite(true);
  Update(nullptr);
  HostCall(DigiExt::TESetText, static_cast<const void*>(text_ + 1), int32_t{text_[0]}, edit_);
  // Selects everything, so that the first key typed replaces the old text.
  HostCall(DigiExt::TESetSelect, int32_t{0}, int32_t{edit_->teLength}, edit_);
  HostCall(DigiExt::TEUpdate, &area, edit_);
  HostCall(DigiExt::TEActivate, edit_);
  typed_ = 0;
}

void CStaticTextView::EndEdit(bool) {
  // Without a port nothing can be drawn: the record is closed, its characters are dropped and
  // text_ stays as it was.
  if (!port_) {
    SetHilite(false);
    CloseEditRecord();
    return;
  }
  if (!edit_) return;
  // The edited text is taken whether the edit is committed or not.
  ViewDrawingScope drawing(*this, nullptr);
  PortTextSettings text(kEditingTextMode, GetTextFont(), GetTextSize(), GetTextStyle());
  unsigned char edited[kLargeCountedStringSize] = {0};
  // The handle belongs to the edit record, so the characters are copied out before CloseEditRecord
  // disposes of it. Anything past kMaxEditedLength is cut off, and an empty record gives an empty
  // text.
  Handle characters = HostCall(DigiExt::TEGetText, edit_);
  const int length = std::min<int>(std::max<int>(edit_->teLength, 0), kMaxEditedLength);
  if (characters && *characters && length > 0) {
    edited[0] = static_cast<unsigned char>(length);
    std::memcpy(edited + 1, *characters, static_cast<size_t>(length));
  }
  CloseEditRecord();
  HostCall(DigiExt::RGBForeColor, &savedFore_);
  HostCall(DigiExt::RGBBackColor, &savedBack_);
  SetHilite(false);
  // Comes last, when the record is gone and the port's colours are back, because a changed text
  // makes the parent redraw at once.
  SetText(edited);
}

void CStaticTextView::HandleKey(char key, bool* handled) {
  if (!edit_) {
    if (handled) *handled = false;
    return;
  }
  if (handled) *handled = true;
  // Option-V replaces the whole text with the clipboard's and does not insert at the selection.
  // The key counts as handled even when the clipboard holds no text.
  if ((key == 'V' || key == 'v') && IsOptionKeyDown()) {
    unsigned char pasted[kLargeCountedStringSize] = {0};
    ReadClipboardText(pasted);
    if (pasted[0] > 0) {
      HostCall(DigiExt::TESetText, static_cast<const void*>(pasted + 1), int32_t{pasted[0]}, edit_);
      SetText(pasted);
    }
    typed_ = 0;
    return;
  }
  SavedPortColors colours;
  UseBlackOnWhite();
  // The cast through unsigned char keeps characters above 127 positive: 0x8E goes to the host as
  // 142, not as -114.
  HostCall(DigiExt::TEKey, static_cast<int16_t>(static_cast<unsigned char>(key)), edit_);
  typed_ = 1;
  Rect visible;
  GetVisibleRect(&visible);
  HostCall(DigiExt::TEUpdate, &visible, edit_);
}

void CStaticTextView::Idle(EventRecord* event) {
  CCustomView::Idle(event);
  if (edit_) HostCall(DigiExt::TEIdle, edit_);
}

void CStaticTextView::Activate() {
  active_ = true;
  if (edit_) Update(nullptr);
}

void CStaticTextView::Deactivate() {
  active_ = false;
  if (edit_) Update(nullptr);
}

// Insets the rectangle, then moves a tall one down towards the middle. For top 0 and bottom 20 the
// inset gives 3 and 17, a height of 14; centring is (14 - 11) / 2 + 1 = 2, giving 5 and 19, and
// the last step raises the top to 3. A height of 11 or less after the inset skips the centring.
void CStaticTextView::AdjustEditRect(Rect* rect) {
  if (!rect) return;
  rect->top = static_cast<int16_t>(rect->top + 3);
  rect->left = static_cast<int16_t>(rect->left + 1);
  rect->bottom = static_cast<int16_t>(rect->bottom - 3);
  rect->right = static_cast<int16_t>(rect->right - 3);
  const int height = rect->bottom - rect->top;
  if (height > 11) {
    const int centring = (height - 11) / 2 + 1;
    rect->top = static_cast<int16_t>(rect->top + centring);
    rect->bottom = static_cast<int16_t>(rect->bottom + centring);
  }
  rect->top = static_cast<int16_t>(rect->top - 2);
}

void CStaticTextView::ReadClipboardText(StringPtr text) {
  if (!text) return;
  text[0] = 0;
  constexpr OSType kTextKind = MakeOSType('T', 'E', 'X', 'T');
  ScrapRef scrap = nullptr;
  int32_t size = 0;
  if (HostCall(DigiExt::GetCurrentScrap, &scrap) != 0 || !scrap) return;
  if (HostCall(DigiExt::GetScrapFlavorSize, scrap, kTextKind, &size) != 0 || size <= 0) return;
  // Goes in as the room in the buffer and is read again after the call for the length. The
  // caller's buffer must hold the length byte and kMaxCountedStringLength characters. The length
  // byte is written only on success, so a failure leaves an empty string.
  int32_t count = std::min<int32_t>(size, kMaxCountedStringLength);
  if (HostCall(DigiExt::GetScrapFlavorData, scrap, kTextKind, &count, static_cast<void*>(text + 1)) != 0) return;
  text[0] = static_cast<unsigned char>(std::max<int32_t>(0, std::min<int32_t>(count, kMaxCountedStringLength)));
}

void CStaticTextView::DrawText(const Rect*) {
  const Rect box = {static_cast<int16_t>(frame_.top + kTextInset), static_cast<int16_t>(frame_.left + kTextInset),
                    static_cast<int16_t>(frame_.bottom - kTextInset), static_cast<int16_t>(frame_.right - kTextInset)};
  SavedPortColors colours;
  PortTextSettings text(kDrawingTextMode, GetTextFont(), GetTextSize(), GetTextStyle());
  RGBColor fore, back;
  // Both colours are fetched through the virtual getters before either is set in the port; the
  // scope objects put the port's own back after drawing.
  GetForeColor(&fore);
  GetBackColor(&back);
  HostCall(DigiExt::RGBForeColor, &fore);
  HostCall(DigiExt::RGBBackColor, &back);
  DrawTextLines(text_ + 1, text_[0], box, justification_);
}

void CStaticTextView::DrawTextLines(const unsigned char* text, int32_t length, const Rect& rect,
                                    int16_t justification) {
  if (!text || length <= 0) return;
  FontInfo info{0, 0, 0, 0};
  HostCall(DigiExt::GetFontInfo, &info);
  const int lineHeight = info.ascent + info.descent + info.leading;
  if (rect.bottom - rect.top >= lineHeight) {
    HostCall(DigiExt::TETextBox, static_cast<const void*>(text), length, &rect, justification);
    return;
  }
  Rect line = rect;
  // The two extra pixels let a slightly low box keep its line. With a line height of 12, a box 10
  // high becomes 12 and gets one line; a box 9 high becomes 11 and gets none.
  line.top = static_cast<int16_t>(line.top - 2);
  const int height = line.bottom - line.top;
  if (height <= 0 || lineHeight <= 0) return;
  const int lines = height / lineHeight;
  line.bottom = static_cast<int16_t>(line.top + lineHeight);
  int32_t at = 0;
  for (int i = 0; i < lines && at < length; ++i) {
    int32_t end = at;
    while (end < length) {
      const unsigned char c = text[end++];
      if (c == '\r' || c == '\n') break;
    }
    // DrawLine may take fewer characters than it is offered, so the position moves by its answer.
    // That answer is at least 1, which keeps the loop advancing.
    at += DrawLine(text + at, end - at, line, justification, info.descent);
    line.top = static_cast<int16_t>(line.top + lineHeight);
    line.bottom = static_cast<int16_t>(line.bottom + lineHeight);
  }
}

int32_t CStaticTextView::DrawLine(const unsigned char* characters, int32_t count, const Rect& line,
                                  int16_t justification, int16_t descent) {
  const int width = line.right - line.left;
  auto widthOf = [&](int32_t n) {
    return HostCall(DigiExt::TextWidth, static_cast<const void*>(characters), int16_t{0}, static_cast<int16_t>(n));
  };
  int32_t kept = count;
  int used = widthOf(kept);
  while (used > width && kept > 1) used = widthOf(--kept);
  if (used > width) return 1;  // a single character that does not fit: not drawn, but the line
  const int spare = width - used;
  const int leftSpare = justification == kFlushRight ? spare : justification == kCentered ? spare / 2 : 0;
  HostCall(DigiExt::EraseRect, &line);
  HostCall(DigiExt::MoveTo, static_cast<int16_t>(line.left + leftSpare), static_cast<int16_t>(line.bottom - descent));
  HostCall(DigiExt::DrawText, static_cast<const void*>(characters), int16_t{0}, static_cast<int16_t>(kept));
  return kept;
}

void CStaticTextView::SetText(ConstStringPtr text) {
  static const unsigned char kEmpty[1] = {0};
  if (!text) text = kEmpty;
  // An unchanged text causes no redraw. An open edit record is not touched here, which is why
  // HandleKey gives a pasted text to both.
  if (EqualCountedStrings(text_, text)) return;
  CopyCountedString(text, text_);
  if (port_ && parent_) {
    ViewDrawingScope drawing(*this, nullptr);
    parent_->Update(&frame_);
  }
}
