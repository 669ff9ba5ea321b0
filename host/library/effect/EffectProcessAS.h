// The effect process of offline (AudioSuite) processing: the host renders a
// selection through it. Its ports' connection records sit in two tables of
// 48 entries, the bypass control sets its bypassed flag, and the host drives
// it through its host-side adaptor, whose render entry runs one block through
// ProcessBlock.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "host/library/adaptor/AdaptorPlugIn.h"
#include "host/library/effect/EffectPortTables.h"
#include "host/library/effect/EffectProcess.h"

class CEffectProcessAS : public virtual CEffectProcess {
 public:
  static constexpr int32_t kPortCount = 48;
  static constexpr int32_t kKeyedTextKey = 5;

  CEffectProcessAS();
  // Deletes the adaptor, which takes every object it published back from
  // the host.
  ~CEffectProcessAS() override;

  // Run at the end of Initialize; nothing here.
  virtual void AfterInitialize() {}
  // The plug-in's offline processing of one block; not 0 is a failed block.
  virtual int32_t ProcessBlock(bool bypassed) = 0;
  // What GetInstanceValueE adds; 0 here.
  virtual int32_t GetBypassedValueE(bool /*bypassed*/) { return 0; }
  // Fills the text the host asks for under key 5 (a C text); -7000 here.
  virtual int32_t GetProcessText(char* text);

  // Makes the adaptor from the type's creation record with this process's
  // connection tables and publishes it: -9006 when it cannot be made or a
  // port cannot, the code of a library error thrown meanwhile, else 0.
  int32_t CreateAdaptor(SPlugInIdentification record);
  // The connection record of a 0-based port; null outside 0..47.
  SFicConnectionRecord* GetInputConnection(int32_t index) const;
  SFicConnectionRecord* GetOutputConnection(int32_t index) const;
  CAdaptorPlugIn* GetAdaptor() const { return m_adaptor.get(); }
  bool IsBypassed() const { return m_bypassed.load(std::memory_order_relaxed); }

  int32_t Initialize() override;
  int32_t IsPortLinked(int32_t port, uint8_t* linked) override;
  int32_t IsPortConnectable(int32_t port, uint8_t* connectable) override;
  int32_t IsPortConnected(int32_t port, uint8_t* connected) override;
  int32_t LinkPort(int32_t port, intptr_t word) override;
  int32_t ConnectPort(int32_t port, intptr_t word) override;
  int32_t UnlinkPort(int32_t port) override;
  int32_t DisconnectPort(int32_t port) override;
  int32_t GetInstanceShortC(int16_t* value) override;
  // The library's one native stream format; any other is refused (-7104).
  int32_t GetStreamFormat(int16_t a, int16_t b, char* format) override;
  int32_t SetStreamFormat(int16_t a, int16_t b, char* format) override;
  // The first input's timing goes to every connected output.
  int32_t NotifyInstanceB() override;
  // Add GetBypassedValueE and ProcessBlock (the block) to the value.
  int32_t GetInstanceValueE(int32_t* value) override;
  int32_t GetInstanceValueF(int32_t* value) override;
  int32_t SetControlValue(int32_t index, int32_t value) override;
  // Key 5: the text GetProcessText fills, and its answer.
  int32_t GetKeyedText(int32_t key, uint8_t* text) override;

 private:
  CEffectPortTables Ports();

  // Set by the host's main thread, read by the thread that renders.
  std::atomic<bool> m_bypassed{false};
  void* m_inputs[kPortCount] = {};
  void* m_outputs[kPortCount] = {};
  std::unique_ptr<CAdaptorPlugIn> m_adaptor;
};
