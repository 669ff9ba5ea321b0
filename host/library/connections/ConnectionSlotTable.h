// The per-channel connection state of an effect process: a table of entries
// (the host's connection records) addressed by a 1-based index with a known
// count, and the default audio stream format of the effect processes.
#pragma once

#include <cstdint>

#include "DAEConnections.h"

namespace ConnectionSlotTable {

// 1 when the index is inside and the entry empty, else 0; answers 0.
int32_t IsFree(void* const* table, int32_t count, int32_t index, uint8_t* free);
// -7106 outside 1..count; else whether the entry is set.
int32_t IsUsed(void* const* table, int32_t count, int32_t index, uint8_t* used);
// -7106 outside; -7107 for an empty entry.
int32_t Clear(void** table, int32_t count, int32_t index);
// -7106 outside; -7100 (links) or -7101 (connections) when the entry is set
// and the value is not null; a null value clears.
int32_t SetLink(void** table, int32_t count, int32_t index, void* value);
int32_t SetConnection(void** table, int32_t count, int32_t index, void* value);
// Zeroes both tables (either count may be 0).
void ClearBoth(void** first, int32_t firstCount, void** second, int32_t secondCount);

}  // namespace ConnectionSlotTable

namespace ConnectionSlotTable {
// Every non-null output record takes the first input record's timing words;
// nothing without a first input.
void CopyTiming(SFicConnectionRecord* const* outputs, int32_t outputCount, const SFicConnectionRecord* firstInput);
}  // namespace ConnectionSlotTable

namespace DefaultStreamFormat {
// Writes 1, 2, 1 as 16-bit values at offsets 2, 4, 6 and 44100.0 as a 32-bit
// float at 8; offset 0 stays as it was.
void Write(char* format);
// 0 when the three values match and the rate is not 0; else -7104.
int32_t Check(const char* format);
// An effect process's answers to the host: the format written (Write), or
// one the host gives checked (Check); -7053 for no record.
int32_t Get(char* format);
int32_t Set(const char* format);
}  // namespace DefaultStreamFormat
