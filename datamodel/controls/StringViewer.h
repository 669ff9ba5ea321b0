#pragma once

// The widget side of a string object: a text widget or a tooltip shows it
// through a string viewer, an edit box types into it through a string
// control.
//
// The viewer is itself a string capture object. Its text is the string's
// text of the moment (read at every call, nothing cached) and its
// description the string's; it relays the string's value-changed event, and
// connecting another string tells of a change only when the new text differs
// from the old one byte by byte. Its captured state is its own gesture: the
// string control's Capture and Release, each transition notified once and
// passed on to the string.
//
// The string is not owned: it must outlive the viewer or be replaced by
// Connect before it goes. GUI thread only.

#include "core/events/Command.h"
#include "core/events/EventProvider.h"
#include "core/objects/Connect.h"
#include "datamodel/capture/CaptureKinds.h"

namespace Pollux {
namespace DataModel {
namespace Controls {

class CBaseStringViewer : public virtual IConstCaptureString {
 public:
  explicit CBaseStringViewer(IConstCaptureString& string);
  CBaseStringViewer(const CBaseStringViewer&) = delete;
  CBaseStringViewer& operator=(const CBaseStringViewer&) = delete;
  ~CBaseStringViewer() override;

  // Shows another string (or the same one again, which only renews the
  // listening); notifies the value change when the text differs. A null
  // string is ignored.
  virtual void Connect(IConstCaptureString* string);

  const Objects::IConstStringInfo& GetInfo() const override { return m_string->GetInfo(); }
  Objects::IConstStringInfo& GetInfo() override { return m_string->GetInfo(); }
  const char* GetValue() const override { return m_string->GetValue(); }
  Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChanged; }
  Core::IEventProvider& GetCapturedEvent() const override { return m_captured; }
  Core::IEventProvider& GetReleasedEvent() const override { return m_released; }
  bool IsCaptured() const override { return m_isCaptured; }

  IConstCaptureString& GetString() const { return *m_string; }

 protected:
  // The own gesture: true when the state changed (and its event was told).
  bool BeginCapture();
  bool EndCapture();

 private:
  void OnStringChanged() { m_valueChanged.Notify(); }

  IConstCaptureString* m_string;
  bool m_isCaptured = false;
  mutable Core::CEventProvider m_captured;
  mutable Core::CEventProvider m_released;
  mutable Core::CEventProvider m_valueChanged;
  Core::TCommand<CBaseStringViewer> m_relay;
};

// The read-only viewer (string texts, string tooltips).
class CStringViewer : public CBaseStringViewer, public virtual Core::TIConnect<IConstCaptureString> {
 public:
  explicit CStringViewer(IConstCaptureString& string) : CBaseStringViewer(string) {}

  void Connect(IConstCaptureString* string) override { CBaseStringViewer::Connect(string); }
};

// The viewer of a writable string that the user types into. A gesture of the
// control is a gesture on the string: Capture and Release reach the string
// once per transition. A control destroyed mid-gesture releases the string;
// one connected to another string mid-gesture carries the gesture over.
class CStringControl : public CBaseStringViewer,
                       public virtual ICaptureString,
                       public virtual Core::TIConnect<ICaptureString> {
 public:
  explicit CStringControl(ICaptureString& string);
  ~CStringControl() override;

  // Edits another string from now on; a null string is ignored.
  void Connect(ICaptureString* string) override;
  // Only a writable string can be edited: a read-only one is ignored.
  void Connect(IConstCaptureString* string) override;

  // Hands the text to the string, which decides what to keep; its change
  // comes back as the viewer's value change.
  void SetValue(const char* text) override { m_controlledString->SetValue(text); }
  void Capture() override;
  void Release() override;

  ICaptureString& GetControlledString() const { return *m_controlledString; }

 private:
  ICaptureString* m_controlledString;
};

}  // namespace Controls
}  // namespace DataModel
}  // namespace Pollux
