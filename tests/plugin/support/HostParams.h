// The host's side of an instance's parameters: one capture parameter per
// input description, at its default, and no output parameters.
#pragma once

#include <memory>
#include <vector>

#include "datamodel/capture/CaptureParam.h"
#include "plugin/instance/AudioPluginInternals.h"

namespace Tests {

using Pollux::Audio::Plugin::CAudioPluginInternalsBase;
using Pollux::Audio::Plugin::IPluginGUIConnections;

// The host's parameters over the instance's input descriptions, at their
// defaults.
class CHostParams : public IPluginGUIConnections::IParams {
 public:
  explicit CHostParams(const CAudioPluginInternalsBase::IParamsInfo& infos) {
    for (int i = 0; i < infos.GetCount(); ++i) {
      m_params.emplace_back(new Pollux::DataModel::Objects::CCaptureParam);
      m_params.back()->GetParamInfo().CopyFrom(*infos.GetAt(i));
      m_params.back()->SetValue(infos.GetAt(i)->GetDefault());
    }
  }
  int GetCount() const override { return static_cast<int>(m_params.size()); }
  const IPluginGUIConnections::IParam* GetAt(int index) const override { return m_params[index].get(); }
  IPluginGUIConnections::IParam* GetAt(int index) override { return m_params[index].get(); }
  Pollux::DataModel::Objects::CCaptureParam& operator[](int index) { return *m_params[index]; }

 private:
  std::vector<std::unique_ptr<Pollux::DataModel::Objects::CCaptureParam>> m_params;
};

class CNoOutputParams : public IPluginGUIConnections::IConstParams {
 public:
  int GetCount() const override { return 0; }
  const IPluginGUIConnections::IConstParam* GetAt(int) const override { return nullptr; }
  IPluginGUIConnections::IConstParam* GetAt(int) override { return nullptr; }
};

}  // namespace Tests
