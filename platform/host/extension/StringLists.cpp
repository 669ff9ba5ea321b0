// String lists ('STR#') of the current resource file: a big-endian 16-bit
// count, then that many counted strings.
#include "platform/host/extension/DrawingExtension.h"
#include "platform/host/extension/Extension.h"

#include <cstring>
#include <vector>

namespace HostExtension {

void GetIndString(unsigned char* text, int16_t listId, int16_t index) {
  if (text == nullptr) return;
  text[0] = 0;
  std::vector<uint8_t> data;
  if (index < 1 || !FindCurrentResource(MakeOSType('S', 'T', 'R', '#'), listId, data) || data.size() < 2) return;
  const int count = (data[0] << 8) | data[1];
  if (index > count) return;
  size_t at = 2;
  for (int i = 1; i < index; ++i) {
    if (at >= data.size()) return;
    at += 1 + size_t{data[at]};
  }
  // A list cut short gives nothing rather than a string reaching past its end.
  if (at >= data.size() || at + 1 + data[at] > data.size()) return;
  std::memcpy(text, &data[at], 1 + size_t{data[at]});
}

}  // namespace HostExtension
