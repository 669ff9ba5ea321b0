#include "core/serialization/DataBuffer.h"
#include "core/serialization/ObjectFactory.h"
#include "core/serialization/ObjectsFactory.h"
#include "core/serialization/TypeSerializer.h"
#include "math/functions/BinaryFunctionComposition.h"
#include "math/functions/Constant.h"
#include "math/functions/ConstantComposition.h"
#include "math/functions/ConstantFunction.h"
#include "math/functions/FunctionProxy.h"
#include "math/functions/FunctionsCombination.h"
#include "math/functions/FunctionsComposition.h"
#include "math/functions/FunctionsOperation.h"
#include "math/tables/LUTFunction.h"
#include "math/functions/LibraryFunction.h"
#include "tests/support/TestDataStream.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Pollux::Math;
using namespace Pollux::Runtime;
using namespace Pollux::Serialization;
using Tests::CTestDataStream;

namespace {

typedef std::vector<std::pair<std::string, std::string>> Pairs;

Pairs Registrations() {
  Pairs pairs;
  GetObjectsFactory().ForEachRegistration(
      [&pairs](const char* classId, const char* interfaceId) { pairs.emplace_back(classId, interfaceId); });
  return pairs;
}

// A created object names its class, evaluates anywhere, clones, and comes back
// from its own typed record.
template <class I, class Evaluate>
void CheckObject(const std::string& classId, I* object, Evaluate evaluate) {
  std::unique_ptr<I> owned(object);
  EXPECT_EQ(classId, object->GetClassId());
  for (double x : {0.0, -1.0, 1e300, std::numeric_limits<double>::quiet_NaN()}) evaluate(*object, x);
  std::unique_ptr<I> clone(object->Clone());
  ASSERT_NE(nullptr, clone);
  EXPECT_EQ(classId, clone->GetClassId());

  CTestDataStream stream;
  EXPECT_TRUE(SerializeTypedObject(stream, "object", object));
  I* read = nullptr;
  EXPECT_TRUE(DeSerializeRuntimeObject(stream, "object", &read));
  ASSERT_NE(nullptr, read);
  EXPECT_EQ(classId, read->GetClassId());
  delete read;
}

}  // namespace

TEST(Registrations, EveryRegisteredClassAnswersWithAWorkingObject) {
  const Pairs pairs = Registrations();
  ASSERT_FALSE(pairs.empty());
  for (const auto& pair : pairs) {
    const std::string& classId = pair.first;
    const std::string& interfaceId = pair.second;
    SCOPED_TRACE(classId + " as " + interfaceId);
    void* object = CreateObject(classId.c_str(), interfaceId.c_str());
    ASSERT_NE(nullptr, object);
    if (interfaceId == IFunction::InterfaceId()) {
      CheckObject(classId, static_cast<IFunction*>(object), [](IFunction& f, double x) { f.Evaluate(x); });
    } else if (interfaceId == IBinaryFunction::InterfaceId()) {
      CheckObject(classId, static_cast<IBinaryFunction*>(object),
                  [](IBinaryFunction& f, double x) { f.Evaluate(x, x); });
    } else if (interfaceId == IConstant::InterfaceId()) {
      CheckObject(classId, static_cast<IConstant*>(object), [](IConstant& f, double) { f.GetValue(); });
    } else if (interfaceId == CDataBuffer::InterfaceId()) {
      std::unique_ptr<CDataBuffer> buffer(static_cast<CDataBuffer*>(object));
      EXPECT_EQ(classId, buffer->GetClassId());
      buffer->SetDouble(0.5);
      CTestDataStream stream;
      EXPECT_TRUE(stream.WriteObject("buffer", *buffer));
      CDataBuffer read;
      EXPECT_TRUE(stream.ReadObject("buffer", read));
      EXPECT_TRUE(read.EqualsDouble(0.5));
    } else {
      ADD_FAILURE() << "no check for this interface yet: add one here";
    }
  }
}

TEST(Registrations, FunctionClassesAreRegisteredAtStartUp) {
  Pairs expected;
  auto add = [&expected](const char* classId, const char* interfaceId, bool registered) {
    EXPECT_TRUE(registered) << classId;
    expected.emplace_back(classId, interfaceId);
  };
#define ADD(Class, Interface) \
  add(Class::ClassId(), Interface::InterfaceId(), TStaticFactory<Class, Interface>::registered);
  ADD(CFloatNearestLUTFunction, IFunction)
  ADD(CFloatLinearLUTFunction, IFunction)
  ADD(CFloatSplineLUTFunction, IFunction)
  ADD(CDoubleNearestLUTFunction, IFunction)
  ADD(CDoubleLinearLUTFunction, IFunction)
  ADD(CDoubleSplineLUTFunction, IFunction)
  ADD(CFunctionsSum, IFunction)
  ADD(CFunctionsDifference, IFunction)
  ADD(CFunctionsProduct, IFunction)
  ADD(CFunctionsDivision, IFunction)
  ADD(CFunctionsComposition, IFunction)
  ADD(CConstantFunction, IFunction)
  ADD(CConstantBinaryFunction, IBinaryFunction)
  ADD(CConstant, IConstant)
  ADD(CConstantsCombination, IConstant)
  ADD(CFunctionsCombination, IFunction)
  ADD(CBinaryFunctionsCombination, IBinaryFunction)
  ADD(CConstantComposition, IConstant)
  ADD(CBinaryFunctionComposition, IBinaryFunction)
  ADD(CFunctionProxy, IFunction)
  ADD(CBinaryFunctionProxy, IBinaryFunction)
#define ADD_UNARY(name, id) ADD(TFunction<&FunctionsLibrary::name>, IFunction)
#define ADD_BINARY(name, id) ADD(TBinaryFunction<&FunctionsLibrary::name>, IBinaryFunction)
  POLLUX_UNARY_LIBRARY_FUNCTIONS(ADD_UNARY)
  POLLUX_BINARY_LIBRARY_FUNCTIONS(ADD_BINARY)
#undef ADD_UNARY
#undef ADD_BINARY
#undef ADD
  const Pairs registered = Registrations();
  for (const auto& pair : expected) {
    bool found = false;
    for (const auto& r : registered) found = found || r == pair;
    EXPECT_TRUE(found) << pair.first << " as " << pair.second;
  }
}
