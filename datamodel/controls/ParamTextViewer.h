#pragma once

// A parameter shown as text, and typed text turned back into its value.
//
// The text viewer is an observable text that follows one parameter: its
// formatter (a CParamDataToText, template "{text_value} {unit}" unless the
// skin sets another) formats the current value with its own copy of the
// parameter's description, and the text changes when the value, the
// description or a formatter setting makes it read differently. The capture
// state is the parameter's.
//
// The number format of "{value}" is "%.1f", or "%.0f" for boolean and
// integer parameters. It follows the parameter's type at every connection
// and description change, until a format is set explicitly: through
// SetNumberFormat, or on the formatter when the format set differs from the
// one the viewer chose itself.
//
// The text control also takes typed text: the formatter parses it (the
// description's own formatter first, then as a number of the parameter's
// type), a finite value is limited to the parameter's live range and
// written, and the text then shows the formatted value again. Text that does
// not parse, or parses to NaN or infinity, leaves the parameter as it is.
//
// The parameter is not owned: it must outlive the viewer or be replaced by
// Connect before it goes.

#include "core/events/Command.h"
#include "core/events/EventProvider.h"
#include "core/objects/Connect.h"
#include "core/objects/Update.h"
#include "core/text/CharString.h"
#include "datamodel/capture/CaptureKinds.h"
#include "dsp/valuetext/ParamDataToText.h"

namespace Pollux {
namespace DataModel {
namespace Controls {

class IParamTextViewer : public virtual TIConstCaptureValue<const char*> {
 public:
  virtual IConstCaptureParam& GetParam() const = 0;
};

class CBaseParamTextViewer : public virtual IParamTextViewer, public Core::IUpdate {
 public:
  explicit CBaseParamTextViewer(IConstCaptureParam& param);
  CBaseParamTextViewer(const CBaseParamTextViewer&) = delete;
  CBaseParamTextViewer& operator=(const CBaseParamTextViewer&) = delete;
  ~CBaseParamTextViewer() override;

  // Shows another parameter (or the same one again): listens to it alone,
  // takes its description and formats its value. A null one is ignored.
  virtual void Connect(IConstCaptureParam* param);

  // The current text; empty only before the first connection.
  const char* GetValue() const override { return m_text.GetCString(); }
  // Notified when the text changes.
  Core::IEventProvider& GetValueChangedEvent() const override { return m_textChanged; }
  Core::IEventProvider& GetCapturedEvent() const override { return m_captured; }
  Core::IEventProvider& GetReleasedEvent() const override { return m_released; }
  bool IsCaptured() const override { return m_param->IsCaptured(); }
  IConstCaptureParam& GetParam() const override { return *m_param; }

  // The formatter's settings (template, number format, digits, prefix) are
  // the widget's; each change formats the text again.
  Objects::CParamDataToText& GetFormatter() { return m_formatter; }
  const Objects::CParamDataToText& GetFormatter() const { return m_formatter; }
  // Sets the number format for good: the parameter's type no longer
  // chooses it. False (nothing changes) for a format the formatter refuses.
  bool SetNumberFormat(const char* format);

  void Update() override { UpdateText(); }
  // Formats the current value; notifies when the text changed. Always true.
  bool UpdateText();
  // Takes the parameter's description anew, then formats.
  void OnParamInfoChanged();

 protected:
  // The text shown, without formatting (the typed text of a text control).
  void SetText(const char* text) { m_text.SetText(text); }
  void NotifyTextChanged() { m_textChanged.Notify(); }

 private:
  // The type's number format (unless one was set explicitly) and a copy of
  // the description in the formatter, formatted once.
  void TakeDescription();
  void OnFormatterChanged();
  void OnParamCaptured() { m_captured.Notify(); }
  void OnParamReleased() { m_released.Notify(); }

  Objects::CParamDataToText m_formatter;
  Core::CCharString m_text;
  IConstCaptureParam* m_param = nullptr;
  // The number format the viewer chose by the parameter's type, and whether
  // another one was set instead.
  const char* m_typeFormat;
  bool m_explicitFormat = false;
  // Set while the description is being taken: the formatter's changes are
  // formatted once, at the end.
  bool m_takingDescription = false;
  mutable Core::CEventProvider m_textChanged;
  mutable Core::CEventProvider m_captured;
  mutable Core::CEventProvider m_released;
  Core::TCommand<CBaseParamTextViewer> m_valueCommand;
  Core::TCommand<CBaseParamTextViewer> m_capturedCommand;
  Core::TCommand<CBaseParamTextViewer> m_releasedCommand;
  Core::TCommand<CBaseParamTextViewer> m_descriptionCommand;
  Core::TCommand<CBaseParamTextViewer> m_formatterCommand;
};

// The read-only text viewer (parameter texts, ruler labels, tooltips).
class CParamTextViewer : public CBaseParamTextViewer, public virtual Core::TIConnect<IConstCaptureParam> {
 public:
  explicit CParamTextViewer(IConstCaptureParam& param) : CBaseParamTextViewer(param) {}

  void Connect(IConstCaptureParam* param) override { CBaseParamTextViewer::Connect(param); }
};

class IParamTextControl : public virtual IParamTextViewer, public virtual TICaptureValue<const char*> {
 public:
  virtual ICaptureParam& GetControlledParam() const = 0;
};

// The text form of a parameter that the user types into (edit boxes,
// fine-edit dialogs).
class CParamTextControl : public CBaseParamTextViewer,
                          public virtual IParamTextControl,
                          public virtual Core::TIConnect<ICaptureParam> {
 public:
  explicit CParamTextControl(ICaptureParam& param);

  // Edits another parameter from now on; a null one is ignored.
  void Connect(ICaptureParam* param) override;
  // Only a writable parameter can be edited: a read-only one is ignored.
  void Connect(IConstCaptureParam* param) override;

  // Typed text: shown as typed for one notification, written when it parses
  // to a finite value (limited to the range), then formatted again.
  void SetValue(const char* text) override;
  // The capture state is the parameter's; the control counts the captures
  // it took, so that a gesture ends on the parameter it began on: connected
  // to another parameter mid-gesture, the control carries its captures over
  // (releases them on the old parameter, takes them on the new one), and a
  // control destroyed mid-gesture releases them. A release without a capture
  // of its own reaches the parameter as before.
  void Capture() override;
  void Release() override;
  ICaptureParam& GetControlledParam() const override { return *m_controlledParam; }

  ~CParamTextControl() override;

 private:
  ICaptureParam* m_controlledParam;
  int m_ownCaptures = 0;
};

}  // namespace Controls
}  // namespace DataModel
}  // namespace Pollux
