#pragma once

#include "dsp/descriptions/ObjectInfo.h"

namespace Pollux {
namespace Audio {
namespace DSP {

// Descriptions of one audio input and one audio output channel of a filter.
class IInputInfo : public virtual DataModel::IConstObjectInfo {};
class IOutputInfo : public virtual DataModel::IConstObjectInfo {};

// An input channel, named "In" unless told otherwise.
class CInputInfo : public DataModel::CObjectInfo, public virtual IInputInfo {
 public:
  CInputInfo() : DataModel::CObjectInfo("In", nullptr) {}
  CInputInfo(const char* name, const char* description) : DataModel::CObjectInfo(name, description) {}
  CInputInfo(const CInputInfo&) = default;
  CInputInfo& operator=(const CInputInfo&) = default;
  CInputInfo& operator=(const IInputInfo& other) {
    if (&other != this) CopyFrom(other);
    return *this;
  }
};

// An output channel, named "Out" unless told otherwise.
class COutputInfo : public DataModel::CObjectInfo, public virtual IOutputInfo {
 public:
  COutputInfo() : DataModel::CObjectInfo("Out", nullptr) {}
  COutputInfo(const char* name, const char* description) : DataModel::CObjectInfo(name, description) {}
  COutputInfo(const COutputInfo&) = default;
  COutputInfo& operator=(const COutputInfo&) = default;
  COutputInfo& operator=(const IOutputInfo& other) {
    if (&other != this) CopyFrom(other);
    return *this;
  }
};

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
