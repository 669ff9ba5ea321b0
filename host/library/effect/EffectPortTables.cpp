/*
 * Reads and changes the link and connection words of a process's ports in two arrays that the
 * caller owns and must keep alive. IsStemPort chooses the path: a stem port's entry is handled
 * here at index port - 1, any other port is passed to ConnectionSlotTable with the array and its
 * length. Links live in the input array, connections in the output array, and a null entry means
 * none.
 */
#include "host/library/effect/EffectPortTables.h"

#include "host/library/connections/ConnectionSlotTable.h"
#include "host/library/effect/EffectProcess.h"
#include "host/library/errors/DAEError.h"

// The range test comes first because callers index the arrays on a true answer; with a count of 0
// no port passes, so absent arrays are not touched.
bool CEffectPortTables::IsStemPort(int32_t port) const {
  return port >= 1 && port <= m_count && m_process.IsPortInStem(port);
}

int32_t CEffectPortTables::IsPortLinked(int32_t port, uint8_t* linked) const {
  if (linked == nullptr) return DAEErrorCode::kNullPointer;
  if (IsStemPort(port)) {
    *linked = m_inputs[port - 1] != nullptr ? 1 : 0;
    return 0;
  }
  return ConnectionSlotTable::IsUsed(m_inputs, m_count, port, linked);
}

int32_t CEffectPortTables::IsPortConnectable(int32_t port, uint8_t* connectable) const {
  if (connectable == nullptr) return DAEErrorCode::kNullPointer;
  // A stem port stays connectable even when its entry is set, since ConnectPort simply replaces
  // the word.
  if (IsStemPort(port)) {
    *connectable = 1;
    return 0;
  }
  return ConnectionSlotTable::IsFree(m_outputs, m_count, port, connectable);
}

int32_t CEffectPortTables::IsPortConnected(int32_t port, uint8_t* connected) const {
  if (connected == nullptr) return DAEErrorCode::kNullPointer;
  if (IsStemPort(port)) {
    *connected = m_outputs[port - 1] != nullptr ? 1 : 0;
    return 0;
  }
  return ConnectionSlotTable::IsUsed(m_outputs, m_count, port, connected);
}

namespace {

// A port's word as the tables hold it.
void* Word(intptr_t word) { return reinterpret_cast<void*>(word); }

}  // namespace

int32_t CEffectPortTables::LinkPort(int32_t port, intptr_t word) {
  // The process is told before the table is changed, so it also hears of a link that the slot
  // table then refuses. Port 0 stands for no side chain.
  if (port != 0 && port == m_process.GetSideChainPort()) m_process.OnSideChainConnected();
  if (IsStemPort(port)) {
    m_inputs[port - 1] = Word(word);
    return 0;
  }
  return ConnectionSlotTable::SetLink(m_inputs, m_count, port, Word(word));
}

int32_t CEffectPortTables::ConnectPort(int32_t port, intptr_t word) {
  if (IsStemPort(port)) {
    m_outputs[port - 1] = Word(word);
    return 0;
  }
  return ConnectionSlotTable::SetConnection(m_outputs, m_count, port, Word(word));
}

int32_t CEffectPortTables::UnlinkPort(int32_t port) {
  if (port != 0 && port == m_process.GetSideChainPort()) m_process.OnSideChainDisconnected();
  if (IsStemPort(port)) {
    m_inputs[port - 1] = nullptr;
    return 0;
  }
  return ConnectionSlotTable::Clear(m_inputs, m_count, port);
}

int32_t CEffectPortTables::DisconnectPort(int32_t port) {
  if (IsStemPort(port)) {
    m_outputs[port - 1] = nullptr;
    return 0;
  }
  return ConnectionSlotTable::Clear(m_outputs, m_count, port);
}
