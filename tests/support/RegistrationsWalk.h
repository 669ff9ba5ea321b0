#pragma once

// A walk over every class the process-wide object factory holds: each is
// created, named, exercised, cloned and read back from its own typed record.
// Each test program runs it over the registrations its libraries bring.

#include "core/serialization/DataBuffer.h"
#include "core/serialization/ObjectsFactory.h"
#include "core/serialization/TypeSerializer.h"
#include "math/functions/FunctionInterfaces.h"
#include "tests/support/TestDataStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tests {

typedef std::vector<std::pair<std::string, std::string>> CRegistrations;

inline CRegistrations Registrations() {
  CRegistrations pairs;
  Pollux::Runtime::GetObjectsFactory().ForEachRegistration(
      [&pairs](const char* classId, const char* interfaceId) { pairs.emplace_back(classId, interfaceId); });
  return pairs;
}

// A created object names its class, is exercised at a few awkward inputs,
// clones, and comes back from its own typed record. Takes the object.
template <class I, class Exercise>
void CheckCreatedObject(const std::string& classId, I* object, Exercise exercise) {
  using namespace Pollux::Serialization;
  std::unique_ptr<I> owned(object);
  EXPECT_EQ(classId, object->GetClassId());
  for (double x : {0.0, -1.0, 1e300, std::numeric_limits<double>::quiet_NaN()}) exercise(*object, x);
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

// The interfaces of the math library and data buffers are checked here; an
// object of another interface goes to `other`, which takes it and returns
// false when it has no check for that interface either.
typedef std::function<bool(const std::string& classId, const std::string& interfaceId, void* object)> COtherCheck;

inline void CheckEveryRegistration(const COtherCheck& other = COtherCheck()) {
  using namespace Pollux::Math;
  using Pollux::Serialization::CDataBuffer;
  const CRegistrations pairs = Registrations();
  ASSERT_FALSE(pairs.empty());
  for (const auto& pair : pairs) {
    const std::string& classId = pair.first;
    const std::string& interfaceId = pair.second;
    SCOPED_TRACE(classId + " as " + interfaceId);
    void* object = Pollux::Runtime::CreateObject(classId.c_str(), interfaceId.c_str());
    ASSERT_NE(nullptr, object);
    if (interfaceId == IFunction::InterfaceId()) {
      CheckCreatedObject(classId, static_cast<IFunction*>(object), [](IFunction& f, double x) { f.Evaluate(x); });
    } else if (interfaceId == IBinaryFunction::InterfaceId()) {
      CheckCreatedObject(classId, static_cast<IBinaryFunction*>(object),
                         [](IBinaryFunction& f, double x) { f.Evaluate(x, x); });
    } else if (interfaceId == IConstant::InterfaceId()) {
      CheckCreatedObject(classId, static_cast<IConstant*>(object), [](IConstant& f, double) { f.GetValue(); });
    } else if (interfaceId == CDataBuffer::InterfaceId()) {
      std::unique_ptr<CDataBuffer> buffer(static_cast<CDataBuffer*>(object));
      EXPECT_EQ(classId, buffer->GetClassId());
      buffer->SetDouble(0.5);
      CTestDataStream stream;
      EXPECT_TRUE(stream.WriteObject("buffer", *buffer));
      CDataBuffer read;
      EXPECT_TRUE(stream.ReadObject("buffer", read));
      EXPECT_TRUE(read.EqualsDouble(0.5));
    } else if (!other || !other(classId, interfaceId, object)) {
      ADD_FAILURE() << "no check for this interface yet: add one";
    }
  }
}

}  // namespace Tests
