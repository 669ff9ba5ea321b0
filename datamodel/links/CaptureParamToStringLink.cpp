/*
 * Renders a parameter's value as text and writes it to a string target. Two listeners drive it
 * beside the base link: one rebinds the formatter when the source's description changes, the other
 * runs an update when the formatter changes, so a new description reaches the text through both in
 * turn.
 */
#include "datamodel/links/CaptureParamToStringLink.h"

#include <memory>

namespace Pollux {
namespace DataModel {
namespace Objects {

CCaptureParamToStringLink::CCaptureParamToStringLink(IConstCaptureParam* source, ICaptureString* target)
    : TBaseCaptureObjectLink(source, target),
      m_formatter("%.1f", false, "{text_value} {unit}"),
      m_formatterChanged(this, &CCaptureParamToStringLink::OnFormatterChanged),
      m_sourceInfoChanged(this, &CCaptureParamToStringLink::BindFormatter) {
  // The base took the source with its own hooks: bind it here, before the
  // formatter is listened to, so that nothing is written yet.
  OnSourceChanged();
  m_formatter.GetChangedEventProvider().AppendListener(m_formatterChanged);
}

CCaptureParamToStringLink::~CCaptureParamToStringLink() {
  m_formatter.GetChangedEventProvider().RemoveListener(m_formatterChanged);
  if (GetSource() != nullptr) GetSource()->GetInfo().GetChangedEventProvider().RemoveListener(m_sourceInfoChanged);
}

void CCaptureParamToStringLink::BindFormatter() {
  if (GetSource() != nullptr) {
    m_formatter.SetParamInfo(GetSource()->GetInfo());
  } else {
    // The local description may go out of scope here because the formatter keeps its own copy.
    const CParamInfo empty;
    m_formatter.SetParamInfo(empty);
  }
}

void CCaptureParamToStringLink::OnSourceChanging() {
  // The listener has to leave the outgoing source while GetSource still returns it.
  if (GetSource() != nullptr) GetSource()->GetInfo().GetChangedEventProvider().RemoveListener(m_sourceInfoChanged);
  BindFormatter();
}

void CCaptureParamToStringLink::OnSourceChanged() {
  if (GetSource() != nullptr) GetSource()->GetInfo().GetChangedEventProvider().AppendListener(m_sourceInfoChanged);
  BindFormatter();
}

void CCaptureParamToStringLink::OnFormatterChanged() {
  if (!IsTriggerOnModify()) RunUpdate();
}

void CCaptureParamToStringLink::Update() {
  IConstCaptureParam* source = GetSource();
  ICaptureString* target = GetTarget();
  if (source == nullptr || target == nullptr) return;
  char* text = nullptr;
  m_formatter.ValueToText(source->GetValue(), text);
  // The buffer from ValueToText belongs to the caller and is freed on return, so text is valid
  // only until then.
  std::unique_ptr<char[]> held(text);
  target->SetValue(text);
}

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
