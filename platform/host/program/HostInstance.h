// One plug-in instance in the host program's hands, and the options every
// command that makes one shares: the module, mono or stereo, and settings.
#pragma once

#include "DigiExtDrawing.h"
#include "hostdriver/Chunks.h"
#include "platform/host/program/Automation.h"
#include "platform/host/program/PlugInSession.h"

#include <map>
#include <string>
#include <vector>

struct InstanceOptions {
  std::string module;
  bool mono = false;
  std::vector<ControlSetting> settings;
};

// The usage lines of those options.
extern const char* const kInstanceOptionsUsage;

// Takes the option at arguments[at] (and its value, moving `at` on) when it
// is one of the shared options: 1 taken, 0 not one of them, -1 bad usage
// with a reason.
int TakeInstanceOption(const std::vector<std::string>& arguments, size_t& at, InstanceOptions& options,
                       std::string& error);

class HostInstance {
 public:
  explicit HostInstance(const PlugInSession& plugIn) : plugIn_(plugIn) {}
  HostInstance(const HostInstance&) = delete;
  HostInstance& operator=(const HostInstance&) = delete;
  ~HostInstance() { Delete(); }

  // Creates an instance of the first type with the given input count.
  bool Create(int16_t inputs, std::string& error);
  // Creates one of this type; false with the answer in `error`.
  bool CreateOfType(uint32_t type, std::string& error);
  // Deletes it (selector 20); answers the instance's answer, 0 when none was made.
  int32_t Delete();

  bool Created() const { return created_; }
  uint32_t Type() const { return type_; }
  int32_t Number() const { return number_; }
  HostTestDriver::InstanceAddress Address() const { return {plugIn_.RoutineLookup(), type_, number_}; }

  int32_t ControlCount() const;
  // The control's name (selector 44: a zero-terminated text of up to 31
  // characters, its variants separated by line breaks).
  std::string ControlName(int32_t index) const;
  // The control's step count (selector 42); 0 or 1 for a continuous one.
  int32_t ControlSteps(int32_t index) const;
  int32_t ControlValue(int32_t index) const;
  // The text the control shows for a value (selector 90).
  std::string ValueText(int32_t index, int32_t value) const;
  int32_t SetControlValue(int32_t index, int32_t value) const;
  // The instance's bypass control (selector 132), 0 when it has none.
  int32_t BypassControlIndex() const;

  // The 1-based index of the control of that name (or of the first line of
  // its name), ignoring case; 0 when there is none.
  int32_t ControlIndex(const std::string& name);
  // The control value for a setting; false with a reason.
  bool ValueOf(const ControlSetting& setting, int32_t& index, int32_t& value, std::string& error);
  bool Apply(const ControlSetting& setting, std::string& error);

  // The plug-in's idle (selector 3), then the host's, which answers the value
  // requests the instances sent since the last one: the host sets the
  // control asked for through its routine, as automation does.
  void Idle() const;

  // The editor's view rectangle (selector 4); answers the instance's answer.
  int32_t GetViewRect(Rect& rect) const;
  // Places the editor's view in the port's window (selector 47), or closes it
  // for null; answers the instance's answer.
  int32_t SetViewPort(GrafPtr port) const;

  // The shared-data name under which the instance's controls are named;
  // empty when it registered none.
  const std::string& SharedDataName() const { return sharedDataName_; }

 private:
  bool ShowValue(int32_t index, int32_t value, std::string& text) const;

  template <typename... Args>
  int32_t CallOn(uint32_t selector, Args... args) const {
    return plugIn_.Call<uint32_t, int32_t, Args...>(selector, type_, number_, args...);
  }

  const PlugInSession& plugIn_;
  uint32_t type_ = 0;
  int32_t number_ = 0;
  bool created_ = false;
  std::string sharedDataName_;
  std::map<std::string, int32_t> indexes_;
};

// Loads and opens the module, sets it up at the sample rate, creates the
// instance the options ask for and applies their settings; false with a
// reason.
bool OpenInstance(const InstanceOptions& options, int32_t sampleRate, PlugInSession& plugIn, HostInstance& instance,
                  std::string& error);
