/*
 * Drives one plug-in instance through the module's numbered calls: creates it, finds its controls
 * by name, turns typed values into control values and sets them. Module-wide calls go through the
 * session, calls on the instance through CallOn. Living instances are also kept in one shared
 * list, which the host's answer to a value request searches for the instance and control it names.
 * OpenInstance gives the order needed: load, open, set up the sample rate, create, then apply the
 * settings.
 */
#include "platform/host/program/HostInstance.h"

#include "hostdriver/Engine.h"
#include "platform/host/program/CommandOptions.h"
#include "platform/host/program/LocalText.h"

#include <algorithm>
#include <cstring>
#include <set>

const char* const kInstanceOptionsUsage =
    "  --module PATH      the plug-in module (default: the project's own)\n"
    "  --mono             a mono instance (default: stereo)\n"
    "  --set NAME=VALUE   sets a control once the instance exists (repeatable); VALUE is a\n"
    "                     number in the control's units, one of its value texts, or for a\n"
    "                     control of named steps (a switch, a list of words) the step's\n"
    "                     number from 0\n";

// Answers 1 when the option was taken, 0 when it is not one of these (with `at` unmoved, so the
// caller can try other options) and -1 with a reason for bad usage.
int TakeInstanceOption(const std::vector<std::string>& arguments, size_t& at, InstanceOptions& options,
                       std::string& error) {
  // The reference is bound before `at` moves on to the value, so it still names the option
  // afterwards.
  const std::string& argument = arguments[at];
  if (argument == "--mono") {
    options.mono = true;
    return 1;
  }
  if (argument != "--module" && argument != "--set") return 0;
  std::string value;
  if (!TakeOptionValue(arguments, at, value, error)) return -1;
  if (argument == "--module") {
    options.module = value;
    return 1;
  }
  ControlSetting setting;
  if (!ParseControlSetting(value, setting)) {
    error = "--set takes NAME=VALUE, not '" + value + "'";
    return -1;
  }
  options.settings.push_back(setting);
  return 1;
}

// Tries the module's types in order. The input count is asked of a living instance, so each
// candidate is created first and deleted again when its count differs. The error may hold an
// earlier type's failure even when this answers true, so go by the result.
bool HostInstance::Create(int16_t inputs, std::string& error) {
  int16_t count = 0;
  plugIn_.Call<int16_t*>(22, &count);
  for (int16_t index = 1; index <= count; ++index) {
    uint32_t maker = 0, product = 0, type = 0;
    if (plugIn_.Call<int32_t, uint32_t*, uint32_t*, uint32_t*>(6, index, &maker, &product, &type) != 0) continue;
    if (!CreateOfType(type, error)) continue;
    int16_t typeInputs = 0;
    CallOn<int16_t*>(10, &typeInputs);
    if (typeInputs == inputs) return true;
    Delete();
  }
  // A reason left by a failed creation is kept in place of this general one.
  if (error.empty()) error = "the module has no type with " + std::to_string(inputs) + " input channel(s)";
  return false;
}

namespace {

// The instances alive, for the host's answers to their value requests.
std::vector<const HostInstance*>& LiveInstances() {
  static std::vector<const HostInstance*> live;
  return live;
}

std::set<uint32_t> ListenedNames() {
  std::set<uint32_t> names;
  for (const auto& listener : HostTestDriver::SharedDataListeners()) names.insert(listener.name);
  return names;
}

// A control's shared-data name is its instance's name, '|', and the control's
// name: the host sets that control of that instance.
void AnswerValueRequest(uint32_t nameId, int32_t value) {
  const std::string path = HostTestDriver::SharedDataNameOf(nameId);
  // Split at the last '|', so an instance name may contain one: "A|B|Gain" gives instance "A|B"
  // and control "Gain".
  const size_t split = path.rfind('|');
  if (split == std::string::npos) return;
  const std::string instanceName = path.substr(0, split);
  const std::string controlName = path.substr(split + 1);
  for (const HostInstance* instance : LiveInstances()) {
    if (instance->SharedDataName() != instanceName) continue;
    const int32_t count = instance->ControlCount();
    for (int32_t index = 1; index <= count; ++index) {
      if (instance->ControlName(index) == controlName) {
        instance->SetControlValue(index, value);
        return;
      }
    }
  }
}

}  // namespace

bool HostInstance::CreateOfType(uint32_t type, std::string& error) {
  // The object holds one instance at a time; without this the old type and number would be
  // overwritten and that instance could no longer be deleted.
  Delete();
  // The static's initializer runs once per process, on the first creation, and registers the
  // answer before the module is called. The comma only supplies a value to store.
  static const bool answering = (HostTestDriver::AnswerValueTokensWith(&AnswerValueRequest), true);
  (void)answering;
  // Taken before the creation so that the names it adds can be told apart afterwards.
  const std::set<uint32_t> before = ListenedNames();
  int32_t number = 0;
  const int32_t created = plugIn_.Call<uint32_t, int32_t*>(19, type, &number);
  if (created != 0) {
    error = "creating an instance of type " + HostTestDriver::FourCharText(type) + " failed with " +
            std::to_string(created);
    return false;
  }
  type_ = type;
  number_ = number;
  created_ = true;
  // Indexes found for an earlier instance may not fit the new one's controls.
  indexes_.clear();
  // The instance's name is the one its new controls' names are under.
  sharedDataName_.clear();
  // The first name not listened to before is enough: "Synth|Gain" gives "Synth". With no new name,
  // the instance name stays empty.
  for (uint32_t name : ListenedNames()) {
    if (before.count(name) != 0) continue;
    const std::string path = HostTestDriver::SharedDataNameOf(name);
    sharedDataName_ = path.substr(0, path.rfind('|'));
    break;
  }
  // Joins the list only once its name is known, since value requests find an instance by that
  // name.
  LiveInstances().push_back(this);
  return true;
}

// Does nothing and answers 0 when no instance exists, so it may be called repeatedly. The flag and
// the list entry go before the module's call, so a value request arriving during it no longer
// reaches this instance.
int32_t HostInstance::Delete() {
  if (!created_) return 0;
  created_ = false;
  auto& live = LiveInstances();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  return plugIn_.Call<uint32_t, int32_t>(20, type_, number_);
}

int32_t HostInstance::ControlCount() const {
  int16_t count = 0;
  CallOn<int16_t*>(40, &count);
  return count;
}

namespace {

// A zero-terminated text from a buffer of the given size (cut at its end).
std::string TerminatedText(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

}  // namespace

std::string HostInstance::ControlName(int32_t index) const {
  char name[256] = {};
  if (CallOn<int32_t, char*>(44, index, name) != 0) return std::string();
  return TerminatedText(name, sizeof name);
}

int32_t HostInstance::ControlSteps(int32_t index) const {
  int32_t steps = 0;
  CallOn<int32_t, int32_t*>(42, index, &steps);
  return steps;
}

int32_t HostInstance::ControlValue(int32_t index) const {
  int32_t value = 0;
  CallOn<int32_t, int32_t*>(45, index, &value);
  return value;
}

// Changes `text` only on success; ValueText relies on this to answer an empty text on failure.
bool HostInstance::ShowValue(int32_t index, int32_t value, std::string& text) const {
  char shown[256] = {};
  if (CallOn<int32_t, int32_t, char*, int32_t>(90, index, value, shown, 255) != 0) return false;
  text = TerminatedText(shown, sizeof shown);
  return true;
}

std::string HostInstance::ValueText(int32_t index, int32_t value) const {
  std::string text;
  ShowValue(index, value, text);
  return text;
}

int32_t HostInstance::SetControlValue(int32_t index, int32_t value) const {
  return CallOn<int32_t, int32_t>(99, index, value);
}

// Controls are numbered from 1, so 0 stands for no bypass control, as it also does when the call
// fails.
int32_t HostInstance::BypassControlIndex() const {
  int32_t index = 0;
  if (CallOn<int32_t*>(132, &index) != 0) return 0;
  return index;
}

// Answers 0 when no control has the name. Only names that were found are remembered, under the
// spelling asked for.
int32_t HostInstance::ControlIndex(const std::string& name) {
  auto known = indexes_.find(name);
  if (known != indexes_.end()) return known->second;
  const int32_t count = ControlCount();
  for (int32_t index = 1; index <= count; ++index) {
    // Compared as UTF-8, as the name was typed.
    const std::string full = LocalToUtf8(ControlName(index));
    // A name with a line break also matches by its first line alone: "Gain\nLeft" is found as
    // "gain". Without a break, find answers npos and substr keeps the whole name. The lowest
    // matching index wins.
    if (SameIgnoringCase(full, name) || SameIgnoringCase(full.substr(0, full.find('\n')), name)) {
      indexes_[name] = index;
      return index;
    }
  }
  return 0;
}

bool HostInstance::ValueOf(const ControlSetting& setting, int32_t& index, int32_t& value, std::string& error) {
  index = ControlIndex(setting.control);
  if (index == 0) {
    error = "the instance has no control '" + setting.control + "'";
    return false;
  }
  // The shown text is converted to UTF-8 so that it can be compared with the value as typed.
  const auto textOf = [&](int32_t candidate, std::string& text) {
    if (!ShowValue(index, candidate, text)) return false;
    text = LocalToUtf8(text);
    return true;
  };
  if (!FindControlValue(textOf, ControlSteps(index), setting.value, value)) {
    error = "control '" + setting.control + "' shows no value '" + setting.value + "'";
    return false;
  }
  return true;
}

bool HostInstance::Apply(const ControlSetting& setting, std::string& error) {
  int32_t index = 0, value = 0;
  if (!ValueOf(setting, index, value, error)) return false;
  const int32_t answer = SetControlValue(index, value);
  if (answer != 0) {
    error = "setting control '" + setting.control + "' failed with " + std::to_string(answer);
    return false;
  }
  return true;
}

// Gives the instance its idle call with an empty event first, then runs the host's own idle work.
void HostInstance::Idle() const {
  EventRecord event{};
  CallOn<EventRecord*>(3, &event);
  HostTestDriver::RunHostIdle();
}

int32_t HostInstance::GetViewRect(Rect& rect) const { return CallOn<Rect*>(4, &rect); }

int32_t HostInstance::SetViewPort(GrafPtr port) const { return CallOn<GrafPtr>(47, port); }

// Stops at the first failure with its reason and undoes nothing itself: a loaded module or created
// instance stays with the caller's objects.
bool OpenInstance(const InstanceOptions& options, int32_t sampleRate, PlugInSession& plugIn, HostInstance& instance,
                  std::string& error) {
  if (!plugIn.Load(options.module, error)) return false;
  const OSErr opened = plugIn.Open();
  if (opened != 0) {
    error = "the module's open procedure failed with " + std::to_string(opened);
    return false;
  }
  const PlugInSession::SetUpAnswers answers = plugIn.SetUp(sampleRate);
  if (answers.sampleRate != 0) {
    error = "the module refuses the sample rate of " + std::to_string(sampleRate) + " Hz (answer " +
            std::to_string(answers.sampleRate) + ")";
    return false;
  }
  if (!instance.Create(options.mono ? 1 : 2, error)) return false;
  // Applied in the order given, so the later of two settings for one control is the last one sent.
  for (const ControlSetting& setting : options.settings) {
    if (!instance.Apply(setting, error)) return false;
  }
  return true;
}
