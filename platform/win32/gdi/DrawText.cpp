// DrawTextA: lines, word wrap, tabs, mnemonic prefixes, alignment and the
// measuring mode DT_CALCRECT, on the text runs TextOutA draws.
#include "platform/win32/gdi/TextRendering.h"

#include <cstring>

using namespace Win32Gdi;

namespace {

// A character as shown: its byte and whether a prefix underlines it.
struct ShownChar {
  unsigned char byte;
  bool underlined;
};
using ShownLine = std::vector<ShownChar>;

// The text's lines as shown: broken at "\r\n", "\n" (and a lone "\r")
// unless single line, with '&' taken as the prefix of the next character
// ("&&" showing one '&') unless DT_NOPREFIX.
std::vector<ShownLine> SplitLines(const char* text, size_t count, UINT format) {
  const bool breaks = (format & DT_SINGLELINE) == 0;
  const bool prefixes = (format & DT_NOPREFIX) == 0;
  std::vector<ShownLine> lines(1);
  bool underlineNext = false;
  for (size_t i = 0; i < count; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (breaks && (c == '\r' || c == '\n')) {
      if (c == '\r' && i + 1 < count && text[i + 1] == '\n') ++i;
      lines.emplace_back();
      underlineNext = false;
      continue;
    }
    if (prefixes && c == '&') {
      if (i + 1 < count && text[i + 1] == '&') {
        ++i;  // "&&" shows one '&'
      } else {
        underlineNext = true;
        continue;
      }
    }
    lines.back().push_back(ShownChar{c, underlineNext});
    underlineNext = false;
  }
  return lines;
}

class Layout {
 public:
  Layout(RealizedFont& font, UINT format) : m_font(font) {
    if (format & DT_EXPANDTABS) m_tabWidth = 8 * int64_t{font.GetMetrics().averageWidth};
  }

  // How far a character moves the pen at x (from its line's start): a tab
  // to the next stop when tabs expand.
  int64_t Advance(const ShownChar& c, int64_t x) {
    if (c.byte == '\t' && m_tabWidth > 0) return (x / m_tabWidth + 1) * m_tabWidth - x;
    return m_font.GlyphLocked(c.byte).advance;
  }

  // Cuts a line into the ranges [first, second) that fit the width: breaks
  // go at spaces, the spaces at a break are dropped, and a word wider than
  // the width stays whole on a line of its own.
  std::vector<std::pair<size_t, size_t>> Wrap(const ShownLine& line, int64_t width) {
    std::vector<std::pair<size_t, size_t>> ranges;
    const size_t n = line.size();
    size_t start = 0;
    for (;;) {
      int64_t x = 0;
      size_t i = start, end = n, fitted = 0;
      bool anyWord = false, broke = false;
      while (i < n) {
        while (i < n && line[i].byte == ' ') x += Advance(line[i++], x);
        if (i == n) break;
        while (i < n && line[i].byte != ' ') x += Advance(line[i++], x);
        if (x > width && anyWord) {
          end = fitted;
          broke = true;
          break;
        }
        fitted = i;
        anyWord = true;
      }
      ranges.emplace_back(start, end);
      if (!broke) break;
      start = end;
      while (start < n && line[start].byte == ' ') ++start;
      if (start == n) break;
    }
    return ranges;
  }

  // The run of line[first, last), tabs measured from its start.
  TextRun Run(const ShownLine& line, size_t first, size_t last) {
    TextRun run;
    for (size_t i = first; i < last; ++i) {
      const int64_t from = run.width;
      if (line[i].byte == '\t' && m_tabWidth > 0) {
        run.width += Advance(line[i], run.width);  // an expanded tab shows nothing
      } else {
        run.Append(m_font.GlyphLocked(line[i].byte));
      }
      if (!line[i].underlined) continue;
      if (!run.underlines.empty() && run.underlines.back().second == from) {
        run.underlines.back().second = run.width;
      } else {
        run.underlines.emplace_back(from, run.width);
      }
    }
    return run;
  }

 private:
  RealizedFont& m_font;
  int64_t m_tabWidth = 0;
};

}  // namespace

int WINAPI DrawTextA(HDC handle, LPCSTR text, int count, LPRECT rect, UINT format) {
  std::shared_ptr<DeviceContext> dc = LookupDC(handle);
  if (!dc) return 0;
  if (!rect || (!text && count != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const size_t length = count < 0 ? std::strlen(text) : static_cast<size_t>(count);
  const bool singleLine = (format & DT_SINGLELINE) != 0;
  TextFont font;
  std::vector<TextRun> runs;
  {
    FreeTypeLock lock(FreeTypeMutex());
    font = CurrentFontLocked(*dc);
    if (!font.realized) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return 0;
    }
    Layout layout(*font.realized, format);
    const int64_t width = int64_t{rect->right} - rect->left;
    for (const ShownLine& line : SplitLines(text, length, format)) {
      if ((format & DT_WORDBREAK) && !singleLine) {
        for (const auto& range : layout.Wrap(line, width)) runs.push_back(layout.Run(line, range.first, range.second));
      } else {
        runs.push_back(layout.Run(line, 0, line.size()));
      }
    }
  }
  const int64_t lineHeight = font.realized->GetMetrics().height;
  const int64_t height = lineHeight * static_cast<int64_t>(runs.size());
  if (format & DT_CALCRECT) {
    int64_t widest = 0;
    for (const TextRun& run : runs) widest = std::max(widest, run.width);
    rect->right = Clamp32(int64_t{rect->left} + widest);
    rect->bottom = Clamp32(int64_t{rect->top} + height);
    return Clamp32(height);
  }
  // Vertical alignment acts on single-line text only.
  int64_t top = rect->top;
  if (singleLine && (format & DT_VCENTER)) {
    top += (int64_t{rect->bottom} - rect->top - lineHeight) / 2;
  } else if (singleLine && (format & DT_BOTTOM)) {
    top = int64_t{rect->bottom} - lineHeight;
  }
  for (size_t i = 0; i < runs.size(); ++i) {
    const int64_t y = top + lineHeight * static_cast<int64_t>(i);
    if (y >= rect->bottom) break;
    int64_t x = rect->left;
    if (format & DT_CENTER) {
      x += (int64_t{rect->right} - rect->left - runs[i].width) / 2;
    } else if (format & DT_RIGHT) {
      x = int64_t{rect->right} - runs[i].width;
    }
    DrawTextRun(*dc, font, x, y, runs[i], rect);
  }
  return Clamp32(top - rect->top + height);
}
