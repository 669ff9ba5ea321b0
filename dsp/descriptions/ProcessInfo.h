#pragma once

#include "core/containers/DynamicCollection.h"
#include "core/containers/Vector.h"
#include "dsp/descriptions/IOConfiguration.h"

namespace Pollux {
namespace Audio {
namespace DSP {

// A filter's process info: its default I/O configuration, the alternative
// configurations it also supports, and a configuration tag.
class IProcessInfo : public virtual IIOConfiguration {
 public:
  virtual Containers::IVector<IIOConfiguration>& GetAlternativeConfigurations() = 0;
  virtual const Containers::IVector<IIOConfiguration>& GetAlternativeConfigurations() const = 0;
  virtual int GetConfigurationTag() const = 0;
};

class CProcessInfo : public CIOConfiguration, public virtual IProcessInfo {
 public:
  typedef CoreUtilities::TDynamicCollection<CIOConfiguration, IIOConfiguration> CConfigurations;

  // The default configuration as CIOConfiguration builds it; no
  // alternatives; tag -1. The oscilloscope's is (1, 0, one CInputInfo, null).
  CProcessInfo(int inputCount, int outputCount, const CInputInfo* inputTemplates, const COutputInfo* outputTemplates);
  CProcessInfo(int inputCount, int outputCount, const CInputInfo* inputTemplates, const COutputInfo* outputTemplates,
               int inputBusCount, int outputBusCount, const CBusInfo* inputBusTemplates,
               const CBusInfo* outputBusTemplates);
  // The default configuration copied, and count alternatives.
  CProcessInfo(const IIOConfiguration& defaultConfiguration, int alternativeCount, const CIOConfiguration* alternatives,
               int tag);
  // count alternatives; the default configuration gets as many inputs and
  // outputs (default names, no buses) as the widest alternative.
  CProcessInfo(int alternativeCount, const CIOConfiguration* alternatives, int tag);
  // Copies: the default configuration, the alternatives and the tag.
  explicit CProcessInfo(const IProcessInfo& source);
  CProcessInfo(const CProcessInfo& source);
  CProcessInfo& operator=(const CProcessInfo& source);

  Containers::IVector<IIOConfiguration>& GetAlternativeConfigurations() override { return m_alternatives; }
  const Containers::IVector<IIOConfiguration>& GetAlternativeConfigurations() const override { return m_alternatives; }
  int GetConfigurationTag() const override { return m_tag; }

 private:
  void SetAlternatives(int count, const CIOConfiguration* alternatives);

  CConfigurations m_alternatives;
  int m_tag = -1;
};

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
