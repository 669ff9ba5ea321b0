/*
 * Converts controller values to parameter values and back. Both directions work on positions: the
 * ends of the setting's range are mapped to positions first, and the curve, or its inverse on the
 * way back, runs between them. Input goes through ApplyMIDIInput, which fills the record and then
 * moves each matching parameter; output goes through MakeMIDIOutputMessage, which relies on the
 * caller to keep lastValue between calls.
 */
#include "plugin/midi/MIDIMapping.h"

#include <algorithm>
#include <cmath>

#include "datamodel/params/ParamValueCurve.h"
#include "dsp/valuetext/ParamPositionMapper.h"
#include "plugin/midi/MIDICCSetting.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

namespace {

using DataModel::Objects::IConstParamInfo;
using DataModel::Objects::IParamPositionMapper;

double ToPosition(const IParamPositionMapper* mapper, double value) {
  return mapper ? mapper->ValueToPosition(value) : value;
}

}  // namespace

double MIDIValueToParamValue(const IMIDICCSetting& setting, const IConstParamInfo& info, int value) {
  const double x = std::min(std::max(value, 0), 127) * (1.0 / 127.0);
  const Math::IFunction* curve = nullptr;
  const Math::IFunction* inverse = nullptr;
  DataModel::Objects::GetParamValueCurveFunctions(setting.GetCurve(), curve, inverse);
  const IParamPositionMapper* mapper = info.GetPositionMapper();
  const double pMin = ToPosition(mapper, setting.GetMin());
  const double pMax = ToPosition(mapper, setting.GetMax());
  // With ends at positions 0.2 and 0.6, a curve result of 0.25 gives 0.3. A minimum above the
  // maximum makes the difference negative and so reverses the direction.
  const double position = pMin + curve->Evaluate(x) * (pMax - pMin);
  return mapper ? mapper->PositionToValue(position) : position;
}

int ParamValueToMIDIValue(const IMIDICCSetting& setting, const IConstParamInfo& info, double value) {
  if (std::isnan(value)) return -1;
  const Math::IFunction* curve = nullptr;
  const Math::IFunction* inverse = nullptr;
  DataModel::Objects::GetParamValueCurveFunctions(setting.GetCurve(), curve, inverse);
  const IParamPositionMapper* mapper = info.GetPositionMapper();
  const double pMin = ToPosition(mapper, setting.GetMin());
  const double pMax = ToPosition(mapper, setting.GetMax());
  double p = ToPosition(mapper, value) - pMin;
  // Equal ends would divide by zero. In a reversed range both differences are negative, so p still
  // runs from 0 to 1.
  if (pMax != pMin) p /= pMax - pMin;
  if (!(p >= 0.0)) p = 0.0;  // also a NaN position
  p = std::min(p, 1.0);
  const double y = inverse->Evaluate(p);
  const double m = std::min(std::max(y * 127.0, 0.0), 127.0);
  // m is not negative, so adding a half and truncating rounds to the nearest: 63.5 gives 64, and
  // 127 stays 127.
  return static_cast<int>(m + 0.5);
}

bool ApplyMIDIInput(const Containers::IConstVector<IMIDICCSetting>& settings,
                    Containers::IVector<IMIDIMappedParam>* params, const MIDI::IConstMIDIEvent& event,
                    CMIDICCRecord& record) {
  if (params == nullptr) return false;
  if (MIDI::GetMIDIMessageType(event) != MIDI::kMIDIControlChange) return false;
  const int number = MIDI::GetMIDIControllerNumber(event);
  const int value = MIDI::GetMIDIControllerValue(event);
  if (number < 0 || value < 0) return false;  // a truncated message
  // The record is filled before the settings are searched, so a controller that no setting maps is
  // still reported.
  record.channel = MIDI::GetMIDIMessageChannel(event) + 1;
  record.number = number;
  record.value = value;
  const int count = std::min(settings.GetCount(), params->GetCount());
  for (int i = 0; i < count; ++i) {
    const IMIDICCSetting* setting = settings.GetAt(i);
    IMIDIMappedParam* param = params->GetAt(i);
    if (setting == nullptr || param == nullptr || !setting->IsMIDIEnabled()) continue;
    if (setting->GetType() != kMIDIMessageCC || setting->GetNumber() != number) continue;
    if (setting->GetChannel() != 0 && setting->GetChannel() != record.channel) continue;
    const double v = MIDIValueToParamValue(*setting, param->GetInfo(), value);
    const bool wasCaptured = param->IsCaptured();
    param->Capture();
    param->SetValue(v);
    // Releasing a capture that was there before would end the gesture of whoever holds it.
    if (!wasCaptured) param->Release();
  }
  return true;
}

bool MakeMIDIOutputMessage(const IMIDICCSetting& setting, const IConstParamInfo& info, double value, int& lastValue,
                           MIDI::CMIDIEvent& event) {
  if (!setting.IsMIDIEnabled()) return false;
  const int m = ParamValueToMIDIValue(setting, info, value);
  // m is 0 or more past the first test, so a lastValue of -1 lets the first message through.
  if (m < 0 || m == lastValue) return false;
  lastValue = m;
  const unsigned char bytes[3] = {0xB0, 0, 0};
  event.Assign(bytes, 3);
  MIDI::SetMIDIMessageChannel(event, std::max(setting.GetChannel(), 1) - 1);
  MIDI::SetMIDIControllerNumber(event, setting.GetNumber() & 0x7F);
  MIDI::SetMIDIControllerValue(event, m);
  event.SetTime(0);
  return true;
}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
