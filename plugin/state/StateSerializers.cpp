/*
 * Writes and reads the numbered item lists of the state. Reading is led by the instance: the loops
 * run over its own items and look each one up by name, so a document with more or fewer items
 * still loads. An item not found gets its default from a complete stream and stays untouched in a
 * stream of changes. The object lists share one template, instantiated at the end for the three
 * factory types.
 */
#include "plugin/state/StateSerializers.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/serialization/TypeSerializer.h"
#include "datamodel/factories/CaptureObjectFactory.h"
#include "plugin/instance/SampleRateDependentValue.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

namespace {

// Reads "count" when the list has items; false only for a complete reader
// without it.
bool ReadCount(Serialization::IReadDataStream& stream) {
  // The number is read and dropped; only its presence counts.
  int count = 0;
  return stream.ReadInt("count", count) || stream.IsIncremental();
}

// The limits are sorted first because a range may run downwards: with minimum 10 and maximum 0, a
// value of 12 becomes 10. NaN would pass through unchanged, since its comparisons are all false,
// so the caller has to sort it out beforehand.
double InRange(double value, const DataModel::Objects::IConstParamInfo& info) {
  const double low = std::min(info.GetMin(), info.GetMax());
  const double high = std::max(info.GetMin(), info.GetMax());
  return std::min(std::max(value, low), high);
}

// Custom properties may depend on the sample rate; other objects do not.
template <class X>
void Prepare(X&, double) {}
// Chosen over the template only when the static type is exactly this interface. For a derived type
// the template would match better and do nothing.
void Prepare(DataModel::Objects::IDynamicPropertyValue& value, double rate) { ApplySampleRate(value, rate); }

}  // namespace

bool CInputParamsSerializer::Serialize(Serialization::IWriteDataStream& stream) const {
  const int count = m_params.GetCount();
  if (count == 0) return true;
  bool result = stream.WriteInt("count", count);
  for (int i = 0; i < count; ++i) {
    const auto* param = static_cast<const IPluginGUIConnections::IParams&>(m_params).GetAt(i);
    // An empty slot is written as 0; the reader skips such slots.
    const double value = param != nullptr ? param->GetValue() : 0.0;
    result = stream.WriteDouble(StateItemName("p", i).c_str(), value) && result;
  }
  return result;
}

bool CInputParamsSerializer::DeSerialize(Serialization::IReadDataStream& stream) {
  const bool result = ReadCount(stream);
  for (int i = 0; i < m_params.GetCount(); ++i) {
    IPluginGUIConnections::IParam* param = m_params.GetAt(i);
    if (param == nullptr) continue;
    double value = 0.0;
    // NaN counts as not found, because the range check could not catch it. An infinite value is
    // found and ends at a limit of the range.
    const bool found = stream.ReadDouble(StateItemName("p", i).c_str(), value) && !std::isnan(value);
    if (!found && stream.IsIncremental()) continue;
    if (!found) value = param->GetInfo().GetDefault();
    param->Capture();
    param->SetValue(InRange(value, param->GetInfo()));
    param->Release();
  }
  return result;
}

bool CInputStringsSerializer::Serialize(Serialization::IWriteDataStream& stream) const {
  const int count = m_strings.GetCount();
  if (count == 0) return true;
  bool result = stream.WriteInt("count", count);
  for (int i = 0; i < count; ++i) {
    const auto* element = static_cast<const IPluginGUIConnections::IStringFactories&>(m_strings).GetAt(i);
    // The text that GetValue returns belongs to the caller, so it is held here until it has been
    // written.
    std::unique_ptr<char[]> text(element != nullptr ? element->GetValue() : nullptr);
    result = stream.WriteString(StateItemName("s", i).c_str(), text != nullptr ? text.get() : "") && result;
  }
  return result;
}

bool CInputStringsSerializer::DeSerialize(Serialization::IReadDataStream& stream) {
  const bool result = ReadCount(stream);
  for (int i = 0; i < m_strings.GetCount(); ++i) {
    DataModel::IStringFactory* element = m_strings.GetAt(i);
    if (element == nullptr) continue;
    char* read = nullptr;
    const bool found = stream.ReadString(StateItemName("s", i).c_str(), read) && read != nullptr;
    // Takes the buffer over before the result is looked at, so it is freed even when the read
    // failed.
    std::unique_ptr<char[]> text(read);
    if (found)
      element->SetValue(text.get());
    else if (!stream.IsIncremental())
      element->SetValue(element->GetInfo().GetDefaultValue());
  }
  return result;
}

template <class Factory>
bool TInputObjectsSerializer<Factory>::Serialize(Serialization::IWriteDataStream& stream) const {
  const int count = m_objects.GetCount();
  if (count == 0) return true;
  bool result = stream.WriteInt("count", count);
  for (int i = 0; i < count; ++i) {
    const Factory* element = static_cast<const Containers::IVector<Factory>&>(m_objects).GetAt(i);
    // The object's type is deduced from GetValue, which lets one body serve the three factories.
    // The object belongs to this loop and is deleted after the write.
    std::unique_ptr<typename std::remove_pointer<decltype(element->GetValue())>::type> copy(
        element != nullptr ? element->GetValue() : nullptr);
    result = Serialization::SerializeTypedObject(stream, StateItemName("obj", i).c_str(), copy.get()) && result;
  }
  return result;
}

template <class Factory>
bool TInputObjectsSerializer<Factory>::DeSerialize(Serialization::IReadDataStream& stream) {
  const bool result = ReadCount(stream);
  for (int i = 0; i < m_objects.GetCount(); ++i) {
    Factory* element = m_objects.GetAt(i);
    if (element == nullptr) continue;
    using Object = typename std::remove_pointer<decltype(element->GetValue())>::type;
    // The reader is offered the element's current object, owned here, and may fill it or put
    // another in its place.
    Object* original = element->GetValue();
    Object* read = original;
    const bool found = Serialization::DeSerializeRuntimeObject(stream, StateItemName("obj", i).c_str(), &read);
    // Frees the old object only if it was replaced. If the read failed without replacing it, read
    // still points to it and the delete below frees it, once.
    if (read != original) delete original;
    if (!found || read == nullptr) {
      delete read;
      read = nullptr;
      // The element itself has not been set yet, so it keeps its value.
      if (stream.IsIncremental()) continue;
      read = DataModel::CopyDefaultValue(element->GetInfo());
    }
    std::unique_ptr<Object> value(read);
    // Without a default to copy, the element keeps its value.
    if (value == nullptr) continue;
    // Defaults pass through here as well, so they take the sample rate just like values from the
    // document.
    Prepare(*value, m_sampleRate);
    element->SetValue(*value);
  }
  return result;
}

// The template's methods are defined in this file, so other files can link only against the types
// instantiated here. A further factory type needs its own line.
template class TInputObjectsSerializer<DataModel::ICurveFactory>;
template class TInputObjectsSerializer<DataModel::ISurfaceFactory>;
template class TInputObjectsSerializer<DataModel::IPropertyFactory>;

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
