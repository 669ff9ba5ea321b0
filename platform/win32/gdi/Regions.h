// A region object of the GDI table.
#pragma once

#include "platform/win32/gdi/GdiObjects.h"
#include "platform/win32/gdi/Region32.h"

namespace Win32Gdi {

class Region : public GdiObject {
 public:
  explicit Region(const Region32& area) : GdiObject(OBJ_REGION), area(area) {}
  // Changed only by the region calls, by the thread that holds the handle.
  Region32 area;
};

}  // namespace Win32Gdi
