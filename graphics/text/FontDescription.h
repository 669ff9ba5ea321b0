// What a font is: face name, size, quality, weight, styles and the angle of
// its base line, with an event raised after any of them changed.
#pragma once

#include "core/events/EventProvider.h"
#include "core/text/CharString.h"

#include <cstdint>

namespace Pollux {
namespace Graphics {

// Quality codes of a description.
enum EFontQuality { kFontQualityDefault = 0, kFontQualityAntialiased = 1, kFontQualityClearType = 2,
                    kFontQualityNotAntialiased = 3 };

class IFontDescription {
 public:
  virtual void SetFaceName(const char* name) = 0;
  virtual const char* GetFaceName() const = 0;
  // Average character width in logical units; 0 lets the system choose.
  virtual void SetWidth(int width) = 0;
  virtual int GetWidth() const = 0;
  // Height in logical units with GDI's sign: < 0 the character height,
  // > 0 the cell height.
  virtual void SetHeight(int height) = 0;
  virtual int GetHeight() const = 0;
  // 1 antialiased, 2 ClearType, 3 not antialiased, any other value the
  // system's default.
  virtual void SetQuality(int quality) = 0;
  virtual int GetQuality() const = 0;
  // 0 to 1000: 400 normal, 700 bold.
  virtual void SetWeight(int weight) = 0;
  virtual int GetWeight() const = 0;
  virtual void SetItalic(bool italic) = 0;
  virtual bool GetItalic() const = 0;
  virtual void SetUnderline(bool underline) = 0;
  virtual bool GetUnderline() const = 0;
  virtual void SetStrikeOut(bool strikeOut) = 0;
  virtual bool GetStrikeOut() const = 0;
  // The base line's angle in degrees, counter-clockwise.
  virtual void SetAngle(float angle) = 0;
  virtual float GetAngle() const = 0;
  virtual ~IFontDescription() = default;
};

// A description held by value. Setters store a value and raise the change
// event only when it differs from the stored one (an angle compares as a
// float, so NaN always counts as a change).
class CFontDescription : public virtual IFontDescription {
 public:
  CFontDescription() = default;
  CFontDescription(const CFontDescription& other);
  explicit CFontDescription(const IFontDescription& other);

  void SetFaceName(const char* name) override;
  const char* GetFaceName() const override { return m_faceName.GetCString(); }
  void SetWidth(int width) override { Store(m_width, width); }
  int GetWidth() const override { return m_width; }
  void SetHeight(int height) override { Store(m_height, height); }
  int GetHeight() const override { return m_height; }
  void SetQuality(int quality) override { Store(m_quality, quality); }
  int GetQuality() const override { return m_quality; }
  void SetWeight(int weight) override { Store(m_weight, weight); }
  int GetWeight() const override { return m_weight; }
  void SetItalic(bool italic) override { Store(m_italic, italic); }
  bool GetItalic() const override { return m_italic; }
  void SetUnderline(bool underline) override { Store(m_underline, underline); }
  bool GetUnderline() const override { return m_underline; }
  void SetStrikeOut(bool strikeOut) override { Store(m_strikeOut, strikeOut); }
  bool GetStrikeOut() const override { return m_strikeOut; }
  void SetAngle(float angle) override { Store(m_angle, angle); }
  float GetAngle() const override { return m_angle; }

  // Copies all nine attributes and raises the change event once, unless the
  // source already equals this description.
  virtual void Assign(const CFontDescription& source);
  virtual void Assign(const IFontDescription& source);
  // Back to the defaults.
  void Reset();

  // Raised after any attribute changed.
  Core::CEventProvider& GetChangeEvent() { return m_changed; }

 private:
  template <class T>
  void Store(T& field, T value) {
    if (field == value) return;  // a NaN angle never compares equal
    field = value;
    m_changed.Notify();
  }

  Core::CCharString m_faceName;
  int32_t m_width = 0;
  int32_t m_height = 0;
  int32_t m_quality = kFontQualityAntialiased;
  int32_t m_weight = 400;
  bool m_italic = false;
  bool m_underline = false;
  bool m_strikeOut = false;
  float m_angle = 0.0f;
  Core::CEventProvider m_changed;
};

// Identity in the font cache: face names equal byte for byte (case
// matters), angles equal as floats or both NaN, every other attribute
// equal.
struct CFontDescriptionEqual {
  bool operator()(const IFontDescription& a, const IFontDescription& b) const;
};

// From the face name only: h = 5 h + c over its bytes read as signed 8-bit
// values, in 32-bit arithmetic. Descriptions differing in size or style
// share a bucket and are told apart by the equality.
struct CFontDescriptionHash {
  uint32_t operator()(const IFontDescription& description) const;
};

}  // namespace Graphics
}  // namespace Pollux
