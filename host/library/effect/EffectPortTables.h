// The port operations of an effect process that keeps its ports' links and
// connections in two tables of its own (inputs, outputs), addressed by
// 1-based port. A port inside one of the process's stems takes any word and
// clears without a check; any other port follows the slot-table rules (-7106
// outside the tables, -7100/-7101 when already set, -7107 when clearing an
// empty one). Linking or unlinking the side-chain port tells the process.
#pragma once

#include <cstdint>

class CEffectProcess;

class CEffectPortTables {
 public:
  // count: the tables' length, 0 while there are none.
  CEffectPortTables(CEffectProcess& process, void** inputs, void** outputs, int32_t count)
      : m_process(process), m_inputs(inputs), m_outputs(outputs), m_count(count) {}

  int32_t IsPortLinked(int32_t port, uint8_t* linked) const;
  int32_t IsPortConnectable(int32_t port, uint8_t* connectable) const;
  int32_t IsPortConnected(int32_t port, uint8_t* connected) const;
  // The host's word goes into the table as it came (for an offline process,
  // the address of the host's connection record).
  int32_t LinkPort(int32_t port, intptr_t word);
  int32_t ConnectPort(int32_t port, intptr_t word);
  int32_t UnlinkPort(int32_t port);
  int32_t DisconnectPort(int32_t port);

 private:
  bool IsStemPort(int32_t port) const;

  CEffectProcess& m_process;
  void** m_inputs;
  void** m_outputs;
  int32_t m_count;
};
