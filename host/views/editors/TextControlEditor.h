// A text field for a control: its sub-view 'text' (a static text view) shows
// the control's value as text, and with the keyboard focus a host text-edit
// record lies over it to take a typed value. Losing the focus hands what
// was typed to the control view for conversion.
#pragma once

#include "host/views/editors/TextEditEditor.h"

#include <cstdint>

class CStaticTextView;

class CTextControlEditor : public CTextEditEditor {
 public:
  // What is handed over for conversion: the typed text's first characters.
  static constexpr int kMaxConvertedLength = 30;
  static constexpr OSType kTextViewId = MakeOSType('t', 'e', 'x', 't');

  CTextControlEditor() = default;

  // With a port: the typed text (when something was typed, the edit is
  // committed and a control is bound) is converted and becomes the value;
  // otherwise, or when the control refuses the text, the value's text comes
  // back. Without a port the edit is only closed.
  void EndEdit(bool commit) override;
  // Opens the edit record over the text view's text, all of it selected.
  // Nothing without a text view, or when an edit is open already.
  void BeginEdit() override;
  // The sub-views first, then the edit: it lies over the text view.
  void Draw(const Rect* rect) override;
  // Finds the text view and gives it the editor's frame; then binds.
  void Attach() override;
  void Detach() override;
  // The edit, while there is one and the editor is active.
  void DrawSelf(const Rect* rect) override;
  // The text view (and an open edit) shows the value's text.
  void ValueChanged() override;

  CStaticTextView* GetTextView() const { return textView_; }

 private:
  CStaticTextView* textView_ = nullptr;  // a sub-view: the tree owns it
};

// A new editor of this class (the description keyword table makes its own).
CTextControlEditor* CreateTextControlEditor();
