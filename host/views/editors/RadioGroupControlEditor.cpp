/*
 * Shows a control's step by hiliting one of a row of sub-views, and sets the step from the
 * sub-view under the pointer. A sub-view's place in the sibling chain is its step number, so the
 * order of the sub-views matters. ValueChanged moves the hilite and records its holder in
 * hilited_, which TrackMouse compares with the view it hits. DrawSelf adds only the optional
 * highlight frame.
 */
#include "host/views/editors/RadioGroupControlEditor.h"

#include "host/library/entry/LibraryEntry.h"
#include "host/library/errors/DAEError.h"
#include "host/library/group/ProcessGroupInterface.h"
#include "host/views/descriptions/ViewDescriptionParser.h"
#include "host/views/tree/HostCall.h"

namespace {

// The description text that enables the highlight frame.
const unsigned char kEnableHighlight[] =
    "\x0F"
    "EnableHighlight";

bool Inside(Point point, const Rect& rect) { return HostCall(DigiExt::PtInRect, point, &rect) != 0; }

}  // namespace

CRadioGroupControlEditor* CreateRadioGroupControlEditor() { return new CRadioGroupControlEditor; }

RGBColor CRadioGroupControlEditor::GetHighlightFrameColor(int16_t code) {
  switch (code) {
    case 0:
      return {0xFFFF, 0, 0};
    case 1:
      return {0, 0, 0xAAAA};
    case 3:
      return {0xFFFF, 0xCCCC, 0};
    default:  // 2, and any other code
      return {0, 0xDDDD, 0};
  }
}

CPlugInView* CRadioGroupControlEditor::GetSubViewAt(int32_t position) const {
  if (position < 0) return nullptr;
  CPlugInView* sub = firstSubView_;
  // A position past the end of the chain leaves the loop with null, which callers take as no
  // sub-view.
  for (int32_t i = 0; sub != nullptr && i < position; ++i) sub = sub->GetNextSibling();
  return sub;
}

void CRadioGroupControlEditor::TrackMouse(EventRecord*, bool noTracking) {
  Rect visible;
  GetVisibleRect(&visible);
  do {
    Point pointer{0, 0};
    HostCall(DigiExt::GetMouse, &pointer);
    if (!Inside(pointer, visible)) return;
    int32_t position = 0;
    // Counts along the chain while searching, so that position is the step of the view hit; where
    // frames overlap, the earlier sub-view wins.
    CPlugInView* hit = firstSubView_;
    for (; hit != nullptr; hit = hit->GetNextSibling(), ++position) {
      Rect frame;
      hit->GetFrame(&frame);
      if (Inside(pointer, frame)) break;
    }
    if (hit == nullptr || position >= GetNumSteps()) return;
    // Resting on the hilited button sets nothing, so a held button does not repeat the same step.
    if (hit != hilited_) {
      SetStep(position);
      if (CProcessGroupInterface* group = GetLibraryGroup()) group->YieldToHost();
    }
  } while (noTracking && HostCall(DigiExt::StillDown));
}

void CRadioGroupControlEditor::DrawSelf(const Rect*) {
  if (!highlightEnabled_) return;
  if (IsHighlighted()) {
    int16_t code = 0, ignored = 0;
    char name[kLargeCountedStringSize] = "";
    GetHighlightInfo(&code, &ignored, name);
    RGBColor previous{0, 0, 0};
    HostCall(DigiExt::GetForeColor, &previous);
    const RGBColor colour = GetHighlightFrameColor(code);
    HostCall(DigiExt::RGBForeColor, &colour);
    HostCall(DigiExt::FrameRect, &frame_);
    HostCall(DigiExt::RGBForeColor, &previous);
    highlightDrawn_ = true;
  } else if (highlightDrawn_) {
    // Cleared as the area is invalidated, so the redraw that follows does not ask for yet another
    // one.
    highlightDrawn_ = false;
    // The next redraw is without the frame.
    WindowRef window = HostCall(DigiExt::GetWindowFromPort, port_);
    HostCall(DigiExt::InvalWindowRect, window, &frame_);
  }
}

void CRadioGroupControlEditor::ReadDescription(ViewDescriptionParser& parser) {
  CControlEditor::ReadDescription(parser);
  parser.BeginList();
  while (!parser.AtListEnd()) {
    ConstStringPtr text = parser.NextText();
    // The constant is a counted string whose first byte, 0x0F, is the length 15. Other texts are
    // read and ignored.
    if (HostCall(DigiExt::EqualString, text, kEnableHighlight)) highlightEnabled_ = true;
  }
}

void CRadioGroupControlEditor::ValueChanged() {
  CPlugInView* current = GetSubViewAt(GetStep());
  if (current == hilited_) return;
  CPlugInView* previous = hilited_;
  // Recorded before either view is told, so hilited_ already names the new holder during both
  // SetHilite calls.
  hilited_ = current;
  if (previous != nullptr) previous->SetHilite(false);
  // A step beyond the sub-views has none to hilite.
  if (current != nullptr) current->SetHilite(true);
}

// Only the sub-views' hilite depends on the value, so the same change serves here.
void CRadioGroupControlEditor::InvalidateValue() { ValueChanged(); }

void CRadioGroupControlEditor::GetValuePoint(Point* point) {
  if (point == nullptr) return;
  CPlugInView* current = GetSubViewAt(GetStep());
  if (current == nullptr) {
    CControlEditor::GetValuePoint(point);
    return;
  }
  Rect frame;
  current->GetFrame(&frame);
  // Halves are dropped: a frame from 10 to 31 has its centre at 20.
  point->v = static_cast<int16_t>((frame.top + frame.bottom) / 2);
  point->h = static_cast<int16_t>((frame.left + frame.right) / 2);
}
