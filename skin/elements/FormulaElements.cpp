// FORMULA_PARAM, FORMULA_CURVE and FORMULA_SURFACE: read-only values
// computed by a formula whose other names are objects of the model, bound in
// the link phase.
#include <memory>
#include <string>

#include "datamodel/formulas/ParametrizedCaptureObject.h"
#include "math/formula/Formula.h"
#include "skin/attributes/AttributeReaders.h"
#include "skin/factory/ModelVocabulary.h"
#include "skin/factory/SkinModelFactory.h"

namespace Pollux {
namespace AppEngine {
namespace {

namespace W = ModelWords;
using namespace DataModel::Objects;
using NameIterator = Containers::IConstValueIterator<const char*>;

// Takes ownership of the iterator, which is deleted when the loop ends and also when f throws.
template <class F>
void ForEachName(NameIterator* names, F f) {
  std::unique_ptr<NameIterator> held(names);
  for (held->Reset(); !held->IsDone(); held->Next()) f(held->GetValue());
}

// The fallback replaces a missing attribute only; an empty one is returned as it is.
const char* AttributeOr(const IConstNamedAttributes& attributes, const char* name, const char* fallback) {
  const char* value = attributes.GetAttribute(name);
  return value != nullptr ? value : fallback;
}

// What differs between the three elements.
template <class I>
struct TFormulaElement;

// Each specialization supplies the same set of members, which BuildFormula calls without knowing
// the kind of object. The general template is only declared, so using it with another type does
// not compile.
template <>
struct TFormulaElement<Math::IConstant> {
  static constexpr const char* kNoId = "Cannot create param, id field is empty.";
  static constexpr const char* kInvalid = "Cannot create param, invalid formula.";
  static Math::TIParametrizedFunction<Math::IConstant>* Compile(const IConstNamedAttributes& attributes) {
    return Math::ParseParametrizedConstantFormula(attributes.GetAttribute(W::kFormula));
  }
  // The mask is asked for by kind, here as a parameter, so it tells about uses of the id as this
  // kind of object.
  static int Mask(CSkinModelFactory& factory, const char* id) { return factory.GetExposure().GetParamMask(id); }
  static bool ReadInfo(CSkinModelFactory& factory, CFormulaParam& object, const IConstNamedAttributes& attributes) {
    return factory.ReadParamInfoAttributes(object.GetParamInfo(), attributes, nullptr);
  }
  static bool Register(ISkinModel& model, const char* id, CFormulaParam* object, int mask) {
    return model.AddDisconnectableConstParam(id, object, mask, 1);
  }
};

// A curve has one free variable, which the formula is evaluated over; the remaining names are
// bound to objects of the model.
template <>
struct TFormulaElement<Math::IFunction> {
  static constexpr const char* kNoId = "Cannot create curve, id field is empty.";
  static constexpr const char* kInvalid = "Cannot create curve, invalid formula.";
  static Math::TIParametrizedFunction<Math::IFunction>* Compile(const IConstNamedAttributes& attributes) {
    // Without the attribute the variable is x: in a formula of a and x, x is then the argument and
    // a is looked up in the model.
    const char* variable = AttributeOr(attributes, W::kVariable, "x");
    return Math::ParseParametrizedFunctionFormula(attributes.GetAttribute(W::kFormula), variable);
  }
  static int Mask(CSkinModelFactory& factory, const char* id) { return factory.GetExposure().GetCurveMask(id); }
  static bool ReadInfo(CSkinModelFactory& factory, CFormulaCurve& object, const IConstNamedAttributes& attributes) {
    CCurveInfo& info = object.GetCurveInfo();
    const bool x = factory.ReadParamInfoAttributes(info.GetWritableXInfo(), attributes, W::kXPrefix);
    // The read stands before the && on purpose: Y is read even when X failed, so the description
    // is filled as far as possible.
    return factory.ReadParamInfoAttributes(info.GetWritableYInfo(), attributes, W::kYPrefix) && x;
  }
  static bool Register(ISkinModel& model, const char* id, CFormulaCurve* object, int mask) {
    return model.AddDisconnectableConstCurve(id, object, mask, 1);
  }
};

// A surface has two free variables and describes three axes, each read with its own attribute
// prefix.
template <>
struct TFormulaElement<Math::IBinaryFunction> {
  static constexpr const char* kNoId = "Cannot create surface, id field is empty.";
  static constexpr const char* kInvalid = "Cannot create surface, invalid formula.";
  static Math::TIParametrizedFunction<Math::IBinaryFunction>* Compile(const IConstNamedAttributes& attributes) {
    const char* x = AttributeOr(attributes, W::kXVariable, "x");
    const char* y = AttributeOr(attributes, W::kYVariable, "y");
    return Math::ParseParametrizedBinaryFunctionFormula(attributes.GetAttribute(W::kFormula), x, y);
  }
  static int Mask(CSkinModelFactory& factory, const char* id) { return factory.GetExposure().GetSurfaceMask(id); }
  static bool ReadInfo(CSkinModelFactory& factory, CFormulaSurface& object, const IConstNamedAttributes& attributes) {
    CSurfaceInfo& info = object.GetSurfaceInfo();
    const bool x = factory.ReadParamInfoAttributes(info.GetWritableXInfo(), attributes, W::kXPrefix);
    const bool y = factory.ReadParamInfoAttributes(info.GetWritableYInfo(), attributes, W::kYPrefix);
    // As for the curve, all three axes are read before the results are combined; putting x and y
    // first would skip Z after a failure.
    return factory.ReadParamInfoAttributes(info.GetWritableZInfo(), attributes, W::kZPrefix) && x && y;
  }
  static bool Register(ISkinModel& model, const char* id, CFormulaSurface* object, int mask) {
    return model.AddDisconnectableConstSurface(id, object, mask, 1);
  }
};

// Tested apart from the read in BuildFormula, so past this check the id there is neither null nor
// empty.
bool HasId(const IConstNamedAttributes& attributes) {
  const char* id = attributes.GetAttribute(W::kId);
  return id != nullptr && id[0] != '\0';
}

// The common path of the three elements: compile, skip if unused, describe, register, then queue
// the bindings for the formula's names. The order matters, since each step relies on the one
// before it.
template <class I>
bool BuildFormula(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  using Element = TFormulaElement<I>;
  using Object = TParametrizedCaptureObject<I>;
  if (!HasId(attributes)) {
    factory.Log(0, Element::kNoId);
    return false;
  }
  // Compiled before the reference test: a broken formula fails even when
  // nothing refers to it.
  std::unique_ptr<Math::TIParametrizedFunction<I>> formula(Element::Compile(attributes));
  if (!formula) {
    factory.Log(0, Element::kInvalid);
    return false;
  }
  const char* id = attributes.GetAttribute(W::kId);
  const int mask = Element::Mask(factory, id);
  // Nothing uses the id, so the element succeeds without an object, and the compiled formula is
  // freed by its unique_ptr.
  if (mask == 0) return true;
  // From here on formula is null; the compiled formula is reached through the object.
  auto* object = new Object(formula.release());
  // A failed read does not stop the build. The object is still registered and bound, so that
  // references to it resolve, and the failure is reported by the last return.
  const bool read = Element::ReadInfo(factory, *object, attributes);
  // Registered once its description has been read, so the model receives it filled in. If the
  // model refuses, no binding is queued and nothing is recorded as persistent or exposed.
  if (!Element::Register(factory.GetModel(), id, object, mask)) return false;
  factory.RecordPersistentAndExposed(attributes, id);
  const auto& compiled = object->GetFormula();
  // The names are sorted by how the formula uses them: if a is used as a plain value, f with one
  // argument and g with two, then a is bound as a parameter, f as a curve and g as a surface.
  // Binding waits because the named objects may come later in the section.
  ForEachName(compiled.CreateParamsIterator(),
              [&](const char* name) { factory.ConnectByRefWithIdLater(object, &Object::AddParamVariable, name); });
  ForEachName(compiled.CreateFunctionParamsIterator(),
              [&](const char* name) { factory.ConnectByRefWithIdLater(object, &Object::AddCurveVariable, name); });
  ForEachName(compiled.CreateBinaryFunctionParamsIterator(),
              [&](const char* name) { factory.ConnectByRefWithIdLater(object, &Object::AddSurfaceVariable, name); });
  return read;
}

using R = CModelElementRegistration;
constexpr EModelPass kParse = EModelPass::kParse;

// One template serves the three elements; the type argument alone selects the messages, the
// compiler and the registration.
const R s_registrations[] = {
    R(kParse, W::kFormulaParam, &BuildFormula<Math::IConstant>),
    R(kParse, W::kFormulaCurve, &BuildFormula<Math::IFunction>),
    R(kParse, W::kFormulaSurface, &BuildFormula<Math::IBinaryFunction>),
};

}  // namespace
}  // namespace AppEngine
}  // namespace Pollux
