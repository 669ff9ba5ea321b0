// The bound on the size of the picture files the readers open.
#include "core/system/FileSystem.h"
#include "graphics/imagefiles/ImageFiles.h"

namespace Pollux {
namespace Graphics {

bool IsPictureFileWithinBound(const char* path, uint64_t* length) {
  return CoreUtilities::CheckRegularFile(path, kMaximumPictureFileBytes, length) == CoreUtilities::EFileCheck::kRegular;
}

}  // namespace Graphics
}  // namespace Pollux
