/*
 * Notes whether an incremental record carries a null flag and a type name; for other streams it
 * reads nothing.
 */
#include "math/functions/TypeDeSerializerTester.h"

#include "core/serialization/DataStream.h"

namespace Pollux {
namespace Serialization {

bool CTypeDeSerializerTester::DeSerialize(IReadDataStream& stream) {
  m_incremental = stream.IsIncremental();
  m_ran = true;
  if (m_incremental) {
    m_nullReadable = stream.ReadBool("isNull", m_isNull);
    char* type = nullptr;
    m_typeReadable = stream.ReadString("type", type);
    // Only the presence of the name counts, so the text is released at once.
    delete[] type;
  }
  return true;
}

}  // namespace Serialization
}  // namespace Pollux
