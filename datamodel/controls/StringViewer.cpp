/*
 * Follows a string it does not own and keeps a capture flag that announces its changes. The
 * control built on it passes its own capture and release on to the string, and moves a held
 * capture along when another string is connected.
 */
#include "datamodel/controls/StringViewer.h"

#include "core/text/CharString.h"

namespace Pollux {
namespace DataModel {
namespace Controls {

CBaseStringViewer::CBaseStringViewer(IConstCaptureString& string)
    : m_string(&string), m_relay(this, &CBaseStringViewer::OnStringChanged) {
  // Old and new are one string: this only starts listening.
  CBaseStringViewer::Connect(&string);
}

CBaseStringViewer::~CBaseStringViewer() { m_string->GetValueChangedEvent().RemoveListener(m_relay); }

void CBaseStringViewer::Connect(IConstCaptureString* string) {
  if (string == nullptr) return;
  m_string->GetValueChangedEvent().RemoveListener(m_relay);
  // The old text is copied before the switch, so listeners hear of a new string only when the text
  // differs.
  const Core::CCharString before(m_string->GetValue());
  m_string = string;
  string->GetValueChangedEvent().AppendListener(m_relay);
  if (!before.EqualsText(string->GetValue())) m_valueChanged.Notify();
}

bool CBaseStringViewer::BeginCapture() {
  if (m_isCaptured) return false;
  // The flag changes before the event, so a listener that asks already sees the new state.
  m_isCaptured = true;
  m_captured.Notify();
  return true;
}

bool CBaseStringViewer::EndCapture() {
  if (!m_isCaptured) return false;
  m_isCaptured = false;
  m_released.Notify();
  return true;
}

CStringControl::CStringControl(ICaptureString& string) : CBaseStringViewer(string), m_controlledString(&string) {}

CStringControl::~CStringControl() {
  // A box destroyed while it has the focus must not leave the string held.
  if (IsCaptured()) m_controlledString->Release();
}

void CStringControl::Connect(ICaptureString* string) {
  if (string == nullptr) return;
  ICaptureString* previous = m_controlledString;
  m_controlledString = string;
  CBaseStringViewer::Connect(string);
  // A capture in progress moves over: the old string is released before the new one is captured.
  if (IsCaptured() && previous != string) {
    previous->Release();
    string->Capture();
  }
}

// A string that is not an ICaptureString casts to null, and the connection stays as it was.
void CStringControl::Connect(IConstCaptureString* string) { Connect(dynamic_cast<ICaptureString*>(string)); }

void CStringControl::Capture() {
  if (BeginCapture()) m_controlledString->Capture();
}

void CStringControl::Release() {
  if (EndCapture()) m_controlledString->Release();
}

}  // namespace Controls
}  // namespace DataModel
}  // namespace Pollux
