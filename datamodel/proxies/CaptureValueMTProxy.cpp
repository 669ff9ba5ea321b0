/*
 * Instantiates the cross-thread proxy templates for parameters and strings, read-only and
 * writable. Their members are compiled here even where no caller uses them, so a holder lacking an
 * operation they call fails in this place.
 */
#include "datamodel/proxies/CaptureValueMTProxy.h"

namespace Pollux {
namespace DataModel {

template class TConstCaptureValueMTProxy<IConstCaptureParam, Objects::IConstParamInfo, double, CParamFloatValueHolder>;
template class TCaptureValueMTProxy<ICaptureParam, IConstCaptureParam, Objects::IConstParamInfo, double,
                                    CParamFloatValueHolder>;
template class TConstCaptureValueMTProxy<IConstCaptureString, Objects::IConstStringInfo, const char*,
                                         CStringValueHolder>;
template class TCaptureValueMTProxy<ICaptureString, IConstCaptureString, Objects::IConstStringInfo, const char*,
                                    CStringValueHolder>;

}  // namespace DataModel
}  // namespace Pollux
