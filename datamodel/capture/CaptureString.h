#pragma once

// Capture strings: a text capture object with its string description.
// GetValue never answers null; setting a text equal to the current one
// (null counts as empty) changes and notifies nothing.

#include "core/text/CharString.h"
#include "datamodel/capture/CaptureKinds.h"
#include "datamodel/capture/CaptureObjectBase.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

class CConstCaptureString : public TConstCaptureObjectBase<const char*, IConstStringInfo, CStringInfo> {
 public:
  // A copy of text; null gives the empty text.
  explicit CConstCaptureString(const char* text = nullptr) : m_text(text) {}

  const char* GetValue() const override { return m_text.GetCString(); }
  CStringInfo& GetStringInfo() { return m_info; }

 protected:
  Core::CCharString m_text;
};

class CCaptureString : public CConstCaptureString, public virtual ICaptureString {
 public:
  CCaptureString() = default;

  // Compares byte by byte; when the text differs, stores it with AssignValue
  // and notifies.
  void SetValue(const char* text) override;
  void Capture() override { BeginCapture(); }
  void Release() override { EndCapture(); }

  // Stores a copy of text (null empties); no notification. Subclasses that
  // keep the text in another form override it.
  virtual void AssignValue(const char* text) { m_text.SetText(text); }
};

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
