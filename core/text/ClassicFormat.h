// printf-style formatting whose numbers always take the "C" locale's form,
// whatever locale the process or the thread has set.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

namespace Pollux {
namespace CoreUtilities {

// Accumulates formatted text: in place for short texts, on the heap beyond.
class CFormatBuffer {
 public:
  void Append(const char* bytes, std::size_t count);
  const char* GetData() const { return m_spilled ? m_heap.data() : m_inline; }
  std::size_t GetLength() const { return m_spilled ? m_heap.size() : m_length; }

 private:
  char m_inline[256];
  std::size_t m_length = 0;
  bool m_spilled = false;
  std::string m_heap;
};

// Formats like vsnprintf into out. Conversions and flags are those of C99
// printf; the thousands-grouping flag (') is ignored and %n stores nothing.
// Floating-point conversions always use '.' as the decimal point. Returns
// false when a conversion fails (an encoding error); out then holds the text
// up to that conversion.
bool FormatClassic(CFormatBuffer& out, const char* format, va_list args);

}  // namespace CoreUtilities
}  // namespace Pollux
