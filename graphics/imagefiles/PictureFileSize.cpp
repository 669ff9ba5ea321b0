// The bound on the size of the picture files the readers open.
#include "core/system/FileSystem.h"
#include "graphics/imagefiles/ImageFiles.h"

namespace Pollux {
namespace Graphics {

bool IsPictureFileWithinBound(const char* path, uint64_t* length) {
  struct _stat status;
  if (path == nullptr || !CoreUtilities::GetFileStatus(path, &status)) return false;
  if ((status.st_mode & _S_IFMT) != _S_IFREG || status.st_size < 0 ||
      static_cast<uint64_t>(status.st_size) > kMaximumPictureFileBytes) {
    return false;
  }
  if (length != nullptr) *length = static_cast<uint64_t>(status.st_size);
  return true;
}

}  // namespace Graphics
}  // namespace Pollux
