// One entry of a dialog item list ('DITL'): the item's rectangle, its type
// and its text (or data). Entries follow one another in the list, each padded
// to an even length.
#pragma once

#include "DigiExtDrawing.h"

#include <cstdint>

#pragma pack(push, 2)
struct DialogItemRecord {
  uint8_t reserved[4];
  Rect bounds;
  uint8_t type;    // bit 7 set: the item is disabled
  uint8_t length;  // of the text that follows the record
};
#pragma pack(pop)
static_assert(sizeof(DialogItemRecord) == 14, "a dialog item's fixed part is 14 bytes");

constexpr uint8_t kDialogItemDisabled = 0x80;

// The item's text: `length` bytes right after the record.
inline const unsigned char* GetDialogItemText(const DialogItemRecord& item) {
  return reinterpret_cast<const unsigned char*>(&item) + sizeof(DialogItemRecord);
}
