/*
 * Sets up a parser and a factory for one parse of the caller's model, which counts as top-level
 * because no outer model or script host is given.
 */
#include "skin/loading/SkinModelFileLoading.h"

#include "skin/factory/SkinModelFactory.h"
#include "skin/parser/SkinParser.h"

namespace Pollux {
namespace AppEngine {

bool LoadSkinModelFile(const char* path, ISkinModel& model, Core::IMessageLog& log,
                       const std::vector<std::string>* includeFolders) {
  CSkinParser parser(&log);
  if (includeFolders != nullptr) parser.ConfineIncludesTo(*includeFolders);
  CSkinModelFactory factory(&log, &parser, &model, nullptr, nullptr);
  return factory.ParseFile(path, true);
}

}  // namespace AppEngine
}  // namespace Pollux
