// A GDI font: the LOGFONTA it was made with (GetObjectA gives it back as
// given) and, once drawn with, its realised font.
#pragma once

#include "platform/win32/gdi/PensAndBrushes.h"
#include "platform/win32/gdi/RealizedFont.h"

#include <cstdint>
#include <memory>

namespace Win32Gdi {

class Font : public DescribedObject<OBJ_FONT, LOGFONTA> {
 public:
  using DescribedObject::DescribedObject;

  // The realised font it draws with now, null when no face can be read. It
  // is found again after private fonts changed. Under the FreeType lock.
  std::shared_ptr<RealizedFont> RealizeLocked() const {
    const uint64_t generation = FaceGenerationLocked();
    if (!m_realized || m_generation != generation) {
      m_realized = RealizeFontLocked(description);
      m_generation = generation;
    }
    return m_realized;
  }

 private:
  mutable std::shared_ptr<RealizedFont> m_realized;
  mutable uint64_t m_generation = 0;
};

}  // namespace Win32Gdi
