#pragma once

// A string of the skin shown as text: read-only (TEXT with a "string_id"),
// or editable (TEXT_FIELD), where a left click opens the string fine-edit
// dialog with its top-left corner at the mouse and a right press puts the
// string's default text back. Both draw the string's current text with a
// text drawer; without a width of its own the widget grows and shrinks with
// the text.
//
// The string is not owned: it must outlive the widget or be replaced through
// the string viewer's or control's Connect. GUI thread only.

#include "datamodel/controls/StringViewer.h"
#include "graphics/drawers/TextDrawer.h"
#include "gui/dialogs/FineEditDialogOpener.h"
#include "gui/lightwidgets/LightWidget.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

class CGUIStringViewer : public GUI::CLightWidget {
 public:
  // transparent: the text is drawn without filling its background (as the
  // skin builder makes it).
  CGUIStringViewer(IConstCaptureString& string, bool transparent);
  ~CGUIStringViewer() override;

  Graphics::I2DGraphics* GetOwnGraphics() override { return &m_textDrawer; }

  // The connection to the real string.
  Controls::CStringViewer& GetStringViewer() { return m_stringViewer; }
  // The font, colours, format and automatic size.
  Graphics::CTextDrawer& GetTextDrawer() { return m_textDrawer; }

 private:
  Controls::CStringViewer m_stringViewer;
  Graphics::CTextDrawer m_textDrawer;
};

class CGUIStringEditableViewer : public GUI::CLightWidget {
 public:
  // The widget's mouse handler: opens the editor, restores the default, and
  // passes every event on to the widget's default handler. It owns the
  // editor it opened last.
  class CMouseEvents : public GUI::CMouseTarget {
   public:
    CMouseEvents(CGUIStringEditableViewer& widget, GUI::IMouseTarget& delegate);
    // An open editor goes (ending its gesture) while the widget still stands.
    ~CMouseEvents() override;

    void OnLeftClick(const GUI::IMouseEvent& event) override;
    void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
    // Writes the default text inside one gesture, also when the string holds
    // it already.
    void OnRightButtonDown(const GUI::IMouseEvent& event) override;

    // The editor opened last (its window may be gone), or null.
    GUI::CWindow* GetEditor() const { return m_editor.Get(); }

   private:
    // Replaces the editor with one at the event's point on the screen.
    // False when a listener destroyed the widget meanwhile, and this
    // handler with it.
    bool OpenEditor(const GUI::IMouseEvent& event);

    CGUIStringEditableViewer* m_widget;
    GUI::CFineEditDialogHolder m_editor;
  };

  CGUIStringEditableViewer(ICaptureString& string, bool transparent);
  ~CGUIStringEditableViewer() override;

  Graphics::I2DGraphics* GetOwnGraphics() override { return &m_textDrawer; }
  GUI::IMouseTarget& GetMouseHandler() override { return m_mouseEvents; }

  // True (as constructed): a left click opens the editor; false: a left
  // double click does.
  void SetEditOnSingleClick(bool single) { m_editOnSingleClick = single; }
  bool IsEditOnSingleClick() const { return m_editOnSingleClick; }

  // The connection to the real string, its text, default and gestures.
  Controls::CStringControl& GetStringControl() { return m_stringControl; }
  Graphics::CTextDrawer& GetTextDrawer() { return m_textDrawer; }
  CMouseEvents& GetMouseEvents() { return m_mouseEvents; }

 private:
  Controls::CStringControl m_stringControl;
  Graphics::CTextDrawer m_textDrawer;
  CMouseEvents m_mouseEvents;
  bool m_editOnSingleClick = true;
};

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
