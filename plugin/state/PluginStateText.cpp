#include "plugin/state/PluginStateText.h"

#include "core/serialization/XmlDataObject.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

namespace {

const char* const kStateRoot = "Preset";
const int kStateLayout = 0;

}  // namespace

char* SavePluginStateText(const CAudioPluginInternalsBase& instance) {
  Serialization::CXmlDataObject document(kStateRoot, kStateLayout);
  char* text = nullptr;
  if (!instance.SerializeChunk(document) || !document.SaveText(text)) {
    delete[] text;
    return nullptr;
  }
  return text;
}

bool LoadPluginStateText(CAudioPluginInternalsBase& instance, const char* text) {
  if (text == nullptr) return false;
  Serialization::CXmlDataObject document(kStateRoot, kStateLayout);
  if (!document.LoadText(text)) return false;
  return instance.DeSerializeChunk(document);
}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
