/*
 * Gives a skin model named access to a plug-in's parameters, curves, strings, surfaces, properties
 * and MIDI data. BindPluginObjects makes a short-lived CBinder, which walks the lists the
 * connections offer, builds an id for an entry, asks the exposure for that id's mask and, where it
 * is not 0, registers an object under the id. Plug-in values are reached through timer proxies
 * driven by the model's timer provider, with a capture wrapper beneath where the source is not a
 * parameter already. What is made here is handed to the model, so the binder can go away while the
 * bindings stay.
 */
#include "plugin/binding/PluginModelBinding.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

#include "core/events/CallbackHelper.h"
#include "core/objects/DestroyAdapter.h"
#include "core/objects/DynamicObject.h"
#include "datamodel/proxies/CaptureObjectTimerProxy.h"
#include "datamodel/proxies/CaptureParamTimerProxy.h"
#include "datamodel/wrappers/CaptureValueWrapper.h"
#include "dsp/valuetext/EnumToText.h"
#include "plugin/binding/MIDICCMessageTimerProxy.h"

namespace Pollux {
namespace Audio {
namespace Plugin {
namespace {

using AppEngine::ISkinModel;
using DataModel::CTimerProxyBase;
using DataModel::Objects::CParamInfo;

enum class EMaskKind { kParam, kString, kCurve, kSurface, kProperty };

// The pattern must hold exactly one %d for the index: "dsp.input%d" with 3 gives "dsp.input3".
// snprintf ends the text within the 64 bytes, so a longer id would be cut at 63 characters.
std::string FormatId(const char* pattern, int index) {
  char id[64];
  std::snprintf(id, sizeof(id), pattern, index);
  return id;
}

// A description of this binding: type, range, default and name, nothing else
// set; no formatter given, so the description's default one serves.
CParamInfo MakeInfo(int type, double min, double max, double defaultValue, const char* name, const char* unit = "") {
  return CParamInfo(type, min, max, defaultValue, name, unit, "", nullptr, nullptr);
}

using CPausedWrapper = DataModel::TCaptureValueWrapper<CTimerProxyBase, bool>;
using CSampleRateWrapper = DataModel::TConstCaptureValueWrapper<const Core::TIConstValue<double>, double>;
using CMessageFieldWrapper = DataModel::TConstCaptureValueWrapper<const IConstMIDICCMessage, int>;
using CSettingIntWrapper = DataModel::TCaptureValueWrapper<IMIDICCSetting, int>;
using CSettingDoubleWrapper = DataModel::TCaptureValueWrapper<IMIDICCSetting, double>;
using CSettingBoolWrapper = DataModel::TCaptureValueWrapper<IMIDICCSetting, bool>;

// Lives only for the length of one BindPluginObjects call and holds borrowed references and
// pointers. Objects it creates must therefore refer to the timer provider, the listeners or the
// sources directly, not to the binder.
class CBinder {
 public:
  // The model must already have a timer provider, since its pointer is dereferenced here; the
  // exposure and both listeners may be null.
  CBinder(const IPluginGUIConnections& connections, ISkinModel& model, AppEngine::ISkinModelExposure* exposure,
          Core::ICommand* changeListener, Core::ICommand* nonTriggerChangeListener)
      : m_connections(connections),
        m_model(model),
        m_exposure(exposure),
        m_timers(*model.GetTimerProvider()),
        m_changeListener(changeListener),
        m_nonTriggerChangeListener(nonTriggerChangeListener) {}

  void BindSampleRate();
  template <class Proxy, class Source, class Registered>
  void BindFamily(Containers::IVector<Source>* sources, const char* pattern, EMaskKind kind, bool writable,
                  bool (ISkinModel::*add)(const char*, Registered*, int, int));
  void BindMIDI(Core::ICommand* inputListener, Core::ICommand* outputListener);

 private:
  int Mask(EMaskKind kind, const std::string& id) const;
  template <class T>
  void Own(T* object) {
    m_model.AddOwnedObject(new CoreUtilities::TDestroyAdapter<T>(object));
  }
  void Attach(Core::IEventProvider& event, Core::ICommand* listener) {
    // A null listener attaches nothing, so callers pass optional listeners without checking. The
    // helper tying listener to event is given to the model, because no one here keeps a pointer to
    // it.
    if (listener != nullptr) Own(new CoreUtilities::CCallbackHelper(event, *listener));
  }
  void AddPausedCompanion(const std::string& id, int mask, CTimerProxyBase& proxy);
  template <class Param>
  void BindMIDISettings(Containers::IVector<IMIDICCSetting>& settings, Containers::IVector<Param>* params,
                        const char* prefix, Core::ICommand* settingListener);
  template <class Wrapper, class Getter, class Setter>
  void BindSetting(IMIDICCSetting& setting, const std::string& id, const CParamInfo& info, Getter getter, Setter setter,
                   Core::ICommand* settingListener);

  const IPluginGUIConnections& m_connections;
  ISkinModel& m_model;
  AppEngine::ISkinModelExposure* m_exposure;
  System::ITimerProvider& m_timers;
  Core::ICommand* m_changeListener;
  Core::ICommand* m_nonTriggerChangeListener;
};

// Without an exposure object an id gets the object, info and default bits, so everything offered
// is bound. With one, its answer for the id decides, and callers take 0 as a reason not to
// register that id.
int CBinder::Mask(EMaskKind kind, const std::string& id) const {
  if (m_exposure == nullptr) return AppEngine::kExposeObject | AppEngine::kExposeInfo | AppEngine::kExposeDefault;
  switch (kind) {
    case EMaskKind::kParam:
      return m_exposure->GetParamMask(id.c_str());
    case EMaskKind::kString:
      return m_exposure->GetStringMask(id.c_str());
    case EMaskKind::kCurve:
      return m_exposure->GetCurveMask(id.c_str());
    case EMaskKind::kSurface:
      return m_exposure->GetSurfaceMask(id.c_str());
    case EMaskKind::kProperty:
      return m_exposure->GetPropertyMask(id.c_str());
  }
  return 0;
}

void CBinder::BindSampleRate() {
  const Core::TIConstValue<double>* sampleRate = m_connections.GetSampleRate();
  if (sampleRate == nullptr) return;
  const char* id = "dsp.sample_rate";
  const int mask = Mask(EMaskKind::kParam, id);
  if (mask == 0) return;
  auto* wrapper = new CSampleRateWrapper(sampleRate, &Core::TIConstValue<double>::GetValue,
                                         &sampleRate->GetValueChangedEvent(), nullptr, nullptr);
  wrapper->GetWrapperInfo().CopyFrom(MakeInfo(2, 0, std::numeric_limits<double>::max(), 0, "Sample Rate", "Hz"));
  // The proxy is built on the wrapper, yet only the proxy goes to AddTimedConstParam, so the
  // wrapper needs an owner of its own.
  Own(wrapper);
  m_model.AddTimedConstParam(id, new DataModel::Objects::CConstCaptureParamTimerProxy(*wrapper, m_timers), mask, 1);
}

void CBinder::AddPausedCompanion(const std::string& id, int mask, CTimerProxyBase& proxy) {
  // The wrapper turns the proxy's pause state into a parameter of range 0 to 1, reading IsPaused
  // and writing SetPaused. No event is passed in the place where BindSetting passes the setting's
  // changed event, so the wrapper is given no signal when the proxy is paused by another path.
  auto* wrapper = new CPausedWrapper(&proxy, &CTimerProxyBase::IsPaused, &CTimerProxyBase::SetPaused, nullptr, nullptr,
                                     nullptr, nullptr, nullptr);
  wrapper->GetWrapperInfo().CopyFrom(MakeInfo(0, 0, 1, 0, id.c_str()));
  m_model.AddDisconnectableParam(id.c_str(), wrapper, mask, 1);
}

// A proxy referred to only through its ".paused" companion is still kept by
// the model (as an owned object), so that the companion never outlives it.
template <class Proxy, class Source, class Registered>
void CBinder::BindFamily(Containers::IVector<Source>* sources, const char* pattern, EMaskKind kind, bool writable,
                         bool (ISkinModel::*add)(const char*, Registered*, int, int)) {
  if (sources == nullptr) return;
  for (int i = 0; i < sources->GetCount(); ++i) {
    const std::string id = FormatId(pattern, i);
    const int mask = Mask(kind, id);
    const std::string pausedId = id + ".paused";
    // The companion is a parameter whatever the family's kind, so "dsp.input_curve0.paused" is
    // looked up with the parameter masks. The two masks are independent: either one alone is
    // enough to create the proxy, and with neither the entry is not even fetched.
    const int pausedMask = Mask(EMaskKind::kParam, pausedId);
    if (mask == 0 && pausedMask == 0) continue;
    Source* source = sources->GetAt(i);
    if (source == nullptr) continue;
    auto* proxy = new Proxy(*source, m_timers);
    if (mask != 0) {
      (m_model.*add)(id.c_str(), proxy, mask, 1);
    } else {
      Own(proxy);
    }
    if (writable) {
      Attach(proxy->GetValueChangedEvent(), m_changeListener);
      bool momentary = false;
      // Type 3 parameters are momentary and reach only the general change listener. The test is
      // compiled only for ICaptureParam sources, so proxies of the other families need no GetType
      // on their info; for them momentary stays false.
      if constexpr (std::is_same<Source, DataModel::ICaptureParam>::value) momentary = proxy->GetInfo().GetType() == 3;
      if (!momentary) Attach(proxy->GetValueChangedEvent(), m_nonTriggerChangeListener);
    }
    if (pausedMask != 0) AddPausedCompanion(pausedId, pausedMask, *proxy);
  }
}

// Builds a chain for one field: the wrapper makes the getter and setter pair look like a parameter
// and is given the setting's changed event, and the timer proxy on top is what the model and the
// listeners see. The caller must have found a non-zero mask, as it is not tested again here.
template <class Wrapper, class Getter, class Setter>
void CBinder::BindSetting(IMIDICCSetting& setting, const std::string& id, const CParamInfo& info, Getter getter,
                          Setter setter, Core::ICommand* settingListener) {
  auto* wrapper = new Wrapper(&setting, getter, setter, nullptr, nullptr, &setting.GetChangedEvent(), nullptr, nullptr);
  wrapper->GetWrapperInfo().CopyFrom(info);
  Own(wrapper);
  auto* proxy = new DataModel::Objects::CCaptureParamTimerProxy(*wrapper, m_timers);
  m_model.AddTimedParam(id.c_str(), proxy, Mask(EMaskKind::kParam, id), 1);
  Attach(proxy->GetValueChangedEvent(), m_changeListener);
  Attach(proxy->GetValueChangedEvent(), m_nonTriggerChangeListener);
  Attach(proxy->GetValueChangedEvent(), settingListener);
}

// A setting is paired with the parameter of the same index; indices beyond
// the shorter of the two lists are left out.
template <class Param>
void CBinder::BindMIDISettings(Containers::IVector<IMIDICCSetting>& settings, Containers::IVector<Param>* params,
                               const char* prefix, Core::ICommand* settingListener) {
  // A null parameter list counts as 0 and binds nothing; 16 settings with 10 parameters bind
  // indices 0 to 9.
  const int count = std::min(settings.GetCount(), params != nullptr ? params->GetCount() : 0);
  for (int i = 0; i < count; ++i) {
    const std::string base = FormatId(prefix, i);
    // The five field ids are checked first, so an index with none exposed is skipped before its
    // setting and parameter are fetched. Once one mask is non-zero, the || stops asking for the
    // rest.
    bool referenced = false;
    for (const char* field : {".channel", ".cc", ".min", ".max", ".enabled"})
      referenced = referenced || Mask(EMaskKind::kParam, base + field) != 0;
    if (!referenced) continue;
    IMIDICCSetting* setting = settings.GetAt(i);
    const DataModel::IConstCaptureParam* param = params->GetAt(i);
    if (setting == nullptr || param == nullptr) continue;
    // A std::string must not be built from a null pointer, so a nameless parameter gives an empty
    // prefix and the label becomes just " Channel".
    const std::string name = param->GetInfo().GetName() != nullptr ? param->GetInfo().GetName() : "";

    std::string id = base + ".channel";
    if (Mask(EMaskKind::kParam, id) != 0) {
      CParamInfo info = MakeInfo(1, 0, 16, 0, (name + " Channel").c_str());
      info.SetValueToText(new DataModel::Objects::CParamValueToText("%.0f", false, "{value}"), true);
      BindSetting<CSettingIntWrapper>(*setting, id, info, &IMIDICCSetting::GetChannel, &IMIDICCSetting::SetChannel,
                                      settingListener);
    }
    id = base + ".cc";
    if (Mask(EMaskKind::kParam, id) != 0) {
      CParamInfo info = MakeInfo(1, 0, 127, 65, (name + " CC").c_str());
      info.SetValueToText(new DataModel::Objects::CParamValueToText("%.0f", false, "{value}"), true);
      BindSetting<CSettingIntWrapper>(*setting, id, info, &IMIDICCSetting::GetNumber, &IMIDICCSetting::SetNumber,
                                      settingListener);
    }
    id = base + ".min";
    if (Mask(EMaskKind::kParam, id) != 0) {
      // The limits are values of the parameter itself, so its description is copied and only the
      // name changed: for a parameter running from -60 to 12, the ".min" field has that same
      // range. The ".max" field is made likewise.
      CParamInfo info(param->GetInfo());
      info.SetName((name + " min").c_str());
      BindSetting<CSettingDoubleWrapper>(*setting, id, info, &IMIDICCSetting::GetMin, &IMIDICCSetting::SetMin,
                                         settingListener);
    }
    id = base + ".max";
    if (Mask(EMaskKind::kParam, id) != 0) {
      CParamInfo info(param->GetInfo());
      info.SetName((name + " max").c_str());
      BindSetting<CSettingDoubleWrapper>(*setting, id, info, &IMIDICCSetting::GetMax, &IMIDICCSetting::SetMax,
                                         settingListener);
    }
    id = base + ".enabled";
    if (Mask(EMaskKind::kParam, id) != 0) {
      CParamInfo info = MakeInfo(0, 0, 1, 0, (name + " Enabled").c_str());
      info.SetValueToText(new DataModel::Objects::CEnumToText("Off;On", 0), true);
      BindSetting<CSettingBoolWrapper>(*setting, id, info, &IMIDICCSetting::IsMIDIEnabled,
                                       &IMIDICCSetting::SetMIDIEnabled, settingListener);
    }
  }
}

void CBinder::BindMIDI(Core::ICommand* inputListener, Core::ICommand* outputListener) {
  IMIDIController* controller = m_connections.GetMIDIController();
  if (controller == nullptr) return;
  // One proxy serves both fields and the refresh time, so a single timer covers the whole message.
  // The model owns it from the start, since the objects made below only point to it.
  auto* proxy = new CConstMIDICCMessageTimerProxy(controller->GetLastMessage(), m_timers);
  Own(proxy);
  auto* object = new Runtime::CDynamicObject();
  object->AddRefreshTimeProperty(proxy, false);
  // Registered without asking for a mask, so the object with the refresh time is added whenever
  // there is a MIDI controller.
  m_model.GetObjects().AddObject("midi.last_message", object, true);

  struct Field {
    const char* id;
    int (IConstMIDICCMessage::*getter)() const;
    CParamInfo info;
  } fields[] = {{"midi.last_message.channel", &IConstMIDICCMessage::GetChannel, MakeInfo(1, 1, 16, 1, "Channel")},
                {"midi.last_message.cc", &IConstMIDICCMessage::GetNumber, MakeInfo(1, 0, 127, 0, "CC")}};
  for (const Field& field : fields) {
    const int mask = Mask(EMaskKind::kParam, field.id);
    if (mask == 0) continue;
    const IConstMIDICCMessage* message = proxy;
    // No timer proxy is put on top, unlike for settings: the message proxy already raises its
    // changed event from the timer tick. The getters still go through it to the source, so a read
    // gives the value at that moment, which may be newer than the one that raised the event.
    auto* wrapper = new CMessageFieldWrapper(message, field.getter, &proxy->GetChangedEvent(), nullptr, nullptr);
    wrapper->GetWrapperInfo().CopyFrom(field.info);
    m_model.AddDisconnectableConstParam(field.id, wrapper, mask, 1);
  }

  BindMIDISettings(controller->GetInputSettings(), m_connections.GetInputParams(), "midi.input%d", inputListener);
  BindMIDISettings(controller->GetOutputSettings(), m_connections.GetOutputParams(), "midi.output%d", outputListener);
}

}  // namespace

// A null list, sample rate or controller drops just its own ids; the rest are still bound. The
// MIDI setting listeners are told of setting changes in addition to the two general listeners.
void BindPluginObjects(const IPluginGUIConnections& connections, ISkinModel& model,
                       AppEngine::ISkinModelExposure* exposure, Core::ICommand* changeListener,
                       Core::ICommand* nonTriggerChangeListener, Core::ICommand* midiInputSettingListener,
                       Core::ICommand* midiOutputSettingListener) {
  using namespace DataModel;
  using namespace DataModel::Objects;
  CBinder binder(connections, model, exposure, changeListener, nonTriggerChangeListener);
  binder.BindSampleRate();
  // The proxy type is given by hand, while the source and registered types are deduced from the
  // list and the add method, so types that do not fit together fail to compile. Only the input
  // families pass true for writable.
  binder.BindFamily<CCaptureParamTimerProxy>(connections.GetInputParams(), "dsp.input%d", EMaskKind::kParam, true,
                                             &ISkinModel::AddTimedParam);
  binder.BindFamily<CConstCaptureParamTimerProxy>(connections.GetOutputParams(), "dsp.output%d", EMaskKind::kParam,
                                                  false, &ISkinModel::AddTimedConstParam);
  binder.BindFamily<CConstCaptureParamTimerProxy>(connections.GetPrivateOutputParams(), "dsp.private_output%d",
                                                  EMaskKind::kParam, false, &ISkinModel::AddTimedConstParam);
  binder.BindFamily<TCaptureObjectTimerProxy<const Math::IFunction&, IConstCurveInfo>>(
      connections.GetInputCurves(), "dsp.input_curve%d", EMaskKind::kCurve, true, &ISkinModel::AddTimedCurve);
  binder.BindFamily<TConstCaptureObjectTimerProxy<const Math::IFunction&, IConstCurveInfo>>(
      connections.GetOutputCurves(), "dsp.output_curve%d", EMaskKind::kCurve, false, &ISkinModel::AddTimedConstCurve);
  binder.BindFamily<TCaptureObjectTimerProxy<const char*, IConstStringInfo>>(
      connections.GetInputStrings(), "dsp.input_string%d", EMaskKind::kString, true, &ISkinModel::AddTimedString);
  binder.BindFamily<TConstCaptureObjectTimerProxy<const char*, IConstStringInfo>>(
      connections.GetOutputStrings(), "dsp.output_string%d", EMaskKind::kString, false,
      &ISkinModel::AddTimedConstString);
  binder.BindFamily<TCaptureObjectTimerProxy<const Math::IBinaryFunction&, IConstSurfaceInfo>>(
      connections.GetInputSurfaces(), "dsp.input_surface%d", EMaskKind::kSurface, true, &ISkinModel::AddTimedSurface);
  binder.BindFamily<TConstCaptureObjectTimerProxy<const Math::IBinaryFunction&, IConstSurfaceInfo>>(
      connections.GetOutputSurfaces(), "dsp.output_surface%d", EMaskKind::kSurface, false,
      &ISkinModel::AddTimedConstSurface);
  binder.BindFamily<TCaptureObjectTimerProxy<const IDynamicPropertyValue&, IConstCustomPropertyInfo>>(
      connections.GetInputCustomProperties(), "dsp.input_property%d", EMaskKind::kProperty, true,
      &ISkinModel::AddTimedProperty);
  binder.BindFamily<TConstCaptureObjectTimerProxy<const IDynamicPropertyValue&, IConstCustomPropertyInfo>>(
      connections.GetOutputCustomProperties(), "dsp.output_property%d", EMaskKind::kProperty, false,
      &ISkinModel::AddTimedConstProperty);
  binder.BindMIDI(midiInputSettingListener, midiOutputSettingListener);
}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
