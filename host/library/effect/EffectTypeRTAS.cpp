/*
 * Makes selector 41 on a real-time type bring in both 30 and 38.
 */
#include "host/library/effect/EffectTypeRTAS.h"

void CEffectTypeRTAS::AddSelector(int32_t selector) {
  CEffectType::AddSelector(selector);
  if (selector == 41) CEffectType::AddSelector(38);
}
