/*
 * Describes one parameter: its type, range, default, texts, value formatter and position mapper.
 * Each description contains a built-in mapper, which follows the type and range and serves until
 * another mapper is set or cloned in. Copying goes through CopyClones, so formatter and mapper are
 * cloned and not shared. The setters for type, range and default notify on a real change only, the
 * other setters on each call.
 */
#include "dsp/descriptions/ParamInfo.h"

#include "dsp/descriptions/OwnedText.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

namespace {
IParamValueToText* CreateDefaultFormatter(int type) {
  // Whole-number types show no decimals: 3 becomes "3" with "%.0f", while 0.5 of another type
  // becomes "0.50" with "%.2f".
  const bool whole = type == kParamTypeBoolean || type == kParamTypeInteger || type == kParamTypeTwoState;
  return new CParamValueToText(whole ? "%.0f" : "%.2f", false, "{value}");
}
}  // namespace

// Starts as a real parameter with the range 0 to 0 and texts that are empty, not null.
CParamInfo::CParamInfo() : CParamInfo(kParamTypeReal, 0, 0, 0, "", "", "", nullptr, nullptr) {}

CParamInfo::CParamInfo(int type, double min, double max, double defaultValue, const char* name, const char* unit,
                       const char* description, IParamValueToText* formatter, IParamPositionMapper* mapper)
    : m_type(type),
      m_name(CopyOwnedText(name)),
      m_unit(CopyOwnedText(unit)),
      m_description(CopyOwnedText(description)),
      m_min(min),
      m_max(max),
      m_default(defaultValue),
      m_builtInMapper(type, min, max),
      m_valueToText(formatter != nullptr ? formatter : CreateDefaultFormatter(type), true),
      m_positionMapper(&m_builtInMapper, false) {
  // A given mapper is taken over as owned. The built-in one is set as not owned because it is a
  // member of this object and must not be deleted.
  if (mapper != nullptr) m_positionMapper.Set(mapper, true);
}

CParamInfo::CParamInfo(const CParamInfo& source) : CParamInfo(static_cast<const IConstParamInfo&>(source)) {}

CParamInfo::CParamInfo(const IConstParamInfo& source)
    : m_type(source.GetType()),
      m_name(CopyOwnedText(source.GetName())),
      m_unit(CopyOwnedText(source.GetUnit())),
      m_description(CopyOwnedText(source.GetDescription())),
      m_min(source.GetMin()),
      m_max(source.GetMax()),
      m_default(source.GetDefault()),
      m_builtInMapper(source.GetType(), source.GetMin(), source.GetMax()),
      m_valueToText(nullptr, false),
      m_positionMapper(&m_builtInMapper, false) {
  // The formatter holder starts out null and gets its content here; the texts and numbers are
  // already copied above.
  CopyClones(source);
}

CParamInfo& CParamInfo::operator=(const CParamInfo& source) {
  CopyFrom(source);
  return *this;
}

CParamInfo& CParamInfo::operator=(const IConstParamInfo& source) {
  CopyFrom(source);
  return *this;
}

CParamInfo::~CParamInfo() {
  delete[] m_name;
  delete[] m_unit;
  delete[] m_description;
}

// Replaces formatter and mapper by clones of the source's. A source without a formatter leaves
// none here, but one without a mapper brings back the built-in mapper, so callers set that
// mapper's type and range beforehand.
void CParamInfo::CopyClones(const IConstParamInfo& source) {
  // Clone first: the source may be this description.
  const IParamValueToText* formatter = source.GetValueToText();
  const IParamPositionMapper* mapper = source.GetPositionMapper();
  IParamValueToText* formatterCopy = formatter != nullptr ? formatter->Clone() : nullptr;
  IParamPositionMapper* mapperCopy = mapper != nullptr ? mapper->Clone() : nullptr;
  m_valueToText.Set(formatterCopy, formatterCopy != nullptr);
  if (mapperCopy != nullptr) {
    m_positionMapper.Set(mapperCopy, true);
  } else {
    m_positionMapper.Set(&m_builtInMapper, false);
  }
}

void CParamInfo::SetName(const char* name) {
  ReplaceOwnedText(m_name, name);
  m_changed.Notify();
}

void CParamInfo::SetDescription(const char* description) {
  ReplaceOwnedText(m_description, description);
  m_changed.Notify();
}

void CParamInfo::SetUnit(const char* unit) {
  ReplaceOwnedText(m_unit, unit);
  m_changed.Notify();
}

// Updates the built-in mapper along with the field; a mapper set from elsewhere is not told, and
// the same goes for SetMin and SetMax. The formatter stays too, so a real parameter turned integer
// keeps "%.2f" until SetValueToText.
void CParamInfo::SetType(int type) {
  if (type == m_type) return;
  m_type = type;
  m_builtInMapper.SetType(type);
  m_changed.Notify();
}

void CParamInfo::SetMin(double min) {
  if (min == m_min) return;
  m_min = min;
  m_builtInMapper.SetMin(min);
  m_changed.Notify();
}

void CParamInfo::SetMax(double max) {
  if (max == m_max) return;
  m_max = max;
  m_builtInMapper.SetMax(max);
  m_changed.Notify();
}

// The value is stored as given, without clamping it to the range.
void CParamInfo::SetDefault(double value) {
  if (value == m_default) return;
  m_default = value;
  m_changed.Notify();
}

void CParamInfo::SetValueToText(IParamValueToText* formatter, bool owned) {
  m_valueToText.Set(formatter, owned);
  m_changed.Notify();
}

// The pointer is passed on as it is; null does not bring back the built-in mapper here, unlike in
// CopyClones.
void CParamInfo::SetPositionMapper(IParamPositionMapper* mapper, bool owned) {
  m_positionMapper.Set(mapper, owned);
  m_changed.Notify();
}

// Writes the fields directly instead of calling the setters, so that listeners hear of the whole
// copy once, at the end. That is why each range or type change is also passed to the built-in
// mapper by hand. Copying from itself works because ReplaceOwnedText and CopyClones copy before
// they release.
void CParamInfo::CopyFrom(const IConstParamInfo& source) {
  ReplaceOwnedText(m_description, source.GetDescription());
  m_default = source.GetDefault();
  m_max = source.GetMax();
  m_builtInMapper.SetMax(m_max);
  m_min = source.GetMin();
  m_builtInMapper.SetMin(m_min);
  ReplaceOwnedText(m_name, source.GetName());
  m_type = source.GetType();
  m_builtInMapper.SetType(m_type);
  ReplaceOwnedText(m_unit, source.GetUnit());
  CopyClones(source);
  m_changed.Notify();
}

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
