#pragma once

// The saved form of a lookup table: "min" and "max" (float or double items as
// the table's element), "valuesCount" (int) and "values", a data item holding
// the samples as the machine stores them (guard entries are not written).

#include "core/serialization/DataStream.h"
#include "core/containers/LookupTable.h"
#include "core/serialization/Serializable.h"

#include <cstdint>
#include <cstring>

namespace Pollux {
namespace Serialization {

// The largest sample count a table accepts from a stream.
const int kMaxLookupTableCount = 1 << 24;

namespace Detail {
inline bool WriteNumber(IWriteDataStream& stream, const char* name, const float& value) {
  return stream.WriteFloat(name, value);
}
inline bool WriteNumber(IWriteDataStream& stream, const char* name, const double& value) {
  return stream.WriteDouble(name, value);
}
inline bool ReadNumber(IReadDataStream& stream, const char* name, float& value) {
  return stream.ReadFloat(name, value);
}
inline bool ReadNumber(IReadDataStream& stream, const char* name, double& value) {
  return stream.ReadDouble(name, value);
}
}  // namespace Detail

template <class Table>
class TLookupTableSerializer : public ISerialize {
 public:
  explicit TLookupTableSerializer(const Table& table) : m_table(table) {}

  bool Serialize(IWriteDataStream& stream) const override {
    typedef typename Table::ElementType T;
    const T min = m_table.GetMin();
    const T max = m_table.GetMax();
    const int count = m_table.GetCount();
    bool result = Detail::WriteNumber(stream, "min", min);
    result = Detail::WriteNumber(stream, "max", max) && result;
    result = stream.WriteInt("valuesCount", count) && result;
    const T* samples = count > 0 ? &m_table.Sample(0) : nullptr;
    result = stream.WriteData("values", samples, static_cast<int>(count * sizeof(T))) && result;
    return result;
  }

 private:
  const Table& m_table;
};

// Reads a table back. A missing "min", "max" or "valuesCount" becomes 0 in a
// complete stream and stays as it was in an incremental one. A table of one
// or more samples needs "values" of exactly that many samples, except in an
// incremental stream that keeps the table's count (its samples then stay
// unless "values" matches): a count without the samples to back it fails the
// read before anything is sized, so the table only grows by the data the
// stream holds. A count below 0 or above kMaxLookupTableCount fails too; a
// failed read leaves the table as it was.
template <class Table>
class TLookupTableDeSerializer : public IDeSerialize {
 public:
  explicit TLookupTableDeSerializer(Table& table) : m_table(table) {}

  bool DeSerialize(IReadDataStream& stream) override {
    typedef typename Table::ElementType T;
    const bool incremental = stream.IsIncremental();

    T min = m_table.GetMin();
    const bool minRead = Detail::ReadNumber(stream, "min", min);
    if (!minRead && !incremental) min = T(0);

    T max = m_table.GetMax();
    const bool maxRead = Detail::ReadNumber(stream, "max", max);
    if (!maxRead && !incremental) max = T(0);

    int count = m_table.GetCount();
    if (!stream.ReadInt("valuesCount", count) && !incremental) count = 0;
    if (count < 0 || count > kMaxLookupTableCount) return false;

    void* bytes = nullptr;
    int size = 0;
    const bool valuesRead = stream.ReadData("values", bytes, size);
    const bool valuesMatch =
        valuesRead && bytes != nullptr && count > 0 &&
        static_cast<std::int64_t>(size) == static_cast<std::int64_t>(count) * static_cast<std::int64_t>(sizeof(T));
    const bool samplesKept = incremental && count == m_table.GetCount();
    if (count > 0 && !valuesMatch && !samplesKept) {
      delete[] static_cast<unsigned char*>(bytes);
      return false;
    }

    m_table.SetMin(min);
    m_table.SetMax(max);
    m_table.SetCount(count);
    if (valuesMatch) {
      // The block need not be aligned for T.
      T* samples = &m_table.Sample(0);
      std::memcpy(samples, bytes, size);
      m_table.RebuildGuards();
    }
    delete[] static_cast<unsigned char*>(bytes);
    return (minRead && maxRead && valuesRead) || incremental;
  }

 private:
  Table& m_table;
};

}  // namespace Serialization
}  // namespace Pollux
