/*
 * Builds one sub-view per record of a loaded item list and makes the result scrollable. OpenTree
 * loads and locks the block, BuildItems walks it and hands each record to CreateItemView, which
 * picks the maker for its kind; control and text items first try their text as a description.
 * Attach looks up the scroll controls by id. A bound control and this list hold pointers to one
 * another, so whichever goes first must release the other. ScrollBy shifts pixels and sub-views
 * together and redraws what was uncovered.
 */
#include "host/views/dialogs/ItemListView.h"

#include "host/library/errors/DAEError.h"
#include "host/library/resources/PlugInResourceFile.h"
#include "host/views/controls/ScrollControlView.h"
#include "host/views/descriptions/DialogItem.h"
#include "host/views/descriptions/ViewDescriptionParser.h"
#include "host/views/leaf/IconView.h"
#include "host/views/leaf/MacControlView.h"
#include "host/views/leaf/PictureView.h"
#include "host/views/leaf/StaticTextView.h"
#include "host/views/tree/HostCall.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr OSType kItemList = MakeOSType('D', 'I', 'T', 'L');
constexpr uint8_t kControlKindMask = 0x03;

// The list's first field: the item count less one.
constexpr int32_t kCountSize = 2;
constexpr int32_t kItemHeaderSize = static_cast<int32_t>(sizeof(DialogItemRecord));

// The item's text as a counted string: its length byte and its characters.
ConstStringPtr ItemText(const DialogItemRecord& item) { return &item.length; }

// The 16-bit value an icon, picture or control resource item holds as its
// data; an item with less data is CDAEError -7400.
int16_t ItemNumber(const DialogItemRecord& item) {
  if (item.length < sizeof(int16_t)) throw CDAEError(DAEErrorCode::kCheckFailed);
  int16_t number;
  std::memcpy(&number, GetDialogItemText(item), sizeof number);
  return number;
}

// A user item: a plain view the plug-in fills in itself.
class UserItemView : public CPlugInView {};

// The loaded list, detached from the resource file: given back on every way
// out.
class LoadedBlock {
 public:
  explicit LoadedBlock(Handle block) : block_(block) {}
  ~LoadedBlock() { HostCall(DigiExt::FreeBlock, block_); }
  LoadedBlock(const LoadedBlock&) = delete;
  LoadedBlock& operator=(const LoadedBlock&) = delete;
  Handle get() const { return block_; }

 private:
  Handle block_;
};

// The port's background pattern, applied for one scope.
class AppliedBackPattern {
 public:
  explicit AppliedBackPattern(CPlugInView& view) : view_(view) { view_.ApplyBackPattern(); }
  ~AppliedBackPattern() { view_.RestoreBackPattern(); }
  AppliedBackPattern(const AppliedBackPattern&) = delete;
  AppliedBackPattern& operator=(const AppliedBackPattern&) = delete;

 private:
  CPlugInView& view_;
};

}  // namespace

CItemListView::~CItemListView() {
  // The braced list copies both pointers before the loop starts, so the loop is not disturbed when
  // a released control clears its slot through ForgetScrollControl.
  for (CScrollControlView* control : {horizontalScroll_, verticalScroll_})
    if (control != nullptr) control->SetScrollTarget(nullptr, control->GetAxis());
}

void CItemListView::OpenTree() {
  Handle resource = nullptr;
  if (itemListId_ != -1) {
    CPlugInResourceFileScope resources;
    resource = HostCall(DigiExt::GetResource, kItemList, itemListId_);
    if (resource != nullptr) HostCall(DigiExt::DetachResource, resource);
  }
  if (resource == nullptr) throw CDAEError(DAEErrorCode::kNullPointer);
  {
    LoadedBlock block(resource);
    const int32_t size = HostCall(DigiExt::BlockSize, resource);
    // Making views allocates memory, which could move an unlocked block and leave the byte pointer
    // and the item references stale.
    HostCall(DigiExt::LockBlock, resource);
    try {
      BuildItems(reinterpret_cast<const uint8_t*>(*resource), size);
    } catch (...) {
      HostCall(DigiExt::UnlockBlock, resource);
      throw;
    }
    HostCall(DigiExt::UnlockBlock, resource);
  }
  // Item rectangles are relative to the list's corner; nested items move
  // with their parents.
  for (CPlugInView* sub = firstSubView_; sub != nullptr; sub = sub->GetNextSibling())
    sub->MoveBy(frame_.left, frame_.top);
  CCustomView::OpenTree();
}

// Walks the packed records after the two-byte count, checking that a header and then its data fit
// before going on. Data left over after the last item is ignored.
void CItemListView::BuildItems(const uint8_t* bytes, int32_t size) {
  // The views made so far, in order: an item that cannot be made takes them
  // all back, the latest (possibly nested in an earlier one) first.
  std::vector<CPlugInView*> made;
  try {
    if (bytes == nullptr || size < kCountSize) throw CDAEError(DAEErrorCode::kCheckFailed);
    int16_t countLessOne;
    std::memcpy(&countLessOne, bytes, sizeof countLessOne);
    // A stored 2 means three items; a stored -1 means an empty list, for which the loop does not
    // run.
    const int32_t count = countLessOne + 1;
    int32_t at = kCountSize;
    for (int32_t index = 0; index < count; ++index) {
      if (size - at < kItemHeaderSize) throw CDAEError(DAEErrorCode::kCheckFailed);
      const auto& item = *reinterpret_cast<const DialogItemRecord*>(bytes + at);
      if (size - at - kItemHeaderSize < item.length) throw CDAEError(DAEErrorCode::kCheckFailed);
      std::unique_ptr<CPlugInView> view(CreateItemView(item));
      view->SetEnabled((item.type & kDialogItemDisabled) == 0);
      // Nesting goes by rectangles, so the bounds must be set before the view is added.
      view->SetSize(item.bounds);
      AddSubView(view.get(), true);
      // The view is recorded before it is opened, so that an Open that throws has it deleted with
      // the others.
      made.push_back(view.release());
      made.back()->Open();
      // Length 5 moves on by the header and 6 bytes, length 4 by the header and 4.
      at += kItemHeaderSize + item.length + (item.length & 1);  // data padded to an even length
    }
  } catch (...) {
    for (auto view = made.rbegin(); view != made.rend(); ++view) delete *view;
    throw;
  }
}

CPlugInView* CItemListView::CreateItemView(const DialogItemRecord& item) {
  CPlugInView* view = nullptr;
  // The mask drops the top bit and the two control kind bits: type 6 gives 4, a control item,
  // whose low bits, 2, then select a radio button.
  switch (item.type & kItemKindMask) {
    case kUserItem:
      view = CreateUserItemView(item);
      break;
    case kControlItem:
      view = CreateControlItemView(item);
      break;
    case kStaticTextItem:
    case kEditTextItem:
      view = CreateTextItemView(item);
      break;
    case kIconItem:
      view = CreateIconItemView(item);
      break;
    case kPictureItem:
      view = CreatePictureItemView(item);
      break;
    default:
      // A type with several kind bits, such as 12 for control and static text together, matches no
      // case and is refused.
      throw CDAEError(DAEErrorCode::kCheckFailed);
  }
  if (view == nullptr) throw CDAEError(DAEErrorCode::kNullPointer);
  return view;
}

CPlugInView* CItemListView::CreateUserItemView(const DialogItemRecord&) { return new UserItemView; }

CPlugInView* CItemListView::CreateControlItemView(const DialogItemRecord& item) {
  bool described = false;
  // A text that makes a described view decides the matter, whatever the low bits say; only a null
  // result falls through to the standard kinds.
  if (CCustomView* view = CCustomView::CreateFromDescription(&item, &described)) return view;
  CMacControlView* control = nullptr;
  switch (item.type & kControlKindMask) {
    case 0:
      control = new CButtonView;
      break;
    case 1:
      control = new CCheckBoxView;
      break;
    case 2:
      control = new CRadioButtonView;
      break;
    default: {
      // Kind 3 is what remains. The number is read before the view is made, so a short item throws
      // with nothing to give back.
      const int16_t resourceId = ItemNumber(item);
      auto* resourceControl = new CResControlView;
      resourceControl->SetControlResourceId(resourceId);
      return resourceControl;
    }
  }
  control->SetTitle(ItemText(item));
  return control;
}

CPlugInView* CItemListView::CreateTextItemView(const DialogItemRecord& item) {
  bool described = false;
  if (CCustomView* view = CCustomView::CreateFromDescription(&item, &described)) return view;
  // Without a described view, an edit text item is shown as static text too.
  auto* text = new CStaticTextView;
  text->SetText(ItemText(item));
  return text;
}

CPlugInView* CItemListView::CreateIconItemView(const DialogItemRecord& item) {
  const int16_t id = ItemNumber(item);
  std::unique_ptr<CIconView> icon(new CIconView);
  icon->SetIconId(id);
  return icon.release();
}

CPlugInView* CItemListView::CreatePictureItemView(const DialogItemRecord& item) {
  const int16_t id = ItemNumber(item);
  std::unique_ptr<CPictureView> picture(new CPictureView);
  picture->SetPicture(CPictureView::kNormal, id);
  return picture.release();
}

void CItemListView::Attach() {
  BindScrollControl(horizontalScrollId_, CScrollControlView::kHorizontal);
  BindScrollControl(verticalScrollId_, CScrollControlView::kVertical);
  CCustomView::Attach();
}

void CItemListView::BindScrollControl(OSType id, int16_t axis) {
  // A missing view and a view of another class both cast to null and leave the axis unbound. The
  // slot is not filled here: the control enters itself through SetScrollControl as it binds.
  if (auto* found = dynamic_cast<CScrollControlView*>(FindViewUpwards(parent_, id))) found->SetScrollTarget(this, axis);
}

void CItemListView::Detach() {
  for (CScrollControlView* control : {horizontalScroll_, verticalScroll_})
    if (control != nullptr) control->SetScrollTarget(nullptr, control->GetAxis());
  horizontalScroll_ = verticalScroll_ = nullptr;
  CCustomView::Detach();
}

void CItemListView::SetScrollControl(int16_t axis, CScrollControlView* control) {
  // Any axis other than vertical counts as horizontal. Setting the control already held releases
  // nothing, and an earlier control that has since moved to another target is left alone.
  CScrollControlView*& slot = axis == CScrollControlView::kVertical ? verticalScroll_ : horizontalScroll_;
  if (slot != nullptr && slot != control && slot->GetScrollTarget() == this)
    slot->SetScrollTarget(nullptr, axis);  // leaves the slot through ForgetScrollControl
  slot = control;
}

void CItemListView::ForgetScrollControl(CScrollControlView* control) {
  if (horizontalScroll_ == control) horizontalScroll_ = nullptr;
  if (verticalScroll_ == control) verticalScroll_ = nullptr;
}

OSType CItemListView::GetScrollControlId(int16_t axis) const {
  return axis == CScrollControlView::kVertical ? verticalScrollId_ : horizontalScrollId_;
}

CScrollControlView* CItemListView::GetScrollControl(int16_t axis) const {
  return axis == CScrollControlView::kVertical ? verticalScroll_ : horizontalScroll_;
}

CPlugInView* CItemListView::FindViewUpwards(CPlugInView* start, OSType id) {
  // Each step up searches again from that parent, so a match found from the nearest ancestor wins
  // over one nearer the root.
  for (CPlugInView* view = start; view != nullptr; view = view->GetParent())
    if (CPlugInView* found = view->FindView(id)) return found;
  return nullptr;
}

void CItemListView::Draw(const Rect* rect) {
  ViewDrawingScope drawing(*this, rect);
  CCustomView::Draw(rect);
}

void CItemListView::ReadDescription(ViewDescriptionParser& parser) {
  CCustomView::ReadDescription(parser);
  parser.BeginList();
  itemListId_ = static_cast<int16_t>(parser.NextInteger());
  // The ids come as a pair: a list holding just one of them fails at the second read with the
  // missing element error.
  if (!parser.AtListEnd()) {
    horizontalScrollId_ = parser.NextFourCharCode();
    verticalScrollId_ = parser.NextFourCharCode();
  }
  parser.EndList();
}

void CItemListView::ScrollBy(int16_t dh, int16_t dv) {
  if (port_ == nullptr) {  // not attached: the items only move
    for (CPlugInView* sub = firstSubView_; sub != nullptr; sub = sub->GetNextSibling()) sub->OffsetBy(dh, dv);
    return;
  }
  ViewDrawingScope drawing(*this, nullptr);
  Rect visible;
  GetVisibleRect(&visible);
  RgnHandle uncovered = HostCall(DigiExt::NewRgn);
  if (uncovered == nullptr) throw CDAEError(DAEErrorCode::kNullPointer);
  RGBColor back{0, 0, 0};
  GetBackColor(&back);
  // ScrollRect fills the uncovered area with the port's background, so colour and pattern have to
  // be in place before it.
  HostCall(DigiExt::RGBBackColor, &back);
  AppliedBackPattern pattern(*this);
  HostCall(DigiExt::ScrollRect, &visible, dh, dv, uncovered);
  Rect bounds{0, 0, 0, 0};
  // The bounding box is redrawn, not the exact region: a scroll in both directions uncovers an L
  // shape, whose box is the whole visible rectangle.
  HostCall(DigiExt::GetRegionBounds, uncovered, &bounds);
  HostCall(DigiExt::DisposeRgn, uncovered);
  // The sub-views move before the redraw, so they paint at their new places and line up with the
  // shifted pixels.
  for (CPlugInView* sub = firstSubView_; sub != nullptr; sub = sub->GetNextSibling()) sub->OffsetBy(dh, dv);
  Draw(&bounds);
}

void CItemListView::GetContentBounds(Rect* bounds) {
  if (bounds == nullptr) return;
  *bounds = {0, 0, 0, 0};
  bool first = true;
  for (CPlugInView* sub = firstSubView_; sub != nullptr; sub = sub->GetNextSibling()) {
    Rect frame;
    sub->GetFrame(&frame);
    // The first frame is copied, not united with the zero rectangle, which could pull in the
    // origin. Frames (10, 10, 20, 20) and (30, 5, 40, 15) give (10, 5, 40, 20).
    if (first) {
      *bounds = frame;
      first = false;
    } else {
      HostCall(DigiExt::UnionRect, bounds, &frame, bounds);
    }
  }
}
