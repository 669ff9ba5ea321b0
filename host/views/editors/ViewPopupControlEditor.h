// A pop-up whose menu is a whole dialog view: a click pops up a host menu
// showing the dialog (from its 'DLOG' resource) with up to four editors of
// the same control inside, which edit the control while the menu is up. The
// library's own menu definition routine (ViewPopupMenuDefinition) draws,
// sizes, places and scrolls the menu and hands the clicks in it to the
// dialog; the menu itself never chooses an item.
#pragma once

#include "host/views/editors/ControlEditor.h"
#include "host/views/popups/PopupMenu.h"
#include "host/views/popups/PopupMenuGeometry.h"

#include <cstdint>
#include <memory>

class CDialogView;

class CViewPopupControlEditor : public CControlEditor {
 public:
  static constexpr int kMaxInnerEditors = 4;
  // The foreground the dialog is drawn and clicked with.
  static constexpr RGBColor kDialogForeColor = {0, 0, 0x2222};
  // Ticks each scroll step waits.
  static constexpr int32_t kScrollPause = 4;

  CViewPopupControlEditor();
  ~CViewPopupControlEditor() override;

  // The tree, then the menu and its region. CDAEError -7053 when either
  // cannot be made.
  void Open() override;
  // With the button still down, the inner editors join the control and the
  // menu pops up at the click; they leave it again on every way out.
  // Nothing when the button is up already; a click that is not tracked gets
  // the default tracking.
  void TrackMouse(EventRecord* event, bool noTracking) override;
  // Makes and opens the dialog view and finds the inner editors in it,
  // unbound from whatever they bound to there; then the base.
  void OpenTree() override;
  // The background only.
  void DrawSelf(const Rect* rect) override;
  // Then its own list: the dialog's resource id (an integer), then up to
  // four inner editor ids (four-character codes).
  void ReadDescription(ViewDescriptionParser& parser) override;

  // The dialog's size (h width, v height).
  virtual void GetContentSize(Point* size);
  // The menu for a click point: its top-left at the point, or, with a first
  // inner editor, moved so that the editor's value point lands on it.
  // Neither axis moves it to fit.
  virtual void CalcMenuRect(Rect* rect, Point point, int16_t* axes);
  // Scrolls (with a pause) when the point lies within the visible menu on an
  // arrow's side of the rows; false when nothing moved.
  virtual bool ScrollIfNeeded(Point point);
  // Moves the rows' pixels, the content and the dialog, recomputes the
  // arrows and draws what was uncovered; then pauses.
  virtual void ScrollMenu(int16_t dh, int16_t dv);

  int16_t GetDialogId() const { return dialogId_; }
  void SetDialogId(int16_t id) { dialogId_ = id; }
  OSType GetInnerEditorId(int index) const { return innerIds_[index]; }
  void SetInnerEditorId(int index, OSType id) { innerIds_[index] = id; }
  CControlEditor* GetInnerEditor(int index) const { return inner_[index]; }
  // Null until opened.
  CDialogView* GetDialogView() const { return dialog_.get(); }
  int16_t GetSystemFont() const { return systemFont_; }
  int16_t GetSystemFontSize() const { return systemFontSize_; }
  PopupMenuLayout& GetMenuLayout() { return layout_; }
  MenuRef GetMenu() const { return menu_.GetMenu(); }
  RgnHandle GetRegion() const { return menu_.GetRegion(); }

 private:
  // The inner editors leave the control view they joined for the pop-up.
  void ReleaseInnerEditors();

  int16_t systemFont_ = 3;
  int16_t systemFontSize_ = 9;
  PopupMenuLayout layout_;
  std::unique_ptr<CDialogView> dialog_;
  CControlEditor* inner_[kMaxInnerEditors] = {};  // in the dialog: it owns them
  int16_t dialogId_ = 0;
  OSType innerIds_[kMaxInnerEditors] = {kNoId, kNoId, kNoId, kNoId};
  PopupMenu menu_;
};

// A new editor of this class (the description keyword table makes its own).
CViewPopupControlEditor* CreateViewPopupControlEditor();
