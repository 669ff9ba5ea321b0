// The library's default process view: an item-list view sized from a dialog
// template resource ('DLOG') of the plug-in's resource file, which also names
// its item list, and painted with its own background pattern.
#pragma once

#include "host/views/dialogs/ItemListView.h"

#include <cstdint>

class CDialogView : public CItemListView {
 public:
  CDialogView() = default;
  ~CDialogView() override;

  // Reads the template: frame (0, 0, height, width), disabled so that clicks
  // reach the items, the item list id; then the items are built. A missing
  // template is CDAEError -7053, one too short for its fields -7400.
  void OpenTree() override;
  // With a port, loads the background pattern once.
  void SetPort(GrafPtr port) override;
  // The dialog's own pattern (null when none could be loaded).
  PixPatHandle GetBackPattern() override { return backPattern_; }

  virtual int16_t GetDialogId() { return dialogId_; }
  virtual void SetDialogId(int16_t id) { dialogId_ = id; }
  virtual int16_t GetBackPatternId() { return backPatternId_; }
  virtual void SetBackPatternId(int16_t id) { backPatternId_ = id; }

 private:
  int16_t dialogId_ = 1;
  int16_t backPatternId_ = 1000;
  PixPatHandle backPattern_ = nullptr;
};
