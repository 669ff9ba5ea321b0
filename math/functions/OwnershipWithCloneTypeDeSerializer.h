#pragma once

#include "core/objects/Ownership.h"
#include "core/serialization/TypeSerializer.h"
#include "math/functions/TypeDeSerializerTester.h"

namespace Pollux {
namespace Serialization {

// Reads a typed-object record into an ownership holder of a polymorphic
// object (I names its interface id with a static InterfaceId()). An owned
// object is updated in place or replaced; a borrowed one (a shared library
// instance) is never written into: an incremental update reads into a clone
// of it. On success the holder owns what was read (nothing for a null
// record); on failure it is left as it was.
template <class I>
class TOwnershipWithCloneTypeDeSerializer : public IDeSerialize {
 public:
  explicit TOwnershipWithCloneTypeDeSerializer(Core::TOwnershipWithClone<const I>& holder) : m_holder(holder) {}

  bool DeSerialize(IReadDataStream& stream) override {
    I* own = const_cast<I*>(m_holder.Get());
    I* working = nullptr;
    if (m_holder.IsOwned()) {
      working = own;
    } else {
      CTypeDeSerializerTester tester;
      tester.DeSerialize(stream);
      if (tester.IsUpdate() && own) working = own->Clone();
    }

    TRuntimeDeSerializer<I> reader(&working);
    if (reader.DeSerialize(stream)) {
      m_holder.Set(working, true);
      return true;
    }
    if (working && working != m_holder.Get()) delete working;
    return stream.IsIncremental();
  }

 private:
  Core::TOwnershipWithClone<const I>& m_holder;
};

}  // namespace Serialization
}  // namespace Pollux
