/*
 * Turns an instance's state into XML text and back through a temporary document, which is the
 * stream the instance writes to or reads from. The root name ties both directions together.
 */
#include "plugin/state/PluginStateText.h"

#include <cstring>

namespace Pollux {
namespace Audio {
namespace Plugin {

namespace {

const int kStateLayout = 0;

}  // namespace

const char* const kStateDocumentRoot = "Preset";

bool IsStateDocument(const Serialization::CXmlDataObject& document) {
  const char* root = document.GetRootName();
  // A document without a root name is no state, and strcmp must not be given null.
  return root != nullptr && std::strcmp(root, kStateDocumentRoot) == 0;
}

char* SavePluginStateText(const CAudioPluginInternalsBase& instance) {
  Serialization::CXmlDataObject document(kStateDocumentRoot, kStateLayout);
  char* text = nullptr;
  if (!instance.SerializeChunk(document) || !document.SaveText(text)) {
    // The text is still null when the instance failed to write, and deleting null is harmless.
    delete[] text;
    return nullptr;
  }
  return text;
}

bool LoadPluginStateText(CAudioPluginInternalsBase& instance, const char* text) {
  if (text == nullptr) return false;
  Serialization::CXmlDataObject document(kStateDocumentRoot, kStateLayout);
  // The root is tested after parsing, once the document holds what the text contained.
  if (!document.LoadText(text) || !IsStateDocument(document)) return false;
  return instance.DeSerializeChunk(document);
}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
