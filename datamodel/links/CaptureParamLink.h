#pragma once

// The parameter link: the target follows the source through a response
// function, optionally over normalised ranges, reversed, or by differences.
//
// Mapping of a source value x (ranges read from both descriptions at every
// call; F the response function):
//   normalised:  p = (x - smin) / (smax - smin)   (x - smin for an empty range)
//                y = F(p), 1 - y when reversed;    result tmin + (tmax - tmin) y
//   otherwise:   y = F(x);                         result y, or tmin + tmax - y
//                                                  when reversed
// The link neither clamps nor rounds; the target does what it does with
// values outside its range. In diff mode the target moves by the difference
// of the mapped source values since the previous update, so enabling or
// resuming never moves it.
//
// The setters of the mapping update the target at once (also while the link
// is disabled or paused, when both ends are set), unless the link triggers
// on modifications only or is in diff mode.

#include "core/objects/Ownership.h"
#include "datamodel/capture/CaptureKinds.h"
#include "datamodel/links/CaptureObjectLink.h"
#include "datamodel/links/DiffMode.h"
#include "datamodel/links/Reverse.h"
#include "math/functions/FunctionInterfaces.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

// Maps x from one parameter's range into another's; shared by the links and
// connections that map parameters.
double MapParamValue(double x, const IConstParamInfo& from, const IConstParamInfo& to, const Math::IFunction& response,
                     bool normalized, bool reversed);

// x's place in its range, (x - min) / (max - min); x - min for an empty range.
double NormalizeParamValue(double x, const IConstParamInfo& info);

class CCaptureParamLink : public TCaptureObjectLink<IConstCaptureParam, ICaptureParam>,
                          public virtual IReverse,
                          public virtual IDiffMode {
 public:
  // The identity response, not normalised, not reversed, normal mode.
  explicit CCaptureParamLink(IConstCaptureParam* source = nullptr, ICaptureParam* target = nullptr);
  ~CCaptureParamLink() override;

  // The first function of a value curve (EParamValueCurve code), not owned.
  void SetResponseCurve(int code);
  // A null function means the identity. An owned function is destroyed when
  // replaced or with the link.
  void SetResponseFunction(const Math::IFunction* function, bool owned);
  const Math::IFunction& GetResponseFunction() const { return *m_response.Get(); }

  void SetNormalized(bool normalized);
  bool IsNormalized() const { return m_normalized; }
  // Switching to diff mode writes nothing; back to normal mode updates.
  void SetDiffMode(bool diff) override;
  bool IsDiffMode() const override { return m_diffMode; }

  void SetReverse(bool reversed) override;
  bool IsReverse() const override { return m_reversed; }
  Core::IEventProvider& GetReverseChangedEvent() const override { return m_reversedChanged; }

 protected:
  void Update() override;
  void OnEnabled() override;

 private:
  double Map(double x) const;
  void UpdateUnlessOnModify();

  Core::TOwnership<const Math::IFunction> m_response;
  bool m_reversed = false;
  mutable Core::CEventProvider m_reversedChanged;
  bool m_normalized = false;
  bool m_diffMode = false;
  double m_lastSourceValue = 0.0;
};

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
