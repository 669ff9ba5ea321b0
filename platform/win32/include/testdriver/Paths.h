// Test driver: the stand-in's path mapping and scratch folders.
#pragma once

#include <string>

namespace Win32TestDriver {

// The Linux path a Windows path maps to (empty when it maps nowhere), and the
// Windows form of a Linux path (Z:\... for absolute paths).
std::string ToLinuxPath(const std::string& windowsPath);
std::string ToWindowsPath(const std::string& linuxPath);

// Confines every file call of the stand-in to one folder (a Linux path): a
// path outside it, once made absolute and its "." and ".." components folded,
// maps nowhere (ERROR_ACCESS_DENIED, ENOENT for the C runtime). Symbolic links
// inside the folder are not checked. An empty text lifts the confinement. For
// fuzz targets that hand paths from their input to the product.
void ConfineFilesTo(const std::string& linuxFolder);

// A new empty folder under the temporary folder; its Linux path.
std::string MakeScratchFolder();
// Deletes a folder with everything in it (symbolic links are not followed).
void RemoveFolderTree(const std::string& linuxPath);

}  // namespace Win32TestDriver

namespace Win32TestDriver {

// A scratch folder that is deleted with everything in it when the object goes.
class ScratchFolder {
 public:
  ScratchFolder() : path_(MakeScratchFolder()) {}
  ~ScratchFolder() { RemoveFolderTree(path_); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& LinuxPath() const { return path_; }
  std::string WindowsPath() const { return ToWindowsPath(path_); }

 private:
  std::string path_;
};

}  // namespace Win32TestDriver
