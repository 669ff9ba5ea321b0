// One plug-in module in the host program's hands: loaded, opened through the
// procedures it registered, called through its routines, closed and unloaded.
#pragma once

#include "PlugInEntries.h"

#include <string>

// A counted string (a length byte, then the characters) from a buffer of the
// given size, cut to what the buffer holds.
std::string CountedText(const unsigned char* counted, size_t size);

class PlugInSession {
 public:
  PlugInSession() = default;
  PlugInSession(const PlugInSession&) = delete;
  PlugInSession& operator=(const PlugInSession&) = delete;
  ~PlugInSession();

  // Loads the module and finds its entries; false with a reason.
  bool Load(const std::string& path, std::string& error);
  // Whether the module registered open and close procedures when it loaded.
  bool HasRegistration() const { return open_ != nullptr; }
  // Opens through the registered procedure (0 when the module opened itself).
  OSErr Open();
  OSErr Close();
  void Unload();

  HMODULE Module() const { return module_; }
  PIGetRoutineDescriptorProc RoutineLookup() const { return getRoutine_; }

  // The set-up a host makes once the module is open: the host callback (14),
  // the host context (38), the sample rate (7) and the all-value (91, 3).
  struct SetUpAnswers {
    int32_t callback, context, sampleRate, allValue;
  };
  SetUpAnswers SetUp(int32_t sampleRate) const;
  // The routine of a selector, or null with the descriptor's answer.
  PIRoutine Routine(uint32_t selector, int32_t* answer = nullptr) const;

  // Calls a selector's routine with its own signature; -9007 when not served.
  template <typename... Args>
  int32_t Call(uint32_t selector, Args... args) const {
    int32_t answer = 0;
    PIRoutine routine = Routine(selector, &answer);
    if (routine == nullptr) return answer;
    return reinterpret_cast<int32_t (*)(Args...)>(routine)(args...);
  }

 private:
  HMODULE module_ = nullptr;
  PIGetRoutineDescriptorProc getRoutine_ = nullptr;
  OSErr (*open_)() = nullptr;
  OSErr (*close_)() = nullptr;
  bool opened_ = false;
};
