// DSP objects against the card interface stand-in: cards installed and the
// interface bound afresh for each test, and what reached a DSP's host port
// as texts ("command 151", "_DsiDoHostCommand@12 23 1000000000").
#pragma once

#include "host/library/utilities/HostQueries.h"
#include "host/tdm/DSIAccess.h"
#include "hostdriver/Cards.h"
#include "hostdriver/Engine.h"
#include "hostdriver/Extension.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class DSPFixture : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }

  static void Reset() {
    ResetDSIAccessLayer();
    HostTestDriver::ResetCards();
    HostTestDriver::ResetExtension();
    HostTestDriver::ResetEngineServices();
    ForgetHostPisiService();
  }

  // Installs the cards and binds the interface: a card of type 18 keeps the
  // direct reads (and the registers), none puts every access through the
  // interface's functions. Answers the DSPs in list order.
  static std::vector<DSIDSPRecord*> Install(const std::vector<HostTestDriver::OfferedCard>& cards) {
    HostTestDriver::OfferCards(cards);
    EXPECT_EQ(BindDSIFunctions(), 0);
    std::vector<DSIDSPRecord*> dsps;
    for (DSIDSPRecord* dsp = GetDSPList(); dsp != nullptr; dsp = dsp->next) dsps.push_back(dsp);
    return dsps;
  }

  static std::vector<std::string> PortCalls(DSIDSPRecord* dsp) {
    std::vector<std::string> texts;
    for (const auto& call : HostTestDriver::HostPortCalls(dsp)) {
      std::string text = call.what;
      for (int32_t argument : call.arguments) text += " " + std::to_string(argument);
      texts.push_back(text);
    }
    return texts;
  }

  // The words of each message sent through the interface's data-list form.
  static std::vector<std::vector<int32_t>> Messages(DSIDSPRecord* dsp) {
    std::vector<std::vector<int32_t>> messages;
    for (const auto& call : HostTestDriver::HostPortCalls(dsp)) {
      if (call.what == "_DsiDoHostCommandWithDataList@28") {
        messages.emplace_back(call.arguments.begin() + 4, call.arguments.end());
      }
    }
    return messages;
  }
};
