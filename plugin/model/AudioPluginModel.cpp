/*
 * Builds an instance's own skin model and borrows the shared one from a table keyed by file path,
 * handing the work on the models to the loop thread. SetConnections drives the lifetime: the
 * shared model is loaded before the own model, which is built with a pointer to it, and released
 * after it. The models' events reach this object through its member commands, which raise its own
 * events. The use count in the table decides when a shared model is deleted.
 */
#include "plugin/model/AudioPluginModel.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/events/CallCommand.h"
#include "core/events/EventProvider.h"
#include "core/serialization/MemDataObject.h"
#include "core/system/FileSystem.h"
#include "core/system/MemMessageLog.h"
#include "plugin/binding/PluginModelLoading.h"
#include "plugin/settings/DataFileReports.h"
#include "skin/loading/SkinModelFileLoading.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

namespace {

// One shared model and the number of plug-in models using it.
struct CSharedModelEntry {
  Core::CEventProvider event;
  // Owned here; the instances hold plain pointers to it, which stay good while their use is
  // counted.
  std::unique_ptr<AppEngine::CSkinModel> model;
  int count = 0;
};

// Touched on the loop thread only.
std::unordered_map<std::string, std::unique_ptr<CSharedModelEntry>>& SharedModels() {
  // Allocated once and not deleted, so the table has no destructor to run at process exit.
  static auto* table = new std::unordered_map<std::string, std::unique_ptr<CSharedModelEntry>>;
  return *table;
}

AppEngine::CSkinModel* NewLoopModel(System::CMessageLoopThread& loop) {
  return new AppEngine::CSkinModel(&loop.GetTimerSerializer(), &loop, nullptr);
}

bool UsableFile(const Core::CCharString& path) {
  return path.GetLength() > 0 && CoreUtilities::FileExists(path.GetCString());
}

const char* ModelKey(const AppEngine::ISkinModel& model) {
  const char* id = model.GetId();
  return id != nullptr && id[0] != '\0' ? id : "model";
}

}  // namespace

CAudioPluginModel::CAudioPluginModel()
    : m_persistentChangedCommand(this, &CAudioPluginModel::NotifyPersistentChanged),
      m_persistentNotifyCommand(this, &CAudioPluginModel::NotifyPersistentNotify),
      m_enabledChangedCommand(this, &CAudioPluginModel::NotifyEnabledChanged) {}

CAudioPluginModel::~CAudioPluginModel() {
  // The own model goes first because it was built with a pointer to the shared one.
  UnloadModel();
  UnloadSharedModel();
}

template <class F>
void CAudioPluginModel::RunOnLoop(F work) const {
  System::CMessageLoopThread* loop = m_loopThread.Get();
  // The command lives on this stack and work may hold references to the caller's locals; both are
  // valid because InvokeSync returns after the work has run.
  Core::TCallCommand<F> command(std::move(work));
  loop->InvokeSync(&command, false);
}

void CAudioPluginModel::SetConnections(const IPluginGUIConnections* connections) {
  // The loads below read their paths from this copy, so it must be assigned first.
  m_connections.Assign(connections);
  if (connections != nullptr) {
    LoadSharedModel();
    LoadModel();
  } else {
    UnloadModel();
    UnloadSharedModel();
  }
}

void CAudioPluginModel::GetModelFilePath(Core::CCharString& path) const {
  path.SetText("");
  if (const IAudioPluginDataPath* paths = m_connections.GetDataPaths()) path.SetText(paths->GetModelPath());
}

void CAudioPluginModel::GetSharedModelFilePath(Core::CCharString& path) const {
  path.SetText("");
  if (const IAudioPluginDataPath* paths = m_connections.GetDataPaths()) path.SetText(paths->GetSharedModelPath());
}

void CAudioPluginModel::LoadModel() {
  UnloadModel();
  Core::CCharString path;
  GetModelFilePath(path);
  if (!UsableFile(path)) return;
  RunOnLoop([this] { BuildModel(); });
}

void CAudioPluginModel::ReportUnreadableModel(const char* path, const CoreUtilities::CMemMessageLog& log) const {
  // Points into the log's entry, so the text must be made while the log is alive; null when no
  // entry is an error.
  const char* reason = nullptr;
  for (const CoreUtilities::CMemMessageLog::Entry& entry : log.GetEntries()) {
    if (entry.type != Core::IMessageLog::kError) continue;
    reason = entry.text.GetCString();
    break;
  }
  const std::string text = DamagedDataFileText(path, "model", reason, "the instance runs without it");
  ReportDamagedDataFile(m_log, path, text.c_str());
}

void CAudioPluginModel::BuildModel() {
  System::CMessageLoopThread& loop = *m_loopThread.Get();
  m_model = NewLoopModel(loop);
  GetModelFilePath(m_modelPath);
  CoreUtilities::CMemMessageLog log;
  m_model->SetMessageLog(&log);
  LoadPluginSkinModel(m_modelPath.GetCString(), *m_model, m_connections, &log, &m_persistentChangedCommand,
                      &m_persistentNotifyCommand, m_sharedModel);
  loop.GetTimerSerializer().ResetCounters();
  // A model with errors is dropped whole, before the listeners below are attached, and GetModel
  // then answers null.
  if (log.CountMessages(0) > 0) {
    ReportUnreadableModel(m_modelPath.GetCString(), log);
    delete m_model;
    m_model = nullptr;
    m_modelPath.SetText("");
    return;
  }
  m_model->GetPersistentNotifyEvent().AddListener(m_persistentNotifyCommand);
  m_model->GetPersistentChangedEvent().AddListener(m_persistentChangedCommand);
  m_model->GetEnabledChangedEvent().AddListener(m_enabledChangedCommand);
  // The log is a local of this method, so the model must not keep its address.
  m_model->SetMessageLog(nullptr);
}

void CAudioPluginModel::UnloadModel() {
  if (m_model == nullptr) return;
  RunOnLoop([this] {
    // The commands are members of this object and the model is deleted next, so the links are cut
    // first.
    m_model->GetPersistentNotifyEvent().RemoveListener(m_persistentNotifyCommand);
    m_model->GetPersistentChangedEvent().RemoveListener(m_persistentChangedCommand);
    m_model->GetEnabledChangedEvent().RemoveListener(m_enabledChangedCommand);
    delete m_model;
    m_model = nullptr;
    m_modelPath.SetText("");
  });
}

void CAudioPluginModel::LoadSharedModel() {
  // Keeps the count at one per instance, however often a table is set.
  if (m_sharedModel != nullptr) return;
  Core::CCharString path;
  GetSharedModelFilePath(path);
  if (!UsableFile(path)) return;
  RunOnLoop([this] {
    System::CMessageLoopThread& loop = *m_loopThread.Get();
    GetSharedModelFilePath(m_sharedModelPath);
    auto& table = SharedModels();
    const std::string key(m_sharedModelPath.GetCString());
    auto found = table.find(key);
    if (found != table.end()) {
      // The file is not read again. Two instances on one path bring the count to 2; the first
      // release takes it to 1 and the second removes the entry.
      ++found->second->count;
      found->second->event.Notify();
      m_sharedModel = found->second->model.get();
    } else {
      std::unique_ptr<CSharedModelEntry> entry(new CSharedModelEntry);
      entry->model.reset(NewLoopModel(loop));
      entry->count = 1;
      CoreUtilities::CMemMessageLog log;
      entry->model->SetMessageLog(&log);
      const std::vector<std::string> folders = GetPluginIncludeFolders(m_connections.GetDataPaths());
      AppEngine::LoadSkinModelFile(m_sharedModelPath.GetCString(), *entry->model, log, &folders);
      loop.GetTimerSerializer().ResetCounters();
      if (log.CountMessages(0) > 0) {
        // The entry was not put in the table, so the next instance to ask reads the file again.
        ReportUnreadableModel(m_sharedModelPath.GetCString(), log);
        --entry->count;
        entry->event.Notify();
        m_sharedModelPath.SetText("");
        return;  // the entry and its model go
      }
      entry->model->SetMessageLog(nullptr);
      m_sharedModel = entry->model.get();
      // Only ownership moves to the table; the model stays at its address, so m_sharedModel
      // remains valid.
      table.emplace(key, std::move(entry));
    }
    // The shared model's enabled event is not followed: IsEnabled and SetEnabled concern the own
    // model alone.
    m_sharedModel->GetPersistentChangedEvent().AddListener(m_persistentChangedCommand);
    m_sharedModel->GetPersistentNotifyEvent().AddListener(m_persistentNotifyCommand);
  });
}

void CAudioPluginModel::UnloadSharedModel() {
  if (m_sharedModel == nullptr) return;
  RunOnLoop([this] {
    m_sharedModel->GetPersistentChangedEvent().RemoveListener(m_persistentChangedCommand);
    m_sharedModel->GetPersistentNotifyEvent().RemoveListener(m_persistentNotifyCommand);
    m_sharedModel = nullptr;
    auto& table = SharedModels();
    // The key is the path saved at loading, because SetConnections has already replaced the
    // connections when it gets here.
    auto found = table.find(std::string(m_sharedModelPath.GetCString()));
    if (found != table.end()) {
      std::unique_ptr<CSharedModelEntry> entry;
      if (found->second->count == 1) {
        // Moved out before the erase so that the count and event can still be reached; the model
        // is deleted when entry leaves this scope, still on the loop thread.
        entry = std::move(found->second);
        table.erase(found);
        --entry->count;
        entry->event.Notify();
      } else {
        --found->second->count;
        found->second->event.Notify();
      }
    }
    m_sharedModelPath.SetText("");
  });
}

int CAudioPluginModel::GetSharedModelUseCount(const char* path) {
  int count = 0;
  Core::CSharedMessageLoopThread handle;
  Core::TCallCommand<std::function<void()>> command([&count, path] {
    auto& table = SharedModels();
    auto found = table.find(std::string(path != nullptr ? path : ""));
    if (found != table.end()) count = found->second->count;
  });
  handle.Get()->InvokeSync(&command, false);
  return count;
}

bool CAudioPluginModel::IsEnabled() const {
  if (m_model == nullptr) return true;
  bool enabled = true;
  // m_model is tested again here because it is set and deleted on the loop thread.
  RunOnLoop([this, &enabled] { enabled = m_model == nullptr || m_model->IsEnabled(); });
  return enabled;
}

void CAudioPluginModel::SetEnabled(bool enabled) {
  if (m_model == nullptr) return;
  RunOnLoop([this, enabled] {
    if (m_model != nullptr) m_model->SetEnabled(enabled);
  });
}

bool CAudioPluginModel::Serialize(Serialization::IWriteDataStream& stream) const {
  if (m_model == nullptr) return true;
  RunOnLoop([this, &stream] {
    if (m_model != nullptr) stream.WriteObject(ModelKey(*m_model), *m_model);
  });
  return true;
}

bool CAudioPluginModel::DeSerialize(Serialization::IReadDataStream& stream) {
  if (m_model == nullptr) return true;
  RunOnLoop([this, &stream] {
    if (m_model == nullptr) return;
    // When ReadObject answers false, an incremental stream leaves the model as it is, while a
    // whole state loads an empty object in its place.
    if (!stream.ReadObject(ModelKey(*m_model), *m_model) && !stream.IsIncremental()) {
      Serialization::CMemDataObject empty;
      m_model->DeSerialize(empty);
    }
  });
  return true;
}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
