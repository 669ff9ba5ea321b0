#pragma once

// The parameter-to-string link: the target text shows the source's value as
// its formatter renders it ("%.1f", no unit prefix, "{text_value} {unit}"
// until configured otherwise). The formatter keeps a copy of the source's
// description, taken again whenever that description changes; without a
// source it holds a default description. Every change of the formatter
// (settings or description) renders the text again, unless the link
// triggers on modifications only.

#include "core/events/Command.h"
#include "datamodel/capture/CaptureKinds.h"
#include "datamodel/links/CaptureObjectLink.h"
#include "dsp/valuetext/ParamDataToText.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

class CCaptureParamToStringLink : public TBaseCaptureObjectLink<IConstCaptureParam, ICaptureString> {
 public:
  explicit CCaptureParamToStringLink(IConstCaptureParam* source = nullptr, ICaptureString* target = nullptr);
  ~CCaptureParamToStringLink() override;

  // The formatter, for its owner to configure.
  CParamDataToText& GetFormatter() { return m_formatter; }

 protected:
  void Update() override;
  void OnSourceChanging() override;
  void OnSourceChanged() override;

 private:
  void BindFormatter();
  void OnFormatterChanged();

  CParamDataToText m_formatter;
  Core::TCommand<CCaptureParamToStringLink> m_formatterChanged;
  Core::TCommand<CCaptureParamToStringLink> m_sourceInfoChanged;
};

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
