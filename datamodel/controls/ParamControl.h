#pragma once

// The parameter control: the editing form of the parameter viewer, through
// which every knob, slider, button, switch, pad and parameter text control
// edits its parameter. The widget turns input into display positions; the
// control turns a position into a value through its display mapping and
// writes it to the parameter.
//
// A user's gesture is framed by Capture and Release of the control: the
// control's own capture state (the viewer's IConstCapture) and a capture of
// the parameter, which the host sees as an automation touch and release.
// A second Capture while captured and a Release while not captured do
// nothing. A control destroyed mid-gesture releases the parameter; one
// connected to another parameter mid-gesture carries the gesture over
// (releases the old parameter, captures the new one).
//
// A disabled control ignores SetPosition and ResetToDefault; capturing still
// works. Fine mode multiplies the detents by the fine ratio: n detents
// become ratio x (n - 1) + 1; a parameter without detents is unaffected. A
// boolean or integer parameter, whose count its type limits, refuses it, and
// so does a ratio whose fine count would not fit an int: the detents stay.
//
// The parameter is not owned: it must outlive the control or be replaced by
// Connect before it goes.

#include "core/objects/Capture.h"
#include "core/objects/Connect.h"
#include "core/objects/Enable.h"
#include "datamodel/capture/CaptureKinds.h"
#include "datamodel/controls/ParamViewer.h"

namespace Pollux {
namespace DataModel {
namespace Controls {

class IParamControl : public virtual IParamViewer, public virtual Core::ICapture, public virtual Core::IEnable {
 public:
  // Sets the parameter to the value shown at the position (limited to 0..1,
  // a NaN counts as 1), snapped to the detents and to the parameter's type.
  virtual void SetPosition(double position) = 0;
  // Sets the parameter's default exactly, not through the mapping.
  virtual void ResetToDefault() = 0;
  // Capture and release of the mirror of the parameter's capture state, so
  // that a party holding a value published for the control shows as holding
  // the parameter.
  virtual void CaptureParamCapture() = 0;
  virtual void ReleaseParamCapture() = 0;
  virtual void SetFineMode(bool fine) = 0;
  virtual bool IsFineMode() const = 0;
  // Below 1 counts as 1.
  virtual void SetFineRatio(int ratio) = 0;
  virtual int GetFineRatio() const = 0;
  virtual ICaptureParam& GetControlledParam() const = 0;
  // What the page keys multiply a key step by.
  virtual double GetKeyStepFactor() const = 0;
};

class CParamControl : public CBaseParamViewer,
                      public virtual IParamControl,
                      public virtual Core::TIConnect<ICaptureParam> {
 public:
  // Enabled, fine ratio 10, fine mode off, key step factor 5.
  explicit CParamControl(ICaptureParam& param);
  ~CParamControl() override;

  // Edits another parameter from now on; a null parameter is ignored.
  void Connect(ICaptureParam* param) override;

  void SetPosition(double position) override;
  void ResetToDefault() override;
  void CaptureParamCapture() override { m_paramCapture.Capture(); }
  void ReleaseParamCapture() override { m_paramCapture.Release(); }
  void SetFineMode(bool fine) override;
  bool IsFineMode() const override { return m_fineMode; }
  void SetFineRatio(int ratio) override;
  int GetFineRatio() const override { return m_fineRatio; }
  ICaptureParam& GetControlledParam() const override { return *m_controlledParam; }
  double GetKeyStepFactor() const override { return m_keyStepFactor; }

  void Capture() override;
  void Release() override;

  bool IsEnabled() const override { return m_enable.IsEnabled(); }
  Core::IEventProvider& GetEnabledChangedEvent() const override { return m_enable.GetEnabledChangedEvent(); }
  void SetEnabled(bool enabled) override { m_enable.SetEnabled(enabled); }

 private:
  ICaptureParam* m_controlledParam;
  Core::CEnable m_enable{true};
  double m_keyStepFactor = 5.0;
  int m_fineRatio = 10;
  bool m_fineMode = false;
};

}  // namespace Controls
}  // namespace DataModel
}  // namespace Pollux
