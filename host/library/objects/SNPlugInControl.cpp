/*
 * Ties a control to its plug-in and the host: it joins and registers when built, and undoes both
 * in reverse order when destroyed. The text methods skip null outputs and answer 0 either way.
 */
#include "host/library/objects/SNPlugInControl.h"

#include "PlugInObjectService.h"
#include "host/library/objects/HostPlugInObjectService.h"
#include "host/library/objects/PlugIn.h"

CSNPlugInControl::CSNPlugInControl(CPlugIn* plugIn) : m_plugIn(plugIn) {
  if (plugIn != nullptr) plugIn->GetControls().Add(this);
  RegisterHostPlugInObject(this, kPlugInObjectControl);
}

CSNPlugInControl::~CSNPlugInControl() {
  UnregisterHostPlugInObject(this);
  // Null when no plug-in was given or ForgetPlugIn has run; there is then no list to leave.
  if (m_plugIn != nullptr) m_plugIn->GetControls().Remove(this);
}

int32_t CSNPlugInControl::GetName(CPlugInNameText* text) {
  if (text != nullptr) m_names.SelectName(*text);
  return 0;
}

int32_t CSNPlugInControl::GetNameForValue(CPlugInNameText* text, int32_t, uint8_t* flag) {
  if (flag != nullptr) *flag = 0;
  return GetName(text);
}

int32_t CSNPlugInControl::GetValueText(int32_t, CPlugInNameText* text) {
  if (text != nullptr) text->Set("0");
  return 0;
}

int32_t CSNPlugInControl::Reserved13(CPlugInNameText* text) {
  if (text != nullptr) text->Clear();
  return 0;
}

int32_t CSNPlugInControl::Reserved16(uint8_t* flag, int32_t* value) {
  if (flag != nullptr) *flag = 0;
  if (value != nullptr) *value = 0;
  return 0;
}
