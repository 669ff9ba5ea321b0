#pragma once

// Filling a skin model from the model section of a document file, without
// widgets, windows or plug-in binding.

#include <string>
#include <vector>

#include "core/system/MessageLog.h"
#include "skin/model/SkinModel.h"

namespace Pollux {
namespace AppEngine {

// Parses the file at path into model with a parser and a model factory that
// live for the call and report to log; the ids the document refers to are
// collected first. Includes are confined to includeFolders when that is given
// (see CSkinParser::ConfineIncludesTo). True when the parse succeeded; a
// failed parse leaves in model whatever it had built.
bool LoadSkinModelFile(const char* path, ISkinModel& model, Core::IMessageLog& log,
                       const std::vector<std::string>* includeFolders = nullptr);

}  // namespace AppEngine
}  // namespace Pollux
