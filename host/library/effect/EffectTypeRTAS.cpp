#include "host/library/effect/EffectTypeRTAS.h"

#include "host/library/effect/EffectProcessRTAS.h"

void CEffectTypeRTAS::AddSelector(int32_t selector) {
  CEffectType::AddSelector(selector);
  if (selector == 41) CEffectType::AddSelector(38);
}

SPlugInIdentification CEffectTypeRTAS::MakeCreationRecord(int32_t reference) const {
  uint32_t product = 0, family = 0;
  GetProductAndFamily(&product, &family);
  SPlugInIdentification record{};
  record.words[0] = static_cast<int32_t>(product);
  record.words[1] = static_cast<int32_t>(family);
  record.words[2] = static_cast<int32_t>(GetTypeIdentifierCode());
  record.words[3] = static_cast<int32_t>(GetHostContext() & 0xFFFFFFFFu);
  record.words[4] = reference;
  return record;
}

int32_t CEffectTypeRTAS::CreateInstance(int32_t* instance) {
  int32_t reference = 0;
  if (const int32_t result = CEffectType::CreateInstance(&reference)) {
    if (instance != nullptr) *instance = 0;
    return result;
  }
  if (instance != nullptr) *instance = reference;
  auto* process = dynamic_cast<CEffectProcessRTAS*>(FindProcess(reference));
  const int32_t result =
      process != nullptr ? process->CreateHostInstance(MakeCreationRecord(reference)) : kNotARealTimeProcess;
  if (result != 0) {
    CEffectType::DeleteInstance(reference);
    if (instance != nullptr) *instance = 0;
  }
  return result;
}
