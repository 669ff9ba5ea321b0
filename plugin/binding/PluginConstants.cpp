/*
 * Publishes facts about the plug-in as named texts, reading them from the connections and writing
 * them straight into the caller's attribute set. Sources are asked for one after another, and a
 * null one skips just its own constants, so no block depends on another.
 */
#include "plugin/binding/PluginConstants.h"

#include <memory>

#include "core/system/DataFolders.h"
#include "core/text/CharString.h"
#include "core/text/TextUtilities.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

namespace {

void SetCount(Containers::INamedAttributes& constants, const char* name, int count) {
  Core::CCharString text;
  CoreUtilities::IntToText(count, text);
  constants.SetAttribute(name, text.GetCString());
}

}  // namespace

void DefinePluginConstants(const IPluginGUIConnections& connections, Containers::INamedAttributes& constants) {
  if (const DSP::IProcessInfo* io = connections.GetIOConfiguration()) {
    SetCount(constants, "PLUGIN_AUDIO_INPUTS_COUNT", io->GetInputs().GetCount());
    SetCount(constants, "PLUGIN_AUDIO_OUTPUTS_COUNT", io->GetOutputs().GetCount());
  }
  if (const DataModel::Objects::IConstProductInfo* product = connections.GetProductInfo()) {
    constants.SetAttribute("PLUGIN_NAME", product->GetName());
    constants.SetAttribute("PLUGIN_VERSION", product->GetVersion());
    constants.SetAttribute("PLUGIN_COPYRIGHT", product->GetCopyright());
    constants.SetAttribute("PLUGIN_MANUFACTURER", product->GetManufacturer());
  }
  // The folder text arrives as an array this function must free; the unique_ptr releases it with
  // delete[] on return, so the pointer given to SetAttribute is valid until then.
  std::unique_ptr<char[]> dataFolder(CoreUtilities::GetPluginDataFolder());
  constants.SetAttribute("PLUGIN_DATA_PATH", dataFolder.get());
  // A list that exists but is empty still sets its count, as "0"; a null list leaves the name
  // untouched.
  if (const IPluginGUIConnections::IParams* params = connections.GetInputParams())
    SetCount(constants, "PLUGIN_INPUT_PARAMS_COUNT", params->GetCount());
  if (const IPluginGUIConnections::IConstParams* params = connections.GetOutputParams())
    SetCount(constants, "PLUGIN_OUTPUT_PARAMS_COUNT", params->GetCount());
  if (const IPluginGUIConnections::IConstParams* params = connections.GetPrivateOutputParams())
    SetCount(constants, "PLUGIN_PRIVATE_OUTPUT_PARAMS_COUNT", params->GetCount());
}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
