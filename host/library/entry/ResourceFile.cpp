/*
 * Opens and closes the library's resource file through functions looked up in the host extension,
 * giving up with an error when one is absent. The opener also receives a conversion callback,
 * which picks a field table by resource type and reverses those fields in place. Both calls pass
 * the same path, so the close names the file that the open named.
 */
#include "host/library/entry/ResourceFile.h"

#include "DigiExt.h"
#include "host/library/entry/LibraryEntry.h"
#include "host/library/errors/DAEError.h"

#include <algorithm>

namespace {

struct Field {
  int offset;
  int size;
};

// The component resource's fields: four-character codes and flags, each
// resource reference a code and a 16-bit number.
constexpr Field kComponentFields[] = {{0, 4},  {4, 4},  {8, 4},  {12, 4}, {16, 4}, {20, 4}, {24, 2},
                                      {26, 4}, {30, 2}, {32, 4}, {36, 2}, {38, 4}, {42, 2}};
constexpr Field kFragmentFields[] = {{32, 4}};

// Reverses each field; false (nothing touched) when the data cannot hold them all.
template <size_t N>
bool ReverseFields(uint8_t* data, int32_t size, const Field (&fields)[N]) {
  // The last entry stands for the whole table, so tables must stay in ascending offset order:
  // component data needs 42 + 2 = 44 bytes, fragment data 32 + 4 = 36.
  const Field& last = fields[N - 1];
  if (data == nullptr || size < last.offset + last.size) return false;
  for (const Field& field : fields) ReverseByteRange(data + field.offset, data + field.offset + field.size);
  return true;
}

}  // namespace

void ReverseByteRange(uint8_t* first, uint8_t* last) { std::reverse(first, last); }

int32_t ConvertResourceByteOrder(int16_t, OSType type, int32_t size, void* data) {
  auto* bytes = static_cast<uint8_t*>(data);
  if (type == MakeOSType('t', 'h', 'n', 'g')) return ReverseFields(bytes, size, kComponentFields) ? 1 : 0;
  if (type == MakeOSType('c', 'f', 'r', 'g')) return ReverseFields(bytes, size, kFragmentFields) ? 1 : 0;
  return 0;
}

OSErr OpenPlugInResourceFile() {
  auto open = DigiExt::OpenResourceFile();
  if (open == nullptr) return DAEErrorCode::kUnexpected;
  return open(GetResourcePath(), &ConvertResourceByteOrder);
}

OSErr ClosePlugInResourceFile() {
  auto close = DigiExt::CloseResourceFile();
  if (close == nullptr) return DAEErrorCode::kUnexpected;
  return close(GetResourcePath());
}
