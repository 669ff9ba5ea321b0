// Binding widgets to the skin model's objects by id: a link command per
// binding, and a detach command per binding that puts the widget back on
// the model's placeholder when the skin is disconnected.
#include "skin/builder/SkinUIElementsHandler.h"

#include "datamodel/controls/ParamViewerConfig.h"
#include "skin/attributes/AttributeReaders.h"
#include "skin/builder/UIVocabulary.h"
#include "skin/model/SkinModel.h"
#include "skin/window/OneShotDisconnectable.h"

#include <string>

namespace Pollux {
namespace AppEngine {

namespace W = UIWords;

namespace {

// Queues the lookup of the object named by the attribute and the detach
// command that connects the target to the placeholder. The target goes back
// to the placeholder too when the object it found leaves the model (its
// collection item goes).
template <class I>
void BindById(CSkinUIElementsHandler& handler, Core::TIConnect<I>& target, const char* id, I& placeholder) {
  // The lookup is only queued here, so target is not yet connected to the named object when
  // BindById returns.
  CSkinModelFactory& factory = handler.GetModelFactory();
  // The lambda below can run long after this call has returned. It copies these two addresses and
  // owns neither object, so target and placeholder must both still exist whenever it runs.
  Core::TIConnect<I>* bound = &target;
  I* unbound = &placeholder;
  factory.ConnectLater(bound, &Core::TIConnect<I>::Connect, id,
                       factory.MakeBindingEnd([bound, unbound] { bound->Connect(unbound); }));
  using Detach = Core::TArgCommand<Core::TIConnect<I>, I*>;
  // This is the second way back to the placeholder: the binding end covers an object that leaves
  // the model, this command covers the skin being disconnected. Both call Connect with the same
  // placeholder, so whichever runs last, the target ends up on it.
  auto* detach = new Core::TArgCommandWrapper<Detach>(Detach(&target, &Core::TIConnect<I>::Connect), &placeholder);
  handler.GetSkinUI().AddDisconnectable(new COneShotDisconnectable(detach));
}

}  // namespace

void CSkinUIElementsHandler::ConnectParam(Core::TIConnect<DataModel::ICaptureParam>& target,
                                          const IConstNamedAttributes& attributes, const char* prefix) {
  DataModel::ICaptureParam& missing = GetSkinModel().GetMissingParam();
  // The temporary name lives to the end of the whole statement, so its c_str() stays valid while
  // GetAttribute reads it.
  BindById(*this, target, attributes.GetAttribute(PrefixedAttributeName(prefix, W::kParamId).c_str()), missing);
}

void CSkinUIElementsHandler::ConnectConstParam(Core::TIConnect<DataModel::IConstCaptureParam>& target,
                                               const IConstNamedAttributes& attributes) {
  // Uses the same GetMissingParam() placeholder as ConnectParam, seen here through the read-only
  // interface.
  DataModel::IConstCaptureParam& missing = GetSkinModel().GetMissingParam();
  BindById(*this, target, attributes.GetAttribute(W::kParamId), missing);
}

// Works like ConnectParam, with prefix selecting one of several curves on the same element, such
// as the x and y curves that ReferenceXYCurveIds records.
void CSkinUIElementsHandler::ConnectCurve(Core::TIConnect<DataModel::IConstCaptureCurve>& target,
                                          const IConstNamedAttributes& attributes, const char* prefix) {
  DataModel::IConstCaptureCurve& missing = GetSkinModel().GetMissingCurve();
  BindById(*this, target, attributes.GetAttribute(PrefixedAttributeName(prefix, W::kCurveId).c_str()), missing);
}

void CSkinUIElementsHandler::ConnectConstString(Core::TIConnect<DataModel::IConstCaptureString>& target,
                                                const IConstNamedAttributes& attributes, const char* prefix) {
  DataModel::IConstCaptureString& missing = GetSkinModel().GetMissingString();
  BindById(*this, target, attributes.GetAttribute(PrefixedAttributeName(prefix, W::kStringId).c_str()), missing);
}

// Differs from ConnectConstString only in the interface bound: both read the same prefixed
// attribute and fall back to GetMissingString().
void CSkinUIElementsHandler::ConnectString(Core::TIConnect<DataModel::ICaptureString>& target,
                                           const IConstNamedAttributes& attributes, const char* prefix) {
  DataModel::ICaptureString& missing = GetSkinModel().GetMissingString();
  BindById(*this, target, attributes.GetAttribute(PrefixedAttributeName(prefix, W::kStringId).c_str()), missing);
}

void CSkinUIElementsHandler::ConnectSurface(Core::TIConnect<DataModel::IConstCaptureSurface>& target,
                                            const IConstNamedAttributes& attributes) {
  DataModel::IConstCaptureSurface& missing = GetSkinModel().GetMissingSurface();
  BindById(*this, target, attributes.GetAttribute(W::kSurfaceId), missing);
}

// Does BindById's work by hand, because config is no TIConnect and its Connect takes a reference
// instead of a pointer. A change to how bindings are detached has to be made in both places.
void CSkinUIElementsHandler::ConnectParamInfo(DataModel::Controls::CParamViewerConfig& config,
                                              const IConstNamedAttributes& attributes, const char* prefix) {
  using Info = const DataModel::Objects::IConstParamInfo;
  // The placeholder info belongs to the missing parameter and is used through this reference by
  // both the binding end and the detach command, so it must outlive them.
  Info& missing = GetSkinModel().GetMissingParam().GetParamInfo();
  DataModel::Controls::CParamViewerConfig* bound = &config;
  // Capturing missing by reference is valid after this method returns: it refers to the info
  // object itself and not to the local name.
  GetModelFactory().ConnectByRefLater(&config, &DataModel::Controls::CParamViewerConfig::Connect,
                                      attributes.GetAttribute(PrefixedAttributeName(prefix, W::kParamInfoId).c_str()),
                                      GetModelFactory().MakeBindingEnd([bound, &missing] { bound->Connect(missing); }));
  using Detach = Core::TArgCommand<DataModel::Controls::CParamViewerConfig, Info&>;
  auto* detach =
      new Core::TArgCommandWrapper<Detach>(Detach(&config, &DataModel::Controls::CParamViewerConfig::Connect), missing);
  GetSkinUI().AddDisconnectable(new COneShotDisconnectable(detach));
}

void CSkinUIElementsHandler::ConnectAction(Core::TIConnect<DataModel::Objects::IConstAction>& target,
                                           const IConstNamedAttributes& attributes) {
  // "action" wins over "action_id".
  const char* id = attributes.GetAttribute(W::kAction);
  // Only null falls through to the second attribute, so a non-null but empty "action" still wins.
  // When both are null, the null id goes on to BindById as it is.
  if (id == nullptr) id = attributes.GetAttribute(W::kActionId);
  DataModel::Objects::IConstAction& missing = GetSkinModel().GetMissingAction();
  BindById(*this, target, id, missing);
}

}  // namespace AppEngine
}  // namespace Pollux
