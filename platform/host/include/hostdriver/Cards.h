// Driving the DSP-card interface stand-in (DSI.dll): no cards unless offered.
#pragma once

#include "DSI.h"

#include <string>
#include <vector>

namespace HostTestDriver {

struct OfferedCard {
  int32_t type;
  int dspCount;
  uint32_t coreType;  // given to each of its DSPs
};

// Replaces the installed cards (none: an empty list). The card and DSP lists
// follow the order given; each DSP's index counts from 0 on its card.
void OfferCards(const std::vector<OfferedCard>& cards);

// A bound name the library finds missing until the names are restored.
void WithholdDSIName(const std::string& name);
void RestoreDSINames();

// What InitSADriver answers (0 unless changed).
void SetInitSADriverResult(int16_t result);

// Clients on the client list, and the messages sent to them.
void AddDSIClient(uint32_t kind, intptr_t messagePort, int16_t answer);
struct SentMessage {
  void* client;
  int32_t what;
  int32_t size;
  int32_t argument;
};
std::vector<SentMessage> SentDSIMessages();
// Texts given to DsiPrintf.
std::vector<std::string> DSIPrintedTexts();

// How many times a bound function of the interface was called.
int DSIBoundCallCount();

// No cards, every name, InitSADriver answering 0, no clients, records empty.
void ResetCards();

}  // namespace HostTestDriver
