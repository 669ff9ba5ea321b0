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

template <typename T>
bool ParseNumber(const char* text, T& value) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  T parsed;
  if (!(in >> parsed)) return false;
  value = parsed;
  return true;
}

template <typename T>
bool ParseReal(const char* text, T& value) {
  if (ParseNumber(text, value)) return true;
  double special;
  if (!ParseNonFinite(text, special)) return false;
  value = static_cast<T>(special);
  return true;
}

char* CopyText(const char* text) {
  const size_t length = std::strlen(text);
  char* copy = new char[length + 1];
  std::memcpy(copy, text, length + 1);
  return copy;
}

}  // namespace

CXmlBaseDataObject::CXmlBaseDataObject(TiXmlElement* element, int layout) : m_element(element), m_layout(layout) {}

CXmlBaseDataObject::~CXmlBaseDataObject() = default;

TiXmlElement* CXmlBaseDataObject::FindChild(const char* key) const {
  if (m_element == nullptr || key == nullptr) return nullptr;
  for (TiXmlElement* child = m_element->FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
    const char* name = m_layout == kTypedElements ? child->Attribute(kNameAttribute) : child->Value();
    if (name != nullptr && std::strcmp(name, key) == 0) return child;
  }
  return nullptr;
}

bool CXmlBaseDataObject::Exists(const char* key) const {
  if (m_element == nullptr || key == nullptr) return false;
  if (m_layout != kElements && m_layout != kTypedElements && m_element->Attribute(key) != nullptr) return true;
  return FindChild(key) != nullptr;
}

bool CXmlBaseDataObject::Remove(const char* key) {
  if (m_element == nullptr || key == nullptr) return false;
  if (m_layout != kElements && m_layout != kTypedElements) m_element->RemoveAttribute(key);
  if (TiXmlElement* child = FindChild(key)) m_element->RemoveChild(child);
  return true;
}

void CXmlBaseDataObject::Clear() {
  if (m_element == nullptr) return;
  m_element->Clear();
  if (m_layout != kElements && m_layout != kTypedElements) {
    while (const TiXmlAttribute* attribute = m_element->FirstAttribute()) m_element->RemoveAttribute(attribute->Name());
  }
}

bool CXmlBaseDataObject::IsIncremental() const { return false; }

const char* CXmlBaseDataObject::GetItemText(const char* key) const {
  if (m_element == nullptr || key == nullptr) return nullptr;
  if (m_layout != kElements && m_layout != kTypedElements) return m_element->Attribute(key);
  const TiXmlElement* child = FindChild(key);
  if (child == nullptr) return nullptr;
  const TiXmlNode* first = child->FirstChild();
  if (first == nullptr || first->ToText() == nullptr) return nullptr;
  return first->Value();
}

bool CXmlBaseDataObject::StoreText(const char* key, const char* text, const char* typeTag) {
  if (m_layout == kElements || m_layout == kTypedElements) {
    TiXmlElement* child = new TiXmlElement(m_layout == kTypedElements ? typeTag : key);
    if (m_layout == kTypedElements) child->SetAttribute(kNameAttribute, key);
    child->LinkEndChild(new TiXmlText(text));
    m_element->LinkEndChild(child);
  } else {
    m_element->SetAttribute(key, text);
  }
  return true;
}

bool CXmlBaseDataObject::WriteObject(const char* name, const ISerialize& object) {
  if (!Remove(name)) return false;
  TiXmlElement* child = new TiXmlElement(m_layout == kTypedElements ? "OBJECT" : name);
  if (m_layout == kTypedElements) child->SetAttribute(kNameAttribute, name);
  m_element->LinkEndChild(child);
  CXmlBaseDataObject nested(child, m_layout);
  return object.Serialize(nested);
}

bool CXmlBaseDataObject::WriteData(const char* name, const void* bytes, int size) {
  if (size < 0 || (bytes == nullptr && size > 0)) return false;
  if (!Remove(name)) return false;
  char* encoded = EncodeBase64(bytes, size);
  if (encoded == nullptr) return false;
  const bool stored = StoreText(name, encoded, "DATA");
  delete[] encoded;
  return stored;
}

bool CXmlBaseDataObject::WriteString(const char* name, const char* text) {
  // The document declares UTF-8 and is only loaded back when it is.
  if (text != nullptr && !CoreUtilities::IsWellFormedUtf8(text, std::strlen(text))) return false;
  if (!Remove(name)) return false;
  return StoreText(name, text != nullptr ? text : "", "STRING");
}

bool CXmlBaseDataObject::WriteDouble(const char* name, const double& value) {
  std::string text;
  if (m_element == nullptr || !FormatNumber(value, 20, text) || !Remove(name)) return false;
  return StoreText(name, text.c_str(), "DOUBLE");
}

bool CXmlBaseDataObject::WriteFloat(const char* name, const float& value) {
  std::string text;
  if (m_element == nullptr || !FormatNumber(static_cast<double>(value), 11, text) || !Remove(name)) return false;
  return StoreText(name, text.c_str(), "FLOAT");
}

bool CXmlBaseDataObject::WriteInt(const char* name, const int& value) {
  std::string text;
  if (m_element == nullptr || !FormatNumber(value, 14, text) || !Remove(name)) return false;
  return StoreText(name, text.c_str(), "INTEGER");
}

bool CXmlBaseDataObject::WriteBool(const char* name, const bool& value) {
  if (!Remove(name)) return false;
  return StoreText(name, value ? "1" : "0", "BOOL");
}

bool CXmlBaseDataObject::ReadObject(const char* name, IDeSerialize& object) {
  TiXmlElement* child = FindChild(name);
  if (child == nullptr) return false;
  CXmlBaseDataObject nested(child, m_layout);
  return object.DeSerialize(nested);
}

bool CXmlBaseDataObject::ReadData(const char* name, void*& bytes, int& size) {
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
  text = CopyText(itemText != nullptr ? itemText : "");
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
  ParseNumber(text, value);
  return true;
}

bool CXmlBaseDataObject::ReadBool(const char* name, bool& value) {
  const char* text = GetItemText(name);
  if (text == nullptr) return false;
  ParseNumber(text, value);
  return true;
}

}  // namespace Serialization
}  // namespace Pollux
