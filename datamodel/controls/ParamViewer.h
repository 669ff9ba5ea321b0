#pragma once

// The parameter viewer: a display mapping connected to a live parameter. It
// keeps the clamped display position of the parameter's current value and
// announces when that position moves (value changes, setting changes, range
// changes), and it mirrors whether some party holds the parameter captured.
//
// Its own capture state (IConstCapture) is the viewer's user gesture: a
// read-only viewer never changes it; the editing control drives it.
//
// The parameter is not owned: it must outlive the viewer or be replaced by
// Connect before it goes. The viewer leaves no listener behind on a parameter
// it no longer shows.

#include "core/events/Command.h"
#include "core/events/EventProvider.h"
#include "core/objects/Capture.h"
#include "core/objects/Connect.h"
#include "core/objects/Update.h"
#include "datamodel/capture/CaptureKinds.h"
#include "datamodel/controls/ParamViewerConfig.h"

namespace Pollux {
namespace DataModel {
namespace Controls {

class IParamViewer : public virtual Core::IConstCapture,
                     public virtual IParamViewerConfig,
                     public virtual IReverse {
 public:
  virtual IConstCaptureParam& GetParam() const = 0;
  // The position of the parameter's current value, clamped to 0..1.
  virtual double GetPosition() const = 0;
  // Captured exactly while the parameter is (it follows the parameter's
  // last captured or released event).
  virtual const Core::IConstCapture& GetParamCapture() const = 0;
  virtual Core::IEventProvider& GetPositionChangedEvent() const = 0;
};

class CBaseParamViewer : public virtual IParamViewer, public Core::IUpdate, public CParamViewerConfig {
 public:
  explicit CBaseParamViewer(IConstCaptureParam& param);
  ~CBaseParamViewer() override;

  // Shows another parameter (or the same one again): listens to it alone,
  // takes its description, works out the position and mirrors its capture
  // state. A null parameter is ignored.
  void Connect(IConstCaptureParam* param);

  Core::IEventProvider& GetCapturedEvent() const override { return m_ownCapture.GetCapturedEvent(); }
  Core::IEventProvider& GetReleasedEvent() const override { return m_ownCapture.GetReleasedEvent(); }
  bool IsCaptured() const override { return m_ownCapture.IsCaptured(); }

  IConstCaptureParam& GetParam() const override { return *m_param; }
  double GetPosition() const override { return m_position; }
  const Core::IConstCapture& GetParamCapture() const override { return m_paramCapture; }
  Core::IEventProvider& GetPositionChangedEvent() const override { return m_positionChanged; }

  void Update() override { UpdatePosition(); }
  // Takes the position of the parameter's value and notifies when it moved.
  virtual void UpdatePosition();

 protected:
  // The viewer's own gesture, for the editing control to drive.
  Core::CCapture m_ownCapture;
  // The mirror of the parameter's capture state.
  Core::CCapture m_paramCapture;

 private:
  IConstCaptureParam* m_param = nullptr;
  double m_position = 0.0;
  mutable Core::CEventProvider m_positionChanged;
  Core::TCommand<CBaseParamViewer> m_valueCommand;
  Core::TCommand<Core::CCapture> m_capturedCommand;
  Core::TCommand<Core::CCapture> m_releasedCommand;
  Core::TCommand<CBaseParamViewer> m_mappingCommand;
};

// The read-only viewer (meters).
class CParamViewer : public CBaseParamViewer, public virtual Core::TIConnect<IConstCaptureParam> {
 public:
  explicit CParamViewer(IConstCaptureParam& param) : CBaseParamViewer(param) {}

  void Connect(IConstCaptureParam* param) override { CBaseParamViewer::Connect(param); }
};

}  // namespace Controls
}  // namespace DataModel
}  // namespace Pollux
