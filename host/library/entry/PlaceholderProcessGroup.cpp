/*
 * Supplies a process group whose single override refuses every index, leaving the other calls to
 * the base class; the factory returns it as a raw pointer from new.
 */
#include "host/library/entry/PlaceholderProcessGroup.h"

#include "host/library/errors/DAEError.h"
#include "host/library/group/ProcessGroupInterface.h"

#include <initializer_list>

namespace {

class CPlaceholderProcessGroup : public CProcessGroupInterface {
 public:
  // There is no type at any index.
  int32_t GetTypeIdentifiers(int32_t, uint32_t* type, uint32_t* first, uint32_t* second) override {
    // Null outputs are skipped.
    for (uint32_t* out : {type, first, second}) {
      if (out) *out = 0;
    }
    return DAEErrorCode::kIndexOutOfRange;
  }
};

}  // namespace

CProcessGroupInterface* CreatePlaceholderProcessGroup() { return new CPlaceholderProcessGroup; }
