/*
 * Checks the helpers that read and write the parts of a short MIDI message. The low four bits of
 * the first byte give a channel counted from 0, the second byte the number and the third the
 * value; a part the event is too short to hold reads as -1.
 */
#include "plugin/midi/MIDIEvent.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Pollux::Audio::MIDI;

namespace {

CMIDIEvent Event(std::vector<unsigned char> bytes) {
  CMIDIEvent event;
  event.Assign(bytes.data(), static_cast<int>(bytes.size()));
  return event;
}

TEST(MIDIEventTest, ReadsKindChannelNumberAndValue) {
  struct Case {
    std::vector<unsigned char> bytes;
    int type, channel, number, value;
  };
  // The channel bits are read whatever the kind: 0x9F gives channel 15, and 0xF8 gives 8 although
  // it is a system message.
  const Case cases[] = {
      {{0x80, 60, 0}, kMIDINoteOff, 0, 60, 0},
      {{0x9F, 61, 100}, kMIDINoteOn, 15, 61, 100},
      {{0xB3, 7, 127}, kMIDIControlChange, 3, 7, 127},
      {{0xC1, 5}, kMIDIProgramChange, 1, 5, -1},
      {{0xA0, 1, 2}, kMIDIOtherMessage, 0, 1, 2},
      {{0xD5, 9}, kMIDIOtherMessage, 5, 9, -1},
      {{0xF8}, kMIDIOtherMessage, 8, -1, -1},
      {{0x40, 1, 2}, kMIDIOtherMessage, 0, 1, 2},
      {{}, kMIDIOtherMessage, -1, -1, -1},
  };
  for (const Case& c : cases) {
    const CMIDIEvent event = Event(c.bytes);
    EXPECT_EQ(GetMIDIMessageType(event), c.type);
    EXPECT_EQ(GetMIDIMessageChannel(event), c.channel);
    EXPECT_EQ(GetMIDIControllerNumber(event), c.number);
    EXPECT_EQ(GetMIDIControllerValue(event), c.value);
  }
}

TEST(MIDIEventTest, WritesOnlyWhatTheMessageHolds) {
  CMIDIEvent event = Event({0x93, 0, 0});
  // Status 0x93 becomes 0xB3, then 0xBA, as 0x1A keeps only its low four bits. Number 200 loses
  // its top bit and becomes 72. The last call, with kMIDIOtherMessage, changes nothing.
  SetMIDIMessageType(event, kMIDIControlChange);
  SetMIDIMessageChannel(event, 0x1A);
  SetMIDIControllerNumber(event, 200);
  SetMIDIControllerValue(event, 64);
  SetMIDIMessageType(event, kMIDIOtherMessage);
  const auto* bytes = static_cast<const unsigned char*>(event.GetConstData());
  EXPECT_EQ(bytes[0], 0xBA);
  EXPECT_EQ(bytes[1], 200 & 0x7F);
  EXPECT_EQ(bytes[2], 64);

  CMIDIEvent shorter = Event({0xC0, 3});
  shorter.SetTime(17);
  // A program change has no third byte, so the value is dropped and the event is not lengthened.
  SetMIDIControllerValue(shorter, 5);
  EXPECT_EQ(shorter.GetSize(), 2);
  const CMIDIEvent copy(static_cast<const IConstMIDIEvent&>(shorter));
  EXPECT_EQ(copy.GetTime(), 17);
  EXPECT_EQ(GetMIDIControllerNumber(copy), 3);
}

}  // namespace
