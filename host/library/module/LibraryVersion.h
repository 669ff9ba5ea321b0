// The library's own version as dotted text ("2.1.0.17"), from the fixed
// file version of its file; "0.0.0.0" when the file has none.
#pragma once

#include <cstddef>
#include <cstdint>

struct SLibraryVersion {
  uint16_t major;
  uint16_t minor;
  uint16_t build;
  uint16_t revision;
};

void ClearLibraryVersion(SLibraryVersion& version);

// destination holds at least kLibraryVersionTextSize characters.
enum { kLibraryVersionTextSize = 24 };
void FormatLibraryVersion(char* destination);

// The legal notice of the library's file; false when it has none.
bool CopyLibraryLegalNotice(char* destination, size_t size);

// Factories of a control view and a slider editor, made with their default
// constructors; they are defined with the library's views.
class CControlView;
class CSliderControlEditor;
CControlView* CreateControlView();
CSliderControlEditor* CreateSliderControlEditor();
