// The AudioSuite effect type: the host renders selections offline through
// its instances, each driven through the adaptor its process makes when it
// is created.
#pragma once

#include "host/library/effect/EffectType.h"

class CEffectTypeAS : public CEffectType {
 public:
  CEffectTypeAS(uint32_t typeID, uint32_t productID, int32_t category)
      : CEffectType(typeID, productID, kAudioSuiteKind, category) {}

  // The type's creation, then the new process's host-side object (its
  // adaptor); -77 for a process of another kind.
  int32_t CreateInstance(int32_t* instance) override { return CreateInstanceWithHostSide(instance); }
};
