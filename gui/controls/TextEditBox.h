// The single-line text box: the system's "Edit" control as a native widget
// bound to an observable, capturable text. The text's edit gesture is open
// while the box has the focus; the text is written to the value on every
// change of the control's text (live update, the default) or only on Return
// and when the focus leaves.
#pragma once

#include "core/objects/Holder.h"
#include "datamodel/capture/CaptureText.h"
#include "graphics/color/RGBColor.h"
#include "gui/controls/ControlFont.h"
#include "gui/widgets/NativeWidget.h"

#include <cstdint>
#include <vector>

namespace Pollux {
namespace GUI {
namespace Widgets {

class CTextEditBoxBase : public CWidget {
 public:
  // The source must outlive the box. The I-beam cursor, 75 x 23.
  explicit CTextEditBoxBase(DataModel::TICaptureValue<const char*>& source);
  ~CTextEditBoxBase() override;

  // An "Edit" control under the parent's window, with the client edge when
  // the border flag is set, the font held (else DEFAULT_GUI_FONT) and the
  // source's text. True when the window exists.
  bool Create(IWidget* parent) override;
  using CWidget::Create;

  // Used at creation.
  void SetBorder(bool border) { m_border = border; }
  bool HasBorder() const { return m_border; }
  void SetLiveTextUpdate(bool live) { m_liveUpdate = live; }
  bool IsLiveTextUpdate() const { return m_liveUpdate; }
  // Whether Return ends the edit gesture and begins a new one (the default).
  // A box whose owner frames one gesture around the whole editing, as a
  // fine-edit dialog does, turns it off: Return then only writes the text.
  void SetReturnEndsGesture(bool ends) { m_returnEndsGesture = ends; }
  bool IsReturnEndsGesture() const { return m_returnEndsGesture; }
  // A new colour is stored and the box repainted; a new background colour
  // also gives up the brush made from the old one.
  void SetTextColor(const Graphics::CRGBColor& color);
  void SetBackgroundColor(const Graphics::CRGBColor& color);
  void SetTextBackgroundColor(const Graphics::CRGBColor& color);
  // The text's colour, the box's background and the background behind the
  // text while it is edited.
  Graphics::CRGBColor GetTextColor() const { return m_textColor; }
  Graphics::CRGBColor GetBackgroundColor() const { return m_brushColor; }
  Graphics::CRGBColor GetTextBackgroundColor() const { return m_textBackgroundColor; }
  // Keeps a copy and gives it to the control (no redraw).
  void SetFont(const Graphics::IFont& font);
  // The control's font (see CControlFont::Get); the font held without window.
  Graphics::IFont* GetFont();
  // The control's text, read into the box's buffer: never null, always
  // terminated; empty without window.
  const char* ReadText();
  void SetText(const char* text);
  // Selects as many characters as the source's text has.
  void SelectAll();
  // 0 shows the text itself.
  void SetPasswordCharacter(char character);
  void SetEditable(bool editable);
  void SetUpperCase(bool upper);
  void SetLowerCase(bool lower);
  DataModel::TICaptureValue<const char*>& GetTextSource() { return *m_source; }
  // Notified when Return is pressed in the box, after the text was written
  // (and a new edit gesture begun, unless Return keeps the gesture). A listener may destroy the box's window.
  Core::IEventProvider& GetCommitEvent() { return m_commit; }
  // Ends the edit gesture that the focus opened, when one is open, without
  // writing the text: for an owner that lets the box go while it is edited,
  // also from a listener of the text it writes as it loses the focus, whose
  // release then does not come again.
  void EndGesture();

  // Repaints, then shows the source's text in the control when it differs
  // from the control's (not while such an update runs already).
  void Invalidate() override;
  void HandleNativeEvent(INativeEvent& event) override;

 private:
  // Writes the control's text to the source.
  void WriteText();
  void BeginGesture();
  // The reflected colour requests: the box's colours and brush.
  void AnswerColourRequest(INativeEvent& event);
  void DeleteBrush();
  COLORREF ToColorRef(const Graphics::CRGBColor& color) const { return RGB(color.red, color.green, color.blue); }
  void RedrawIfCreated();

  DataModel::TICaptureValue<const char*>* m_source;
  Core::TCommand<CTextEditBoxBase> m_sourceListener;
  std::vector<char> m_buffer;
  std::int32_t m_length = -1;
  bool m_updating = false;
  // From the focus's arrival to the start of its loss.
  bool m_focused = false;
  // Between the source's Capture and its Release.
  bool m_gestureOpen = false;
  bool m_liveUpdate = true;
  bool m_returnEndsGesture = true;
  Core::CEventProvider m_commit;
  Graphics::CRGBColor m_textColor;
  Graphics::CRGBColor m_brushColor;
  Graphics::CRGBColor m_textBackgroundColor;
  HBRUSH m_brush = nullptr;
  CControlFont m_font;
  bool m_border = true;
};

// A text box that owns its text (a capture text, empty at first).
class CTextEditBox : public Core::THolder<DataModel::CCaptureText>, public CTextEditBoxBase {
 public:
  CTextEditBox() : CTextEditBoxBase(GetHeld()) {}
};

}  // namespace Widgets
}  // namespace GUI
}  // namespace Pollux
