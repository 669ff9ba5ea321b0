#pragma once

// The saved state of a skin model: the values of its persistent writable
// parameters, curves, surfaces, strings and custom properties, and the item
// counts of its persistent collections, each list sorted by name.
//
// Saved form: "version" (3), then the counted lists "params" (items "p"),
// "curves" ("c"), "surfaces" ("s"), "strings" ("s"), "collectionCounts"
// ("c", read from version 2 on) and "properties" ("p", read from version 3
// on). Every element holds "name" (the object id; for a count, the
// collection id followed by ".count") and "value"; curves, surfaces and
// properties as typed-object records.

#include <vector>

#include "core/serialization/SerializableNamedValue.h"
#include "core/text/CharString.h"
#include "dsp/filters/DynamicPropertyValue.h"
#include "math/functions/FunctionInterfaces.h"
#include "skin/model/SkinModel.h"

namespace Pollux {
namespace AppEngine {

class CSkinModel::CState : public virtual Serialization::ISerializable {
 public:
  static constexpr int kVersion = 3;
  // The suffix of the names in the collection counts.
  static constexpr const char* kCountSuffix = ".count";

  using CParam = Serialization::TSerializableNamedValue<double>;
  using CCurve = Serialization::TSerializableNamedTypedPointer<Math::IFunction>;
  using CSurface = Serialization::TSerializableNamedTypedPointer<Math::IBinaryFunction>;
  using CString = Serialization::TSerializableNamedValue<Core::CCharString>;
  using CProperty = Serialization::TSerializableNamedTypedPointer<DataModel::Objects::IDynamicPropertyValue>;
  using CCount = Serialization::TSerializableNamedValue<int>;

  CState() = default;
  CState(const CState&) = delete;
  CState& operator=(const CState&) = delete;

  // Empties every list, destroying the values held.
  void Clear();
  // Sorts every list by name, byte-wise ascending, keeping equal names in
  // list order.
  void Sort();

  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  // Reads the lists the version holds (an incremental reader all of them),
  // then sorts. True when every read succeeded or the reader is incremental.
  bool DeSerialize(Serialization::IReadDataStream& stream) override;

  std::vector<CParam> params;
  std::vector<CCurve> curves;
  std::vector<CSurface> surfaces;
  std::vector<CString> strings;
  std::vector<CProperty> properties;
  std::vector<CCount> collectionCounts;
};

}  // namespace AppEngine
}  // namespace Pollux
