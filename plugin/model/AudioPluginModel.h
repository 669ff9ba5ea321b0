// The plug-in instance's own skin model: objects that keep running and keep
// their state while no editor is open (formulas, links, timed objects bound to
// the plug-in), built from the data folder's model file, with one shared model
// per process and file whose objects every instance sees.
#pragma once

#include "core/system/MemMessageLog.h"
#include "core/events/Command.h"
#include "core/events/MTEventProvider.h"
#include "core/objects/Enable.h"
#include "core/serialization/Serializable.h"
#include "core/text/CharString.h"
#include "core/threads/MessageLoopThread.h"
#include "plugin/connections/PluginGUIConnections.h"
#include "skin/model/SkinModel.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

class IAudioPluginModel : public virtual Core::IEnable {
 public:
  // Null while there is no model (no file, or the file had errors).
  virtual const AppEngine::ISkinModel* GetModel() const = 0;
  virtual AppEngine::ISkinModel* GetModel() = 0;
  virtual const AppEngine::ISkinModel* GetSharedModel() const = 0;
  virtual AppEngine::ISkinModel* GetSharedModel() = 0;
  // A persistent object of either model changed (an undo step is due).
  virtual Core::IEventProvider& GetPersistentChangedEvent() const = 0;
  // A persistent object changed without asking for an undo step.
  virtual Core::IEventProvider& GetPersistentNotifyEvent() const = 0;
};

// Every operation that touches a skin model runs on the process's shared
// message-loop thread; callers on other threads wait for it. The events are
// raised on that thread.
class CAudioPluginModel : public virtual IAudioPluginModel, public virtual Serialization::ISerializable {
 public:
  CAudioPluginModel();
  ~CAudioPluginModel() override;
  CAudioPluginModel(const CAudioPluginModel&) = delete;
  CAudioPluginModel& operator=(const CAudioPluginModel&) = delete;

  // With a table: keeps a copy of it, shares (or builds) the shared model and
  // rebuilds the own model. With null: drops the own model, releases the
  // shared one and forgets the table.
  void SetConnections(const IPluginGUIConnections* connections);
  // Where a model file that could not be read is reported (each file once
  // per process); not owned, null reports nothing. Set before the tables.
  void SetMessageLog(Core::IMessageLog* log) { m_log = log; }

  // The paths the data-paths entry of the connections gives; empty without.
  virtual void GetModelFilePath(Core::CCharString& path) const;
  virtual void GetSharedModelFilePath(Core::CCharString& path) const;

  const AppEngine::ISkinModel* GetModel() const override { return m_model; }
  AppEngine::ISkinModel* GetModel() override { return m_model; }
  const AppEngine::ISkinModel* GetSharedModel() const override { return m_sharedModel; }
  AppEngine::ISkinModel* GetSharedModel() override { return m_sharedModel; }
  Core::IEventProvider& GetPersistentChangedEvent() const override { return m_persistentChangedEvent; }
  Core::IEventProvider& GetPersistentNotifyEvent() const override { return m_persistentNotifyEvent; }

  // True without a model.
  bool IsEnabled() const override;
  Core::IEventProvider& GetEnabledChangedEvent() const override { return m_enabledChangedEvent; }
  void SetEnabled(bool enabled) override;

  // The model's persistent objects under its id ("model" when it has none).
  // Both answer true: the model's part of a state is optional. Reading a
  // whole state without the entry resets the persistent objects.
  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  bool DeSerialize(Serialization::IReadDataStream& stream) override;

  // The timers of the model's message-loop thread: their commands run there.
  System::ITimerProvider& GetTimerProvider() { return *m_loopThread.Get(); }

  // The number of plug-in models using the shared model of a file (0 when
  // none is loaded); asks the loop thread.
  static int GetSharedModelUseCount(const char* path);

 private:
  // Reports the file once, with the first error its load logged.
  void ReportUnreadableModel(const char* path, const CoreUtilities::CMemMessageLog& log) const;
  // Runs work on the loop thread and waits for it (at once on that thread).
  template <class F>
  void RunOnLoop(F work) const;

  void LoadModel();
  void UnloadModel();
  void LoadSharedModel();
  void UnloadSharedModel();
  // On the loop thread.
  void BuildModel();

  void NotifyPersistentChanged() { m_persistentChangedEvent.Notify(); }
  void NotifyPersistentNotify() { m_persistentNotifyEvent.Notify(); }
  void NotifyEnabledChanged() { m_enabledChangedEvent.Notify(); }

  AppEngine::CSkinModel* m_model = nullptr;
  AppEngine::CSkinModel* m_sharedModel = nullptr;
  CGUIConnections m_connections;
  mutable Core::CSharedMessageLoopThread m_loopThread;
  Core::CCharString m_modelPath;
  Core::CCharString m_sharedModelPath;
  Core::IMessageLog* m_log = nullptr;
  mutable System::CMTEventProvider m_persistentChangedEvent;
  mutable System::CMTEventProvider m_persistentNotifyEvent;
  mutable System::CMTEventProvider m_enabledChangedEvent;
  Core::TCommand<CAudioPluginModel> m_persistentChangedCommand;
  Core::TCommand<CAudioPluginModel> m_persistentNotifyCommand;
  Core::TCommand<CAudioPluginModel> m_enabledChangedCommand;
};

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
