// One plug-in module in the host program's hands: loaded, opened through the
// procedures it registered, called through its routines, closed and unloaded.
#pragma once

#include "PlugInEntries.h"

#include <string>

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
