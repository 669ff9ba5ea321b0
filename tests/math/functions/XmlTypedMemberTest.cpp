/*
 * Checks how a polymorphic member is stored in XML, as a record that names its class and holds its
 * content, and how it is made again from that record. The first test saves a constant, compares
 * the exact text and loads it back, then does the same saving for a null member. The second feeds
 * hand-written records whose counts are not backed by items and expects the read to fail without
 * handing out an object.
 */
#include "core/serialization/TypeSerializer.h"
#include "core/serialization/XmlDataObject.h"
#include "math/functions/ConstantFunction.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using Pollux::Math::CConstantFunction;
using Pollux::Math::IFunction;
using Pollux::Serialization::CXmlDataObject;

namespace {

// The document allocates the text and the caller has to free it with delete[], so it is copied
// into a string first. A null text becomes an empty string.
std::string SaveText(const CXmlDataObject& document) {
  char* text = nullptr;
  EXPECT_TRUE(document.SaveText(text));
  const std::string result = text != nullptr ? text : "";
  delete[] text;
  return result;
}

}  // namespace

TEST(XmlTypedMember, IsWrittenAsItsClassAndContentAndReadBackByClass) {
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>";
  CConstantFunction constant(0.5);
  CXmlDataObject document("Preset", 0);
  ASSERT_TRUE(Pollux::Serialization::SerializeTypedObject(document, "function", &constant));
  // The whole text is compared, so the order of the attributes and the way numbers are written are
  // fixed by this test.
  EXPECT_EQ(SaveText(document),
            declaration +
                "<Preset><function isNull=\"0\" type=\"{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}\">"
                "<Y29udGVudHs3MkUyRTQ3NS01MjQ4LTQxY2ItQkJFMi05RTFGMUU0QkFGMzB9 value=\"0.5\" /></function></Preset>");

  CXmlDataObject loaded("Preset", 0);
  ASSERT_TRUE(loaded.LoadText(SaveText(document).c_str()));
  IFunction* read = nullptr;
  ASSERT_TRUE(Pollux::Serialization::DeSerializeRuntimeObject<IFunction>(loaded, "function", &read));
  // Takes ownership before the next assertion, which would leave the test on failure.
  std::unique_ptr<IFunction> owned(read);
  ASSERT_NE(read, nullptr);
  EXPECT_STREQ(read->GetClassId(), CConstantFunction::ClassId());
  EXPECT_EQ(read->Evaluate(3.0), 0.5);

  // A null member is still written, as a record with isNull alone, so it can be told from a member
  // that is missing.
  CXmlDataObject empty("Preset", 0);
  ASSERT_TRUE(Pollux::Serialization::SerializeTypedObject(empty, "function", nullptr));
  EXPECT_EQ(SaveText(empty), declaration + "<Preset><function isNull=\"1\" /></Preset>");
}

// Counts in a saved record are believed only as far as the record backs them
// with items: a few hundred bytes must not make the reader allocate or visit
// millions of elements. Each of these records fails to read.
TEST(XmlTypedMember, CountsWithoutTheirItemsFailAtOnce) {
  const std::string huge = "1048576";
  const std::string composition = "{C6B18AB7-10C4-46c3-975E-91255060ECA9}";
  const std::string sum = "{B8280134-87FF-44ae-809E-1B645160B214}";
  const std::string sweptValues = "{852FDB81-5DDA-4440-9598-AF98A8CFBC3D}";
  const std::string sweptCurves = "{D4E5AB2C-72BD-446e-BC18-BA7745DCA94A}";
  // Builds the record of a non-null object by hand, so that a count can be written without the
  // items it promises.
  auto record = [](const std::string& name, const std::string& type, const std::string& content) {
    return "<" + name + " isNull=\"0\" type=\"" + type + "\"><content>" + content + "</content></" + name + ">";
  };
  // Twelve compositions, each holding the next as its first of 2^20 slots.
  std::string nested = "<functions itemCount=\"" + huge + "\"/>";
  // Eleven rounds wrap the innermost list, and the record built around it for the test case makes
  // the twelfth composition. A reader that made the slots before looking for their items would ask
  // for 12 * 1048576 = 12582912 of them.
  for (int i = 0; i < 11; ++i)
    nested = "<functions itemCount=\"" + huge + "\">" + record("item0", composition, nested) + "</functions>";

  // In two cases the outer count is true, so the failure has to come from further in: the ring has
  // 0 values but promises times, and the sum really has its one slot, which holds the table.
  const struct {
    const char* what;
    std::string type;
    std::string content;
    bool binary;
  } cases[] = {
      {"a composition's slots", composition, "<functions itemCount=\"" + huge + "\"/>", false},
      {"nested compositions", composition, nested, false},
      {"a sum's slots", sum, "<functions itemCount=\"" + huge + "\"/>", false},
      {"swept values", sweptValues, "<values valueCount=\"" + huge + "\"/>", false},
      {"a sweep ring's times", sweptValues, "<values valueCount=\"0\"/><times timeCount=\"" + huge + "\"/>", false},
      {"swept curves", sweptCurves, "<values valueCount=\"" + huge + "\"/>", true},
      {"a table without its samples", sum,
       "<functions itemCount=\"1\">" +
           record("item0", "{0DC93898-2AE9-4dea-B435-A1E7D2862B8E}",
                  "<table min=\"0\" max=\"1\" valuesCount=\"16777216\" values=\"\"/>") +
           "</functions>",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CXmlDataObject document("r", 0);
    // Loading has to succeed, so that the failure below comes from reading the object and not from
    // malformed XML.
    ASSERT_TRUE(document.LoadText(("<r>" + record("f", c.type, c.content) + "</r>").c_str()));
    if (c.binary) {
      // The pointer's type decides which interface is asked for, so two-variable functions need a
      // branch of their own.
      Pollux::Math::IBinaryFunction* read = nullptr;
      EXPECT_FALSE(Pollux::Serialization::DeSerializeRuntimeObject(document, "f", &read));
      EXPECT_EQ(nullptr, read);
    } else {
      IFunction* read = nullptr;
      EXPECT_FALSE(Pollux::Serialization::DeSerializeRuntimeObject(document, "f", &read));
      EXPECT_EQ(nullptr, read);
    }
  }
}
