// Fonts: a description that hands out a native GDI font built from it.
// CFont builds and owns its own; CSharedFont (SharedFont.h) borrows one from
// the process-wide font cache.
#pragma once

#include "core/events/Command.h"
#include "graphics/text/FontDescription.h"

#include <windows.h>

namespace Pollux {
namespace Graphics {

class IFont : public virtual IFontDescription {
 public:
  // A new font with a copy of the description; the caller owns it.
  virtual IFont* Clone() const = 0;
  // The native font, built or fetched when the description changed.
  virtual HFONT GetHandle() const = 0;
  virtual HFONT GetHandle() = 0;
};

// A font that owns its native font. The native font is built lazily: a
// description change only sets a flag, and the next GetHandle rebuilds it,
// so several changes in a row cost one rebuild.
class CFont : public CFontDescription, public virtual IFont {
 public:
  // A copy of the description; the native font is built at the first
  // GetHandle.
  explicit CFont(const IFontDescription& description);
  // Takes ownership of a native font and reads its description (a null
  // handle gives the default description and no font until an attribute
  // changes).
  explicit CFont(HFONT font);
  // Copies the description only.
  CFont(const CFont& other);
  ~CFont() override;

  IFont* Clone() const override;
  HFONT GetHandle() const override;
  HFONT GetHandle() override { return static_cast<const CFont&>(*this).GetHandle(); }

  using CFontDescription::Assign;
  virtual void Assign(const CFont& source) { CFontDescription::Assign(source); }
  // Deletes the held font, takes this one and reads its description.
  virtual void Attach(HFONT font);
  // Hands the current native font to the caller, who deletes it; GetHandle
  // answers null until the description changes again.
  virtual HFONT Detach();

 private:
  void DescriptionChanged() { m_rebuild = true; }
  void Listen() { GetChangeEvent().AddListener(m_listener); }

  mutable HFONT m_font = nullptr;
  mutable bool m_rebuild = true;
  Core::TCommand<CFont> m_listener;
};

// A native font made from a description (CreateFontIndirectA); null when
// GDI fails. The angle becomes tenths of a degree (angle x 10 + 0.5,
// truncated; a NaN or out-of-range angle gives 0), the face name is cut to
// 31 characters.
HFONT CreateNativeFont(const IFontDescription& description);

// Reads a native font's description through the setters; false (and the
// description left alone) when the handle is not a font.
bool ReadNativeFont(HFONT font, IFontDescription& description);
// The angle of a native font's description (its escapement), as
// ReadNativeFont reads it.
float NativeFontAngle(const LOGFONTA& font);

}  // namespace Graphics
}  // namespace Pollux
