// Fakes for the tests of display mappings and viewers: functions and a
// position mapper that count their calls, and a parameter whose events a
// test fires at will (also twice in a row).
#pragma once

#include "core/events/EventProvider.h"
#include "datamodel/capture/CaptureKinds.h"
#include "dsp/descriptions/ParamInfo.h"
#include "math/functions/FunctionInterfaces.h"

namespace Pollux {
namespace Testing {

// slope x + intercept; counts its evaluations and keeps the last abscissa.
class CCountingFunction : public virtual Math::IFunction {
 public:
  explicit CCountingFunction(double slope = 1.0, double intercept = 0.0) : m_slope(slope), m_intercept(intercept) {}

  double Evaluate(double x) const override {
    ++calls;
    lastX = x;
    return m_slope * x + m_intercept;
  }
  IFunction* Clone() const override { return new CCountingFunction(*this); }
  const char* GetClassId() const override { return "{test-counting-function}"; }
  bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(Serialization::IReadDataStream&) override { return true; }

  mutable int calls = 0;
  mutable double lastX = 0.0;

 private:
  double m_slope;
  double m_intercept;
};

// x + y; counts its evaluations.
class CCountingSum : public virtual Math::IBinaryFunction {
 public:
  double Evaluate(double x, double y) const override {
    ++calls;
    return x + y;
  }
  IBinaryFunction* Clone() const override { return new CCountingSum(*this); }
  const char* GetClassId() const override { return "{test-counting-sum}"; }
  bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(Serialization::IReadDataStream&) override { return true; }

  mutable int calls = 0;
};

// Linear over [min, max], without snapping; counts its calls both ways.
class CCountingPositionMapper : public DataModel::Objects::IParamPositionMapper {
 public:
  CCountingPositionMapper(double min, double max) : m_min(min), m_max(max) {}

  double ValueToPosition(double value) const override {
    ++calls;
    return (value - m_min) / (m_max - m_min);
  }
  double PositionToValue(double position) const override {
    ++calls;
    return m_min + (m_max - m_min) * position;
  }
  IParamPositionMapper* Clone() const override { return new CCountingPositionMapper(*this); }

  mutable int calls = 0;

 private:
  double m_min;
  double m_max;
};

// A parameter whose value is set without clamping and whose events fire at
// every call of the Fire operations.
class CFakeParam : public virtual DataModel::IConstCaptureParam {
 public:
  CFakeParam(int type, double min, double max, double initial = 0.0) : value(initial) {
    info.SetType(type);
    info.SetMin(min);
    info.SetMax(max);
  }

  const DataModel::Objects::IConstParamInfo& GetInfo() const override { return info; }
  DataModel::Objects::IConstParamInfo& GetInfo() override { return info; }
  double GetValue() const override { return value; }
  Core::IEventProvider& GetValueChangedEvent() const override { return valueChanged; }
  Core::IEventProvider& GetCapturedEvent() const override { return capturedEvent; }
  Core::IEventProvider& GetReleasedEvent() const override { return releasedEvent; }
  bool IsCaptured() const override { return captured; }

  void Set(double newValue) {
    value = newValue;
    valueChanged.Notify();
  }
  void FireCaptured() {
    captured = true;
    capturedEvent.Notify();
  }
  void FireReleased() {
    captured = false;
    releasedEvent.Notify();
  }
  int ListenerCount() const {
    return valueChanged.GetListenerCount() + capturedEvent.GetListenerCount() + releasedEvent.GetListenerCount();
  }

  DataModel::Objects::CParamInfo info;
  double value;
  bool captured = false;
  mutable Core::CEventProvider valueChanged;
  mutable Core::CEventProvider capturedEvent;
  mutable Core::CEventProvider releasedEvent;
};

// The number of listeners on a description's changed event.
inline int DescriptionListenerCount(const DataModel::IConstObjectInfo& info) {
  return dynamic_cast<Core::CEventProvider&>(info.GetChangedEventProvider()).GetListenerCount();
}

}  // namespace Testing
}  // namespace Pollux
