/*
 * Keeps a surface description consistent with its three axis descriptions. One command,
 * m_axisChanged, listens to all three axes, and its handler discards the cached default and passes
 * the event on to the surface's own listeners. The default is either an owned clone or a constant
 * built on demand from the z axis. Constructors connect the command last, and the destructor
 * disconnects it first.
 */
#include "dsp/descriptions/SurfaceInfo.h"

#include "dsp/descriptions/OwnedText.h"
#include "math/functions/ConstantFunction.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

CSurfaceInfo::CSurfaceInfo(const char* name, const char* description)
    : m_name(CopyOwnedText(name)),
      m_description(CopyOwnedText(description)),
      m_axisChanged(this, &CSurfaceInfo::OnAxisChanged) {
  Connect();
}

CSurfaceInfo::CSurfaceInfo(const char* name, const char* description, const IConstParamInfo& x,
                           const IConstParamInfo& y, const IConstParamInfo& z,
                           const Math::IBinaryFunction* defaultValue)
    : m_x(x),
      m_y(y),
      m_z(z),
      m_name(CopyOwnedText(name)),
      m_description(CopyOwnedText(description)),
      m_axisChanged(this, &CSurfaceInfo::OnAxisChanged),
      m_default(defaultValue != nullptr ? defaultValue->Clone() : nullptr) {
  Connect();
}

// The command is bound to this object rather than copied, so that axis events reach the new
// surface and not the source. A null default stays null, so the copy goes on following its own z
// axis.
CSurfaceInfo::CSurfaceInfo(const CSurfaceInfo& source)
    : m_x(source.m_x),
      m_y(source.m_y),
      m_z(source.m_z),
      m_name(CopyOwnedText(source.m_name)),
      m_description(CopyOwnedText(source.m_description)),
      m_axisChanged(this, &CSurfaceInfo::OnAxisChanged),
      m_default(source.m_default != nullptr ? source.m_default->Clone() : nullptr) {
  Connect();
}

// Cloning the result of GetDefaultValue fixes the default: if the source was showing a constant
// 0.5 from its z axis, the copy keeps 0.5 even when its own z default later becomes 0.8.
CSurfaceInfo::CSurfaceInfo(const IConstSurfaceInfo& source)
    : m_x(source.GetXInfo()),
      m_y(source.GetYInfo()),
      m_z(source.GetZInfo()),
      m_name(CopyOwnedText(source.GetName())),
      m_description(CopyOwnedText(source.GetDescription())),
      m_axisChanged(this, &CSurfaceInfo::OnAxisChanged),
      m_default(source.GetDefaultValue().Clone()) {
  Connect();
}

// Unlike copy construction, assignment leaves m_default as it was.
CSurfaceInfo& CSurfaceInfo::operator=(const CSurfaceInfo& source) {
  CopyFrom(source);
  return *this;
}

CSurfaceInfo& CSurfaceInfo::operator=(const IConstSurfaceInfo& source) {
  CopyFrom(source);
  return *this;
}

CSurfaceInfo::~CSurfaceInfo() {
  // The axes and the command are still alive here; as members they are destroyed only after this
  // body ends.
  Disconnect();
  delete[] m_name;
  delete[] m_description;
  delete m_default;
  delete m_builtInDefault;
}

void CSurfaceInfo::Connect() {
  m_x.GetChangedEventProvider().AppendListener(m_axisChanged);
  m_y.GetChangedEventProvider().AppendListener(m_axisChanged);
  m_z.GetChangedEventProvider().AppendListener(m_axisChanged);
}

void CSurfaceInfo::Disconnect() {
  m_x.GetChangedEventProvider().RemoveListener(m_axisChanged);
  m_y.GetChangedEventProvider().RemoveListener(m_axisChanged);
  m_z.GetChangedEventProvider().RemoveListener(m_axisChanged);
}

void CSurfaceInfo::DropBuiltInDefault() {
  delete m_builtInDefault;
  // GetDefaultValue rebuilds only when it finds null, so the pointer must be cleared along with
  // the delete.
  m_builtInDefault = nullptr;
}

void CSurfaceInfo::OnAxisChanged() {
  // Drop first, so that a listener asking for the default during the notification gets one built
  // from the new z default.
  DropBuiltInDefault();
  m_changed.Notify();
}

const Math::IBinaryFunction& CSurfaceInfo::GetDefaultValue() const {
  if (m_default != nullptr) return *m_default;
  // Built on first use and kept. A reference to it lasts only until the next axis change,
  // SetDefaultValue or CopyFrom, so callers that need it longer must clone it.
  if (m_builtInDefault == nullptr) m_builtInDefault = new Math::CConstantBinaryFunction(m_z.GetDefault());
  return *m_builtInDefault;
}

void CSurfaceInfo::SetName(const char* name) {
  ReplaceOwnedText(m_name, name);
  m_changed.Notify();
}

void CSurfaceInfo::SetDescription(const char* description) {
  ReplaceOwnedText(m_description, description);
  m_changed.Notify();
}

void CSurfaceInfo::SetDefaultValue(const Math::IBinaryFunction& function) {
  Math::IBinaryFunction* copy = function.Clone();  // function may be the current default
  DropBuiltInDefault();
  delete m_default;
  m_default = copy;
  m_changed.Notify();
}

void CSurfaceInfo::CopyFrom(const IConstSurfaceInfo& source) {
  // With the command attached, each axis copy would notify through the surface, giving four
  // notifications instead of one and showing listeners a half-copied state. While it is detached
  // OnAxisChanged does not run, which is why the built-in default has to be dropped by hand below.
  Disconnect();
  m_x.CopyFrom(source.GetXInfo());
  m_y.CopyFrom(source.GetYInfo());
  m_z.CopyFrom(source.GetZInfo());
  ReplaceOwnedText(m_description, source.GetDescription());
  ReplaceOwnedText(m_name, source.GetName());
  DropBuiltInDefault();  // the z default may have changed
  Connect();
  m_changed.Notify();
}

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
