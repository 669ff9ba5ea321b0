// A process for the control view and editor tests, made without a group: three
// discrete controls ('ctl1' 0 to 10 at 5, 'ctl2' 0 to 100 at 0, 'ctl3' 0 to 4
// at 2), each touch, value set and token service written to a log as
// "begin touch 3", "set 3 to 42", "end touch 3", "service tokens".
#pragma once

#include "host/library/controls/PluginControl.h"
#include "host/library/process/Process.h"

#include <string>
#include <vector>

class TouchLoggingProcess : public CProcess {
 public:
  explicit TouchLoggingProcess(std::vector<std::string>& log) : log_(log) {
    AddControl(new CPluginControl_Discrete(MakeOSType('c', 't', 'l', '1'), "Alpha", 0, 10, 5, true));
    AddControl(new CPluginControl_Discrete(MakeOSType('c', 't', 'l', '2'), "Beta", 0, 100, 0, true));
    AddControl(new CPluginControl_Discrete(MakeOSType('c', 't', 'l', '3'), "Gamma", 0, 4, 2, true));
  }

  int32_t GetNumInputs(int16_t* count) override {
    *count = 2;
    return 0;
  }
  int32_t GetNumOutputs(int16_t* count) override {
    *count = 2;
    return 0;
  }
  int32_t BeginControlTouch(int32_t index) override {
    log_.push_back("begin touch " + std::to_string(index));
    return CProcess::BeginControlTouch(index);
  }
  int32_t EndControlTouch(int32_t index) override {
    log_.push_back("end touch " + std::to_string(index));
    return CProcess::EndControlTouch(index);
  }
  int32_t SetControlHostValue(int32_t index, int32_t value) override {
    log_.push_back("set " + std::to_string(index) + " to " + std::to_string(value));
    return CProcess::SetControlHostValue(index, value);
  }
  int32_t ServiceTokens() override {
    log_.push_back("service tokens");
    return CProcess::ServiceTokens();
  }

  int32_t HostValue(int32_t index) {
    int32_t value = 0;
    GetControlHostValue(index, &value);
    return value;
  }

 private:
  std::vector<std::string>& log_;
};
