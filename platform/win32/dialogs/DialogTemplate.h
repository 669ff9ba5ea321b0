// Reading a dialog template from memory: the DLGTEMPLATE, its title and the
// DLGITEMTEMPLATEs that follow, each on a 4-byte boundary, with texts turned
// from UTF-16 into the ANSI code page.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace Win32StandIn {

struct DialogItemTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  WORD id = 0;
  const char* className = nullptr;  // the system class of the item's atom
  std::string text;
};

struct DialogTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  std::string title;
  std::vector<DialogItemTemplate> items;
};

// False, with ERROR_NOT_SUPPORTED, for a form the stand-in does not offer:
// the extended template, DS_SETFONT, a menu, a class of its own, an item
// class given by name or an atom other than button, edit, static or combo
// box, an item text given as a resource, creation data.
bool ReadDialogTemplate(const void* memory, DialogTemplate& dialog);

}  // namespace Win32StandIn
