// Readers of the settings that link elements (and other elements with the
// same settings) share: "reverse", "enabled", "refresh_time_ms", "mode", the
// parameter multiple link's mux function and the curve multiple link's
// operation.
//
// A setting may be published as a companion parameter of the element: when
// the element has a non-empty "id" and the model's exposure refers to
// id + "." + the setting's name, a writable parameter over the object's
// getter and setter is registered under that name (the model disconnects
// and destroys it when cleared). The readers answer false only when that
// registration fails.
#pragma once

#include "core/objects/Enable.h"
#include "core/objects/NamedAttributes.h"
#include "core/timers/RefreshTime.h"
#include "datamodel/links/DiffMode.h"
#include "datamodel/links/MuxFunctions.h"
#include "datamodel/links/Reverse.h"
#include "math/functions/FunctionsAggregate.h"

namespace Pollux {
namespace AppEngine {

class CSkinModelFactory;

// Reversed only when prefix + "reverse" (prefix may be null) is "true".
// Companion prefix + "reverse", labelled "normal;reverse".
bool ReadReverseAttribute(CSkinModelFactory& factory, DataModel::IReverse& object,
                          const Containers::IConstNamedAttributes& attributes, const char* prefix);

// Disabled only when prefix + "enabled" is "false". Companion prefix +
// "enabled", labelled "disabled;enabled".
bool ReadEnabledAttribute(CSkinModelFactory& factory, Core::IEnable& object,
                          const Containers::IConstNamedAttributes& attributes, const char* prefix);

// The refresh time from the integer attribute name (null: "refresh_time_ms"),
// the object's own time when absent. Companion name: an integer in ms from 0
// to 1000000 whose default is the time the object had before.
bool ReadTimeAttribute(CSkinModelFactory& factory, Core::IRefreshTime& object,
                       const Containers::IConstNamedAttributes& attributes, const char* name);

// Diff mode only when "mode" is "diff"; with an id, the companion "mode"
// labelled "normal;diff".
bool ReadModeAttribute(CSkinModelFactory& factory, DataModel::IDiffMode& object,
                       const Containers::IConstNamedAttributes& attributes);

// "mux_function": "max", "min", "mean", "-max", "-min", "-mean", "<", "<=",
// ">", ">=", "="; the mean for anything else.
DataModel::Objects::MuxFunction ParseMuxFunction(const Containers::IConstNamedAttributes& attributes);

// "mux_function": "+" sum, "-" difference, "*" product, "/" division, as a
// new operation the caller owns; null for anything else.
Math::TNFunctionsAggregate<Math::IFunction>* ParseCurveOperation(const Containers::IConstNamedAttributes& attributes);

}  // namespace AppEngine
}  // namespace Pollux
