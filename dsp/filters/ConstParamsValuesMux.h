// Two parameter value vectors shown as one: the first one's values, then the
// second one's. Neither is owned; both must outlive the view.
#pragma once

#include "core/containers/VectorMux.h"

namespace Pollux {
namespace Audio {
namespace DSP {

class CConstParamsValuesMux : public Containers::TConstValueVectorMux<double> {
 public:
  CConstParamsValuesMux(const Containers::IConstValueVector<double>* first,
                        const Containers::IConstValueVector<double>* second)
      : Containers::TConstValueVectorMux<double>(first, second) {}
};

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
