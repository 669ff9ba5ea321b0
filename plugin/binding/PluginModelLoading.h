#pragma once

// Turning the plug-in's model file into a skin model bound to the running
// plug-in.

#include <string>
#include <vector>

#include "core/events/Command.h"
#include "core/system/MessageLog.h"
#include "plugin/connections/PluginGUIConnections.h"
#include "skin/model/SkinModel.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

// Loads the model file at path into model in three steps with one parser and
// one model factory, both living only for the call: the pre-parse pass
// records the ids the document refers to (with the "PLUGIN_" constants set
// as variables); the plug-in objects among them are bound into model (the
// two listeners passed on); the exposed objects of sharedModel, when given,
// are added to model under sharedModel's id; then the parse pass builds the
// document's own objects and links everything. Every message goes to log
// (null: none is kept). True when both passes succeeded; a failed pre-parse
// binds and builds nothing. Runs on model's thread; sharedModel must live
// on the same thread and outlive model's use of its objects. The file may
// include only from the plug-in's include folders (GetPluginIncludeFolders).
// The folders a plug-in's model files may include from: the factory data
// folder (the one that holds the model file's folder) and the user data
// folder, those the paths know.
std::vector<std::string> GetPluginIncludeFolders(const IAudioPluginDataPath* paths);

bool LoadPluginSkinModel(const char* path, AppEngine::ISkinModel& model, const IPluginGUIConnections& connections,
                         Core::IMessageLog* log, Core::ICommand* changeListener,
                         Core::ICommand* nonTriggerChangeListener, AppEngine::ISkinModel* sharedModel);

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
