// A view built from a dialog item list ('DITL' of the plug-in's resource
// file): one sub-view per item, chosen by the item's type, or the view the
// item's text describes. Items inside another item's rectangle become its
// sub-views; the item rectangles are relative to the list's top-left corner.
// The list clips what it draws to itself, can scroll its content, and drives
// up to two scroll control views found by id from its parent upwards.
#pragma once

#include "host/views/tree/CustomView.h"

#include <cstdint>

class CScrollControlView;
struct DialogItemRecord;

class CItemListView : public CCustomView {
 public:
  // Item kinds (type byte & kItemKindMask); for control items the type's
  // two low bits give the control kind.
  static constexpr uint8_t kItemKindMask = 0x7C;
  enum ItemKind : uint8_t {
    kUserItem = 0,
    kControlItem = 4,
    kStaticTextItem = 8,
    kEditTextItem = 16,
    kIconItem = 32,
    kPictureItem = 64,
  };

  CItemListView() = default;
  // Its scroll controls are released.
  ~CItemListView() override;

  // Loads the item list and builds its views, then the base. No list id or
  // no such list is CDAEError -7053; an item of an unknown kind, or a count
  // or an item reaching past the list's data, is -7400, and leaves none of
  // the list's views behind.
  void OpenTree() override;
  // Binds the scroll controls (horizontal axis 1, vertical axis 2), then the
  // attach pass.
  void Attach() override;
  // Releases the scroll controls, then the detach pass.
  void Detach() override;
  // Drawing clipped to the list.
  void Draw(const Rect* rect) override;
  // Then its own list: the item list id (integer), optionally followed by the
  // ids of the horizontal and the vertical scroll control.
  void ReadDescription(ViewDescriptionParser& parser) override;

  // Moves the content by (dh, dv) in the current port: the pixels shift and
  // only what they uncover is drawn again.
  virtual void ScrollBy(int16_t dh, int16_t dv);
  // The union of the sub-views' frames; all 0 without sub-views.
  virtual void GetContentBounds(Rect* bounds);

  void SetItemListId(int16_t id) { itemListId_ = id; }
  int16_t GetItemListId() const { return itemListId_; }
  OSType GetScrollControlId(int16_t axis) const;
  // The scroll controls bound to this list: each keeps itself here as it
  // binds (releasing one bound before on that axis) and leaves as it unbinds
  // or goes away; the list releases them when it goes.
  CScrollControlView* GetScrollControl(int16_t axis) const;
  void SetScrollControl(int16_t axis, CScrollControlView* control);
  void ForgetScrollControl(CScrollControlView* control);

  // FindView(id) in the start view, then in each of its parents up to the
  // root; null when none has the id.
  static CPlugInView* FindViewUpwards(CPlugInView* start, OSType id);

  // Builds the items of a loaded list (size bytes); see OpenTree.
  void BuildItems(const uint8_t* bytes, int32_t size);
  // The view of one item, by the item's kind.
  CPlugInView* CreateUserItemView(const DialogItemRecord& item);
  CPlugInView* CreateControlItemView(const DialogItemRecord& item);
  CPlugInView* CreateTextItemView(const DialogItemRecord& item);
  CPlugInView* CreateIconItemView(const DialogItemRecord& item);
  CPlugInView* CreatePictureItemView(const DialogItemRecord& item);

 private:
  CPlugInView* CreateItemView(const DialogItemRecord& item);
  void BindScrollControl(OSType id, int16_t axis);

  int16_t itemListId_ = -1;
  OSType horizontalScrollId_ = kNoId;
  OSType verticalScrollId_ = kNoId;
  CScrollControlView* horizontalScroll_ = nullptr;
  CScrollControlView* verticalScroll_ = nullptr;
};
