/*
 * Follows one parameter and keeps its value as a display position. A change of the mapping or of
 * the parameter leads to UpdatePosition, which notifies only when the position moves. The
 * parameter's capture events drive m_paramCapture, a mirror of its state.
 */
#include "datamodel/controls/ParamViewer.h"

namespace Pollux {
namespace DataModel {
namespace Controls {

CBaseParamViewer::CBaseParamViewer(IConstCaptureParam& param)
    : CParamViewerConfig(param.GetInfo()),
      m_valueCommand(this, &Core::IUpdate::Update),
      m_capturedCommand(&m_paramCapture, &Core::CCapture::Capture),
      m_releasedCommand(&m_paramCapture, &Core::CCapture::Release),
      m_mappingCommand(this, &CBaseParamViewer::UpdatePosition) {
  GetChangedEvent().AppendListener(m_mappingCommand);
  Connect(&param);
}

CBaseParamViewer::~CBaseParamViewer() {
  // No null check is needed: the constructor connects a reference, and Connect ignores null.
  m_param->GetValueChangedEvent().RemoveListener(m_valueCommand);
  m_param->GetCapturedEvent().RemoveListener(m_capturedCommand);
  m_param->GetReleasedEvent().RemoveListener(m_releasedCommand);
  GetChangedEvent().RemoveListener(m_mappingCommand);
}

void CBaseParamViewer::Connect(IConstCaptureParam* param) {
  if (param == nullptr) return;
  if (m_param != nullptr) {
    m_param->GetValueChangedEvent().RemoveListener(m_valueCommand);
    m_param->GetCapturedEvent().RemoveListener(m_capturedCommand);
    m_param->GetReleasedEvent().RemoveListener(m_releasedCommand);
  }
  // Set before the mapping connects below, so that a mapping change raised there computes the
  // position from the new parameter.
  m_param = param;
  param->GetValueChangedEvent().AppendListener(m_valueCommand);
  param->GetCapturedEvent().AppendListener(m_capturedCommand);
  param->GetReleasedEvent().AppendListener(m_releasedCommand);
  CParamViewerConfig::Connect(param->GetInfo());
  // Still needed when the mapping stays the same, as the new parameter's value may differ.
  UpdatePosition();
  // A parameter left while captured must not leave the mirror captured.
  if (param->IsCaptured()) {
    m_paramCapture.Capture();
  } else {
    m_paramCapture.Release();
  }
}

void CBaseParamViewer::UpdatePosition() {
  if (m_param == nullptr) return;
  const double position = ValueToPosition(m_param->GetValue(), true);
  if (position == m_position) return;
  m_position = position;
  m_positionChanged.Notify();
}

}  // namespace Controls
}  // namespace DataModel
}  // namespace Pollux
