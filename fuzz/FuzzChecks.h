// Helpers shared by the fuzz targets: a failed check aborts, so libFuzzer
// records the input; numbers compare as equal when both are NaN; an input
// read as a program, byte by byte, where a missing byte reads 0, and one
// split into a skin and a script; flags a target gives libFuzzer itself.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace FuzzSupport {

inline void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

inline bool SameNumber(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

// Bytes read one at a time; past the end every byte reads 0, so that a
// short input still makes a whole program of its commonest choices.
class CBytes {
 public:
  CBytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  uint8_t Next() { return m_at < m_size ? m_data[m_at++] : 0; }
  bool AtEnd() const { return m_at >= m_size; }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_at = 0;
};

// An input of a skin and a script: its first byte, whose low six bits say
// how many bytes after it make the skin (the other bits are the target's),
// those bytes, then the script's.
struct CSkinAndScript {
  CSkinAndScript(const uint8_t* data, size_t size)
      : head(size > 0 ? data[0] : 0),
        skin(data + (size > 0 ? 1 : 0), std::min<size_t>(head & 0x3F, size > 0 ? size - 1 : 0)),
        script(data + std::min<size_t>(size, 1 + (head & 0x3F)), size - std::min<size_t>(size, 1 + (head & 0x3F))) {}

  uint8_t head;
  CBytes skin;
  CBytes script;
};

// From LLVMFuzzerInitialize: puts the target's own libFuzzer flags before
// those of the command line, where a flag given again comes later and wins.
inline void PrependFlags(int* argc, char*** argv, std::initializer_list<const char*> flags) {
  static std::vector<std::string> texts;
  static std::vector<char*> arguments;
  texts.assign(flags.begin(), flags.end());
  arguments.assign(*argv, *argv + *argc);
  size_t at = arguments.empty() ? 0 : 1;
  for (std::string& flag : texts) arguments.insert(arguments.begin() + at++, &flag[0]);
  arguments.push_back(nullptr);
  *argc = static_cast<int>(arguments.size()) - 1;
  *argv = arguments.data();
}

}  // namespace FuzzSupport
