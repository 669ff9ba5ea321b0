// The real-time effect type: its instances get their host-side instance,
// with the render entry, as soon as they exist.
#pragma once

#include "host/library/effect/EffectType.h"

class CEffectTypeRTAS : public CEffectType {
 public:
  // A process of another kind than real-time or AudioSuite.
  static constexpr int32_t kNotARealTimeProcess = kNoHostSideProcess;

  CEffectTypeRTAS(uint32_t typeID, uint32_t productID, int32_t category)
      : CEffectType(typeID, productID, kRealTimeKind, category) {}

  // Selector 41 also brings 38.
  void AddSelector(int32_t selector) override;
  // The type's creation, then the new process's host-side object.
  int32_t CreateInstance(int32_t* instance) override { return CreateInstanceWithHostSide(instance); }
};
