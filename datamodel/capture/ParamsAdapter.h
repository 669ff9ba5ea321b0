/*
 * Builds one owned capture parameter per description at construction and serves them by index
 * through the vector interface. The element type decides whether callers see them as writable or
 * read-only. Values gathers the current numbers into a buffer that its calls share.
 */
#pragma once

// A list of parameter descriptions turned into a vector of capture
// parameters, each with a copy of its description and its default value.

#include <memory>
#include <vector>

#include "core/containers/Vector.h"
#include "datamodel/capture/CaptureParam.h"
#include "datamodel/capture/CaptureValue.h"
#include "dsp/descriptions/ParamInfo.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

template <class Element>
class TParamsAdapter : public virtual Containers::IVector<Element> {
 public:
  explicit TParamsAdapter(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& infos) {
    const int count = infos.GetCount();
    // A negative count would turn into a huge unsigned size.
    m_params.reserve(count > 0 ? count : 0);
    for (int i = 0; i < count; ++i) {
      std::unique_ptr<DataModel::Objects::CCaptureParam> param(new DataModel::Objects::CCaptureParam);
      // A null description still yields a parameter, with range 0 to 0, so indexes match the
      // source list.
      if (const DataModel::Objects::IConstParamInfo* info = infos.GetAt(i)) param->GetParamInfo().CopyFrom(*info);
      // The range must be copied first, because SetValue clamps: a default of 5 would become 0 in
      // the initial range.
      param->SetValue(param->GetParamInfo().GetDefault());
      m_params.push_back(std::move(param));
    }
  }
  TParamsAdapter(const TParamsAdapter&) = delete;
  TParamsAdapter& operator=(const TParamsAdapter&) = delete;

  int GetCount() const override { return static_cast<int>(m_params.size()); }
  // The index is not checked; it must lie from 0 to GetCount() - 1.
  const Element* GetAt(int index) const override { return m_params[index].get(); }
  Element* GetAt(int index) override { return m_params[index].get(); }

  // Every parameter's current value, in order.
  const std::vector<double>& Values() {
    // The next call overwrites the vector returned earlier.
    m_values.resize(m_params.size());
    for (size_t i = 0; i < m_params.size(); ++i) m_values[i] = m_params[i]->GetValue();
    return m_values;
  }

 private:
  std::vector<std::unique_ptr<DataModel::Objects::CCaptureParam>> m_params;
  std::vector<double> m_values;
};

// Writable parameters.
class CParamsAdapter : public TParamsAdapter<DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo>> {
 public:
  using TParamsAdapter::TParamsAdapter;
};

// Read-only parameters.
class CConstParamsAdapter
    : public TParamsAdapter<DataModel::TIConstCaptureObject<double, DataModel::Objects::IConstParamInfo>> {
 public:
  using TParamsAdapter::TParamsAdapter;
};

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
