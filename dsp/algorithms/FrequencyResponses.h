// Curves over frequency of one recursive section: its gain (linear, 1 =
// 0 dB) or its phase shift (in turns) at a frequency in Hz.
//
// The coefficients follow the cascades' convention, feedback added:
//   second order  H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 - a1 z^-1 - a2 z^-2)
//   first order   H(z) = (b0 + b1 z^-1) / (1 - a1 z^-1)
// A cascade stage's c0 ... c4 are b0, b1, b2, a1, a2 as they stand. The
// curves hold 1 / sample rate; with 0 every frequency is evaluated as DC.
// Above half the sample rate every curve is 0; exactly half is evaluated.
//
// The phase shift is turns(N) - turns(D), where turns(z) is the angle of z in
// [0, 1) turns (0 for z = 0): it lies in (-1, 1) and is not wrapped.
//
// Saved items, at the object's own level: "inputCoeff0", "inputCoeff1",
// ("inputCoeff2",) "outputCoeff1", ("outputCoeff2",) "invSampleRate" (the
// bracketed ones for the second-order curves only). A complete stream that
// lacks one resets it to its default and fails; an incremental one keeps it.
#pragma once

#include "core/serialization/ObjectFactory.h"
#include "math/functions/FunctionInterfaces.h"

namespace Pollux {
namespace Audio {
namespace DSP {
namespace Algorithm {

// The coefficients of a second-order section; by default the identity
// section (b0 = 1, everything else 0).
class CBiquadFrequencyResponse : public virtual Math::IFunction {
 public:
  CBiquadFrequencyResponse() = default;
  CBiquadFrequencyResponse(const CBiquadFrequencyResponse&) = default;
  CBiquadFrequencyResponse& operator=(const CBiquadFrequencyResponse&) = default;

  void SetCoefficients(double b0, double b1, double b2, double a1, double a2) {
    m_inputCoeff0 = b0, m_inputCoeff1 = b1, m_inputCoeff2 = b2, m_outputCoeff1 = a1, m_outputCoeff2 = a2;
  }
  double GetInputCoeff0() const { return m_inputCoeff0; }
  double GetInputCoeff1() const { return m_inputCoeff1; }
  double GetInputCoeff2() const { return m_inputCoeff2; }
  double GetOutputCoeff1() const { return m_outputCoeff1; }
  double GetOutputCoeff2() const { return m_outputCoeff2; }
  void SetInvSampleRate(double invSampleRate) { m_invSampleRate = invSampleRate; }
  double GetInvSampleRate() const { return m_invSampleRate; }

  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  bool DeSerialize(Serialization::IReadDataStream& stream) override;

 protected:
  // Numerator and denominator on the unit circle at x Hz; false above half
  // the sample rate.
  bool Transfer(double x, double& reN, double& imN, double& reD, double& imD) const;

 private:
  double m_inputCoeff0 = 1.0;
  double m_inputCoeff1 = 0.0;
  double m_inputCoeff2 = 0.0;
  double m_outputCoeff1 = 0.0;
  double m_outputCoeff2 = 0.0;
  double m_invSampleRate = 0.0;
};

// The coefficients of a first-order section; all 0 by default, so a fresh
// first-order gain is 0 everywhere.
class CMonoQuadFrequencyResponse : public virtual Math::IFunction {
 public:
  CMonoQuadFrequencyResponse() = default;
  CMonoQuadFrequencyResponse(const CMonoQuadFrequencyResponse&) = default;
  CMonoQuadFrequencyResponse& operator=(const CMonoQuadFrequencyResponse&) = default;

  void SetCoefficients(double b0, double b1, double a1) { m_inputCoeff0 = b0, m_inputCoeff1 = b1, m_outputCoeff1 = a1; }
  double GetInputCoeff0() const { return m_inputCoeff0; }
  double GetInputCoeff1() const { return m_inputCoeff1; }
  double GetOutputCoeff1() const { return m_outputCoeff1; }
  void SetInvSampleRate(double invSampleRate) { m_invSampleRate = invSampleRate; }
  double GetInvSampleRate() const { return m_invSampleRate; }

  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  bool DeSerialize(Serialization::IReadDataStream& stream) override;

 protected:
  bool Transfer(double x, double& reN, double& imN, double& reD, double& imD) const;

 private:
  double m_inputCoeff0 = 0.0;
  double m_inputCoeff1 = 0.0;
  double m_outputCoeff1 = 0.0;
  double m_invSampleRate = 0.0;
};

class CBiquadGain : public CBiquadFrequencyResponse {
 public:
  static const char* ClassId() { return "{F5A5C4CC-51D6-49ec-A269-A3B2B1E8037E}"; }
  double Evaluate(double x) const override;
  Math::IFunction* Clone() const override { return new CBiquadGain(*this); }
  const char* GetClassId() const override { return ClassId(); }
};

class CBiquadPhaseShift : public CBiquadFrequencyResponse {
 public:
  static const char* ClassId() { return "{EAC674E4-4C25-46bd-8D83-F9BB83604BA7}"; }
  double Evaluate(double x) const override;
  Math::IFunction* Clone() const override { return new CBiquadPhaseShift(*this); }
  const char* GetClassId() const override { return ClassId(); }
};

class CMonoQuadGain : public CMonoQuadFrequencyResponse {
 public:
  static const char* ClassId() { return "{6B11EF2E-A2FC-461f-8775-5CAA554B2F35}"; }
  double Evaluate(double x) const override;
  Math::IFunction* Clone() const override { return new CMonoQuadGain(*this); }
  const char* GetClassId() const override { return ClassId(); }
};

class CMonoQuadPhaseShift : public CMonoQuadFrequencyResponse {
 public:
  static const char* ClassId() { return "{48B0C70A-D795-4688-B588-A030C7283963}"; }
  double Evaluate(double x) const override;
  Math::IFunction* Clone() const override { return new CMonoQuadPhaseShift(*this); }
  const char* GetClassId() const override { return ClassId(); }
};

}  // namespace Algorithm
}  // namespace DSP
}  // namespace Audio

// Registered at start-up by the library (see FrequencyResponses.cpp).
extern template class Runtime::TStaticFactory<Audio::DSP::Algorithm::CBiquadGain, Math::IFunction>;
extern template class Runtime::TStaticFactory<Audio::DSP::Algorithm::CBiquadPhaseShift, Math::IFunction>;
extern template class Runtime::TStaticFactory<Audio::DSP::Algorithm::CMonoQuadGain, Math::IFunction>;
extern template class Runtime::TStaticFactory<Audio::DSP::Algorithm::CMonoQuadPhaseShift, Math::IFunction>;

}  // namespace Pollux
