#include "host/tdm/DSP.h"

#include <new>

CProcessDSP* GetNewCProcessDSP(DSIDSPRecord*) { return new (std::nothrow) CProcessDSP; }
