// The framework's text type: a zero-terminated byte string in a growable
// character vector whose size counts the terminator (0 or 1 both mean the
// empty string). GetCString never returns null.
#pragma once

#include <cstdarg>

#include "core/containers/DynamicVector.h"

namespace Pollux {
namespace Core {

class CCharString {
 public:
  using CharVector = TDynamicVector<char, CExpGrowthStrategy, TMemoryCopier<char>>;

  CCharString() = default;
  // Copies text; null gives an empty string without a buffer.
  CCharString(const char* text);  // NOLINT: implicit on purpose, texts convert freely
  // attach set: adopts `text`, an array-new buffer, without copying (see Attach).
  CCharString(const char* text, bool attach);
  CCharString(const CCharString& other);
  CCharString(CCharString&& other) noexcept;
  ~CCharString() = default;

  CCharString& operator=(const CCharString& other) {
    SetString(other);
    return *this;
  }
  CCharString& operator=(CCharString&& other) noexcept;
  CCharString& operator=(const char* text) {
    SetText(text);
    return *this;
  }

  // Assignment; the buffer follows the growth rule both ways.
  void SetString(const CCharString& other) { AssignString(other, true); }
  void SetText(const char* text) { Assign(text, true); }

  // Replaces the content; null empties the string.
  void Assign(const char* text, bool allowShrink);
  void AssignString(const CCharString& other, bool allowShrink) { Assign(other.GetCString(), allowShrink); }
  // The first n bytes of source (n is clamped to its length; n <= 0 empties).
  void AssignLeft(const CCharString& source, int n, bool allowShrink);
  // Bytes first..last of source, last clamped to its last character; empty
  // when first is at or beyond source's length. Pass the length as last to
  // mean "to the end".
  void AssignSubstring(const CCharString& source, int first, int last, bool allowShrink);
  void GetSubstring(int first, int last, CCharString& out) const { out.AssignSubstring(*this, first, last, true); }

  // Frees the current buffer and adopts an array-new one (null empties).
  void Attach(char* buffer);
  // Hands the buffer (possibly null) to the caller, who frees it with array
  // delete; the string is left empty without a buffer.
  char* Detach();
  // A new array-new copy of the text (never null); the caller frees it.
  char* Duplicate() const;
  void Clear(bool allowShrink) { m_chars.SetSize(0, allowShrink); }

  int GetLength() const { return m_chars.size > 0 ? m_chars.size - 1 : 0; }
  // Bytes in use, the terminator included (0 or 1 for the empty string), and
  // bytes allocated (0 when there is no buffer).
  int GetSize() const { return m_chars.size; }
  int GetCapacity() const { return m_chars.capacity; }
  const char* GetCString() const { return m_chars.size >= 2 ? m_chars.data : s_empty; }
  // The byte at index, 0 <= index <= length (the terminator included); null
  // out of range or when the string has no buffer.
  char* GetCharPointer(int index);

  bool Equals(const CCharString& other) const;
  bool NotEquals(const CCharString& other) const { return !Equals(other); }
  // null compares as the empty text.
  bool EqualsText(const char* text) const;
  bool NotEqualsText(const char* text) const { return !EqualsText(text); }
  bool IsLessThan(const CCharString& other) const;

  // First index >= start (negative counts as 0) holding c; the terminator's
  // index counts. -1 when absent.
  int FindChar(char c, int start) const;
  // First occurrence of pattern at or after start; -1 when start >= length.
  int Find(const char* pattern, int start) const;
  // Scans down to 0 from start, or from the length when start is outside
  // 0..length.
  int ReverseFindChar(char c, int start) const;
  // Number of leading bytes from start not in chars; -1 when start >= size.
  int GetSpanExcluding(const char* chars, int start) const;
  // Non-overlapping occurrences, left to right; 0 for a null or empty pattern.
  int CountOccurrences(const char* pattern) const;

  void Append(const char* text, bool allowShrink);
  void AppendString(const CCharString& other, bool allowShrink) { Append(other.GetCString(), allowShrink); }
  // Appends exactly n bytes and a terminator.
  void AppendChars(const char* bytes, int n, bool allowShrink);
  // Cuts the text to n characters (negative counts as 0); no change when n
  // is at or beyond the length.
  void Truncate(int n, bool allowShrink);
  // Inserts text at pos, 0 <= pos <= length; otherwise nothing.
  void Insert(const char* text, int pos);
  // Replaces every occurrence found in the current text (replacements are not
  // searched again); null replacement is the empty text. Returns the count.
  int ReplaceAll(const char* pattern, const char* replacement);
  // Room for at least `length` characters; the text stays as it is.
  void Reserve(int length, bool allowShrink);

  // printf-style formatting, numbers always in the "C" locale's form. The
  // buffer grows as needed. The text is built aside before it is stored, so
  // the arguments may point into this string.
  void Format(const char* format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;
  void FormatV(const char* format, va_list args);

  void MakeLower();
  void MakeUpper();

  // Number parsing in the "C" locale's form (see ParseInteger/ParseDouble);
  // out always receives the parsed value; true when a byte was consumed.
  bool ToInteger(int* out, int base) const;
  bool ToDouble(double* out) const;

  bool operator==(const CCharString& other) const { return Equals(other); }
  bool operator!=(const CCharString& other) const { return !Equals(other); }
  bool operator<(const CCharString& other) const { return IsLessThan(other); }

 private:
  // Stores n bytes and a terminator, dropping the old content.
  void AssignBytes(const char* bytes, int n, bool allowShrink);
  bool IsInBuffer(const char* p) const;
  void DropContent(int size, bool allowShrink) { m_chars.CharVector::TNCDynamicVector::SetSize(size, allowShrink); }

  static const char s_empty[1];

  CharVector m_chars;
};

}  // namespace Core
}  // namespace Pollux
