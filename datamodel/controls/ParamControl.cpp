#include "datamodel/controls/ParamControl.h"

#include <climits>
#include <cstdint>

namespace Pollux {
namespace DataModel {
namespace Controls {

namespace {

// ratio x (count - 1) + 1, or -1 when that does not fit an int (ratios
// come from skins).
int FineCount(int count, int ratio) {
  const int64_t fine = int64_t{ratio} * (int64_t{count} - 1) + 1;
  return fine > INT_MAX ? -1 : static_cast<int>(fine);
}

}  // namespace

CParamControl::CParamControl(ICaptureParam& param) : CBaseParamViewer(param), m_controlledParam(&param) {}

CParamControl::~CParamControl() {
  // A widget that goes mid-gesture (a skin unloaded during a drag) must not
  // leave the host with a touch that never ends.
  if (m_ownCapture.IsCaptured()) m_controlledParam->Release();
}

void CParamControl::Connect(ICaptureParam* param) {
  if (param == nullptr) return;
  ICaptureParam* previous = m_controlledParam;
  m_controlledParam = param;
  CBaseParamViewer::Connect(param);
  // The gesture goes on, on the new parameter: each one sees a balanced
  // capture and release.
  if (m_ownCapture.IsCaptured() && previous != param) {
    previous->Release();
    param->Capture();
  }
}

void CParamControl::SetPosition(double position) {
  if (!m_enable.IsEnabled()) return;
  position = position < 1.0 ? position : 1.0;  // a NaN becomes 1
  position = position > 0.0 ? position : 0.0;
  m_controlledParam->SetValue(PositionToValue(position));
}

void CParamControl::ResetToDefault() {
  if (!m_enable.IsEnabled()) return;
  m_controlledParam->SetValue(m_controlledParam->GetInfo().GetDefault());
}

void CParamControl::Capture() {
  if (m_ownCapture.IsCaptured()) return;
  m_ownCapture.Capture();
  m_controlledParam->Capture();
}

void CParamControl::Release() {
  if (!m_ownCapture.IsCaptured()) return;
  m_ownCapture.Release();
  m_controlledParam->Release();
}

void CParamControl::SetFineMode(bool fine) {
  if (fine == m_fineMode) return;
  m_fineMode = fine;
  // The detents the skin set, before any positions zoom multiplies them.
  const int count = GetPositionsCount();
  if (count == -1) return;
  if (fine) {
    const int fineCount = FineCount(count, m_fineRatio);
    if (fineCount != -1) SetPositionsCount(fineCount);
    if (fineCount == -1 || GetPositionsCount() != fineCount) {
      // The parameter's type limits the count (a boolean or an integer), or
      // the fine count would not fit: the detents stay as they were.
      SetPositionsCount(count);
      m_fineMode = false;
    }
  } else {
    // The position shown stays on its fine detent until the value moves.
    ApplyPositionsCount((count - 1) / m_fineRatio + 1);
  }
}

void CParamControl::SetFineRatio(int ratio) {
  if (ratio < 1) ratio = 1;
  if (ratio == m_fineRatio) return;
  if (!m_fineMode) {
    m_fineRatio = ratio;
    return;
  }
  SetFineMode(false);
  m_fineRatio = ratio;
  SetFineMode(true);
}

}  // namespace Controls
}  // namespace DataModel
}  // namespace Pollux
