// The multiband split of stereo mixer channels, compiled once in the library.
#pragma once

#include "dsp/multiband/MultibandFromFilterBase.h"
#include "dsp/multiband/StereoMixerChannel.h"

namespace Pollux {
namespace Audio {
namespace DSP {

extern template class TMultibandFromFilterBase<PluginsFilters::CStereoMixerChannel>;

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
