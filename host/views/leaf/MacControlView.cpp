/*
 * Creates, shows, moves and disposes of a host control on behalf of a view. Attaching a port is
 * what makes the control, through the virtual CreateControl, so the title, range and value count
 * only when stored before that. While control_ is null, drawing, clicks and moves leave the host
 * alone.
 */
#include "host/views/leaf/MacControlView.h"

#include "host/library/errors/DAEError.h"
#include "host/library/resources/PlugInResourceFile.h"
#include "host/views/descriptions/ViewDescriptionParser.h"
#include "host/views/tree/HostCall.h"

CMacControlView::~CMacControlView() { DisposeControl(); }

void CMacControlView::DisposeControl() {
  if (control_) HostCall(DigiExt::DisposeControl, control_);
  control_ = nullptr;
}

void CMacControlView::SetPort(GrafPtr port) {
  CCustomView::SetPort(port);
  // A view attached again without a detach gets a new control too; the old
  // one does not stay behind in the host's window.
  DisposeControl();
  if (!port) return;
  // If creation throws, control_ stays null, because the old control is already disposed of and
  // forgotten.
  control_ = CreateControl();
  if (!control_) throw CDAEError(DAEErrorCode::kNullPointer);
  notYetShown_ = 1;
}

void CMacControlView::DrawSelf(const Rect*) {
  if (!control_) return;
  if (notYetShown_) {
    HostCall(DigiExt::ShowControl, control_);
    notYetShown_ = 0;
  } else {
    HostCall(DigiExt::Draw1Control, control_);
  }
}

void CMacControlView::Click(EventRecord* event) {
  // The host's tracking gives the feedback; its answer is not needed here.
  if (control_ && event) HostCall(DigiExt::TrackControl, control_, event->where, static_cast<void*>(nullptr));
}

void CMacControlView::OffsetBy(int16_t dh, int16_t dv) {
  CCustomView::OffsetBy(dh, dv);
  // MoveControl takes a position, not a distance, so frame_ is read after the base class has
  // handled the offset.
  if (control_) HostCall(DigiExt::MoveControl, control_, frame_.left, frame_.top);
}

void CMacControlView::ReadDescription(ViewDescriptionParser& parser) {
  CCustomView::ReadDescription(parser);
  parser.BeginList();
  SetTitle(parser.NextText());
  SetMinimum(static_cast<int16_t>(parser.NextInteger()));
  SetMaximum(static_cast<int16_t>(parser.NextInteger()));
  SetValue(static_cast<int16_t>(parser.NextInteger()));
  parser.EndList();
}

// A class without a kind of its own can attach only if it overrides CreateControl, as
// CResControlView does.
int16_t CMacControlView::GetControlKind() { throw CDAEError(DAEErrorCode::kCheckFailed); }

ControlHandle CMacControlView::CreateControl() {
  const int16_t kind = GetControlKind();
  WindowRef window = HostCall(DigiExt::GetWindowFromPort, port_);
  // Made invisible (the 0 after the title), so it waits for ShowControl in the first DrawSelf. The
  // view's address goes along as the control's reference value.
  return HostCall(DigiExt::NewControl, window, &frame_, static_cast<const unsigned char*>(title_), uint8_t{0}, value_,
                  minimum_, maximum_, kind, reinterpret_cast<intptr_t>(this));
}

void CMacControlView::SetTitle(ConstStringPtr title) {
  if (title)
    CopyCountedString(title, title_);
  else
    title_[0] = 0;
}

CResControlView::CResControlView() {
  minimum_ = 0;
  maximum_ = 0;
  value_ = 0;
}

ControlHandle CResControlView::CreateControl() {
  if (resourceId_ == -1) throw CDAEError(DAEErrorCode::kCheckFailed);
  WindowRef window = HostCall(DigiExt::GetWindowFromPort, port_);
  ControlHandle control = nullptr;
  {
    CPlugInResourceFileScope resources;
    control = HostCall(DigiExt::GetNewControl, resourceId_, window);
  }
  if (!control) throw CDAEError(DAEErrorCode::kNullPointer);
  // The view keeps its place; the resource gives the size.
  HostCall(DigiExt::MoveControl, control, frame_.left, frame_.top);
  // Read back after the move: with the frame's corner at top 10, left 20 and a resource 20 high
  // and 80 wide, frame_ becomes 10, 20, 30, 100. In the other order frame_ would take the
  // resource's own position.
  HostCall(DigiExt::GetControlBounds, control, &frame_);
  return control;
}
