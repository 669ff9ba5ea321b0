#include "dsp/multiband/StereoMixerMultiband.h"

namespace Pollux {
namespace Audio {
namespace DSP {

template class TMultibandFromFilterBase<PluginsFilters::CStereoMixerChannel>;

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
