/*
 * Stores attributes in a text-keyed map and exposes it through two iterators, one yielding each
 * entry's key and the other its text. Copying reads the source only through those iterators and
 * writes through SetAttribute, so any implementation of the read interface can be a source.
 */
#include "core/objects/NamedAttributes.h"

#include <memory>

#include "core/containers/StdIterator.h"

namespace Pollux {
namespace Containers {

namespace {

using AttributeMap = CoreUtilities::TTextKeyMap<Core::CCharString>::Map;

struct NameOf {
  const char* operator()(const AttributeMap::value_type& entry) const { return entry.first; }
};

struct TextOf {
  const char* operator()(const AttributeMap::value_type& entry) const { return entry.second.GetCString(); }
};

}  // namespace

CNamedAttributes::CNamedAttributes(const CNamedAttributes& other)
    : IConstCount(), IConstNamedAttributes(), INamedAttributes() {
  CopyFrom(other);
}

CNamedAttributes::CNamedAttributes(const IConstNamedAttributes& other) { CopyFrom(other); }

CNamedAttributes& CNamedAttributes::operator=(const CNamedAttributes& other) {
  if (this != &other) {
    // CopyFrom only adds or overwrites, so without this the old names that other lacks would
    // survive.
    Clear();
    CopyFrom(other);
  }
  return *this;
}

const char* CNamedAttributes::GetAttribute(const char* name) const {
  if (name == nullptr) return nullptr;
  const Core::CCharString* text = m_attributes.Find(name);
  return text != nullptr ? text->GetCString() : nullptr;
}

IConstValueIterator<const char*>* CNamedAttributes::CreateNamesIterator() const {
  return new TStdConstValueIterator<const char*, AttributeMap, NameOf>(m_attributes.GetMap());
}

IConstValueIterator<const char*>* CNamedAttributes::CreateValuesIterator() const {
  return new TStdConstValueIterator<const char*, AttributeMap, TextOf>(m_attributes.GetMap());
}

void CNamedAttributes::SetAttribute(const char* name, const char* text) {
  if (name == nullptr) return;
  if (Core::CCharString* existing = m_attributes.Find(name)) {
    existing->SetText(text);
    return;
  }
  // Only the insertion below adds entries, so an empty name never gets into the map.
  if (name[0] == '\0') return;
  m_attributes.Insert(name, Core::CCharString(text != nullptr ? text : ""));
}

void CNamedAttributes::RemoveAttribute(const char* name) {
  if (name != nullptr) m_attributes.Erase(name);
}

// Merges into the current set: with a=1, b=2 here and b=3 in source, the result is a=1, b=3.
void CNamedAttributes::CopyFrom(const IConstNamedAttributes& source) {
  if (&source == this) return;
  const std::unique_ptr<IConstValueIterator<const char*>> names(source.CreateNamesIterator());
  const std::unique_ptr<IConstValueIterator<const char*>> texts(source.CreateValuesIterator());
  if (names == nullptr || texts == nullptr) return;
  names->Reset();
  texts->Reset();
  // Names and texts are paired by position alone, so both iterators must walk source in the same
  // order; the loop ends with the shorter one.
  for (; !names->IsDone() && !texts->IsDone(); names->Next(), texts->Next()) {
    SetAttribute(names->GetValue(), texts->GetValue());
  }
}

}  // namespace Containers
}  // namespace Pollux
