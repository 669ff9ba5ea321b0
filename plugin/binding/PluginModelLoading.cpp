/*
 * Loads a plug-in's model file in two passes over the same path, with the plug-in's objects bound
 * into the model in between. The first pass collects the referred ids, the binding and the shared
 * model use that collection to choose what to add, and the second pass then finds those objects in
 * place.
 */
#include "plugin/binding/PluginModelLoading.h"

#include "core/system/MemMessageLog.h"
#include "core/system/Paths.h"
#include "plugin/binding/PluginModelBinding.h"
#include "skin/factory/SkinModelFactory.h"
#include "plugin/binding/PluginConstants.h"
#include "skin/mirroring/SkinModelMirroring.h"
#include "skin/parser/SkinParser.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

// Gives the factory folder first and the user folder second. A null or empty path adds no entry,
// so the list may hold two, one or no folders.
std::vector<std::string> GetPluginIncludeFolders(const IAudioPluginDataPath* paths) {
  std::vector<std::string> folders;
  if (paths == nullptr) return folders;
  const char* model = paths->GetModelPath();
  if (model != nullptr && *model != '\0') {
    Core::CCharString factory;
    // The model file's name goes here and its folder's name in the next step: Data/Models/main.xml
    // gives Data/Models, then Data.
    factory.Attach(CoreUtilities::GetPathFolder(Core::CCharString(model)));
    CoreUtilities::RemoveLastPathComponent(factory);
    folders.push_back(factory.GetCString());
  }
  const char* user = paths->GetUserDataPath();
  if (user != nullptr && *user != '\0') folders.push_back(user);
  return folders;
}

bool LoadPluginSkinModel(const char* path, AppEngine::ISkinModel& model, const IPluginGUIConnections& connections,
                         Core::IMessageLog* log, Core::ICommand* changeListener,
                         Core::ICommand* nonTriggerChangeListener, AppEngine::ISkinModel* sharedModel) {
  // The parser and the factory need a log; without the caller's, a private
  // one takes the messages.
  CoreUtilities::CMemMessageLog privateLog;
  if (log == nullptr) log = &privateLog;

  // Declared after the private log and before the factory: destruction runs in reverse, so neither
  // outlives what it was given.
  AppEngine::CSkinParser parser(log);
  parser.ConfineIncludesTo(GetPluginIncludeFolders(connections.GetDataPaths()));
  AppEngine::CSkinModelFactory factory(log, &parser, &model, nullptr, nullptr);
  DefinePluginConstants(connections, factory.GetConstants());
  // Must come before the binding, which reads the exposure this pass fills.
  if (!factory.PreParseFile(path)) return false;

  BindPluginObjects(connections, model, &factory.GetExposure(), changeListener, nonTriggerChangeListener, nullptr,
                    nullptr);
  if (sharedModel != nullptr) AppEngine::ShareSkinModelObjects(model, *sharedModel, &factory.GetExposure());
  return factory.ParseFile(path, true);
}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
