/*
 * Implements a curve description: two axis descriptions, a name, a description text and a default
 * function, all owned by the object. Both axes report to one listener, so a change to either is
 * passed on as a change of the curve itself. The default function is either an explicit clone or,
 * without one, a constant built on demand from the y axis default.
 */
#include "dsp/descriptions/CurveInfo.h"

#include "dsp/descriptions/OwnedText.h"
#include "math/functions/ConstantFunction.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

CCurveInfo::CCurveInfo(const char* name, const char* description)
    : m_name(CopyOwnedText(name)),
      m_description(CopyOwnedText(description)),
      m_axisChanged(this, &CCurveInfo::OnAxisChanged) {
  Connect();
}

CCurveInfo::CCurveInfo(const char* name, const char* description, const IConstParamInfo& x, const IConstParamInfo& y,
                       const Math::IFunction* defaultValue)
    : m_x(x),
      m_y(y),
      m_name(CopyOwnedText(name)),
      m_description(CopyOwnedText(description)),
      m_axisChanged(this, &CCurveInfo::OnAxisChanged),
      m_default(defaultValue != nullptr ? defaultValue->Clone() : nullptr) {
  Connect();
}

// An absent explicit default stays absent here, so the copy's default still follows its own y
// axis.
CCurveInfo::CCurveInfo(const CCurveInfo& source)
    : m_x(source.m_x),
      m_y(source.m_y),
      m_name(CopyOwnedText(source.m_name)),
      m_description(CopyOwnedText(source.m_description)),
      m_axisChanged(this, &CCurveInfo::OnAxisChanged),
      m_default(source.m_default != nullptr ? source.m_default->Clone() : nullptr) {
  Connect();
}

// The default is cloned as an explicit one even when the source only built it from its y axis:
// with a y default of 0.5 the copy keeps the constant 0.5 after its y default moves to 0.8.
CCurveInfo::CCurveInfo(const IConstCurveInfo& source)
    : m_x(source.GetXInfo()),
      m_y(source.GetYInfo()),
      m_name(CopyOwnedText(source.GetName())),
      m_description(CopyOwnedText(source.GetDescription())),
      m_axisChanged(this, &CCurveInfo::OnAxisChanged),
      m_default(source.GetDefaultValue().Clone()) {
  Connect();
}

CCurveInfo& CCurveInfo::operator=(const CCurveInfo& source) {
  CopyFrom(source);
  return *this;
}

CCurveInfo& CCurveInfo::operator=(const IConstCurveInfo& source) {
  CopyFrom(source);
  return *this;
}

CCurveInfo::~CCurveInfo() {
  Disconnect();
  delete[] m_name;
  delete[] m_description;
  delete m_default;
  delete m_builtInDefault;
}

void CCurveInfo::Connect() {
  m_x.GetChangedEventProvider().AppendListener(m_axisChanged);
  m_y.GetChangedEventProvider().AppendListener(m_axisChanged);
}

void CCurveInfo::Disconnect() {
  m_x.GetChangedEventProvider().RemoveListener(m_axisChanged);
  m_y.GetChangedEventProvider().RemoveListener(m_axisChanged);
}

void CCurveInfo::OnAxisChanged() {
  // The cached constant may hold the old y default, so it is dropped before listeners are told and
  // can ask for it.
  delete m_builtInDefault;
  m_builtInDefault = nullptr;
  m_changed.Notify();
}

const Math::IFunction& CCurveInfo::GetDefaultValue() const {
  if (m_default != nullptr) return *m_default;
  // Built on first request; the returned reference ends with the next axis change or replaced
  // default.
  if (m_builtInDefault == nullptr) m_builtInDefault = new Math::CConstantFunction(m_y.GetDefault());
  return *m_builtInDefault;
}

// Takes ownership of function, which must not be the current default, as that is deleted first.
void CCurveInfo::ReplaceDefault(Math::IFunction* function) {
  delete m_builtInDefault;
  m_builtInDefault = nullptr;
  delete m_default;
  m_default = function;
}

void CCurveInfo::SetName(const char* name) {
  ReplaceOwnedText(m_name, name);
  m_changed.Notify();
}

void CCurveInfo::SetDescription(const char* description) {
  ReplaceOwnedText(m_description, description);
  m_changed.Notify();
}

void CCurveInfo::SetDefaultValue(const Math::IFunction& function) {
  ReplaceDefault(function.Clone());  // cloned first: function may be the current default
  m_changed.Notify();
}

void CCurveInfo::CopyFrom(const IConstCurveInfo& source) {
  // With the listener detached, the axis copies cause no notifications of their own, leaving the
  // single one at the end, when all fields agree.
  Disconnect();
  m_x.CopyFrom(source.GetXInfo());
  m_y.CopyFrom(source.GetYInfo());
  ReplaceOwnedText(m_description, source.GetDescription());
  ReplaceOwnedText(m_name, source.GetName());
  ReplaceDefault(source.GetDefaultValue().Clone());
  Connect();
  m_changed.Notify();
}

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
