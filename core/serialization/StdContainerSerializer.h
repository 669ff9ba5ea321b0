#pragma once

// Standard containers (std::vector) of serialisable elements as counted
// lists: an int item named prefix + "Count" and one object item per element,
// named prefix + its decimal index from 0 ("p0", "p1", ...). The names are
// made as in VectorSerializer.h.

#include <utility>

#include "core/serialization/DataStream.h"
#include "core/serialization/Serializable.h"
#include "core/serialization/VectorSerializer.h"

namespace Pollux {
namespace Serialization {

// Writes every element even after a failed write; the result is the AND of
// all writes.
template <class Container>
class TStdContainerSerializer : public ISerialize {
 public:
  TStdContainerSerializer(const Container& container, const char* prefix) : m_container(container), m_prefix(prefix) {}

  bool Serialize(IWriteDataStream& stream) const override {
    const int count = static_cast<int>(m_container.size());
    bool result = stream.WriteInt(Detail::CountName(m_prefix).GetCString(), count);
    for (int i = 0; i < count; ++i)
      result = stream.WriteObject(Detail::ItemName(m_prefix, i).GetCString(), m_container[i]) && result;
    return result;
  }

 private:
  const Container& m_container;
  const char* m_prefix;
};

// Reads into the existing list: the elements up to the stored count are read
// in place, missing ones are appended (when their read succeeded or the
// reader is incremental), surplus ones are cut. Without a count, an
// incremental reader takes the list's length and a complete one fails,
// leaving the list as it was; so does a count below 0 or above
// kMaxSerializedVectorCount. The result is true when every element was read,
// else whether the reader is incremental.
template <class Container>
class TStdContainerDeSerializer : public IDeSerialize {
 public:
  TStdContainerDeSerializer(Container& container, const char* prefix) : m_container(container), m_prefix(prefix) {}

  bool DeSerialize(IReadDataStream& stream) override {
    int count = static_cast<int>(m_container.size());
    if (!stream.ReadInt(Detail::CountName(m_prefix).GetCString(), count)) {
      if (!stream.IsIncremental()) return false;
      count = static_cast<int>(m_container.size());
    }
    if (count < 0 || count > kMaxSerializedVectorCount) return false;

    bool result = true;
    const int existing = static_cast<int>(m_container.size());
    if (count < existing) m_container.erase(m_container.begin() + count, m_container.end());
    for (int i = 0; i < count; ++i) {
      const Core::CCharString name = Detail::ItemName(m_prefix, i);
      if (i < existing) {
        result = stream.ReadObject(name.GetCString(), m_container[i]) && result;
        continue;
      }
      typename Container::value_type element;
      const bool read = stream.ReadObject(name.GetCString(), element);
      result = read && result;
      if (read || stream.IsIncremental()) m_container.push_back(std::move(element));
    }
    return result || stream.IsIncremental();
  }

 private:
  Container& m_container;
  const char* m_prefix;
};

}  // namespace Serialization
}  // namespace Pollux
