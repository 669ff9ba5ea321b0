/*
 * Keeps a parameter's value as formatted text and, in the control, parses typed text back into a
 * value. Value, description and formatter changes all lead to UpdateText, which notifies only when
 * the text reads differently. m_typeFormat and m_explicitFormat together decide whether the
 * parameter's type still chooses the number format. The control keeps a writable pointer beside
 * the viewer's read-only one, and its Connect must move both along with the captures it counts.
 */
#include "datamodel/controls/ParamTextViewer.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace Pollux {
namespace DataModel {
namespace Controls {

namespace {

const char kRealFormat[] = "%.1f";
const char kWholeFormat[] = "%.0f";
const char kDefaultTemplate[] = "{text_value} {unit}";

// Booleans and integers show no decimals.
const char* TypeFormat(int type) {
  return type == Objects::kParamTypeBoolean || type == Objects::kParamTypeInteger || type == Objects::kParamTypeTwoState
             ? kWholeFormat
             : kRealFormat;
}

}  // namespace

CBaseParamTextViewer::CBaseParamTextViewer(IConstCaptureParam& param)
    : m_formatter(kRealFormat, false, kDefaultTemplate),
      m_typeFormat(kRealFormat),
      m_valueCommand(this, &Core::IUpdate::Update),
      m_capturedCommand(this, &CBaseParamTextViewer::OnParamCaptured),
      m_releasedCommand(this, &CBaseParamTextViewer::OnParamReleased),
      m_descriptionCommand(this, &CBaseParamTextViewer::OnParamInfoChanged),
      m_formatterCommand(this, &CBaseParamTextViewer::OnFormatterChanged) {
  // Formats the first text itself, so the formatter's listener can wait until the next line.
  CBaseParamTextViewer::Connect(&param);
  m_formatter.GetChangedEventProvider().AppendListener(m_formatterCommand);
}

CBaseParamTextViewer::~CBaseParamTextViewer() {
  m_param->GetValueChangedEvent().RemoveListener(m_valueCommand);
  m_param->GetCapturedEvent().RemoveListener(m_capturedCommand);
  m_param->GetReleasedEvent().RemoveListener(m_releasedCommand);
  m_param->GetInfo().GetChangedEventProvider().RemoveListener(m_descriptionCommand);
  m_formatter.GetChangedEventProvider().RemoveListener(m_formatterCommand);
}

void CBaseParamTextViewer::Connect(IConstCaptureParam* param) {
  if (param == nullptr) return;
  // Read before m_param is replaced, since it is the old parameter's state that is compared at the
  // end.
  const bool wasCaptured = m_param != nullptr && m_param->IsCaptured();
  if (m_param != nullptr) {
    m_param->GetValueChangedEvent().RemoveListener(m_valueCommand);
    m_param->GetCapturedEvent().RemoveListener(m_capturedCommand);
    m_param->GetReleasedEvent().RemoveListener(m_releasedCommand);
    m_param->GetInfo().GetChangedEventProvider().RemoveListener(m_descriptionCommand);
  }
  m_param = param;
  param->GetValueChangedEvent().AppendListener(m_valueCommand);
  param->GetCapturedEvent().AppendListener(m_capturedCommand);
  param->GetReleasedEvent().AppendListener(m_releasedCommand);
  param->GetInfo().GetChangedEventProvider().AppendListener(m_descriptionCommand);
  TakeDescription();
  // The capture state is the parameter's: a change of parameter that
  // changes it is told like any other.
  if (param->IsCaptured() != wasCaptured) {
    if (wasCaptured) {
      m_released.Notify();
    } else {
      m_captured.Notify();
    }
  }
}

void CBaseParamTextViewer::OnParamInfoChanged() {
  if (m_param != nullptr) TakeDescription();
}

void CBaseParamTextViewer::TakeDescription() {
  // While this is set OnFormatterChanged returns at once, so no text is built from a new format
  // and an old description.
  m_takingDescription = true;
  // A widget is built on a placeholder and connected later, and a
  // description may change its type: the format follows the type until the
  // skin sets one.
  if (!m_explicitFormat) {
    m_typeFormat = TypeFormat(m_param->GetInfo().GetType());
    m_formatter.SetFormat(m_typeFormat);
  }
  m_formatter.SetParamInfo(m_param->GetInfo());
  m_takingDescription = false;
  UpdateText();
}

bool CBaseParamTextViewer::SetNumberFormat(const char* format) {
  if (!Objects::CParamValueToText::IsValidFormat(format)) return false;
  // Set here because OnFormatterChanged cannot tell: "%.1f" set over a type format of "%.1f"
  // compares equal there, yet must survive a later change to an integer parameter.
  m_explicitFormat = true;
  m_formatter.SetFormat(format);
  return true;
}

void CBaseParamTextViewer::OnFormatterChanged() {
  if (m_takingDescription) return;
  // Compared by content, so setting the type's own format directly on the formatter leaves the
  // type in charge.
  if (std::strcmp(m_formatter.GetFormat(), m_typeFormat) != 0) m_explicitFormat = true;
  UpdateText();
}

bool CBaseParamTextViewer::UpdateText() {
  char* text = nullptr;
  m_formatter.ValueToText(m_param->GetValue(), text);
  // The text arrives as an array this method must free; the holder does so on both returns.
  std::unique_ptr<char[]> held(text);
  // With "%.1f", a move from 0.51 to 0.52 reads "0.5" both times and is not notified.
  if (m_text.EqualsText(text)) return true;
  m_text.SetText(text);
  m_textChanged.Notify();
  return true;
}

CParamTextControl::CParamTextControl(ICaptureParam& param) : CBaseParamTextViewer(param), m_controlledParam(&param) {}

CParamTextControl::~CParamTextControl() {
  // Runs before the base destructor, while the viewer still listens to the parameter.
  for (; m_ownCaptures > 0; --m_ownCaptures) m_controlledParam->Release();
}

void CParamTextControl::Connect(ICaptureParam* param) {
  if (param == nullptr) return;
  ICaptureParam* previous = m_controlledParam;
  // Reconnecting the same parameter moves nothing. Otherwise two captures held become two on the
  // new parameter and two releases on the old, and m_ownCaptures stays 2.
  const int captures = previous != param ? m_ownCaptures : 0;
  // The new parameter is taken before the viewer moves to it, and the old
  // one let go after, so that the capture state the viewer shows does not
  // blink.
  for (int i = 0; i < captures; ++i) param->Capture();
  // Set before the base connects, because listeners notified from there may ask for
  // GetControlledParam.
  m_controlledParam = param;
  CBaseParamTextViewer::Connect(param);
  for (int i = 0; i < captures; ++i) previous->Release();
}

void CParamTextControl::Capture() {
  ++m_ownCaptures;
  m_controlledParam->Capture();
}

void CParamTextControl::Release() {
  if (m_ownCaptures > 0) --m_ownCaptures;
  m_controlledParam->Release();
}

// Overridden so that a connection through the base cannot move the viewer alone and leave
// m_controlledParam on the old parameter.
void CParamTextControl::Connect(IConstCaptureParam* param) { Connect(dynamic_cast<ICaptureParam*>(param)); }

void CParamTextControl::SetValue(const char* text) {
  SetText(text);
  double value = 0.0;
  // A NaN would pass both range comparisons below unchanged, hence the finite check first.
  if (GetFormatter().TextToValue(text, value) && std::isfinite(value)) {
    const Objects::IConstParamInfo& info = m_controlledParam->GetInfo();
    // With a range of 0 to 10, a parsed 12 writes 10 and a parsed -3 writes 0.
    if (value < info.GetMin()) value = info.GetMin();
    if (value > info.GetMax()) value = info.GetMax();
    m_controlledParam->SetValue(value);
  }
  // Notified even if the text ends up the same, which UpdateText would pass over; the call after
  // it replaces refused text with the formatted value.
  NotifyTextChanged();
  UpdateText();
}

}  // namespace Controls
}  // namespace DataModel
}  // namespace Pollux
