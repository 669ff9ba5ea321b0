#pragma once

// Lists in a stream: an int item named prefix + "Count", then one item per
// element named prefix + its decimal index ("item0", "item1", ...). An element
// is a double (a double item) or an object with ISerialize / IDeSerialize
// among its bases (an object item holding the element's own items).
//
// Vector is any of the framework's dynamic vectors (GetSize, SetSize,
// operator[]).

#include "core/text/CharString.h"
#include "core/serialization/DataStream.h"
#include "core/serialization/Serializable.h"
#include "core/text/TextUtilities.h"

#include <type_traits>
#include <vector>

namespace Pollux {
namespace Serialization {

// The largest element count a resizing list reader accepts from a stream.
const int kMaxSerializedVectorCount = 1 << 20;

namespace Detail {
// prefix followed by the decimal index.
inline Core::CCharString ItemName(const char* prefix, int index) {
  Core::CCharString name(prefix);
  Core::CCharString number;
  CoreUtilities::IntToText(index, number);
  name.AppendString(number, false);
  return name;
}
// prefix followed by "Count".
inline Core::CCharString CountName(const char* prefix) {
  Core::CCharString name(prefix);
  name.Append("Count", false);
  return name;
}
inline bool WriteElement(IWriteDataStream& stream, const char* name, const double& value) {
  return stream.WriteDouble(name, value);
}
inline bool WriteElement(IWriteDataStream& stream, const char* name, const ISerialize& object) {
  return stream.WriteObject(name, object);
}
inline bool ReadElement(IReadDataStream& stream, const char* name, double& value) {
  return stream.ReadDouble(name, value);
}
inline bool ReadElement(IReadDataStream& stream, const char* name, IDeSerialize& object) {
  return stream.ReadObject(name, object);
}
}  // namespace Detail

template <class Vector>
class TVectorSerializer : public ISerialize {
 public:
  TVectorSerializer(const Vector& vector, const char* prefix) : m_vector(vector), m_prefix(prefix) {}

  // Writes every item even after a failed write; the result is the AND of all.
  bool Serialize(IWriteDataStream& stream) const override {
    const int count = m_vector.GetSize();
    bool result = stream.WriteInt(Detail::CountName(m_prefix).GetCString(), count);
    for (int i = 0; i < count; ++i)
      result = Detail::WriteElement(stream, Detail::ItemName(m_prefix, i).GetCString(), m_vector[i]) && result;
    return result;
  }

 private:
  const Vector& m_vector;
  const char* m_prefix;
};

// Reads the items of the vector's current elements, going on after a failed
// read; true when all were read, else whether the reader is incremental.
template <class Vector>
class TVectorDeSerializer : public IDeSerialize {
 public:
  TVectorDeSerializer(Vector& vector, const char* prefix) : m_vector(vector), m_prefix(prefix) {}

  bool DeSerialize(IReadDataStream& stream) override { return ReadElements(stream); }

 protected:
  bool ReadElements(IReadDataStream& stream) {
    bool result = true;
    const int count = m_vector.GetSize();
    for (int i = 0; i < count; ++i)
      result = Detail::ReadElement(stream, Detail::ItemName(m_prefix, i).GetCString(), m_vector[i]) && result;
    return result || stream.IsIncremental();
  }

  Vector& m_vector;
  const char* m_prefix;
};

// Reads a list of the stored count: the elements the vector already holds are
// read in place (as TVectorDeSerializer does), the ones past them are read one
// by one and appended, so the vector only grows by elements the stream really
// holds. New elements start as a default element. The first new element that
// cannot be read ends the read with false, the vector keeping the ones read
// before it; this holds for an incremental reader too, as it must carry every
// element its base did not have. Without a count the result is false; an
// incremental reader still reads the existing elements. A count below 0 or
// above kMaxSerializedVectorCount fails the read and leaves the vector as it
// was.
template <class Vector>
class TDynamicVectorDeSerializer : public TVectorDeSerializer<Vector> {
 public:
  TDynamicVectorDeSerializer(Vector& vector, const char* prefix) : TVectorDeSerializer<Vector>(vector, prefix) {}

  bool DeSerialize(IReadDataStream& stream) override {
    int count = 0;
    if (!stream.ReadInt(Detail::CountName(this->m_prefix).GetCString(), count)) {
      if (stream.IsIncremental()) this->ReadElements(stream);
      return false;
    }
    if (count < 0 || count > kMaxSerializedVectorCount) return false;
    if (count < this->m_vector.GetSize()) this->m_vector.SetSize(count, true);
    const int kept = this->m_vector.GetSize();
    const bool keptRead = this->ReadElements(stream);

    typedef typename std::remove_reference<decltype(this->m_vector[0])>::type Element;
    std::vector<Element> added;
    bool addedRead = true;
    for (int i = kept; i < count; ++i) {
      added.emplace_back();
      if (!Detail::ReadElement(stream, Detail::ItemName(this->m_prefix, i).GetCString(), added.back())) {
        added.pop_back();
        addedRead = false;
        break;
      }
    }
    if (!added.empty()) {
      this->m_vector.SetSize(kept + static_cast<int>(added.size()), true);
      for (size_t i = 0; i < added.size(); ++i) this->m_vector[kept + static_cast<int>(i)] = added[i];
    }
    return keptRead && addedRead;
  }
};

}  // namespace Serialization
}  // namespace Pollux
