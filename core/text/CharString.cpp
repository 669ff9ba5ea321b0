/*
 * Implements a zero-terminated text in a growable character vector whose size includes the
 * terminator. The assigning functions lead to AssignBytes and the appending ones to AppendChars;
 * both first copy bytes that lie in the string's own buffer, since resizing could move or discard
 * them. ReplaceAll and FormatV build their result elsewhere before it replaces the content. A text
 * longer than INT_MAX - 1 characters is refused with std::length_error.
 */
#include "core/text/CharString.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>

#include "core/text/ClassicFormat.h"
#include "core/text/TextUtilities.h"

namespace Pollux {
namespace Core {

const char CCharString::s_empty[1] = {'\0'};

namespace {

// Text lengths must leave room for the terminator in a signed 32-bit size.
int CheckedLength(std::size_t length) {
  if (length > std::size_t(INT_MAX - 1)) throw std::length_error("text too long for a CCharString");
  return int(length);
}

}  // namespace

CCharString::CCharString(const char* text) {
  if (text != nullptr) Assign(text, true);
}

// With attach set, the string takes over the block itself despite the const, and later calls such
// as MakeLower write into it. Otherwise the text is copied.
CCharString::CCharString(const char* text, bool attach) {
  if (attach)
    Attach(const_cast<char*>(text));
  else
    Assign(text, true);
}

CCharString::CCharString(const CCharString& other) { Assign(other.GetCString(), true); }

CCharString::CCharString(CCharString&& other) noexcept { m_chars.Swap(other.m_chars); }

CCharString& CCharString::operator=(CCharString&& other) noexcept {
  if (this != &other) {
    // The content of other moves through the temporary into this string. The old content ends up
    // in the temporary and goes with it, and other is left with an empty vector.
    CharVector discarded;
    discarded.Swap(other.m_chars);
    m_chars.Swap(discarded);
  }
  return *this;
}

// std::less_equal orders pointers into unrelated blocks too, which the built-in operators do not
// promise. The whole capacity counts as the buffer, not just the text, and its end is excluded.
bool CCharString::IsInBuffer(const char* p) const {
  if (p == nullptr || m_chars.data == nullptr) return false;
  const std::less_equal<const char*> lessEqual;
  return lessEqual(m_chars.data, p) && !lessEqual(m_chars.data + m_chars.capacity, p);
}

void CCharString::AssignBytes(const char* bytes, int n, bool allowShrink) {
  // The copy lies outside the buffer, so the inner call takes the direct path and the recursion
  // ends after one step.
  if (IsInBuffer(bytes)) {
    const std::unique_ptr<char[]> copy(new char[std::size_t(n)]);
    std::memcpy(copy.get(), bytes, std::size_t(n));
    AssignBytes(copy.get(), n, allowShrink);
    return;
  }
  DropContent(n + 1, allowShrink);
  std::memcpy(m_chars.data, bytes, std::size_t(n));
  m_chars.data[n] = '\0';
}

// Null leaves a size of 0, while an empty text leaves a size of 1 for its terminator.
// GetCharPointer and GetSpanExcluding tell the two apart.
void CCharString::Assign(const char* text, bool allowShrink) {
  if (text == nullptr) {
    DropContent(0, true);
    return;
  }
  AssignBytes(text, CheckedLength(std::strlen(text)), allowShrink);
}

// A count beyond the source takes all of it, and zero or less drops the content. The source may be
// this string, because AssignBytes handles bytes from its own buffer.
void CCharString::AssignLeft(const CCharString& source, int n, bool allowShrink) {
  if (n > source.GetLength()) n = source.GetLength();
  if (n <= 0) {
    DropContent(0, true);
    return;
  }
  AssignBytes(source.GetCString(), n, allowShrink);
}

// Both ends are inclusive: first 2 and last 4 of "abcdef" give a count of 3, "cde". Ends outside
// the text are clamped, and an empty range drops the content.
void CCharString::AssignSubstring(const CCharString& source, int first, int last, bool allowShrink) {
  const int length = source.GetLength();
  if (first < 0) first = 0;
  if (first >= length) {
    DropContent(0, true);
    return;
  }
  if (last > length - 1) last = length - 1;
  const int count = last - first + 1;
  if (count <= 0) {
    DropContent(0, true);
    return;
  }
  AssignBytes(source.GetCString() + first, count, allowShrink);
}

void CCharString::Attach(char* buffer) {
  if (buffer == nullptr) {
    m_chars.AttachBuffer(nullptr, 0, 0);
    return;
  }
  // Size and capacity are both taken from the text length, so any room in the block after the
  // terminator is not used.
  const int size = CheckedLength(std::strlen(buffer)) + 1;
  m_chars.AttachBuffer(buffer, size, size);
}

char* CCharString::Detach() {
  // A buffer kept with size 0 may still hold old bytes; the terminator makes it a valid empty text
  // for the new owner.
  if (m_chars.data != nullptr && m_chars.size < 1) m_chars.data[0] = '\0';
  return m_chars.DetachBuffer();
}

char* CCharString::Duplicate() const {
  const int length = GetLength();
  char* copy = new char[std::size_t(length) + 1];
  std::memcpy(copy, GetCString(), std::size_t(length) + 1);
  return copy;
}

// An index equal to the length is accepted and points at the terminator. A string with size 0 has
// no terminator to point at and gives null.
char* CCharString::GetCharPointer(int index) {
  if (m_chars.size < 1 || index < 0 || index > GetLength()) return nullptr;
  return m_chars.data + index;
}

bool CCharString::Equals(const CCharString& other) const { return std::strcmp(GetCString(), other.GetCString()) == 0; }

bool CCharString::EqualsText(const char* text) const {
  return std::strcmp(GetCString(), text != nullptr ? text : "") == 0;
}

bool CCharString::IsLessThan(const CCharString& other) const {
  return std::strcmp(GetCString(), other.GetCString()) < 0;
}

int CCharString::FindChar(char c, int start) const { return CoreUtilities::FindCharInText(GetCString(), c, start); }

int CCharString::Find(const char* pattern, int start) const {
  return CoreUtilities::FindInText(GetCString(), pattern, start);
}

// A start outside the text means its end. In "abcabc" a search for 'b' from 3 goes down and finds
// 1. Because the scan can begin at the terminator, searching for '\0' finds the length.
int CCharString::ReverseFindChar(char c, int start) const {
  const char* text = GetCString();
  const int length = GetLength();
  const int from = (start >= 0 && start <= length) ? start : length;
  for (int i = from; i >= 0; --i) {
    if (text[i] == c) return i;
  }
  return -1;
}

// Returns the length of the run from start, not an index into the text: "key=value" with "=" gives
// 3 from 0 and 2 from 1. A start on the terminator gives 0, one beyond it -1.
int CCharString::GetSpanExcluding(const char* chars, int start) const {
  if (start < 0) start = 0;
  if (start >= m_chars.size) return -1;
  return int(std::strcspn(GetCString() + start, chars != nullptr ? chars : ""));
}

// Matches do not overlap, so "aaaa" holds "aa" twice. ReplaceAll sizes its buffer from this count
// and must step through the text in the same way.
int CCharString::CountOccurrences(const char* pattern) const {
  if (pattern == nullptr || pattern[0] == '\0') return 0;
  const std::size_t patternLength = std::strlen(pattern);
  int count = 0;
  for (const char* p = std::strstr(GetCString(), pattern); p != nullptr; p = std::strstr(p + patternLength, pattern)) {
    ++count;
  }
  return count;
}

void CCharString::Append(const char* text, bool allowShrink) {
  if (text == nullptr || text[0] == '\0') return;
  AppendChars(text, CheckedLength(std::strlen(text)), allowShrink);
}

void CCharString::AppendChars(const char* bytes, int n, bool allowShrink) {
  if (bytes == nullptr || n <= 0) return;
  if (IsInBuffer(bytes)) {
    const std::unique_ptr<char[]> copy(new char[std::size_t(n)]);
    std::memcpy(copy.get(), bytes, std::size_t(n));
    AppendChars(copy.get(), n, allowShrink);
    return;
  }
  const int length = GetLength();
  // Comparing n with the room left avoids the overflow that adding the lengths could cause.
  if (n > INT_MAX - 1 - length) throw std::length_error("text too long for a CCharString");
  m_chars.SetSize(length + n + 1, allowShrink);
  std::memcpy(m_chars.data + length, bytes, std::size_t(n));
  m_chars.data[length + n] = '\0';
}

void CCharString::Truncate(int n, bool allowShrink) {
  if (n < 0) n = 0;
  // This also returns for a string without a buffer, whose length is 0, before the data pointer is
  // used.
  if (n >= GetLength()) return;
  m_chars.data[n] = '\0';
  m_chars.SetSize(n + 1, allowShrink);
}

// Inserting "cd" at 2 in "abef" moves "ef" to index 4 and fills the gap, giving "abcdef". A
// position equal to the length appends; one outside the text, or a null text, changes nothing.
void CCharString::Insert(const char* text, int pos) {
  const int length = GetLength();
  if (text == nullptr || pos < 0 || pos > length) return;
  if (IsInBuffer(text)) {
    const CCharString copy(text);
    Insert(copy.GetCString(), pos);
    return;
  }
  const int insertLength = CheckedLength(std::strlen(text));
  if (insertLength > INT_MAX - 1 - length) throw std::length_error("text too long for a CCharString");
  m_chars.SetSize(length + insertLength + 1, false);
  // The old bytes stay in place on resizing: move the tail, terminator included.
  std::memmove(m_chars.data + pos + insertLength, m_chars.data + pos, std::size_t(length - pos));
  std::memcpy(m_chars.data + pos, text, std::size_t(insertLength));
  m_chars.data[length + insertLength] = '\0';
}

// Counts first, then fills a buffer of the exact size: replacing "-" by "::" in "a-b-c" needs 5 +
// (2 - 1) * 2 = 7 characters. The old buffer stays until the new one is attached, so pattern and
// replacement may point into it.
int CCharString::ReplaceAll(const char* pattern, const char* replacement) {
  const int count = CountOccurrences(pattern);
  if (count == 0) return 0;
  if (replacement == nullptr) replacement = "";
  const long long patternLength = static_cast<long long>(std::strlen(pattern));
  const long long replacementLength = static_cast<long long>(std::strlen(replacement));
  const long long newLength = GetLength() + (replacementLength - patternLength) * count;
  if (newLength > INT_MAX - 1) throw std::length_error("text too long for a CCharString");
  if (newLength == 0) {
    DropContent(0, true);
    return count;
  }
  char* buffer = new char[std::size_t(newLength) + 1];
  const char* text = GetCString();
  char* out = buffer;
  int from = 0;
  for (int match = Find(pattern, 0); match >= 0; match = Find(pattern, from)) {
    std::memcpy(out, text + from, std::size_t(match - from));
    out += match - from;
    std::memcpy(out, replacement, std::size_t(replacementLength));
    out += replacementLength;
    // The search goes on after the match in the old text, so inserted replacements are not
    // searched again.
    from = match + int(patternLength);
  }
  std::strcpy(out, text + from);
  m_chars.AttachBuffer(buffer, int(newLength) + 1, int(newLength) + 1);
  return count;
}

void CCharString::Reserve(int length, bool allowShrink) {
  const int oldSize = m_chars.size;
  if (length < GetLength()) length = GetLength();
  m_chars.SetSize(length + 1, allowShrink);
  // Setting the size back without allowing a shrink keeps the room just gained.
  m_chars.SetSize(oldSize > 1 ? oldSize : 1, false);
  if (oldSize < 1) m_chars.data[0] = '\0';
}

void CCharString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

// The text is formatted in a separate buffer, so arguments may point into this string. A failed
// format leaves an empty text.
void CCharString::FormatV(const char* format, va_list args) {
  CoreUtilities::CFormatBuffer text;
  if (!CoreUtilities::FormatClassic(text, format, args)) {
    AssignBytes("", 0, false);
    return;
  }
  // The text ends at the first zero byte in the output, which keeps the stored size equal to the
  // text length plus one.
  const void* zero = std::memchr(text.GetData(), '\0', text.GetLength());
  const std::size_t length =
      zero != nullptr ? std::size_t(static_cast<const char*>(zero) - text.GetData()) : text.GetLength();
  AssignBytes(text.GetData(), CheckedLength(length), false);
}

// Works byte by byte and keeps the length. The cast is needed because std::tolower is undefined
// for negative char values other than EOF.
void CCharString::MakeLower() {
  for (int i = 0, n = GetLength(); i < n; ++i)
    m_chars.data[i] = char(std::tolower(static_cast<unsigned char>(m_chars.data[i])));
}

void CCharString::MakeUpper() {
  for (int i = 0, n = GetLength(); i < n; ++i)
    m_chars.data[i] = char(std::toupper(static_cast<unsigned char>(m_chars.data[i])));
}

bool CCharString::ToInteger(int* out, int base) const {
  return CoreUtilities::ParseInteger(GetCString(), out, base) > 0;
}

bool CCharString::ToDouble(double* out) const { return CoreUtilities::ParseDouble(GetCString(), out) > 0; }

}  // namespace Core
}  // namespace Pollux
