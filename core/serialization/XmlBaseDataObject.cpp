/*
 * Stores keyed items in one XML element and reads them back through the data stream interface.
 * Each key is converted to UTF-8 before the document is touched, and the private helpers work on
 * the converted key. Value writes format a text and meet in ReplaceText, which drops the old item
 * before adding the new one; value reads fetch the text with GetItemText and then decode or parse
 * it. Objects recurse through a temporary wrapper around their child element. The layout decides
 * where an item lives, so reading needs the layout that was used for writing.
 */
#include "core/serialization/XmlBaseDataObject.h"

#include "core/text/BinaryTextEncoding.h"
#include "core/serialization/Serializable.h"
#include "core/text/Utf8Text.h"

#include <tinyxml.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

namespace Pollux {
namespace Serialization {

namespace {

const char* const kNameAttribute = "name";

// Numbers are written in the classic locale whatever the process locale is,
// so that files move between machines.
template <typename T>
bool FormatNumber(const T& value, int precision, std::string& text) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out.precision(precision);
  out << value;
  if (!out) return false;
  text = out.str();
  return true;
}

// Infinities and NaN print as "inf", "-inf", "nan" (or "-nan"), which the
// stream extraction does not take back; they are recognised here so that
// such a value survives a save.
bool ParseNonFinite(const char* text, double& value) {
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') {
    negative = *text == '-';
    ++text;
  }
  // Compares without regard to case and stops at the first mismatch, so the terminating zero of a
  // short text ends the loop. Only the start has to match: "Infinity" counts as "inf". The lambda
  // copies the pointer, so it must be created after the sign has been skipped.
  auto startsWith = [text](const char* word) {
    for (size_t i = 0; word[i] != 0; ++i) {
      if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
    }
    return true;
  };
  if (startsWith("inf")) {
    value = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return true;
  }
  if (startsWith("nan")) {
    value = negative ? -std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  return false;
}

// Converts the leading part of the text and ignores the rest, so "12abc" gives 12 for an int.
// Extraction goes into a local because a failed one may still store a zero or a limit, which must
// not reach the caller's value.
template <typename T>
bool ParseNumber(const char* text, T& value) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  T parsed;
  if (!(in >> parsed)) return false;
  value = parsed;
  return true;
}

// Tries ordinary numbers first and the non-finite words only when that fails. Infinity and NaN
// survive the cast to float.
template <typename T>
bool ParseReal(const char* text, T& value) {
  if (ParseNumber(text, value)) return true;
  double special;
  if (!ParseNonFinite(text, special)) return false;
  value = static_cast<T>(special);
  return true;
}

// Returns a new[] buffer, terminator included, that the receiver must release with delete[].
char* CopyText(const std::string& text) {
  char* copy = new char[text.size() + 1];
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// The framework's texts (keys and string values) are in the local code page;
// the document holds them as UTF-8, which its declaration names. Keys given
// by code are ASCII and so the same in both. False for a null text.
bool ToDocument(const char* text, std::string& utf8) {
  return text != nullptr && CoreUtilities::AnsiToUtf8(text, std::strlen(text), utf8);
}

}  // namespace

CXmlBaseDataObject::CXmlBaseDataObject(TiXmlElement* element, int layout) : m_element(element), m_layout(layout) {}

CXmlBaseDataObject::~CXmlBaseDataObject() = default;

TiXmlElement* CXmlBaseDataObject::FindChild(const char* key) const {
  std::string name;
  return ToDocument(key, name) ? FindDocumentChild(name) : nullptr;
}

// Returns the first match in document order. In the typed layout the element's tag is ignored and
// only its "name" attribute counts, so <INTEGER name="count"> is found under "count" and a child
// without that attribute is skipped.
TiXmlElement* CXmlBaseDataObject::FindDocumentChild(const std::string& key) const {
  if (m_element == nullptr) return nullptr;
  for (TiXmlElement* child = m_element->FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
    const char* name = m_layout == kTypedElements ? child->Attribute(kNameAttribute) : child->Value();
    if (name != nullptr && key == name) return child;
  }
  return nullptr;
}

bool CXmlBaseDataObject::Exists(const char* key) const {
  std::string name;
  return ToDocument(key, name) && DocumentItemExists(name);
}

bool CXmlBaseDataObject::DocumentItemExists(const std::string& key) const {
  if (m_element == nullptr) return false;
  // The attribute layout still needs the child search below, because nested objects are child
  // elements there too.
  if (m_layout != kElements && m_layout != kTypedElements && m_element->Attribute(key.c_str()) != nullptr) return true;
  return FindDocumentChild(key) != nullptr;
}

bool CXmlBaseDataObject::Remove(const char* key) {
  std::string name;
  return ToDocument(key, name) && RemoveDocumentItem(name);
}

// In the attribute layout a key may be held as an attribute or as a child, so both are removed;
// otherwise a value replacing an object would leave the old object behind. RemoveChild destroys
// the element, so pointers to it or its text become invalid.
bool CXmlBaseDataObject::RemoveDocumentItem(const std::string& key) {
  if (m_element == nullptr) return false;
  if (m_layout != kElements && m_layout != kTypedElements) m_element->RemoveAttribute(key.c_str());
  if (TiXmlElement* child = FindDocumentChild(key)) m_element->RemoveChild(child);
  return true;
}

void CXmlBaseDataObject::Clear() {
  if (m_element == nullptr) return;
  m_element->Clear();
  // RemoveAttribute destroys the attribute, so the loop asks for the first one again instead of
  // stepping from a deleted node.
  if (m_layout != kElements && m_layout != kTypedElements) {
    while (const TiXmlAttribute* attribute = m_element->FirstAttribute()) m_element->RemoveAttribute(attribute->Name());
  }
}

// With false here, TRuntimeDeSerializer rejects a record lacking "isNull", and the list readers
// fail on a missing element.
bool CXmlBaseDataObject::IsIncremental() const { return false; }

// The returned text belongs to the document and is valid only until the item is changed or
// removed.
const char* CXmlBaseDataObject::GetItemText(const char* key) const {
  std::string name;
  if (m_element == nullptr || !ToDocument(key, name)) return nullptr;
  if (m_layout != kElements && m_layout != kTypedElements) return m_element->Attribute(name.c_str());
  const TiXmlElement* child = FindDocumentChild(name);
  if (child == nullptr) return nullptr;
  const TiXmlNode* first = child->FirstChild();
  // An empty element, or one that starts with another element, has no leading text and gives null
  // although the item exists. Readers that must tell this from a missing item call Exists first.
  if (first == nullptr || first->ToText() == nullptr) return nullptr;
  return first->Value();
}

bool CXmlBaseDataObject::ReplaceText(const char* key, const char* text, const char* typeTag) {
  std::string name;
  if (m_element == nullptr || !ToDocument(key, name)) return false;
  // Removing first keeps the key unique when the new item is appended. In the element layouts a
  // rewritten item therefore moves to the end of its parent.
  RemoveDocumentItem(name);
  if (m_layout == kElements || m_layout == kTypedElements) {
    TiXmlElement* child = new TiXmlElement(m_layout == kTypedElements ? typeTag : name.c_str());
    if (m_layout == kTypedElements) child->SetAttribute(kNameAttribute, name.c_str());
    // LinkEndChild takes ownership of the node, so nothing is deleted here.
    child->LinkEndChild(new TiXmlText(text));
    m_element->LinkEndChild(child);
  } else {
    m_element->SetAttribute(name.c_str(), text);
  }
  return true;
}

bool CXmlBaseDataObject::WriteObject(const char* name, const ISerialize& object) {
  std::string key;
  if (m_element == nullptr || !ToDocument(name, key)) return false;
  RemoveDocumentItem(key);
  TiXmlElement* child = new TiXmlElement(m_layout == kTypedElements ? "OBJECT" : key.c_str());
  if (m_layout == kTypedElements) child->SetAttribute(kNameAttribute, key.c_str());
  // The child is linked before the object writes itself, so if Serialize fails, the partly written
  // element stays and the previous item is already gone.
  m_element->LinkEndChild(child);
  CXmlBaseDataObject nested(child, m_layout);
  return object.Serialize(nested);
}

bool CXmlBaseDataObject::WriteData(const char* name, const void* bytes, int size) {
  // A null pointer is accepted only with size 0.
  if (size < 0 || (bytes == nullptr && size > 0) || m_element == nullptr) return false;
  char* encoded = EncodeBase64(bytes, size);
  if (encoded == nullptr) return false;
  const bool stored = ReplaceText(name, encoded, "DATA");
  delete[] encoded;
  return stored;
}

bool CXmlBaseDataObject::WriteString(const char* name, const char* text) {
  std::string value;
  // A null text is stored as an empty one, so it reads back as an empty string and not as null.
  if (!ToDocument(text != nullptr ? text : "", value)) return false;
  return ReplaceText(name, value.c_str(), "STRING");
}

bool CXmlBaseDataObject::WriteDouble(const char* name, const double& value) {
  std::string text;
  // 17 significant digits are enough to restore any double, so 20 lose nothing: 0.1 is written as
  // 0.10000000000000000555.
  if (m_element == nullptr || !FormatNumber(value, 20, text)) return false;
  return ReplaceText(name, text.c_str(), "DOUBLE");
}

bool CXmlBaseDataObject::WriteFloat(const char* name, const float& value) {
  std::string text;
  // A float needs 9 significant digits to be restored, and 11 cover that: 0.1f is written as
  // 0.10000000149.
  if (m_element == nullptr || !FormatNumber(static_cast<double>(value), 11, text)) return false;
  return ReplaceText(name, text.c_str(), "FLOAT");
}

bool CXmlBaseDataObject::WriteInt(const char* name, const int& value) {
  std::string text;
  if (m_element == nullptr || !FormatNumber(value, 14, text)) return false;
  return ReplaceText(name, text.c_str(), "INTEGER");
}

bool CXmlBaseDataObject::WriteBool(const char* name, const bool& value) {
  return ReplaceText(name, value ? "1" : "0", "BOOL");
}

bool CXmlBaseDataObject::ReadObject(const char* name, IDeSerialize& object) {
  TiXmlElement* child = FindChild(name);
  if (child == nullptr) return false;
  CXmlBaseDataObject nested(child, m_layout);
  return object.DeSerialize(nested);
}

bool CXmlBaseDataObject::ReadData(const char* name, void*& bytes, int& size) {
  // The result tells only that the item exists. Without decodable text, bytes becomes null and
  // size keeps its former value, so callers must check bytes before using size.
  if (!Exists(name)) return false;
  const char* text = GetItemText(name);
  int decodedSize = 0;
  void* decoded = text != nullptr ? DecodeBase64(text, decodedSize) : nullptr;
  bytes = decoded;
  if (decoded != nullptr) size = decodedSize;
  return true;
}

bool CXmlBaseDataObject::ReadString(const char* name, char*& text) {
  if (!Exists(name)) return false;
  const char* itemText = GetItemText(name);
  std::string value;
  // An item without text skips the conversion and yields an empty string. A failed conversion
  // returns before the caller's pointer is changed.
  if (itemText != nullptr && !CoreUtilities::Utf8ToAnsi(itemText, std::strlen(itemText), value)) return false;
  // The previous pointer is overwritten without being freed, so a caller holding a buffer must
  // release it beforehand.
  text = CopyText(value);
  return true;
}

bool CXmlBaseDataObject::ReadDouble(const char* name, double& value) {
  const char* text = GetItemText(name);
  if (text == nullptr) return false;
  ParseReal(text, value);
  return true;
}

bool CXmlBaseDataObject::ReadFloat(const char* name, float& value) {
  const char* text = GetItemText(name);
  if (text == nullptr) return false;
  ParseReal(text, value);
  return true;
}

bool CXmlBaseDataObject::ReadInt(const char* name, int& value) {
  const char* text = GetItemText(name);
  if (text == nullptr) return false;
  // Extraction stops at the first character that is no part of an integer, so "12.7" gives 12.
  ParseNumber(text, value);
  return true;
}

bool CXmlBaseDataObject::ReadBool(const char* name, bool& value) {
  const char* text = GetItemText(name);
  if (text == nullptr) return false;
  // Extraction takes the numbers 0 and 1, the forms WriteBool stores; the word "true" does not
  // parse and leaves value as it was.
  ParseNumber(text, value);
  return true;
}

}  // namespace Serialization
}  // namespace Pollux
