/*
 * Allocates the TinyXML document on the heap and replaces it on reset, after which references from
 * GetDocument dangle.
 */
#include "core/serialization/XmlDocHolder.h"

#include <tinyxml.h>

namespace Pollux {
namespace Serialization {

CXmlDocHolder::CXmlDocHolder() : m_document(new TiXmlDocument()) {}

CXmlDocHolder::~CXmlDocHolder() = default;

void CXmlDocHolder::ResetDocument() { m_document.reset(new TiXmlDocument()); }

}  // namespace Serialization
}  // namespace Pollux
