// The multiband split and the mixer core over stereo mixer channels,
// compiled once in the library.
#pragma once

#include "dsp/multiband/MBMixerCore.h"
#include "dsp/multiband/MultibandFromFilterBase.h"
#include "dsp/multiband/StereoMixerChannel.h"

namespace Pollux {
namespace Audio {
namespace DSP {

extern template class TMultibandFromFilterBase<PluginsFilters::CStereoMixerChannel>;

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux

namespace PluginsFilters {

extern template class TMBMixerCore<CStereoMixerChannel>;

}  // namespace PluginsFilters
