#pragma once

#include "core/objects/Capture.h"
#include "core/text/CharString.h"
#include "core/events/EventProvider.h"
#include "datamodel/capture/CaptureValue.h"

namespace Pollux {
namespace DataModel {

// An observable, capturable text: the value behind edit boxes, tooltips and
// the skin GUI's text fields. SetValue notifies every time, also when the
// text is unchanged.
class CCaptureText : public virtual TICaptureValue<const char*>, public Core::CCapture {
 public:
  // A null text is the empty text.
  explicit CCaptureText(const char* text = nullptr) : m_text(text) {}
  CCaptureText(const CCaptureText&) = delete;
  CCaptureText& operator=(const CCaptureText&) = delete;

  // Never null.
  const char* GetValue() const override { return m_text.GetCString(); }
  void SetValue(const char* text) override;
  Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChanged; }

 private:
  Core::CCharString m_text;
  mutable Core::CEventProvider m_valueChanged;
};

}  // namespace DataModel
}  // namespace Pollux
