#pragma once

#include <memory>

class TiXmlDocument;

namespace Pollux {
namespace Serialization {

// Owns the XML document that an XML data object works on.
class CXmlDocHolder {
 public:
  CXmlDocHolder();
  ~CXmlDocHolder();

  TiXmlDocument& GetDocument() { return *m_document; }
  const TiXmlDocument& GetDocument() const { return *m_document; }

 protected:
  // Drops the document and starts a new, empty one.
  void ResetDocument();

 private:
  CXmlDocHolder(const CXmlDocHolder&) = delete;
  CXmlDocHolder& operator=(const CXmlDocHolder&) = delete;

  std::unique_ptr<TiXmlDocument> m_document;
};

}  // namespace Serialization
}  // namespace Pollux
