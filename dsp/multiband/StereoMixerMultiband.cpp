#include "dsp/multiband/StereoMixerMultiband.h"

namespace Pollux {
namespace Audio {
namespace DSP {

template class TMultibandFromFilterBase<PluginsFilters::CStereoMixerChannel>;

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux

namespace PluginsFilters {

template class TMBMixerCore<CStereoMixerChannel>;

}  // namespace PluginsFilters
