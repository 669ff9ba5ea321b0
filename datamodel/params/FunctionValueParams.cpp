/*
 * Derives a parameter's value by evaluating a curve or surface at the values of other parameters.
 * The shared base holds one listener set per input slot, passes on input changes as its own, and
 * merges the inputs' grabs into a single captured state. It also keeps its description in step
 * with the function's result axis. Values are computed at every read, so nothing has to be
 * recalculated when an input changes. Connected inputs must outlive the parameter or be
 * disconnected first, because detaching reaches back into their events.
 */
#include "datamodel/params/FunctionValueParams.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

// One input: its events, the three listeners the parameter keeps on them,
// and whether the input is grabbed.
class CFunctionValueParamBase::CInput {
 public:
  // The input may already be grabbed when connected, so the flag starts from its present state;
  // later it follows the events only.
  CInput(CFunctionValueParamBase& owner, int slot, Core::IValueChangedEventProvider* values,
         const Core::IConstCapture* capture)
      : m_values(values),
        m_capture(capture),
        m_onChanged(owner),
        m_onCaptured(owner, slot, &CFunctionValueParamBase::OnInputCaptured),
        m_onReleased(owner, slot, &CFunctionValueParamBase::OnInputReleased),
        captured(capture->IsCaptured()) {
    m_values->GetValueChangedEvent().AppendListener(m_onChanged);
    m_capture->GetCapturedEvent().AppendListener(m_onCaptured);
    m_capture->GetReleasedEvent().AppendListener(m_onReleased);
  }
  ~CInput() {
    m_values->GetValueChangedEvent().RemoveListener(m_onChanged);
    m_capture->GetCapturedEvent().RemoveListener(m_onCaptured);
    m_capture->GetReleasedEvent().RemoveListener(m_onReleased);
  }
  CInput(const CInput&) = delete;
  CInput& operator=(const CInput&) = delete;

 private:
  class CChanged : public Core::ICommand {
   public:
    explicit CChanged(CFunctionValueParamBase& owner) : m_owner(owner) {}
    void Execute() override { m_owner.m_valueChanged.Notify(); }

   private:
    CFunctionValueParamBase& m_owner;
  };
  class CGesture : public Core::ICommand {
   public:
    typedef void (CFunctionValueParamBase::*Member)(int);
    CGesture(CFunctionValueParamBase& owner, int slot, Member member)
        : m_owner(owner), m_slot(slot), m_member(member) {}
    void Execute() override { (m_owner.*m_member)(m_slot); }

   private:
    CFunctionValueParamBase& m_owner;
    int m_slot;
    Member m_member;
  };

  Core::IValueChangedEventProvider* m_values;
  const Core::IConstCapture* m_capture;
  CChanged m_onChanged;
  CGesture m_onCaptured;
  CGesture m_onReleased;

 public:
  bool captured;
};

CFunctionValueParamBase::CFunctionValueParamBase() : m_axisChanged(this, &CFunctionValueParamBase::CopyAxis) {}

CFunctionValueParamBase::~CFunctionValueParamBase() { DisconnectInputs(); }

bool CFunctionValueParamBase::IsCaptured() const {
  for (const auto& input : m_inputs)
    if (input && input->captured) return true;
  return false;
}

void CFunctionValueParamBase::ConnectInput(int slot, Core::IValueChangedEventProvider* values,
                                           const Core::IConstCapture* capture) {
  // The old input is detached before the new one is attached, so reconnecting the same object
  // leaves one set of listeners; a null in either pointer leaves the slot empty.
  m_inputs[slot].reset();
  if (values != nullptr && capture != nullptr) m_inputs[slot].reset(new CInput(*this, slot, values, capture));
}

// Only the first grab is announced: if x and then y are grabbed, one captured event is raised, and
// the released event waits until both are let go.
void CFunctionValueParamBase::OnInputCaptured(int slot) {
  const bool was = IsCaptured();
  m_inputs[slot]->captured = true;
  if (!was) m_capturedEvent.Notify();
}

void CFunctionValueParamBase::OnInputReleased(int slot) {
  const bool was = IsCaptured();
  m_inputs[slot]->captured = false;
  if (was && !IsCaptured()) m_releasedEvent.Notify();
}

void CFunctionValueParamBase::SetAxisSource(const IConstObjectInfo* description, const IConstParamInfo* axis) {
  if (m_axisOwner != nullptr) m_axisOwner->GetChangedEventProvider().RemoveListener(m_axisChanged);
  m_axisOwner = description;
  m_axis = axis;
  if (m_axisOwner != nullptr) m_axisOwner->GetChangedEventProvider().AppendListener(m_axisChanged);
  CopyAxis();
}

void CFunctionValueParamBase::CopyAxis() {
  // Without an axis the last copied description stays, and so does the default that GetValue falls
  // back on.
  if (m_axis != nullptr) m_description.CopyFrom(*m_axis);
}

// Runs twice during destruction, first from the derived class and then from the base; the second
// pass finds nothing attached.
void CFunctionValueParamBase::DisconnectInputs() {
  for (auto& input : m_inputs) input.reset();
  SetAxisSource(nullptr, nullptr);
}

CCaptureCurveValueParam::CCaptureCurveValueParam(IConstCaptureCurve* curve, IConstCaptureParam* x) {
  SetCurve(curve);
  SetXParam(x);
}

// Detaching here, while GetValue still resolves to this class, keeps an input event from reaching
// an object whose override is already gone.
CCaptureCurveValueParam::~CCaptureCurveValueParam() { DisconnectInputs(); }

void CCaptureCurveValueParam::SetCurve(IConstCaptureCurve* curve) {
  m_curve = curve;
  SetInput(kFunctionInput, curve);
  if (curve != nullptr) {
    SetAxisSource(&curve->GetInfo(), &curve->GetInfo().GetYInfo());
  } else {
    SetAxisSource(nullptr, nullptr);
  }
}

void CCaptureCurveValueParam::SetXParam(IConstCaptureParam* x) {
  m_x = x;
  SetInput(kXInput, x);
}

void CCaptureCurveValueParam::Disconnect() {
  // Unlike DisconnectInputs, this also nulls m_curve and m_x, so a later GetValue returns the
  // default instead of reading former inputs.
  SetCurve(nullptr);
  SetXParam(nullptr);
}

double CCaptureCurveValueParam::GetValue() const {
  if (m_curve == nullptr || m_x == nullptr) return GetInfo().GetDefault();
  return m_curve->GetValue().Evaluate(m_x->GetValue());
}

CCaptureSurfaceValueParam::CCaptureSurfaceValueParam(IConstCaptureSurface* surface, IConstCaptureParam* x,
                                                     IConstCaptureParam* y) {
  SetSurface(surface);
  SetXParam(x);
  SetYParam(y);
}

CCaptureSurfaceValueParam::~CCaptureSurfaceValueParam() { DisconnectInputs(); }

void CCaptureSurfaceValueParam::SetSurface(IConstCaptureSurface* surface) {
  m_surface = surface;
  SetInput(kFunctionInput, surface);
  if (surface != nullptr) {
    // The Z axis describes the surface's result, X and Y being its arguments, so it supplies this
    // parameter's range and default.
    SetAxisSource(&surface->GetInfo(), &surface->GetInfo().GetZInfo());
  } else {
    SetAxisSource(nullptr, nullptr);
  }
}

void CCaptureSurfaceValueParam::SetXParam(IConstCaptureParam* x) {
  m_x = x;
  SetInput(kXInput, x);
}

void CCaptureSurfaceValueParam::SetYParam(IConstCaptureParam* y) {
  m_y = y;
  SetInput(kYInput, y);
}

void CCaptureSurfaceValueParam::Disconnect() {
  SetSurface(nullptr);
  SetXParam(nullptr);
  SetYParam(nullptr);
}

double CCaptureSurfaceValueParam::GetValue() const {
  // One absent input is enough for the default, since Evaluate needs the surface and both
  // coordinates.
  if (m_surface == nullptr || m_x == nullptr || m_y == nullptr) return GetInfo().GetDefault();
  return m_surface->GetValue().Evaluate(m_x->GetValue(), m_y->GetValue());
}

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
