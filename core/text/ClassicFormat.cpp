/*
 * Formats printf-style text so that numbers look the same under every locale. FormatArguments
 * copies literal runs straight to the output and takes each conversion apart, reading width,
 * precision and value from the list in that order, since one value read with the wrong type or out
 * of turn would spoil those after it. Conversions that print are rebuilt by CConversionWriter and
 * run through snprintf in EmitPiece, which appends the result to the CFormatBuffer. Floating-point
 * results pass through ClassicDecimalPoint first, because snprintf follows the current locale.
 */
#include "core/text/ClassicFormat.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <memory>
#include <type_traits>

namespace Pollux {
namespace CoreUtilities {

void CFormatBuffer::Append(const char* bytes, std::size_t count) {
  if (!m_spilled && m_length + count <= sizeof(m_inline)) {
    std::memcpy(m_inline + m_length, bytes, count);
    m_length += count;
    return;
  }
  // The first overflow moves the in-place bytes to the heap string ahead of the new ones, which
  // keeps their order. From then on m_length is no longer updated and m_spilled makes the getters
  // use m_heap.
  if (!m_spilled) {
    m_heap.assign(m_inline, m_length);
    m_spilled = true;
  }
  m_heap.append(bytes, count);
}

namespace {

enum class ELength { None, Char, Short, Long, LongLong, IntMax, Size, PtrDiff, LongDouble };

// The decimal point the C library uses on this thread right now, found by
// formatting a known number. Looked up at most once per format call.
class CDecimalPoint {
 public:
  const char* Get() {
    if (m_text[0] == '\0') {
      char probe[32];
      // The bytes between the leading '1' and the last '5' are the decimal point, which may take
      // several bytes. For "1,5" the '5' is at index 2, so the length is 2 - 1 = 1.
      const int n = std::snprintf(probe, sizeof(probe), "%.1f", 1.5);
      const char* five = n > 2 ? std::strrchr(probe, '5') : nullptr;
      const std::size_t length = five != nullptr ? std::size_t(five - probe - 1) : 0;
      if (length == 0 || length >= sizeof(m_text)) {
        m_text[0] = '.';
        m_text[1] = '\0';
      } else {
        std::memcpy(m_text, probe + 1, length);
        m_text[length] = '\0';
      }
    }
    return m_text;
  }

 private:
  char m_text[8] = {};
};

// Replaces the locale's decimal point in a formatted number by '.'.
std::size_t ClassicDecimalPoint(char* text, std::size_t length, CDecimalPoint& point) {
  const char* dp = point.Get();
  const std::size_t dpLength = std::strlen(dp);
  if (dpLength == 1 && dp[0] == '.') return length;
  for (std::size_t i = 0; i + dpLength <= length; ++i) {
    if (std::memcmp(text + i, dp, dpLength) == 0) {
      text[i] = '.';
      // A point of several bytes shrinks to one, so the tail moves left. With a two-byte point at
      // index 2 of a 5-byte text, 5 - 2 - 2 = 1 byte moves and the new length is 4. The terminator
      // is not moved, so callers must go by the returned length.
      std::memmove(text + i + 1, text + i + dpLength, length - i - dpLength);
      return length - (dpLength - 1);
    }
  }
  return length;
}

// V must be the type that conversionText names, as nothing here checks it. The value is passed by
// copy, which lets the same conversion run twice.
template <class V>
bool EmitPiece(CFormatBuffer& out, const char* conversionText, V value, CDecimalPoint* point) {
  char local[256];
  int n = std::snprintf(local, sizeof(local), conversionText, value);
  if (n < 0) return false;
  char* text = local;
  std::unique_ptr<char[]> large;
  // snprintf returns the full length without the terminator, so a result of 256 has already lost
  // its last byte and is formatted again into 257 bytes.
  if (std::size_t(n) >= sizeof(local)) {
    large.reset(new char[std::size_t(n) + 1]);
    n = std::snprintf(large.get(), std::size_t(n) + 1, conversionText, value);
    if (n < 0) return false;
    text = large.get();
  }
  std::size_t length = std::size_t(n);
  if (point != nullptr) length = ClassicDecimalPoint(text, length, *point);
  out.Append(text, length);
  return true;
}

// Builds the conversion text handed to snprintf for one argument.
class CConversionWriter {
 public:
  // Characters beyond 63 would be dropped, but the longest text FormatArguments builds is 29: '%',
  // five flags, ten digits of width, '.', ten digits of precision, a length letter and the
  // conversion.
  void Add(char c) {
    if (m_length + 1 < sizeof(m_text)) m_text[m_length++] = c;
    m_text[m_length] = '\0';
  }
  void Add(const char* text) {
    while (*text != '\0') Add(*text++);
  }
  void AddNumber(int value) {
    char digits[16];
    std::snprintf(digits, sizeof(digits), "%d", value);
    Add(digits);
  }
  const char* Get() const { return m_text; }

 private:
  char m_text[64] = {};
  std::size_t m_length = 0;
};

const char* LengthText(ELength length) {
  switch (length) {
    case ELength::Long:
      return "l";
    case ELength::LongDouble:
      return "L";
    default:
      return "";
  }
}

// Variadic calls promote char and short to int, so these are read as int and then narrowed: 300
// under %hhd gives 44. Widening to intmax_t lets the caller print each size with the one length
// letter 'j'.
intmax_t SignedArgument(ELength length, va_list& args) {
  switch (length) {
    case ELength::Char:
      return static_cast<signed char>(va_arg(args, int));
    case ELength::Short:
      return static_cast<short>(va_arg(args, int));
    case ELength::Long:
      return va_arg(args, long);
    case ELength::LongLong:
    case ELength::LongDouble:
      return va_arg(args, long long);
    case ELength::IntMax:
      return va_arg(args, intmax_t);
    case ELength::Size:
      return va_arg(args, std::make_signed<std::size_t>::type);
    case ELength::PtrDiff:
      return va_arg(args, std::ptrdiff_t);
    case ELength::None:
      break;
  }
  return va_arg(args, int);
}

uintmax_t UnsignedArgument(ELength length, va_list& args) {
  switch (length) {
    case ELength::Char:
      return static_cast<unsigned char>(va_arg(args, unsigned int));
    case ELength::Short:
      return static_cast<unsigned short>(va_arg(args, unsigned int));
    case ELength::Long:
      return va_arg(args, unsigned long);
    case ELength::LongLong:
    case ELength::LongDouble:
      return va_arg(args, unsigned long long);
    case ELength::IntMax:
      return va_arg(args, uintmax_t);
    case ELength::Size:
      return va_arg(args, std::size_t);
    case ELength::PtrDiff:
      return static_cast<uintmax_t>(va_arg(args, std::ptrdiff_t));
    case ELength::None:
      break;
  }
  return va_arg(args, unsigned int);
}

// Once the value reaches 100000000, further digits are skipped, which keeps it within int:
// "12345678901" gives 123456789. No digits give 0, which is the precision that "%.f" means.
int ReadNumber(const char*& p) {
  long value = 0;
  while (*p >= '0' && *p <= '9') {
    if (value < 100000000) value = value * 10 + (*p - '0');
    ++p;
  }
  return int(value);
}

}  // namespace

namespace {

bool FormatArguments(CFormatBuffer& out, const char* format, va_list& args) {
  CDecimalPoint point;
  const char* p = format;
  while (*p != '\0') {
    if (*p != '%') {
      const char* next = std::strchr(p, '%');
      const std::size_t run = next != nullptr ? std::size_t(next - p) : std::strlen(p);
      out.Append(p, run);
      p += run;
      continue;
    }
    const char* start = p++;
    if (*p == '%') {
      out.Append("%", 1);
      ++p;
      continue;
    }

    bool left = false, plus = false, space = false, alternate = false, zero = false;
    for (;; ++p) {
      if (*p == '-')
        left = true;
      else if (*p == '+')
        plus = true;
      else if (*p == ' ')
        space = true;
      else if (*p == '#')
        alternate = true;
      else if (*p == '0')
        zero = true;
      else if (*p != '\'')
        break;
    }
    int width = -1;
    if (*p == '*') {
      width = va_arg(args, int);
      // A negative width argument means left alignment with the absolute width, so -8 acts like
      // "%-8". INT32_MIN has no positive counterpart in int and becomes INT32_MAX.
      if (width < 0) {
        left = true;
        width = width == INT32_MIN ? INT32_MAX : -width;
      }
      ++p;
    } else if (*p >= '1' && *p <= '9') {
      width = ReadNumber(p);
    }
    int precision = -1;
    if (*p == '.') {
      ++p;
      if (*p == '*') {
        // A negative argument stays negative, and the precision is then left out of the rebuilt
        // conversion as if none had been given.
        precision = va_arg(args, int);
        ++p;
      } else {
        precision = ReadNumber(p);
      }
    }
    ELength length = ELength::None;
    switch (*p) {
      case 'h':
        ++p;
        length = *p == 'h' ? (++p, ELength::Char) : ELength::Short;
        break;
      case 'l':
        ++p;
        length = *p == 'l' ? (++p, ELength::LongLong) : ELength::Long;
        break;
      case 'q':
        ++p;
        length = ELength::LongLong;
        break;
      case 'j':
        ++p;
        length = ELength::IntMax;
        break;
      case 'z':
        ++p;
        length = ELength::Size;
        break;
      case 't':
        ++p;
        length = ELength::PtrDiff;
        break;
      case 'L':
        ++p;
        length = ELength::LongDouble;
        break;
      default:
        break;
    }
    const char conversion = *p;
    // The '\0' test comes first because strchr also finds the terminator. p stays on it so that
    // the outer loop ends, and a lone '%' at the end of the format is copied as written.
    if (conversion == '\0' || std::strchr("diouxXcspnfFeEgGaA", conversion) == nullptr) {
      // Not a conversion: shown as written.
      if (conversion != '\0') ++p;
      out.Append(start, std::size_t(p - start));
      continue;
    }
    ++p;

    CConversionWriter piece;
    piece.Add('%');
    if (left) piece.Add('-');
    if (plus) piece.Add('+');
    if (space) piece.Add(' ');
    if (alternate) piece.Add('#');
    if (zero) piece.Add('0');
    if (width >= 0) piece.AddNumber(width);
    if (precision >= 0) {
      piece.Add('.');
      piece.AddNumber(precision);
    }

    bool ok = true;
    switch (conversion) {
      case 'd':
      case 'i':
        piece.Add('j');
        piece.Add(conversion);
        ok = EmitPiece(out, piece.Get(), SignedArgument(length, args), nullptr);
        break;
      case 'o':
      case 'u':
      case 'x':
      case 'X':
        piece.Add('j');
        piece.Add(conversion);
        ok = EmitPiece(out, piece.Get(), UnsignedArgument(length, args), nullptr);
        break;
      case 'c':
        piece.Add(LengthText(length));
        piece.Add('c');
        if (length == ELength::Long)
          ok = EmitPiece(out, piece.Get(), va_arg(args, wint_t), nullptr);
        else
          ok = EmitPiece(out, piece.Get(), va_arg(args, int), nullptr);
        break;
      case 's':
        piece.Add(LengthText(length));
        piece.Add('s');
        if (length == ELength::Long) {
          const wchar_t* text = va_arg(args, const wchar_t*);
          ok = EmitPiece(out, piece.Get(), text != nullptr ? text : L"(null)", nullptr);
        } else {
          const char* text = va_arg(args, const char*);
          // A null text prints as "(null)" and still obeys the precision: "%.3s" gives "(nu".
          ok = EmitPiece(out, piece.Get(), text != nullptr ? text : "(null)", nullptr);
        }
        break;
      case 'p':
        piece.Add('p');
        ok = EmitPiece(out, piece.Get(), va_arg(args, void*), nullptr);
        break;
      // The pointer is taken from the list though nothing is written through it, so that later
      // conversions read their own arguments.
      case 'n':
        (void)va_arg(args, void*);
        break;
      default:  // floating point
        piece.Add(LengthText(length));
        piece.Add(conversion);
        if (length == ELength::LongDouble)
          ok = EmitPiece(out, piece.Get(), va_arg(args, long double), &point);
        else
          ok = EmitPiece(out, piece.Get(), va_arg(args, double), &point);
        break;
    }
    if (!ok) return false;
  }
  return true;
}

}  // namespace

bool FormatClassic(CFormatBuffer& out, const char* format, va_list args) {
  // A local copy, so that the helpers can take the list by reference on
  // every ABI (va_list may be an array type).
  va_list copy;
  va_copy(copy, args);
  // A null format counts as a failure and adds nothing to out.
  const bool ok = format != nullptr && FormatArguments(out, format, copy);
  va_end(copy);
  return ok;
}

}  // namespace CoreUtilities
}  // namespace Pollux
