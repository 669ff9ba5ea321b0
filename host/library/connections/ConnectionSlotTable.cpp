/*
 * Guards tables of pointers addressed by 1-based indexes, and writes and checks a default stream
 * format. The tables belong to the caller and come with their count on each call, so nothing is
 * kept here. Set carries the shared rule for filling an entry, and SetLink and SetConnection
 * differ only in the error they pass for a taken one.
 */
#include "host/library/connections/ConnectionSlotTable.h"

#include <cstring>

#include "host/library/errors/DAEError.h"

namespace {

bool Inside(int32_t count, int32_t index) { return index >= 1 && index <= count; }

// A filled entry must be emptied before it takes another value, even the same one. Null is
// accepted on an empty entry too and answers 0, where Clear would report an error.
int32_t Set(void** table, int32_t count, int32_t index, void* value, int32_t takenError) {
  if (!Inside(count, index)) return DAEErrorCode::kPortIndexOutOfRange;
  void*& entry = table[index - 1];
  if (entry != nullptr && value != nullptr) return takenError;
  entry = value;
  return 0;
}

}  // namespace

namespace ConnectionSlotTable {

// An index outside is reported as not free rather than as an error, unlike IsUsed. The range test
// comes first so that the table is not read outside its bounds.
int32_t IsFree(void* const* table, int32_t count, int32_t index, uint8_t* free) {
  *free = Inside(count, index) && table[index - 1] == nullptr ? 1 : 0;
  return 0;
}

int32_t IsUsed(void* const* table, int32_t count, int32_t index, uint8_t* used) {
  if (!Inside(count, index)) return DAEErrorCode::kPortIndexOutOfRange;
  *used = table[index - 1] != nullptr ? 1 : 0;
  return 0;
}

int32_t Clear(void** table, int32_t count, int32_t index) {
  if (!Inside(count, index)) return DAEErrorCode::kPortIndexOutOfRange;
  if (table[index - 1] == nullptr) return DAEErrorCode::kPortNotSet;
  table[index - 1] = nullptr;
  return 0;
}

int32_t SetLink(void** table, int32_t count, int32_t index, void* value) {
  return Set(table, count, index, value, DAEErrorCode::kPortAlreadyLinked);
}

int32_t SetConnection(void** table, int32_t count, int32_t index, void* value) {
  return Set(table, count, index, value, DAEErrorCode::kPortAlreadyConnected);
}

void ClearBoth(void** first, int32_t firstCount, void** second, int32_t secondCount) {
  for (int32_t i = 0; i < firstCount; ++i) first[i] = nullptr;
  for (int32_t i = 0; i < secondCount; ++i) second[i] = nullptr;
}

void CopyTiming(SFicConnectionRecord* const* outputs, int32_t outputCount, const SFicConnectionRecord* firstInput) {
  if (firstInput == nullptr) return;
  for (int32_t i = 0; i < outputCount; ++i) {
    if (outputs[i] == nullptr) continue;
    outputs[i]->timing[0] = firstInput->timing[0];
    outputs[i]->timing[1] = firstInput->timing[1];
  }
}

}  // namespace ConnectionSlotTable

namespace DefaultStreamFormat {

namespace {
constexpr int16_t kValues[3] = {1, 2, 1};
constexpr float kRate = 44100.0f;
}  // namespace

// Touches bytes 2 to 11, so the record needs at least 12. Copying bytewise puts no alignment
// demand on the char pointer.
void Write(char* format) {
  std::memcpy(format + 2, kValues, sizeof kValues);
  std::memcpy(format + 8, &kRate, sizeof kRate);
}

// Only the three 16-bit values must match exactly; a rate of 48000.0 passes as well as the default
// 44100.0.
int32_t Check(const char* format) {
  int16_t values[3];
  float rate;
  std::memcpy(values, format + 2, sizeof values);
  std::memcpy(&rate, format + 8, sizeof rate);
  const bool same = std::memcmp(values, kValues, sizeof values) == 0;
  return same && rate != 0.0f ? 0 : DAEErrorCode::kStreamFormatRefused;
}

int32_t Get(char* format) {
  if (format == nullptr) return DAEErrorCode::kNullPointer;
  Write(format);
  return 0;
}

int32_t Set(const char* format) { return format != nullptr ? Check(format) : DAEErrorCode::kNullPointer; }

}  // namespace DefaultStreamFormat
