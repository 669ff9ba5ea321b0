// Item list ('DITL') and dialog template ('DLOG') resources for the tests of
// views built from them, in the byte order the host hands them over.
#pragma once

#include "host/views/descriptions/DialogItem.h"
#include "platform/host/resources/ResourceContainer.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// One entry of an item list: its rectangle, type byte and text or data.
struct Item {
  Rect bounds;
  uint8_t type;
  std::vector<uint8_t> data;
};

inline std::vector<uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

inline std::vector<uint8_t> Number(int16_t number) {
  std::vector<uint8_t> bytes(sizeof number);
  std::memcpy(bytes.data(), &number, sizeof number);
  return bytes;
}

// The list's bytes (native order): the count less one, then each item
// padded to an even length.
inline std::vector<uint8_t> ItemListData(const std::vector<Item>& items, int countLessOne) {
  std::vector<uint8_t> bytes = Number(static_cast<int16_t>(countLessOne));
  for (const Item& item : items) {
    DialogItemRecord record{};
    record.bounds = item.bounds;
    record.type = item.type;
    record.length = static_cast<uint8_t>(item.data.size());
    const auto* raw = reinterpret_cast<const uint8_t*>(&record);
    bytes.insert(bytes.end(), raw, raw + sizeof record);
    bytes.insert(bytes.end(), item.data.begin(), item.data.end());
    if (item.data.size() % 2 == 1) bytes.push_back(0xEE);  // the pad byte
  }
  return bytes;
}

inline HostResources::Resource ItemListResource(int16_t id, const std::vector<uint8_t>& data) {
  return {MakeOSType('D', 'I', 'T', 'L'), id, "", data};
}

inline HostResources::Resource ItemListResource(int16_t id, const std::vector<Item>& items) {
  return ItemListResource(id, ItemListData(items, static_cast<int>(items.size()) - 1));
}

// A dialog template: its bounds, then its item list's id at byte 18.
inline HostResources::Resource DialogTemplateResource(int16_t id, const Rect& bounds, int16_t itemListId) {
  std::vector<uint8_t> data(20, 0);
  const int16_t fields[] = {bounds.top, bounds.left, bounds.bottom, bounds.right};
  std::memcpy(data.data(), fields, sizeof fields);
  std::memcpy(data.data() + 18, &itemListId, sizeof itemListId);
  return {MakeOSType('D', 'L', 'O', 'G'), id, "", data};
}
