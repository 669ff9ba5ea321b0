// The XML data object and the typed objects read from it. The input is a
// document; it is loaded in each of the three layouts, and every child of the
// root (up to a few) is read as a function (those of the math and the DSP
// algorithm libraries), a two-variable function, a constant, a memory data
// object and plain values. An object that reads is saved into a new document,
// which must load and read back into an object that evaluates the same; a
// string that reads (a text of the local code page) must come back equal.

#include "core/serialization/MemDataObject.h"
#include "core/serialization/TypeSerializer.h"
#include "core/serialization/XmlDataObject.h"
#include "core/serialization/XmlNestingScan.h"
#include "core/text/Utf8Text.h"
#include "fuzz/FuzzChecks.h"
#include "math/functions/FunctionInterfaces.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Pollux::Math;
using FuzzSupport::Check;
using FuzzSupport::SameNumber;
using Pollux::Serialization::CMemDataObject;
using Pollux::Serialization::CXmlDataObject;

namespace {

const double kPoints[] = {0.0, 0.5, -3.0, 1e6};
const int kMaxChildren = 8;

double Value(const IConstant& f, double, double) { return f.GetValue(); }
double Value(const IFunction& f, double x, double) { return f.Evaluate(x); }
double Value(const IBinaryFunction& f, double x, double y) { return f.Evaluate(x, y); }

std::string SaveText(const CXmlDataObject& document) {
  char* text = nullptr;
  Check(document.SaveText(text) && text != nullptr, "a document prints");
  const std::string printed = text;
  delete[] text;
  return printed;
}

template <class I>
void ReadTyped(CXmlDataObject& document, const char* key, int layout) {
  I* read = nullptr;
  if (!Pollux::Serialization::DeSerializeRuntimeObject<I>(document, key, &read) || read == nullptr) {
    delete read;
    return;
  }
  std::unique_ptr<I> object(read);

  CXmlDataObject saved("r", layout);
  Pollux::Serialization::SerializeTypedObject(saved, "f", object.get());
  CXmlDataObject loaded("r", layout);
  Check(loaded.LoadText(SaveText(saved).c_str()), "a saved object's document loads");
  I* back = nullptr;
  Check(Pollux::Serialization::DeSerializeRuntimeObject<I>(loaded, "f", &back) && back != nullptr,
        "a saved object reads back");
  std::unique_ptr<I> copy(back);
  for (double x : kPoints)
    for (double y : kPoints)
      Check(SameNumber(Value(*object, x, y), Value(*copy, x, y)), "an object read back evaluates as the saved one");
}

// The deepest element nesting of the loaded document (the root is level 1),
// walked without recursion.
int ElementDepth(const TiXmlElement* root) {
  int deepest = 0;
  int depth = 1;
  const TiXmlElement* element = root;
  while (element != nullptr) {
    if (depth > deepest) deepest = depth;
    if (const TiXmlElement* child = element->FirstChildElement()) {
      element = child;
      ++depth;
      continue;
    }
    while (element != nullptr && element != root && element->NextSiblingElement() == nullptr) {
      element = element->Parent()->ToElement();
      --depth;
    }
    element = element == nullptr || element == root ? nullptr : element->NextSiblingElement();
  }
  return deepest;
}

// A text read from a document, written into a new one, saved and loaded,
// reads back equal: every text of the local code page has a UTF-8 form. In
// layout 0 only, since the parser condenses white space in element text.
void CheckStringRoundTrip(const char* text) {
  CXmlDataObject saved("r", CXmlDataObject::kAttributes);
  Check(saved.WriteString("s", text), "a text read is written");
  CXmlDataObject loaded("r", CXmlDataObject::kAttributes);
  Check(loaded.LoadText(SaveText(saved).c_str()), "a saved text's document loads");
  char* back = nullptr;
  Check(loaded.ReadString("s", back) && back != nullptr && std::strcmp(back, text) == 0,
        "a text read back after a save equals the text written");
  delete[] back;
}

// The document's names are UTF-8; the stream takes keys in the local code page.
void AddKey(const char* name, std::vector<std::string>& keys) {
  std::string key;
  if (name != nullptr && Pollux::CoreUtilities::Utf8ToAnsi(name, std::strlen(name), key)) keys.push_back(key);
}

void ReadItems(CXmlDataObject& document, int layout) {
  std::vector<std::string> keys;
  for (const TiXmlElement* child = document.GetElement()->FirstChildElement();
       child != nullptr && static_cast<int>(keys.size()) < kMaxChildren; child = child->NextSiblingElement()) {
    AddKey(layout == CXmlDataObject::kTypedElements ? child->Attribute("name") : child->Value(), keys);
  }
  if (layout == CXmlDataObject::kAttributes) {
    for (const TiXmlAttribute* attribute = document.GetElement()->FirstAttribute();
         attribute != nullptr && static_cast<int>(keys.size()) < 2 * kMaxChildren; attribute = attribute->Next())
      AddKey(attribute->Name(), keys);
  }

  for (const std::string& key : keys) {
    ReadTyped<IFunction>(document, key.c_str(), layout);
    ReadTyped<IBinaryFunction>(document, key.c_str(), layout);
    ReadTyped<IConstant>(document, key.c_str(), layout);
    CMemDataObject items;
    document.ReadObject(key.c_str(), items);

    char* text = nullptr;
    if (document.ReadString(key.c_str(), text)) {
      if (layout == CXmlDataObject::kAttributes) CheckStringRoundTrip(text);
      delete[] text;
    }
    void* bytes = nullptr;
    int size = 0;
    if (document.ReadData(key.c_str(), bytes, size)) delete[] static_cast<unsigned char*>(bytes);
    double number = 0;
    document.ReadDouble(key.c_str(), number);
    int integer = 0;
    document.ReadInt(key.c_str(), integer);
  }
  CMemDataObject root;
  root.DeSerialize(document);
}

// The nesting scan with a small limit against what the parser builds: a text
// the scan passes must never parse deeper. As the loader does, a text that is
// not UTF-8 is scanned and parsed in its UTF-8 form.
void CheckNestingScan(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  for (char& c : text)
    if (c == '\r') c = '\n';
  const int limit = 3;
  if (!Pollux::CoreUtilities::IsWellFormedUtf8(text.data(), text.size())) {
    std::string converted;
    if (!Pollux::CoreUtilities::AnsiToUtf8(text.data(), text.size(), converted)) return;
    Check(Pollux::CoreUtilities::IsWellFormedUtf8(converted.data(), converted.size()),
          "local code page text converts into well-formed UTF-8");
    text.swap(converted);
  }
  if (Pollux::Serialization::XmlNestsDeeperThan(text, limit)) return;
  TiXmlDocument document;
  document.Parse(text.c_str());
  if (document.Error() || document.RootElement() == nullptr) return;
  int deepest = 0;
  for (const TiXmlElement* top = document.RootElement(); top != nullptr; top = top->NextSiblingElement()) {
    const int depth = ElementDepth(top);
    if (depth > deepest) deepest = depth;
  }
  Check(deepest <= limit, "the nesting scan counts every level the parser builds");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  CheckNestingScan(data, size);
  for (int layout = 0; layout <= 2; ++layout) {
    CXmlDataObject document("r", layout);
    if (!document.LoadBuffer(data, static_cast<int>(size))) return 0;
    if (layout == 0)
      Check(ElementDepth(document.GetElement()) <= CXmlDataObject::kMaxNestingDepth,
            "a loaded document nests no deeper than the limit");
    ReadItems(document, layout);
  }
  return 0;
}
