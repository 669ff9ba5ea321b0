#pragma once

// The three multiple links:
// - parameters, combined by a mux function, then passed through a response
//   function, optionally over normalised ranges, reversed, and within a
//   trigger window;
// - curves, combined by a function operation (sum, difference, product,
//   division, folded from the left over the sources in list order);
// - strings, joined with a separator.

#include <vector>

#include "core/objects/Ownership.h"
#include "core/text/CharString.h"
#include "datamodel/capture/CaptureKinds.h"
#include "datamodel/links/MultipleCaptureObjectLink.h"
#include "datamodel/links/MuxFunctions.h"
#include "datamodel/links/Reverse.h"
#include "math/functions/FunctionsAggregate.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

// Combined value: the mux function over the sources' values (over their
// places in their own ranges when normalised), then y = F(result), clamped
// to [0, 1] when normalised, 1 - y when reversed. A target is set to y, or
// to tmin + (tmax - tmin) y when normalised.
//
// Trigger window: an object passes when its value (its place in its range
// when normalised) is not below the enabled minimum nor above the enabled
// maximum. A change of a source outside the window writes nothing; a full
// refresh (no changed source) with a bound set writes only the targets
// outside the window.
class CMultipleCaptureParamLink : public TMultipleCaptureObjectLink<IConstCaptureParam, ICaptureParam>,
                                  public virtual IReverse {
 public:
  // MuxMax, the identity response, not normalised, not reversed, no window.
  CMultipleCaptureParamLink();

  // A null function writes nothing.
  void SetMuxFunction(MuxFunction function);
  MuxFunction GetMuxFunction() const { return m_mux; }
  // The first function of a value curve (EParamValueCurve code).
  void SetResponseCurve(int code);
  void SetNormalized(bool normalized);
  bool IsNormalized() const { return m_normalized; }

  void SetReverse(bool reversed) override;
  bool IsReverse() const override { return m_reversed; }
  Core::IEventProvider& GetReverseChangedEvent() const override { return m_reversedChanged; }

  // Store only.
  void SetTriggerMin(double value) { m_triggerMin = value; }
  void SetTriggerMax(double value) { m_triggerMax = value; }
  void EnableTriggerMin(bool enable) { m_hasTriggerMin = enable; }
  void EnableTriggerMax(bool enable) { m_hasTriggerMax = enable; }

 protected:
  void Update(IConstCaptureParam* changed) override;

 private:
  bool PassesTrigger(const IConstCaptureParam* object) const;
  double Combine();

  const Math::IFunction* m_response;
  bool m_reversed = false;
  MuxFunction m_mux = &MuxMax;
  mutable Core::CEventProvider m_reversedChanged;
  bool m_normalized = false;
  double m_triggerMin = 0.0;
  double m_triggerMax = 0.0;
  bool m_hasTriggerMin = false;
  bool m_hasTriggerMax = false;
  std::vector<double> m_values;
};

// The operation holds, during an update only, clones of the sources'
// functions; every target keeps its own copy of the result.
class CMultipleCaptureCurveLink : public TMultipleCaptureObjectLink<IConstCaptureCurve, ICaptureCurve> {
 public:
  // The sum.
  CMultipleCaptureCurveLink();
  ~CMultipleCaptureCurveLink() override;

  // Keeps a clone of the prototype (a sum, difference, product or division),
  // without operands.
  void SetOperation(const Math::TNFunctionsAggregate<Math::IFunction>& prototype);
  const Math::TNFunctionsAggregate<Math::IFunction>& GetOperation() const { return *m_operation; }

 protected:
  void Update(IConstCaptureCurve* changed) override;

 private:
  Math::TNFunctionsAggregate<Math::IFunction>* m_operation;
};

// Every target, a target that is also a source included, gets the sources'
// texts in list order with the separator between neighbours.
class CMultipleCaptureStringLink : public TMultipleCaptureObjectLink<IConstCaptureString, ICaptureString> {
 public:
  CMultipleCaptureStringLink() = default;

  void SetSeparator(const char* separator);
  const char* GetSeparator() const { return m_separator.GetCString(); }

 protected:
  void Update(IConstCaptureString* changed) override;

 private:
  Core::CCharString m_separator;
};

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
