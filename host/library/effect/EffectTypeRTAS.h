// The real-time effect type: its instances get their host-side instance,
// with the render entry, as soon as they exist.
#pragma once

#include "host/library/effect/EffectType.h"
#include "host/library/objects/PlugIn.h"

class CEffectTypeRTAS : public CEffectType {
 public:
  // A process of another kind than real-time.
  static constexpr int32_t kNotARealTimeProcess = -77;

  CEffectTypeRTAS(uint32_t typeID, uint32_t productID, int32_t category)
      : CEffectType(typeID, productID, kRealTimeKind, category) {}

  // Selector 41 also brings 38.
  void AddSelector(int32_t selector) override;
  // The type's creation, then the host-side instance of the new process; an
  // instance whose host-side part cannot be made is taken back whole and the
  // reason answered.
  int32_t CreateInstance(int32_t* instance) override;
  // The record the host-side instance identifies itself with: product,
  // family and type identifier, the host context's low word and the
  // instance's reference.
  SPlugInIdentification MakeCreationRecord(int32_t reference) const;
};
