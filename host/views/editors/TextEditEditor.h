// The base of the control editors that take typed text: while it holds the
// keyboard focus it edits a host text-edit record. Keys the control accepts
// go into the record; the up and down arrows step the control (the other
// way round when reversed).
#pragma once

#include "host/views/editors/ControlEditor.h"

#include <cstdint>

class CTextEditEditor : public CControlEditor {
 public:
  static constexpr char kUpArrow = 30;
  static constexpr char kDownArrow = 31;
  // A click with shift extends the record's selection.
  static constexpr uint16_t kExtendSelectionModifier = 0x0200;

  CTextEditEditor() = default;
  // An edit still open is disposed of.
  ~CTextEditEditor() override;

  // Only the editor's own flag (sub-views are not visited); an open edit is
  // redrawn.
  void Deactivate() override;
  void Activate() override;
  // Not editing or bound to no control: unhandled. A key the control
  // accepts goes into the record; the arrows step the control and are
  // handled even at either end; any other key is not handled.
  void HandleKey(char key, bool* handled) override;
  // Disposes of an open edit.
  void EndEdit(bool commit) override;
  bool WantsFocus() override { return true; }
  // While editing, the click goes to the record; otherwise, when the editor
  // is active, an edit begins.
  void TrackMouse(EventRecord* event, bool noTracking) override;
  // Then the record's caret blinks.
  void Idle(EventRecord* event) override;
  bool IsHighlighted() override { return false; }
  // Reads the view's list, then its own in place of the control editor's:
  // at least one element, each the control id (a four-character code) or
  // "reverse".
  void ReadDescription(ViewDescriptionParser& parser) override;

  bool IsReversed() const { return reversed_; }
  void SetReversed(bool reversed) { reversed_ = reversed; }
  TEHandle GetEditRecord() const { return edit_; }
  // A key went into the text since the edit began.
  bool WasTyped() const { return typed_; }

 protected:
  // The record's deactivation and disposal.
  void CloseEditRecord();

  TEHandle edit_ = nullptr;
  bool reversed_ = false;
  bool typed_ = false;
  RGBColor savedFore_{0, 0, 0};  // the port's colours when the edit began
  RGBColor savedBack_{0, 0, 0};
};

// A new editor of this class (the description keyword table makes its own).
CTextEditEditor* CreateTextEditEditor();
