#pragma once

#include "core/serialization/XmlBaseDataObject.h"
#include "core/serialization/XmlDocHolder.h"
#include "core/system/FileSystem.h"

#include <cstdint>
#include <string>

namespace Pollux {
namespace Serialization {

// A whole XML document used as a data stream: a declaration (version "1.0",
// encoding "utf-8") and one root element whose items are read and written.
// Documents are UTF-8 bytes: the texts saved and loaded are not converted,
// only the keys and strings of the items are (see CXmlBaseDataObject).
// Plug-in state, presets and settings files are such documents.
class CXmlDataObject : public CXmlDocHolder, public CXmlBaseDataObject {
 public:
  // A new document whose root element has the given name.
  CXmlDataObject(const char* rootName, int layout);
  ~CXmlDataObject() override;

  // Replace the document by the parsed text and work on its first element,
  // whatever its name. CR LF and lone CR line ends read as LF. A text that
  // is not well-formed UTF-8 is read as text of the local code page (the
  // declaration is not consulted). False when the text does not parse,
  // decodes into text that is not UTF-8 (a character reference to a
  // surrogate or past U+10FFFF), nests deeper than a document of this system
  // can, or holds no element; the object then works on no element.
  bool LoadText(const char* text);
  bool LoadBuffer(const void* bytes, int size);
  // A regular file of at most kMaxFileSize bytes only, checked before it is
  // opened (CoreUtilities::CheckRegularFile); anything else (a larger file,
  // a folder, a pipe, a device, nothing) is refused unread and loads as an
  // empty text. What the check found goes to *check when given: kRegular
  // when the file passed (its text may still not parse), otherwise why it
  // was refused, for CoreUtilities::DescribeFileCheck with kMaxFileSize.
  bool LoadFile(const char* path, CoreUtilities::EFileCheck* check = nullptr);

  // The name of the element worked on, in the local code page; null when
  // there is none.
  const char* GetRootName() const;

  // The whole document in compact form (no line breaks), as a new[] text
  // the caller frees with delete[].
  bool SaveText(char*& text) const;

  // Writes the document, one node per line with four spaces of indentation
  // per level. The file is written beside the target under a name of its
  // own ("<target>.<random hexadecimal digits>.tmp"), created exclusively
  // (never through a file or link already there), written through to the
  // disk and then moved over the target, so a save that fails leaves the
  // previous file as it was. Such files left by saves of the same target
  // that were cut short (older than a minute) are removed first. A document
  // without an element (after a failed load) is not saved.
  bool SaveFile(const char* path) const;

  // How many random names SaveFile tries for its new file when others are taken.
  static const int kMaxTemporaryAttempts = 64;
  // The deepest element nesting a loaded document may have.
  static const int kMaxNestingDepth = 256;
  // The largest file LoadFile reads (64 MiB): documents are read whole, and
  // presets and settings files come from anywhere.
  static constexpr std::uint64_t kMaxFileSize = std::uint64_t{64} << 20;

 private:
  bool Parse(std::string text);

  std::string m_rootName;
};

}  // namespace Serialization
}  // namespace Pollux
