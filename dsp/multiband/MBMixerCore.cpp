/*
 * Keeps one product description in a function-local static, built on the first call and returned
 * by reference from then on.
 */
#include "dsp/multiband/MBMixerCore.h"

namespace Pollux {
namespace Audio {
namespace DSP {

const IConstFilterProductInfo& MBMixerCoreProductInfo() {
  static const CFilterProductInfo s_info("Tessaly Audio", "MB Mixer Core", "1.0",
                                         "Copyright (c) Tessaly Audio. All rights reserved.", "", 7, "");
  return s_info;
}

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
