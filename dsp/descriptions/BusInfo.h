#pragma once

#include "dsp/descriptions/ObjectInfo.h"

namespace Pollux {
namespace Audio {
namespace DSP {

// A bus of channels: a description and two integers that travel with it
// (stored and copied, read by nothing so far).
class IBusInfo : public virtual DataModel::IConstObjectInfo {
 public:
  virtual int GetFirstValue() const = 0;
  virtual int GetSecondValue() const = 0;
};

class CBusInfo : public DataModel::CObjectInfo, public virtual IBusInfo {
 public:
  // Empty name, both integers -1.
  CBusInfo() : CBusInfo(-1, -1, nullptr) {}
  CBusInfo(int first, int second, const char* name)
      : DataModel::CObjectInfo(name, nullptr), m_first(first), m_second(second) {}
  CBusInfo(const CBusInfo&) = default;
  CBusInfo& operator=(const CBusInfo&) = default;
  CBusInfo& operator=(const IBusInfo& other) {
    if (&other != this) CopyFrom(other);
    return *this;
  }

  int GetFirstValue() const override { return m_first; }
  int GetSecondValue() const override { return m_second; }

  using DataModel::CObjectInfo::CopyFrom;
  // Name and description (with their notification), then both integers.
  virtual void CopyFrom(const IBusInfo& source) {
    DataModel::CObjectInfo::CopyFrom(source);
    m_first = source.GetFirstValue();
    m_second = source.GetSecondValue();
  }

 private:
  int m_first;
  int m_second;
};

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
