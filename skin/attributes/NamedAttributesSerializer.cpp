/*
 * Writes an attribute set as a sorted list of name and value pairs and reads it back. Both
 * directions work on a plain vector of pairs, which CPairList and CPair present to the stream as
 * objects without owning it. On reading, the target set is changed only after the whole list has
 * been tried. Incremental streams may leave out entries, and what they leave out keeps its current
 * value.
 */
#include "skin/attributes/NamedAttributesSerializer.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/serialization/VectorSerializer.h"

namespace Pollux {
namespace Serialization {

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Copies the pairs by walking the name and value iterators in step. Sorting makes the saved form
// independent of the set's own order and gives each pair a fixed index.
Pairs CollectSorted(const Containers::IConstNamedAttributes& source) {
  Pairs pairs;
  std::unique_ptr<Containers::IConstValueIterator<const char*>> names(source.CreateNamesIterator());
  std::unique_ptr<Containers::IConstValueIterator<const char*>> values(source.CreateValuesIterator());
  for (names->Reset(), values->Reset(); !names->IsDone() && !values->IsDone(); names->Next(), values->Next()) {
    pairs.emplace_back(names->GetValue(), values->GetValue());
  }
  std::sort(pairs.begin(), pairs.end());  // std::string compares bytes as unsigned, like strcmp
  return pairs;
}

class CPair : public virtual ISerializable {
 public:
  explicit CPair(std::pair<std::string, std::string>* pair) : m_pair(pair) {}
  bool Serialize(IWriteDataStream& stream) const override {
    // Both texts are written even when the first fails; the result is joined afterwards.
    const bool nameWritten = stream.WriteString("name", m_pair->first.c_str());
    return stream.WriteString("value", m_pair->second.c_str()) && nameWritten;
  }
  bool DeSerialize(IReadDataStream& stream) override {
    const bool nameRead = ReadText(stream, "name", m_pair->first);
    const bool valueRead = ReadText(stream, "value", m_pair->second);
    // A missing text fails a complete read, while an incremental one leaves the old text in place.
    return (nameRead && valueRead) || stream.IsIncremental();
  }

 private:
  static bool ReadText(IReadDataStream& stream, const char* key, std::string& out) {
    char* text = nullptr;
    if (!stream.ReadString(key, text)) return false;
    out = text != nullptr ? text : "";
    // ReadString hands over an allocated text, which is freed once it is copied.
    delete[] text;
    return true;
  }
  std::pair<std::string, std::string>* m_pair;
};

class CPairList : public virtual ISerializable {
 public:
  explicit CPairList(Pairs* pairs) : m_pairs(pairs) {}
  bool Serialize(IWriteDataStream& stream) const override {
    bool ok = stream.WriteInt(Detail::CountName("item").GetCString(), static_cast<int>(m_pairs->size()));
    for (size_t i = 0; i < m_pairs->size(); ++i) {
      CPair pair(&(*m_pairs)[i]);
      ok = stream.WriteObject(Detail::ItemName("item", static_cast<int>(i)).GetCString(), pair) && ok;
    }
    return ok;
  }
  bool DeSerialize(IReadDataStream& stream) override {
    // Starts from the present size, so an incremental stream without a count keeps the number of
    // pairs.
    int count = static_cast<int>(m_pairs->size());
    if (!stream.ReadInt(Detail::CountName("item").GetCString(), count) && !stream.IsIncremental()) return false;
    // Checked before resizing: a negative count would become a huge size_t.
    if (count < 0 || count > kMaxSerializedVectorCount) return false;
    // Pairs below the new count keep their texts for an incremental read, and added ones start
    // empty. The vector does not grow again in the loop, so the pointers given to CPair stay
    // valid.
    m_pairs->resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      CPair pair(&(*m_pairs)[static_cast<size_t>(i)]);
      if (!stream.ReadObject(Detail::ItemName("item", i).GetCString(), pair) && !stream.IsIncremental()) {
        return false;
      }
    }
    return true;
  }

 private:
  Pairs* m_pairs;
};

}  // namespace

bool CNamedAttributesSerializer::Serialize(IWriteDataStream& stream) const {
  Pairs pairs;
  // A null source is written as an empty list.
  if (m_source != nullptr) pairs = CollectSorted(*m_source);
  CPairList list(&pairs);
  return stream.WriteObject("namedValues", list);
}

bool CNamedAttributesDeSerializer::DeSerialize(IReadDataStream& stream) {
  if (m_target == nullptr) return false;
  const bool incremental = stream.IsIncremental();
  Pairs pairs;
  // Incremental items are addressed by sorted index, so "item2" updates the third pair in byte
  // order; the current pairs must therefore be collected in that same order first.
  if (incremental) pairs = CollectSorted(*m_target);
  CPairList list(&pairs);
  const bool listRead = stream.ReadObject("namedValues", list);
  // The pairs are copies, so clearing the target does not touch them. Clearing also removes names
  // that the list no longer holds.
  m_target->Clear();
  if (listRead || incremental) {
    // When an incremental stream has no list, this puts the collected pairs back unchanged.
    for (const auto& pair : pairs) m_target->SetAttribute(pair.first.c_str(), pair.second.c_str());
  }
  return listRead || incremental;
}

}  // namespace Serialization
}  // namespace Pollux
