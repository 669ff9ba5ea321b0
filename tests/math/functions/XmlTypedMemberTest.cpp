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
  EXPECT_EQ(SaveText(document),
            declaration +
                "<Preset><function isNull=\"0\" type=\"{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}\">"
                "<Y29udGVudHs3MkUyRTQ3NS01MjQ4LTQxY2ItQkJFMi05RTFGMUU0QkFGMzB9 value=\"0.5\" /></function></Preset>");

  CXmlDataObject loaded("Preset", 0);
  ASSERT_TRUE(loaded.LoadText(SaveText(document).c_str()));
  IFunction* read = nullptr;
  ASSERT_TRUE(Pollux::Serialization::DeSerializeRuntimeObject<IFunction>(loaded, "function", &read));
  std::unique_ptr<IFunction> owned(read);
  ASSERT_NE(read, nullptr);
  EXPECT_STREQ(read->GetClassId(), CConstantFunction::ClassId());
  EXPECT_EQ(read->Evaluate(3.0), 0.5);

  CXmlDataObject empty("Preset", 0);
  ASSERT_TRUE(Pollux::Serialization::SerializeTypedObject(empty, "function", nullptr));
  EXPECT_EQ(SaveText(empty), declaration + "<Preset><function isNull=\"1\" /></Preset>");
}
