/*
 * Converts resources between a text description, a list of Resource values and the bytes of an
 * indexed container. ParseDescription and ReadContainer both produce the list, and WriteContainer
 * lays it out as an index followed by the data, with offsets counted from the start. Description
 * fields and the container share one big-endian writer, so numbers have the same byte order in
 * both. The parser moves one cursor forward through the text, and the first failure ends the whole
 * parse with a reason.
 */
#include "platform/host/resources/ResourceContainer.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace HostResources {

namespace {

constexpr char kMagic[4] = {'T', 'W', 'R', 'S'};
constexpr uint16_t kVersion = 1;
constexpr size_t kHeaderSize = 8;
// Type, id, name length, data offset and data size: 15 bytes for an entry, to which its name is
// added.
constexpr size_t kEntryFixedSize = 4 + 2 + 1 + 4 + 4;

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  // Bits above the requested width are dropped, so 0x1234 in two bytes gives 12 34, and -1 cast to
  // uint32_t gives FF FF.
  for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

uint32_t GetBigEndian(const uint8_t* bytes, int count) {
  uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
  return value;
}

}  // namespace

bool WriteContainer(const std::vector<Resource>& resources, std::vector<uint8_t>& file, std::string& error) {
  if (resources.size() > 0xFFFF) {
    error = "more than 65535 resources";
    return false;
  }
  // The size of the whole index has to be known before the first entry is written, because the
  // first resource's data starts right after it. Two unnamed resources give 8 + 2 * 15 = 38; if
  // the first holds 10 bytes, their offsets are 38 and 48.
  size_t indexSize = kHeaderSize;
  for (const Resource& resource : resources) {
    if (resource.name.size() > 255) {
      error = "a resource name is longer than 255 characters";
      return false;
    }
    indexSize += kEntryFixedSize + resource.name.size();
  }
  uint64_t offset = indexSize;
  file.clear();
  for (char c : kMagic) file.push_back(static_cast<uint8_t>(c));
  PutBigEndian(file, kVersion, 2);
  PutBigEndian(file, static_cast<uint32_t>(resources.size()), 2);
  for (const Resource& resource : resources) {
    // The sum is kept in 64 bits so that it can pass the 32-bit limit and be seen here, before the
    // offset is narrowed. On this failure `file` already holds part of the index, so callers must
    // not use it after a false return.
    if (offset + resource.data.size() > std::numeric_limits<uint32_t>::max()) {
      error = "the file would be larger than 4 GiB";
      return false;
    }
    PutBigEndian(file, resource.type, 4);
    PutBigEndian(file, static_cast<uint16_t>(resource.id), 2);
    PutBigEndian(file, static_cast<uint32_t>(resource.name.size()), 1);
    file.insert(file.end(), resource.name.begin(), resource.name.end());
    PutBigEndian(file, static_cast<uint32_t>(offset), 4);
    PutBigEndian(file, static_cast<uint32_t>(resource.data.size()), 4);
    offset += resource.data.size();
  }
  // The data must follow in the same order as the index entries, since the offsets were added up
  // in that order with no padding.
  for (const Resource& resource : resources) file.insert(file.end(), resource.data.begin(), resource.data.end());
  return true;
}

bool ReadContainer(const uint8_t* bytes, size_t size, std::vector<Resource>& resources, std::string& error) {
  // Cleared at once, so the caller gets an empty list on every failure; entries gather in `read`
  // until the whole index has passed.
  resources.clear();
  if (bytes == nullptr || size < kHeaderSize || std::memcmp(bytes, kMagic, 4) != 0) {
    error = "not a resource file";
    return false;
  }
  if (GetBigEndian(bytes + 4, 2) != kVersion) {
    error = "unknown resource file version";
    return false;
  }
  const size_t count = GetBigEndian(bytes + 6, 2);
  size_t position = kHeaderSize;
  std::vector<Resource> read;
  for (size_t i = 0; i < count; ++i) {
    // `position` never exceeds `size`, so this subtraction can't wrap: the header check ensures it
    // at the start, and each entry's two length checks keep it so.
    if (size - position < kEntryFixedSize) {
      error = "the resource index is cut short";
      return false;
    }
    Resource resource;
    resource.type = GetBigEndian(bytes + position, 4);
    // The two bytes are reinterpreted as signed, so FF FF becomes -1.
    resource.id = static_cast<int16_t>(GetBigEndian(bytes + position + 4, 2));
    const size_t nameLength = bytes[position + 6];
    position += 7;
    // The first check covered an entry with an empty name; now that the name length is known, the
    // name and the 8 bytes of offset and size behind it are checked together.
    if (size - position < nameLength + 8) {
      error = "the resource index is cut short";
      return false;
    }
    resource.name.assign(reinterpret_cast<const char*>(bytes + position), nameLength);
    position += nameLength;
    const size_t dataOffset = GetBigEndian(bytes + position, 4);
    const size_t dataSize = GetBigEndian(bytes + position + 4, 4);
    position += 8;
    // Comparing the size with what is left after the offset avoids an addition that could
    // overflow. In a 100-byte file, offset 90 with size 10 passes and size 11 fails; an empty
    // resource may sit at offset 100.
    if (dataOffset > size || dataSize > size - dataOffset) {
      error = "a resource reaches past the end of the file";
      return false;
    }
    resource.data.assign(bytes + dataOffset, bytes + dataOffset + dataSize);
    read.push_back(std::move(resource));
  }
  resources = std::move(read);
  return true;
}

namespace {

// Keeps a reference to the text, so a reader must not outlive it; ParseDescription uses one within
// a single expression.
class DescriptionReader {
 public:
  explicit DescriptionReader(const std::string& text) : text_(text) {}

  bool Read(std::vector<Resource>& resources, std::string& error) {
    std::vector<Resource> read;
    std::string word;
    // Running out of words here, between resources, is the normal end, so an empty description
    // gives an empty list. The caller's list is replaced only after the last resource has parsed.
    while (NextWord(word)) {
      if (word != "resource") return Fail("expected 'resource', found " + word, error);
      Resource resource;
      long number = 0;
      // The readers run from left to right and stop at the first that fails, so the order of these
      // calls is the order of the syntax.
      if (!ReadCode(resource.type) || !ReadNumber(number, -32768, 32767) || !ReadQuoted(resource.name) ||
          resource.name.size() > 255) {
        return Fail("expected a type code, a number from -32768 to 32767 and a name of at most 255 characters", error);
      }
      resource.id = static_cast<int16_t>(number);
      if (!ReadFields(resource.data, error)) return false;
      read.push_back(std::move(resource));
    }
    resources = std::move(read);
    return true;
  }

 private:
  bool ReadFields(std::vector<uint8_t>& data, std::string& error) {
    std::string word;
    while (true) {
      // The quote test below looks at the raw character, so blanks and comments must be skipped
      // first.
      SkipSpace();
      // Codes are handled before NextWord because they may contain a space or '#', which would cut
      // a word short.
      if (position_ < text_.size() && text_[position_] == '\'') {
        OSType code;
        if (!ReadCode(code)) return Fail("a four-character code needs exactly four characters", error);
        PutBigEndian(data, code, 4);
        continue;
      }
      if (!NextWord(word)) return Fail("the resource has no 'end'", error);
      if (word == "end") return true;
      long number = 0;
      std::string text;
      if (word == "long") {
        // The range spans signed and unsigned 32-bit values, so -1 and 4294967295 both give FF FF
        // FF FF; 'short' and 'byte' work the same way in their widths.
        if (!ReadNumber(number, -2147483648L, 4294967295L)) return Fail("'long' needs a 32-bit number", error);
        PutBigEndian(data, static_cast<uint32_t>(number), 4);
      } else if (word == "short") {
        if (!ReadNumber(number, -32768, 65535)) return Fail("'short' needs a 16-bit number", error);
        PutBigEndian(data, static_cast<uint32_t>(number), 2);
      } else if (word == "byte") {
        if (!ReadNumber(number, -128, 255)) return Fail("'byte' needs an 8-bit number", error);
        PutBigEndian(data, static_cast<uint32_t>(number), 1);
      } else if (word == "pstring") {
        if (!ReadQuoted(text) || text.size() > 255)
          return Fail("'pstring' needs a text of at most 255 characters", error);
        // The length byte comes first and there is no terminator: "abc" becomes 03 61 62 63, while
        // cstring gives 61 62 63 00.
        data.push_back(static_cast<uint8_t>(text.size()));
        data.insert(data.end(), text.begin(), text.end());
      } else if (word == "cstring") {
        if (!ReadQuoted(text)) return Fail("'cstring' needs a quoted text", error);
        data.insert(data.end(), text.begin(), text.end());
        data.push_back(0);
      } else if (word == "hex") {
        if (!ReadQuoted(text) || !AppendHex(text, data)) return Fail("'hex' needs pairs of hexadecimal digits", error);
      } else {
        return Fail("unknown field " + word, error);
      }
    }
  }

  static bool AppendHex(const std::string& text, std::vector<uint8_t>& data) {
    if (text.size() % 2 != 0) return false;
    for (size_t i = 0; i < text.size(); i += 2) {
      // Both digits are checked first because strtoul would also accept a blank or a sign, as in
      // "+5".
      if (!std::isxdigit(static_cast<unsigned char>(text[i])) ||
          !std::isxdigit(static_cast<unsigned char>(text[i + 1])))
        return false;
      data.push_back(static_cast<uint8_t>(std::strtoul(text.substr(i, 2).c_str(), nullptr, 16)));
    }
    return true;
  }

  void SkipSpace() {
    while (position_ < text_.size()) {
      const char c = text_[position_];
      // A comment is skipped up to its newline, which is left for the next round so that the line
      // is still counted.
      if (c == '#') {
        while (position_ < text_.size() && text_[position_] != '\n') ++position_;
      } else if (std::isspace(static_cast<unsigned char>(c))) {
        if (c == '\n') ++line_;
        ++position_;
      } else {
        return;
      }
    }
  }

  bool NextWord(std::string& word) {
    SkipSpace();
    word.clear();
    // A '#' ends a word even without a blank before it, so "5#note" reads as 5. Quotes do not end
    // one, so a keyword needs a blank before its text.
    while (position_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[position_])) &&
           text_[position_] != '#') {
      word += text_[position_++];
    }
    return !word.empty();
  }

  bool ReadCode(OSType& code) {
    SkipSpace();
    // The length test comes first so that the closing quote, five characters on, can be indexed.
    if (text_.size() - position_ < 6 || text_[position_] != '\'' || text_[position_ + 5] != '\'') return false;
    code = MakeOSType(text_[position_ + 1], text_[position_ + 2], text_[position_ + 3], text_[position_ + 4]);
    position_ += 6;
    return true;
  }

  bool ReadNumber(long& number, long lowest, long highest) {
    std::string word;
    if (!NextWord(word)) return false;
    char* end = nullptr;
    errno = 0;
    // Base 0 takes the base from the prefix: 0x10 is 16 and 010 is 8. errno is cleared beforehand
    // because strtoll sets it on overflow but doesn't reset it, and the `end` test refuses
    // trailing characters such as in "12x".
    const long long value = std::strtoll(word.c_str(), &end, 0);
    if (errno != 0 || end == word.c_str() || *end != '\0' || value < lowest || value > highest) return false;
    number = static_cast<long>(value);
    return true;
  }

  bool ReadQuoted(std::string& text) {
    SkipSpace();
    if (position_ >= text_.size() || text_[position_] != '"') return false;
    const size_t close = text_.find('"', position_ + 1);
    // There are no escapes, so a text can't contain a double quote. Without a later newline find
    // returns npos, which is never below `close`, so a text on the last line passes.
    if (close == std::string::npos || text_.find('\n', position_) < close) return false;
    text = text_.substr(position_ + 1, close - position_ - 1);
    position_ = close + 1;
    return true;
  }

  // Returns false so that callers can report and leave in one statement; the line is the one the
  // cursor has reached.
  bool Fail(const std::string& reason, std::string& error) const {
    error = "line " + std::to_string(line_) + ": " + reason;
    return false;
  }

  const std::string& text_;
  size_t position_ = 0;
  int line_ = 1;
};

}  // namespace

bool ParseDescription(const std::string& text, std::vector<Resource>& resources, std::string& error) {
  return DescriptionReader(text).Read(resources, error);
}

}  // namespace HostResources
