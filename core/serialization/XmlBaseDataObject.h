#pragma once

#include "core/serialization/DataStream.h"

#include <string>

class TiXmlElement;

namespace Pollux {
namespace Serialization {

// The items of one XML element, read and written as a data stream.
//
// Layout 0 keeps values as attributes of the element and objects as child
// elements named by their key. Layout 1 keeps every item as a child element
// named by its key. Layout 2 keeps every item as a typed child element
// ("STRING", "DOUBLE", "FLOAT", "INTEGER", "BOOL", "DATA", "OBJECT") whose
// "name" attribute holds the key. A nested object uses its parent's layout.
//
// Keys and string values are texts of the local (ANSI) code page, as all the
// framework's texts; the document holds them as UTF-8. A string read back
// is in the local code page again, a character it lacks becoming '?'.
//
// The element is not owned. Without one, every read and write fails.
class CXmlBaseDataObject : public virtual IReadWriteDataStream {
 public:
  enum ELayout {
    kAttributes = 0,
    kElements = 1,
    kTypedElements = 2,
  };

  CXmlBaseDataObject(TiXmlElement* element, int layout);
  ~CXmlBaseDataObject() override;

  // True when an item of that key is stored (in layout 0 an attribute or a
  // child element of that name).
  virtual bool Exists(const char* key) const;
  // Removes the item of that key; true also when there was none, false only
  // without an element.
  virtual bool Remove(const char* key);
  // Removes every child node and, in layout 0, every attribute.
  virtual void Clear();

  // The first child element that holds the item of that key, or null.
  TiXmlElement* FindChild(const char* key) const;

  int GetLayout() const { return m_layout; }
  TiXmlElement* GetElement() const { return m_element; }

  bool IsIncremental() const override;

  bool WriteObject(const char* name, const ISerialize& object) override;
  bool WriteData(const char* name, const void* bytes, int size) override;
  bool WriteString(const char* name, const char* text) override;
  bool WriteDouble(const char* name, const double& value) override;
  bool WriteFloat(const char* name, const float& value) override;
  bool WriteInt(const char* name, const int& value) override;
  bool WriteBool(const char* name, const bool& value) override;

  // A value whose text exists but does not parse reads as true (the item is
  // there) and leaves the out-parameter unchanged.
  bool ReadObject(const char* name, IDeSerialize& object) override;
  bool ReadData(const char* name, void*& bytes, int& size) override;
  bool ReadString(const char* name, char*& text) override;
  bool ReadDouble(const char* name, double& value) override;
  bool ReadFloat(const char* name, float& value) override;
  bool ReadInt(const char* name, int& value) override;
  bool ReadBool(const char* name, bool& value) override;

 protected:
  void SetElement(TiXmlElement* element) { m_element = element; }

 private:
  CXmlBaseDataObject(const CXmlBaseDataObject&) = delete;
  CXmlBaseDataObject& operator=(const CXmlBaseDataObject&) = delete;

  // The same on a key as the document holds it (UTF-8).
  TiXmlElement* FindDocumentChild(const std::string& key) const;
  bool DocumentItemExists(const std::string& key) const;
  bool RemoveDocumentItem(const std::string& key);

  // The document's text of a value item: the attribute in layout 0, the
  // leading text node of the item's element otherwise; null when there is
  // none.
  const char* GetItemText(const char* key) const;
  // Replaces the item of the key by a value text as the document holds it;
  // typeTag names the element in layout 2.
  bool ReplaceText(const char* key, const char* text, const char* typeTag);

  TiXmlElement* m_element;
  int m_layout;
};

}  // namespace Serialization
}  // namespace Pollux
