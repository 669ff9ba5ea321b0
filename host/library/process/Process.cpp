#include "host/library/process/Process.h"

// The base answers every operation without looking at its arguments.
#pragma GCC diagnostic ignored "-Wunused-parameter"

int32_t CProcess::SetTypeIndex(int16_t index) {
  typeIndex_ = index;
  return 0;
}

int32_t CProcess::Initialize() { return 0; }
int32_t CProcess::Uninitialize() { return 0; }

int32_t CProcess::GetNumInputs(int16_t* count) {
  if (count != nullptr) *count = 0;
  return 0;
}

int32_t CProcess::GetNumOutputs(int16_t* count) {
  if (count != nullptr) *count = 0;
  return 0;
}

#define HOST_DEFINE_PROCESS_OPERATION(result, name, parameters, arguments) \
  result CProcess::name(HOST_TAIL parameters) { return 0; }
HOST_INSTANCE_OPERATIONS(HOST_DEFINE_PROCESS_OPERATION)
HOST_INSTANCE_VIEW_OPERATIONS(HOST_DEFINE_PROCESS_OPERATION)
HOST_INSTANCE_PAGE_OPERATIONS(HOST_DEFINE_PROCESS_OPERATION)
#undef HOST_DEFINE_PROCESS_OPERATION

int32_t CProcess::GetKeyedText(int32_t key, uint8_t* text) { return 0; }
int32_t CProcess::SetSampleRate(int32_t rate) { return 0; }
int32_t CProcess::SetHostSetting(int32_t setting) { return 0; }
int32_t CProcess::SetTimeCodeInfo(SFicTimeCodeInfo* info) { return 0; }
int32_t CProcess::SetInstanceTag(int32_t first, int32_t second) { return 0; }
int32_t CProcess::ReservedInstanceOperationC(uint8_t flag) { return 0; }
int32_t CProcess::ReservedInstanceOperationD(uint8_t flag) { return 0; }
