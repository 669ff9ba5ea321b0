/*
 * Checks the function objects that wrap the library's plain functions, for one and for two
 * variables. Two helpers expand the library's own list macros into tables that pair each plain
 * function with its id and an object of its wrapper class. The tests walk these tables to compare
 * values, class ids, clones and serialization.
 */
#include "math/functions/LibraryFunction.h"
#include "tests/support/TestDataStream.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Pollux::Math;
using Tests::CTestDataStream;

namespace {

// The plain function is the reference that the object's results are compared with. A shared
// pointer lets entries be copied into and within the vector.
struct UnaryEntry {
  const char* name;
  const char* id;
  double (*f)(double);
  std::shared_ptr<IFunction> object;
};

struct BinaryEntry {
  const char* name;
  const char* id;
  double (*f)(double, double);
  std::shared_ptr<IBinaryFunction> object;
};

std::vector<UnaryEntry> UnaryEntries() {
  std::vector<UnaryEntry> entries;
// The name serves three times: as text for the trace, as the reference function and as the
// template argument that picks the wrapper class. A function added to the list is thus covered
// without a new line here.
#define ADD_UNARY(name, id) \
  entries.push_back({#name, id, &FunctionsLibrary::name, std::make_shared<TFunction<&FunctionsLibrary::name>>()});
  POLLUX_UNARY_LIBRARY_FUNCTIONS(ADD_UNARY)
#undef ADD_UNARY
  return entries;
}

std::vector<BinaryEntry> BinaryEntries() {
  std::vector<BinaryEntry> entries;
#define ADD_BINARY(name, id) \
  entries.push_back({#name, id, &FunctionsLibrary::name, std::make_shared<TBinaryFunction<&FunctionsLibrary::name>>()});
  POLLUX_BINARY_LIBRARY_FUNCTIONS(ADD_BINARY)
#undef ADD_BINARY
  return entries;
}

// Exact apart from NaN; 0 and -0 count as the same.
bool Same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

const double kArguments[] = {-2.5, -1, -0.0, 0, 0.3, 1, 7, std::numeric_limits<double>::quiet_NaN()};

}  // namespace

TEST(LibraryFunction, ObjectsEvaluateTheirLibraryFunction) {
  for (const UnaryEntry& e : UnaryEntries()) {
    SCOPED_TRACE(e.name);
    for (double x : kArguments) EXPECT_TRUE(Same(e.f(x), e.object->Evaluate(x))) << x;
  }
  for (const BinaryEntry& e : BinaryEntries()) {
    SCOPED_TRACE(e.name);
    for (double x : kArguments)
      for (double y : kArguments) EXPECT_TRUE(Same(e.f(x, y), e.object->Evaluate(x, y))) << x << ", " << y;
  }
}

TEST(LibraryFunction, EachClassHasItsOwnIdAndClonesKeepIt) {
  std::set<std::string> ids;
  for (const UnaryEntry& e : UnaryEntries()) {
    EXPECT_STREQ(e.id, e.object->GetClassId());
    std::unique_ptr<IFunction> clone(e.object->Clone());
    EXPECT_NE(e.object.get(), clone.get());
    EXPECT_STREQ(e.id, clone->GetClassId());
    // The set drops duplicates, so an id used twice, even once in each list, leaves it short of
    // the expected 47. That number has to follow when the lists grow or shrink.
    ids.insert(e.id);
  }
  for (const BinaryEntry& e : BinaryEntries()) {
    EXPECT_STREQ(e.id, e.object->GetClassId());
    std::unique_ptr<IBinaryFunction> clone(e.object->Clone());
    EXPECT_STREQ(e.id, clone->GetClassId());
    EXPECT_TRUE(Same(e.f(2, 3), clone->Evaluate(2, 3)));
    ids.insert(e.id);
  }
  EXPECT_EQ(47u, ids.size());
  EXPECT_STREQ("{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}", TFunction<&FunctionsLibrary::Identity>().GetClassId());
  EXPECT_STREQ("{5B8476AC-CC3B-4cd5-9F3B-3AB71CE7E2D0}", TBinaryFunction<&FunctionsLibrary::Y>().GetClassId());
}

TEST(LibraryFunction, WritesAndReadsNothing) {
  CTestDataStream stream;
  CTestDataStream incremental(true);
  for (const UnaryEntry& e : UnaryEntries()) {
    EXPECT_TRUE(e.object->Serialize(stream));
    EXPECT_TRUE(e.object->DeSerialize(stream));
    // Having no state, the objects read successfully from streams that hold nothing, in full and
    // in incremental mode.
    EXPECT_TRUE(e.object->DeSerialize(incremental));
  }
  for (const BinaryEntry& e : BinaryEntries()) {
    EXPECT_TRUE(e.object->Serialize(stream));
    EXPECT_TRUE(e.object->DeSerialize(stream));
  }
  EXPECT_EQ(0, stream.ItemCount());
}
