/*
 * Evaluates the gain or phase of one recursive section at a frequency in Hz, straight from its
 * coefficients. Each Evaluate calls the Transfer of its base class, which turns the frequency into
 * an angle and fills in the real and imaginary parts of numerator and denominator. Gains then
 * divide the two moduli, while phase shifts subtract the two angles. The coefficients and the
 * inverse sample rate are the only state, and they are what is saved and loaded.
 */
#include "dsp/algorithms/FrequencyResponses.h"

#include <algorithm>
#include <cmath>

#include "core/serialization/DataStream.h"
#include "dsp/algorithms/StoredItems.h"

namespace Pollux {
namespace Audio {
namespace DSP {
namespace Algorithm {

namespace {

const double kTwoPi = 6.283185307179586;
const double kInvTwoPi = 0.15915494309189535;

// The normalised frequency of x Hz, or false above half the sample rate.
bool AngularFrequency(double x, double invSampleRate, double& w) {
  // 12000 Hz at a rate of 48000 gives f = 0.25 and w = pi / 2. On false w stays unset, so callers
  // must return before using it.
  const double f = invSampleRate * x;
  if (f > 0.5) return false;
  w = kTwoPi * f;
  return true;
}

double Modulus(double re, double im) { return std::sqrt(re * re + im * im); }

// The angle of re + j im in turns, in [0, 1); 0 for 0.
double Turns(double re, double im) {
  const double modulus = Modulus(re, im);
  if (modulus == 0.0) return 0.0;
  // Rounding can push the quotient just past 1 in magnitude, where acos would return NaN.
  const double cosine = std::max(-1.0, std::min(1.0, re / modulus));
  const double turns = std::acos(cosine) * kInvTwoPi;
  // acos covers only the upper half turn, so a negative imaginary part is mirrored: for 0 - 1j it
  // gives 0.25 and the result is 0.75.
  return im < 0.0 ? 1.0 - turns : turns;
}

}  // namespace

bool CBiquadFrequencyResponse::Serialize(Serialization::IWriteDataStream& stream) const {
  bool ok = stream.WriteDouble("inputCoeff0", m_inputCoeff0);
  ok = stream.WriteDouble("inputCoeff1", m_inputCoeff1) && ok;
  ok = stream.WriteDouble("inputCoeff2", m_inputCoeff2) && ok;
  ok = stream.WriteDouble("outputCoeff1", m_outputCoeff1) && ok;
  ok = stream.WriteDouble("outputCoeff2", m_outputCoeff2) && ok;
  return stream.WriteDouble("invSampleRate", m_invSampleRate) && ok;
}

bool CBiquadFrequencyResponse::DeSerialize(Serialization::IReadDataStream& stream) {
  // The defaults are those of a fresh object, the identity section, hence 1 for this item and 0
  // for the others.
  bool ok = ReadDoubleItem(stream, "inputCoeff0", m_inputCoeff0, 1.0);
  ok = ReadDoubleItem(stream, "inputCoeff1", m_inputCoeff1, 0.0) && ok;
  ok = ReadDoubleItem(stream, "inputCoeff2", m_inputCoeff2, 0.0) && ok;
  ok = ReadDoubleItem(stream, "outputCoeff1", m_outputCoeff1, 0.0) && ok;
  ok = ReadDoubleItem(stream, "outputCoeff2", m_outputCoeff2, 0.0) && ok;
  return ReadDoubleItem(stream, "invSampleRate", m_invSampleRate, 0.0) && ok;
}

bool CBiquadFrequencyResponse::Transfer(double x, double& reN, double& imN, double& reD, double& imD) const {
  double w;
  if (!AngularFrequency(x, m_invSampleRate, w)) return false;
  const double cos1 = std::cos(w), sin1 = std::sin(w);
  const double cos2 = std::cos(2.0 * w), sin2 = std::sin(2.0 * w);
  // The sine terms enter with a plus sign, so z^-1 stands as cos w + j sin w. This conjugate
  // leaves the gain unchanged and makes a delay count as a positive phase: with only b1 = 1, a
  // quarter of the sample rate gives N = j, or 0.25 turns.
  reN = m_inputCoeff2 * cos2 + m_inputCoeff1 * cos1 + m_inputCoeff0;
  imN = m_inputCoeff2 * sin2 + m_inputCoeff1 * sin1;
  reD = 1.0 - m_outputCoeff1 * cos1 - m_outputCoeff2 * cos2;
  imD = -m_outputCoeff1 * sin1 - m_outputCoeff2 * sin2;
  return true;
}

bool CMonoQuadFrequencyResponse::Serialize(Serialization::IWriteDataStream& stream) const {
  bool ok = stream.WriteDouble("inputCoeff0", m_inputCoeff0);
  ok = stream.WriteDouble("inputCoeff1", m_inputCoeff1) && ok;
  ok = stream.WriteDouble("outputCoeff1", m_outputCoeff1) && ok;
  return stream.WriteDouble("invSampleRate", m_invSampleRate) && ok;
}

bool CMonoQuadFrequencyResponse::DeSerialize(Serialization::IReadDataStream& stream) {
  // Unlike the second-order section, the default here is 0, so missing items leave a curve of gain
  // 0.
  bool ok = ReadDoubleItem(stream, "inputCoeff0", m_inputCoeff0, 0.0);
  ok = ReadDoubleItem(stream, "inputCoeff1", m_inputCoeff1, 0.0) && ok;
  ok = ReadDoubleItem(stream, "outputCoeff1", m_outputCoeff1, 0.0) && ok;
  return ReadDoubleItem(stream, "invSampleRate", m_invSampleRate, 0.0) && ok;
}

bool CMonoQuadFrequencyResponse::Transfer(double x, double& reN, double& imN, double& reD, double& imD) const {
  double w;
  if (!AngularFrequency(x, m_invSampleRate, w)) return false;
  const double cos1 = std::cos(w), sin1 = std::sin(w);
  // With b0 = b1 = 0.5 and a1 = 0 this is 1 at DC, and at half the sample rate the two terms
  // cancel to 0.
  reN = m_inputCoeff0 + m_inputCoeff1 * cos1;
  imN = m_inputCoeff1 * sin1;
  reD = 1.0 - m_outputCoeff1 * cos1;
  imD = -m_outputCoeff1 * sin1;
  return true;
}

double CBiquadGain::Evaluate(double x) const {
  double reN, imN, reD, imD;
  if (!Transfer(x, reN, imN, reD, imD)) return 0.0;
  return Modulus(reN, imN) / Modulus(reD, imD);
}

double CBiquadPhaseShift::Evaluate(double x) const {
  double reN, imN, reD, imD;
  if (!Transfer(x, reN, imN, reD, imD)) return 0.0;
  // The difference is not wrapped: angles of 0.1 and 0.9 turns give -0.8, not 0.2.
  return Turns(reN, imN) - Turns(reD, imD);
}

double CMonoQuadGain::Evaluate(double x) const {
  double reN, imN, reD, imD;
  if (!Transfer(x, reN, imN, reD, imD)) return 0.0;
  return Modulus(reN, imN) / Modulus(reD, imD);
}

double CMonoQuadPhaseShift::Evaluate(double x) const {
  double reN, imN, reD, imD;
  if (!Transfer(x, reN, imN, reD, imD)) return 0.0;
  return Turns(reN, imN) - Turns(reD, imD);
}

}  // namespace Algorithm
}  // namespace DSP
}  // namespace Audio

// The header declares these four instantiations extern, so their code is generated here.
template class Runtime::TStaticFactory<Audio::DSP::Algorithm::CBiquadGain, Math::IFunction>;
template class Runtime::TStaticFactory<Audio::DSP::Algorithm::CBiquadPhaseShift, Math::IFunction>;
template class Runtime::TStaticFactory<Audio::DSP::Algorithm::CMonoQuadGain, Math::IFunction>;
template class Runtime::TStaticFactory<Audio::DSP::Algorithm::CMonoQuadPhaseShift, Math::IFunction>;

}  // namespace Pollux
